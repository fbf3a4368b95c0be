#pragma once
#include "locomotion/locomotion_interface.h"
#include "platform/com/com.h"

// The common base of the locomotors: a COM object saved with the object it
// moves, never made by itself.
class LocomotionClass : public IPersistStream, public ILocomotion {
};
