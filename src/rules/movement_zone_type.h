#pragma once
#include <cstdint>

// The passability class of a mover: which cells it can cross. The map keeps
// one zone table per class; none makes every destination reachable.
enum MovementZoneType : int32_t {
    MZONE_NONE = -1,
    MZONE_NORMAL = 0,
    MZONE_CRUSHER = 1,
    MZONE_DESTROYER = 2,
    MZONE_AMPHIBIOUS_DESTROYER = 3,
    MZONE_AMPHIBIOUS_CRUSHER = 4,
    MZONE_AMPHIBIOUS = 5,
    MZONE_SUBTERRANEAN = 6,
    MZONE_INFANTRY = 7,
    MZONE_INFANTRY_DESTROYER = 8,
    MZONE_FLY = 9,
    MZONE_WATER = 10,
    MZONE_WATER_BEACH = 11,
    MZONE_COUNT = 12,
};

// The rules' names of the movement zones.
inline constexpr const char* MovementZoneNames[MZONE_COUNT] = {
    "Normal", "Crusher", "Destroyer", "AmphibiousDestroyer", "AmphibiousCrusher", "Amphibious",
    "Subterannean", "Infantry", "InfantryDestroyer", "Fly", "Water", "WaterBeach",
};
