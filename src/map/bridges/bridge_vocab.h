#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "map/bridge_links.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/theater/tile_sets.h"

// What the bridge code of map/bridges/ reads in a cell: the piece a tile is,
// the bridge's axis and the damage state of a deck.
//
// High bridges are tiles of a bridge set with a deck over them; each family
// (the concrete "BridgeSet", the wood "WoodBridgeSet") runs the same code
// with its own values. An axis-1 bridge runs along X (damage travels in
// directions 2 and 6), an axis-2 bridge along Y (4 and 0).
//
// Overlay bridges are three-cell sections of overlays of one family's range;
// concrete types are the wood types plus CONCRETE_OVERLAY_SHIFT.
//
// Everything read from a map file or a save is checked before use: a tile
// outside its set, a state byte past the table or an overlay outside its
// family is no bridge.
namespace bridge {

inline constexpr int32_t SET_TILES = 16;
// The middle pieces' variants: intact, broken toward the lower coordinate,
// toward the higher one, on both sides, collapsed.
inline constexpr int32_t INTACT = 0;
inline constexpr int32_t BROKEN_LOW = 1;
inline constexpr int32_t BROKEN_HIGH = 2;
inline constexpr int32_t BROKEN_BOTH = 3;
inline constexpr int32_t COLLAPSED = 4;

// Sub-tiles by which the walks know a piece: a head at its cell next to the
// span, a middle piece at its anchor (the span walk) or beside it (the
// searches), a far end at its anchor.
inline constexpr int32_t HEAD_SUB_X = 8;
inline constexpr int32_t HEAD_SUB_Y = 12;
inline constexpr int32_t ANCHOR_SUB_X = 4;
inline constexpr int32_t ANCHOR_SUB_Y = 2;
inline constexpr int32_t MIDDLE_SUB_X = 5;
inline constexpr int32_t MIDDLE_SUB_Y = 7;

// The deck state byte of a state cell (its OverlayData): axis 1 0..8, axis
// 2 9..17.
inline constexpr int32_t STATE_AXIS_2 = 9;
inline constexpr int32_t STATE_LAST = 17;
// Axis 1: 0..3 intact, 4 broken by side A, 5 by side B, 6 both, 7 support
// lost toward side A, 8 toward side B.
inline constexpr int32_t X_BROKEN_A = 4;
inline constexpr int32_t X_BROKEN_B = 5;
inline constexpr int32_t X_BROKEN_BOTH = 6;
inline constexpr int32_t X_LOST_A = 7;
inline constexpr int32_t X_LOST_B = 8;
// Axis 2 crosses its sides: A breaks to 14 and loses to 17, B to 13 and 16.
inline constexpr int32_t Y_BROKEN_A = 14;
inline constexpr int32_t Y_BROKEN_B = 13;
inline constexpr int32_t Y_BROKEN_BOTH = 15;
inline constexpr int32_t Y_LOST_A = 17;
inline constexpr int32_t Y_LOST_B = 16;

// A span from its head reaches its far end within this many cells.
inline constexpr int32_t SPAN_STEPS = 29;

// The deck overlays of the two families.
inline constexpr int32_t DECK_X = 24;
inline constexpr int32_t DECK_Y = 25;
inline constexpr int32_t WOOD_DECK_X = 237;
inline constexpr int32_t WOOD_DECK_Y = 238;

// Overlay bridges, wood values.
inline constexpr int32_t OVERLAY_FIRST = 74;
inline constexpr int32_t OVERLAY_LAST = 101;
inline constexpr int32_t CONCRETE_OVERLAY_SHIFT = 131;
inline constexpr int32_t X_INTACT = 74;      // .. 77
inline constexpr int32_t X_DAMAGED = 78;     // .. 82
inline constexpr int32_t Y_INTACT = 83;      // .. 86
inline constexpr int32_t Y_DAMAGED = 87;     // .. 91
inline constexpr int32_t X_END_LOW = 92;     // the bridge continues toward -X; + 1 damaged
inline constexpr int32_t X_END_HIGH = 94;    // toward +X
inline constexpr int32_t Y_END_HIGH = 96;    // toward +Y
inline constexpr int32_t Y_END_LOW = 98;     // toward -Y
inline constexpr int32_t X_BROKEN = 100;
inline constexpr int32_t Y_BROKEN = 101;
inline constexpr int32_t INTACT_VARIANTS = 4;

// The family's values.
struct Family {
    const int32_t* FirstTile;  // &BridgeSet or &WoodBridgeSet
    int32_t DeckX;             // the deck overlay of a span along X
    int32_t DeckY;
    int32_t OverlayShift;      // added to the wood overlay-bridge values
};
inline constexpr Family CONCRETE{&BridgeSet, DECK_X, DECK_Y, CONCRETE_OVERLAY_SHIFT};
inline constexpr Family WOOD{&WoodBridgeSet, WOOD_DECK_X, WOOD_DECK_Y, 0};

// The cell's tile as a 1-based number of the family's set; 0 for a tile
// of no piece of it (a number that matches no key).
inline int32_t Tile_Number(const Family& family, const CellClass& cell)
{
    const int32_t first = *family.FirstTile;
    if (!In_Tile_Set(cell.IsoTileTypeIndex, first, SET_TILES)) {
        return 0;
    }
    return cell.IsoTileTypeIndex - first + 1;
}

// The middle-piece variant 0..4 of axis 1 or 2 the cell holds; -1 for none.
inline int32_t Middle_Variant(const Family& family, const CellClass& cell, int32_t axis)
{
    const int32_t n = Tile_Number(family, cell);
    const int32_t k = n - (axis == 1 ? BridgeMiddle1 : BridgeMiddle2);
    return n != 0 && k >= INTACT && k <= COLLAPSED ? k : -1;
}

// The tile index of a middle-piece variant.
inline int32_t Middle_Tile(const Family& family, int32_t axis, int32_t variant)
{
    return *family.FirstTile + (axis == 1 ? BridgeMiddle1 : BridgeMiddle2) + variant - 1;
}

inline bool Is_Head(const Family& family, const CellClass& cell, int32_t axis)
{
    const int32_t n = Tile_Number(family, cell);
    if (n == 0) {
        return false;
    }
    return axis == 1 ? (n == BridgeTopLeft1 || n == BridgeTopLeft2) && cell.IsoTileSubIndex == HEAD_SUB_X
                     : (n == BridgeTopRight1 || n == BridgeTopRight2) && cell.IsoTileSubIndex == HEAD_SUB_Y;
}

// The searches' middle piece (any variant) at its key sub-tile.
inline bool Is_Search_Middle(const Family& family, const CellClass& cell, int32_t axis)
{
    return Middle_Variant(family, cell, axis) >= 0 &&
           cell.IsoTileSubIndex == (axis == 1 ? MIDDLE_SUB_X : MIDDLE_SUB_Y);
}

inline bool Is_State_Cell(const CellClass& cell)
{
    return (cell.Flags2 & CELL2_BRIDGE_LEVEL) != 0;
}

inline bool Is_Deck_Cell(const CellClass& cell)
{
    return (cell.Flags2 & CELL2_BRIDGE_DECK) != 0;
}

inline bool Is_Gap_Cell(const CellClass& cell)
{
    return (cell.Flags2 & CELL2_BRIDGE_GAP) != 0;
}

// The deck state of a state cell, -1 for a byte past the table.
inline int32_t Deck_State(const CellClass& cell)
{
    return cell.OverlayData <= STATE_LAST ? cell.OverlayData : -1;
}

// The overlay-bridge types of a family: whether `type` lies in the range.
inline bool In_Overlay_Range(const Family& family, int32_t type)
{
    return type >= OVERLAY_FIRST + family.OverlayShift && type <= OVERLAY_LAST + family.OverlayShift;
}

// The wood value of an overlay type of the family; -1 outside its range.
inline int32_t Wood_Overlay(const Family& family, int32_t type)
{
    return In_Overlay_Range(family, type) ? type - family.OverlayShift : -1;
}

// Whether a wood value is a section of a bridge along X.
constexpr bool Overlay_Along_X(int32_t wood)
{
    return (wood >= X_INTACT && wood <= 82) || (wood >= X_END_LOW && wood <= 95) || wood == X_BROKEN;
}
constexpr bool Overlay_Along_Y(int32_t wood)
{
    return (wood >= Y_INTACT && wood <= 91) || (wood >= Y_END_HIGH && wood <= 99) || wood == Y_BROKEN;
}

inline Cell Step(const Cell& cell, int32_t direction, int32_t count = 1)
{
    const Cell offset = AdjacentCellOffsets[direction & 7];
    return Cell(int16_t(cell.X + offset.X * count), int16_t(cell.Y + offset.Y * count));
}

constexpr int32_t Opposite(int32_t direction)
{
    return (direction - 4) & 7;
}

}  // namespace bridge
