#pragma once
#include <cstdint>

#include "foundation/dir_struct.h"
#include "foundation/point.h"

class R250RandomClass;

// A world position in leptons (256 to a cell edge); Z is the height.
// The null coordinate (0, 0, 0) stands for "none".
using Coordinate = TPoint3D<int32_t>;

// A cell position or offset: a coordinate's X and Y divided by 256.  The
// null cell (0, 0) stands for "none".  Sums and differences wrap in 16 bits.
struct Cell {
    int16_t X = 0;
    int16_t Y = 0;

    constexpr Cell() = default;
    constexpr Cell(int x, int y) : X(static_cast<int16_t>(x)), Y(static_cast<int16_t>(y)) {}

    constexpr bool operator==(const Cell&) const = default;
    constexpr Cell& operator+=(const Cell& c)
    {
        X = static_cast<int16_t>(X + c.X);
        Y = static_cast<int16_t>(Y + c.Y);
        return *this;
    }
    constexpr Cell operator-(const Cell& c) const { return Cell(X - c.X, Y - c.Y); }
};
static_assert(sizeof(Cell) == 4);

constexpr Coordinate& Coord_Copy(Coordinate& out, const Coordinate& c)
{
    out = c;
    return out;
}

constexpr Coordinate& Coord_Difference(Coordinate& out, const Coordinate& a, const Coordinate& b)
{
    out = a - b;
    return out;
}

constexpr bool Coord_Equal_2D(const Coordinate& a, const Coordinate& b)
{
    return a.X == b.X && a.Y == b.Y;
}

// Direction from a to b on the 65534-step scale: 0 when both share X and Y.
// North is 0, south 0x7FFF, west 0xC001; due east truncates to 0x3FFF.
DirStruct& Coord_Direction(DirStruct& out, const Coordinate& a, const Coordinate& b);

// Length of the vector's X and Y (Z ignored), table square root, truncated.
int32_t Coord_Length_2D(const Coordinate& v);

// b * t + a * (1 - t) on each axis, truncated; t outside 0..1 extrapolates.
Coordinate& Lerp_Coords(Coordinate& out, const Coordinate& a, const Coordinate& b, float t);
Coordinate Lerp_Coords(const Coordinate& a, const Coordinate& b, float t);

// `source` moved by `distance` leptons in a direction drawn from `random`
// (one plain draw, its low byte a 256-step facing; X grows with the cosine,
// Y shrinks with the sine; height kept).  When the moved point's cell falls
// outside 0..511 the source is returned unchanged.  With `snap` the moved X
// and Y go to the centre of their cell.  Pass the scenario's synchronised
// generator for anything that affects the game.
Coordinate& Coord_Scatter(Coordinate& out, const Coordinate& source, int32_t distance, bool snap,
                          R250RandomClass& random);

// The cell a lepton point lies in.
constexpr Cell Cell_Of(const Coordinate& coord)
{
    return Cell(coord.X / 256, coord.Y / 256);
}
