#pragma once
#include "ui/gadget.h"

// A gadget with an ID that reports itself through the key code.
class ControlClass : public GadgetClass {
};
