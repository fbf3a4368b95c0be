#pragma once
#include "display/radar.h"

// The power bar layer of the screen.
class PowerClass : public RadarClass {
};
