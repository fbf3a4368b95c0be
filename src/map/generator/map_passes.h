#pragma once
#include <cstdint>

#include "foundation/coordinate.h"

// The tables and the brush of the map's generator passes (MapClass::
// Cliff_Pass, Generator_Pass and their bounded forms).
//
// Neighbour masks: the neighbour in direction d (0 north, clockwise) has the
// bit 1 << ((d + 7) mod 8):
//   0x01 (X + 1, Y - 1)  0x02 (X + 1, Y)  0x04 (X + 1, Y + 1)  0x08 (X, Y + 1)
//   0x10 (X - 1, Y + 1)  0x20 (X - 1, Y)  0x40 (X - 1, Y - 1)  0x80 (X, Y - 1)
//
// Tile numbers T are 1-based inside their set ("CliffSet" 40 tiles,
// "ShorePieces" 42); a chosen tile is laid with its top-left cell at the
// chosen cell plus the anchor of T.

inline constexpr int32_t CLIFF_PIECES = 40;
inline constexpr int32_t SHORE_PIECES = 42;

// Indexed by T (entry 0 unused).
extern const Cell CliffAnchors[CLIFF_PIECES + 1];
extern const Cell ShoreAnchors[SHORE_PIECES + 1];
// By place in "ShorePieces" (T - 1): pieces of one group are variants of
// one shape; the facing is a direction 0 to 7.
extern const int8_t ShoreGroup[SHORE_PIECES];
extern const int8_t ShoreFacing[SHORE_PIECES];

// The bit of direction d in a neighbour mask.
constexpr int32_t Neighbour_Bit(int32_t direction)
{
    return 1 << ((direction + 7) % 8);
}

// What Place_Brush_Tile lays: a tile index and the cell of its top-left
// sub-tile.
struct GeneratorBrush {
    int32_t Tile = -1;
    Cell TopLeft;
};
