#pragma once
#include <cstdint>
#include <functional>

#include "foundation/coordinate.h"
#include "foundation/dir_struct.h"

// What lies under a point: the ground height in leptons and whether the cell
// carries a bridge (whose deck counts as ground, BridgeHeight higher).
struct HomingGround {
    int32_t Height = 0;
    bool Bridge = false;
};
using HomingGroundQuery = std::function<HomingGround(const Coordinate& point)>;

// One frame of a homing projectile: moves `position` by `velocity` (leptons
// per frame, each component rounded) and turns `velocity` toward `target` by
// at most `rate` (a binary angle per frame) in heading and, unless `level`,
// in pitch.  Angles are on the 65536 scale: pitch 0x4000 is level flight,
// 0x2000 a 45 degree climb.  Returns the remaining distance with the height
// difference counting a quarter (not at all with `airburst`); with the null
// target it climbs toward 45 degrees and returns the speed.  `ground` is only
// asked when the pitch follows the ground.
int32_t Homing_Step(Coordinate& position, TPoint3D<double>& velocity, const Coordinate& target, DirStruct rate,
                    bool target_is_aircraft, bool airburst, bool very_high, bool level,
                    const HomingGroundQuery& ground);
