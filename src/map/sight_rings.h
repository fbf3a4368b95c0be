#pragma once
#include <array>
#include <cstdint>

#include "foundation/coordinate.h"

// Discs of cells around a centre, ring by ring. The disc of radius r holds
// the offsets (x, y) with |y| <= r and |x| within the row's half-width (a
// table of sight_rings.cpp); ring r is disc r less disc r - 1, and ring r fills
// SightRingOffsets from SightRingCounts[r - 1] (0 for ring 0) up to
// SightRingCounts[r]. The discs are not symmetric under exchanging x and y:
// disc 11 reaches |x| <= 3 at |y| = 11 but |y| <= 1 at |x| = 11.
//
// Order inside a ring, which walkers that stop at the first cell that suits
// them depend on:
//   ring 0:     (0, 0)
//   ring 1:     (1, -1), (0, -1), (-1, -1), (-1, 0), (1, 0), (-1, 1), (0, 1), (1, 1)
//   rings 2-10: row by row from y = -r to r, each row from its lowest x up
//   ring 11:    for (x, y) = (0, 11), (1, 11), (2, 11), (3, 11), (4, 9), (5, 9),
//               (6, 8), (7, 8), (8, 7), (8, 6), (9, 5), (9, 4), (10, 3), (10, 2),
//               (11, 1), (11, 0) in turn,
//               (-x, y), (x, y), (-x, -y), (x, -y); but (0, y), (0, -y)
//               when x is 0 and (x, 0), (-x, 0) when y is 0.
//
// SightRingSteps holds, for each offset of disc 10, the one-cell step from
// it toward the centre along the line of sight: with m = max(|x|, |y|), each
// axis is -v / m rounded to the nearest integer, halves away from zero, so
// (-1, -2) steps (1, 1), (-3, -1) steps (1, 0) and (5, -2) steps (-1, 0).

inline constexpr int32_t SIGHT_RINGS = 12;
inline constexpr int32_t SIGHT_MAX_RADIUS = SIGHT_RINGS - 1;
inline constexpr int32_t SIGHT_RING_CELLS = 369;
// Disc 10: the cells a sight pass may reach.
inline constexpr int32_t SIGHT_STEP_CELLS = 309;

extern const std::array<Cell, SIGHT_RING_CELLS> SightRingOffsets;
extern const std::array<int32_t, SIGHT_RINGS> SightRingCounts;
extern const std::array<Cell, SIGHT_STEP_CELLS> SightRingSteps;
