#pragma once
#include <cstdint>

// The climate of a map: its tiles, palettes and theater art.
enum TheaterType : int32_t {
    THEATER_NONE = -1,
    THEATER_TEMPERATE = 0,
    THEATER_SNOW = 1,
    THEATER_URBAN = 2,
    THEATER_COUNT = 3,
};
