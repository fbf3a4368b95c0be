#pragma once
#include <cstdint>

// The drawing layer an object lives in, lowest first; the values of the
// "Layer" keys of the INI files.
enum LayerType : int32_t {
    LAYER_NONE = -1,
    LAYER_UNDERGROUND = 0,
    LAYER_SURFACE = 1,
    LAYER_GROUND = 2,
    LAYER_AIR = 3,
    LAYER_TOP = 4,
    LAYER_COUNT = 5,
};
