#include <array>
#include <cstdint>

#include "display/tactical.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"

namespace {

// Bit of each neighbour, clockwise from the top-right corner.
struct NeighbourBit {
    int16_t dx;
    int16_t dy;
    uint8_t bit;
};
constexpr std::array<NeighbourBit, 8> NeighbourBits = {{
    {+1, -1, 0x01},
    {+1, 0, 0x02},
    {+1, +1, 0x04},
    {0, +1, 0x08},
    {-1, +1, 0x10},
    {-1, 0, 0x20},
    {-1, -1, 0x40},
    {0, -1, 0x80},
}};

// Frame for each mask of covered neighbours. The straight neighbours decide:
// a corner counts only where neither straight neighbour beside it is covered,
// and all four straight ones covered is solid black.
constexpr int8_t EdgeFrames[256] = {
    -1, 33, 2,  2,  34, 37, 2,  2,  4,  26, 6,  6,  4,  26, 6,  6,   //
    35, 45, 17, 17, 38, 41, 17, 17, 4,  26, 6,  6,  4,  26, 6,  6,   //
    8,  21, 10, 10, 27, 31, 10, 10, 12, 23, 14, 14, 12, 23, 14, 14,  //
    8,  21, 10, 10, 27, 31, 10, 10, 12, 23, 14, 14, 12, 23, 14, 14,  //
    32, 36, 25, 25, 44, 40, 25, 25, 19, 30, 20, 20, 19, 30, 20, 20,  //
    39, 43, 29, 29, 42, 46, 29, 29, 19, 30, 20, 20, 19, 30, 20, 20,  //
    8,  21, 10, 10, 27, 31, 10, 10, 12, 23, 14, 14, 12, 23, 14, 14,  //
    8,  21, 10, 10, 27, 31, 10, 10, 12, 23, 14, 14, 12, 23, 14, 14,  //
    1,  1,  3,  3,  16, 16, 3,  3,  5,  5,  7,  7,  5,  5,  7,  7,   //
    24, 24, 18, 18, 28, 28, 18, 18, 5,  5,  7,  7,  5,  5,  7,  7,   //
    9,  9,  11, 11, 22, 22, 11, 11, 13, 13, -2, -2, 13, 13, -2, -2,  //
    9,  9,  11, 11, 22, 22, 11, 11, 13, 13, -2, -2, 13, 13, -2, -2,  //
    1,  1,  3,  3,  16, 16, 3,  3,  5,  5,  7,  7,  5,  5,  7,  7,   //
    24, 24, 18, 18, 28, 28, 18, 18, 5,  5,  7,  7,  5,  5,  7,  7,   //
    9,  9,  11, 11, 22, 22, 11, 11, 13, 13, -2, -2, 13, 13, -2, -2,  //
    9,  9,  11, 11, 22, 22, 11, 11, 13, 13, -2, -2, 13, 13, -2, -2,  //
};

}  // namespace

int8_t Tactical::Cell_Shroud_Frame(const Cell& cell, bool fog) {
    // Shroud: mapped and seen in the first word; fog: cleared and edgeless
    // in the second.
    const auto opened = [fog](const CellClass& c) {
        return fog ? (c.Flags2 & CELL2_FOG_CLEAR) != 0 : (c.Flags & CELL_MAPPED) != 0;
    };
    const auto edgeless = [fog](const CellClass& c) {
        return fog ? (c.Flags2 & CELL2_FOG_EDGELESS) != 0 : (c.Flags & CELL_SEEN) != 0;
    };

    const CellClass& centre = *TheMap[cell];
    if (!opened(centre)) {
        return edgeless(centre) ? -1 : -2;
    }
    unsigned mask = 0;
    for (const NeighbourBit& n : NeighbourBits) {
        const Cell adjacent{int16_t(cell.X + n.dx), int16_t(cell.Y + n.dy)};
        if (!opened(*TheMap[adjacent])) {
            mask |= n.bit;
        }
    }
    return EdgeFrames[mask];
}
