#pragma once
#include <algorithm>
#include <cstdint>

#include "foundation/random.h"
#include "foundation/point.h"

// The generator particles and particle systems draw from: the scenario's.
R250RandomClass& Particle_Random();

// A ranged draw from 0 to 0x7FFFFFFE scaled into [0, 1).
inline double Particle_Unit(R250RandomClass& random)
{
    return random(0, 0x7FFFFFFE) * 4.656612877414201e-10;
}

// The absolute value of a plain draw, without overflow at the lowest value.
inline int64_t Particle_Abs_Draw(R250RandomClass& random)
{
    const int64_t value = int32_t(random());
    return value < 0 ? -value : value;
}

// The random walk of gas and smoke: one draw, and when its absolute value
// AND `mask` is 0, an axis (x or y) and a change of -1, 0 or +1 on it; x
// and y stay within -5 .. 5.
inline void Drift_Change(R250RandomClass& random, int64_t mask, TPoint3D<int32_t>& drift)
{
    if ((Particle_Abs_Draw(random) & mask) != 0) {
        return;
    }
    const bool y_axis = (Particle_Abs_Draw(random) & 1) != 0;
    const int32_t change = Random_Abs(random, 3) - 1;
    int32_t& axis = y_axis ? drift.Y : drift.X;
    axis += change;
    drift.X = std::clamp(drift.X, -5, 5);
    drift.Y = std::clamp(drift.Y, -5, 5);
}
