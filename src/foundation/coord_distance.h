#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"

// The distance from a to b over all three axes, table square root,
// truncated.
inline int32_t Coord_Distance_3D(const Coordinate& a, const Coordinate& b)
{
    const double x = double(a.X) - b.X;
    const double y = double(a.Y) - b.Y;
    const double z = double(a.Z) - b.Z;
    return Float_To_Long(Fast_Sqrt(x * x + y * y + z * z));
}
