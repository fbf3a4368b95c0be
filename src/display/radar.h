#pragma once
#include "display/display.h"

// The radar layer of the screen.
class RadarClass : public DisplayClass {
};
