#pragma once
#include <cstdint>

// How a mover crosses the ground; with the land type it picks the speed
// factor of the land characteristics.
enum SpeedType : int32_t {
    SPEED_NONE = -1,
    SPEED_FOOT = 0,
    SPEED_TRACK = 1,
    SPEED_WHEEL = 2,
    SPEED_HOVER = 3,
    SPEED_WINGED = 4,
    SPEED_FLOAT = 5,
    SPEED_AMPHIBIOUS = 6,
    SPEED_FLOAT_BEACH = 7,
    SPEED_COUNT = 8,
};
