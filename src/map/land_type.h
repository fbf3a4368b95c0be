#pragma once
#include <cstdint>

// The kind of ground of a cell; each is also a rules section of movement
// speeds.
enum LandType : int32_t {
    LAND_NONE = -1,
    LAND_CLEAR = 0,
    LAND_ROAD = 1,
    LAND_WATER = 2,
    LAND_ROCK = 3,
    LAND_WALL = 4,
    LAND_XELORITE = 5,
    LAND_BEACH = 6,
    LAND_ROUGH = 7,
    LAND_ICE = 8,
    LAND_RAILROAD = 9,
    LAND_TUNNEL = 10,
    LAND_WEEDS = 11,
    LAND_COUNT = 12,
};
