#pragma once
#include <cstdint>

#include "foundation/point.h"

// What a step of gas or a spark meets: the predicted point (changed where
// it met a deck, the ground or an obstruction), whether it met anything and
// the slope of the cell it ended in.
struct TerrainContact {
    TPoint3D<float> Point;
    bool Contact = false;
    int32_t SlopeType = 0;
};

// The step `v` from `f0`: a bridge deck crossed downward puts the point on
// the deck, upward 20 below it; below the ground it is put back on the
// ground when less than 100 below; within 150 above the ground a building
// (not a lowered fence nor a grounded one) or an obstructing cell stops it
// on the ground.
TerrainContact Particle_Terrain_Test(const TPoint3D<float>& f0, const TPoint3D<float>& v);

// The velocity bounced off a cell of that slope: the part along the cell's
// normal turns over, the rest is kept. The slope matrices run Y northward,
// so Y is mirrored on the way in and out.
TPoint3D<float> Particle_Reflect(const TPoint3D<float>& v, int32_t slope_type);
