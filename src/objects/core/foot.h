#pragma once
#include "objects/core/techno.h"

// A techno that moves through a locomotor: vehicles, infantry and aircraft.
class FootClass : public TechnoClass {
public:
    using TechnoClass::TechnoClass;

    // Weighs the subzone costs of the mover's path searches; at most
    // 0.00001 its moves are not smoothed.
    float SpeedFactor = 1.0f;
    static constexpr int32_t PATH_DIRECTIONS = 24;
    // The directions the foot is following, ended by -1 (8: through the
    // tube of the cell).
    int32_t Path[PATH_DIRECTIONS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                     -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // The directions of its current path that a path request keeps
    // (Path_Start_Cell); -1 while it asks without a destination.
    int32_t PathState = 0;
};
