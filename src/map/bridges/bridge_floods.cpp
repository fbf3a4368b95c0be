/*
 * Looks up cells, tiles and bridge heads for the bridge code, queues redraws, alters tile regions
 * and springs tags along a bridge. Both region changes, the damage flag and the tile swap, run
 * through one flood that spreads from a start cell to neighbours with its tile index; they differ
 * in the small function that alters a cell and reports whether it did. Held and Tile_Type give
 * null for positions and indices that hold nothing, so their callers test the result first. The
 * redraw helpers do nothing without a tactical view.
 */
#include <algorithm>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "app/globals.h"
#include "display/tactical.h"
#include "map/bridges/bridge_internal.h"
#include "map/map_rows.h"
#include "map/theater/isometric_tile_type.h"
#include "scenario/tag.h"
#include "scenario/t_event.h"

namespace bridge {

namespace {

// A view square per cell, raised by this many pixels per level.
constexpr int32_t PIXELS_PER_LEVEL = 15;
constexpr int32_t CELL_SQUARE = 256;

}  // namespace

CellClass* Held(const Cell& cell)
{
    CellClass** const slot = TheMap.Cell_Slot(cell);
    return slot != nullptr ? *slot : nullptr;
}

void Radar_Mark(const Cell& cell)
{
    if (MapRows.Radar_Mark_Cell != nullptr) {
        MapRows.Radar_Mark_Cell(cell);
    }
}

bool Client_Point(const Cell& cell, int32_t height, Point2D& out)
{
    if (TacticalMap == nullptr) {
        return false;
    }
    TacticalMap->Coord_To_Client(Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, height), out);
    return true;
}

void Redraw_On_Screen(const CellClass& cell)
{
    Point2D point;
    if (!Client_Point(cell.MapCoords, 0, point)) {
        return;
    }
    // The point was taken at height 0, so the cell's level comes in here as an upward shift: level
    // 4 lifts the square by 60 pixels.
    point.Y -= PIXELS_PER_LEVEL * cell.Level;
    Tactical::Register_Dirty_Area(
        TRect<int32_t>(point.X - CELL_SQUARE / 2, point.Y - CELL_SQUARE / 2, CELL_SQUARE, CELL_SQUARE), false);
}

bool In_Bounds(const Cell& cell)
{
    // Both far edges count as inside: X 5 with Width 10 accepts columns 5 to 15.
    const TRect<int32_t>& b = TheMap.CellBounds;
    return cell.X >= b.X && cell.X <= b.X + b.Width && cell.Y >= b.Y && cell.Y <= b.Y + b.Height;
}

IsometricTileTypeClass* Tile_Type(const CellClass& cell)
{
    const int32_t tile = cell.IsoTileTypeIndex;
    return tile >= 0 && tile < IsoTileTypes.Count() ? IsoTileTypes[tile] : nullptr;
}

void Redraw_Whole_View()
{
    if (TacticalMap != nullptr) {
        TacticalMap->IsViewChanged = true;
    }
}

bool Bridge_Head(const CellClass& cell, Cell& head)
{
    if (Is_Deck_Cell(cell)) {
        const CellClass* const owner = Is_State_Cell(cell) ? &cell : cell.BridgeOwnerCell;
        if (owner == nullptr) {
            return false;
        }
        head = owner->MapCoords;
        return true;
    }
    // The axis flag picks the direction across the bridge: 4 under a bridge along X, 2 under one
    // along Y.
    const int32_t w = (cell.Flags2 & CELL2_BRIDGE_AXIS) != 0 ? 4 : 2;
    Cell m = cell.MapCoords;
    // From a gap cell at Y 20 walking in direction 4, with 21 also a gap and 22 not, the head is
    // two back from 22, at Y 20. If 21 is already no gap, the head is at Y 19.
    for (int32_t k = 0; k < 4; ++k) {
        m = Step(m, w);
        if (!Is_Gap_Cell(*TheMap[m])) {
            head = Step(m, Opposite(w), 2);
            return true;
        }
    }
    return false;
}

int32_t Head_Walk(const CellClass& cell)
{
    // Both results lead toward the lower coordinate. Opposite turns them into 2 and 4, the
    // directions in which spans are repaired.
    return (cell.Flags2 & CELL2_BRIDGE_AXIS) != 0 ? 6 : 0;
}

}  // namespace bridge

using namespace bridge;

namespace {

// The 8-connected group of cells holding the start cell's tile, depth first
// in direction order: `change` answers whether it changed the cell, and only
// changed cells lead on. Each cell changes once, even when the attribute pass
// hands it its old tile back (a tile index outside the catalogue).
template <typename Change>
void Flood_Tile(CellClass& start, int32_t tile, Change change)
{
    // A cell can wait on the stack several times, once for each changed neighbour that pushed it;
    // duplicates are sorted out after the pop.
    std::vector<CellClass*> stack{&start};
    std::unordered_set<const CellClass*> changed;
    while (!stack.empty()) {
        CellClass& cell = *stack.back();
        stack.pop_back();
        // The set is asked first, so `change` never runs again on a cell it has altered. A refused
        // cell pushes no neighbours.
        if (changed.count(&cell) != 0 || !change(cell)) {
            continue;
        }
        changed.insert(&cell);
        // Pushed last to first so that direction 0 is taken first.
        for (int32_t d = 7; d >= 0; --d) {
            CellClass* const next = Held(Step(cell.MapCoords, d));
            // Matched against the index passed in by value, because the cell just changed may
            // already carry another tile.
            if (next != nullptr && next->IsoTileTypeIndex == tile) {
                stack.push_back(next);
            }
        }
    }
}

}  // namespace

void MapClass::Set_Tile_Damaged(const Cell& position, bool damaged)
{
    CellClass* const cell = Held(position);
    if (cell == nullptr || cell->IsoTileTypeIndex == CellClass::CLEAR_TILE || cell->IsoTileTypeIndex == 255) {
        return;
    }
    IsometricTileTypeClass* const type = Tile_Type(*cell);
    if (type == nullptr || type->Width <= 0 || type->Height <= 0 ||
        !type->SubTile_Is_Damageable(cell->IsoTileSubIndex)) {
        return;
    }
    // Queued ahead of the flood, so the start cell's square is redrawn even when no flag changes.
    Redraw_On_Screen(*cell);
    Flood_Tile(*cell, cell->IsoTileTypeIndex, [damaged](CellClass& c) {
        // The tile index stays as it is here, so this refusal is what stops the flood at cells
        // already in the wanted state. If the start cell is in it, nothing spreads.
        if (((c.Flags2 & CELL2_SECOND_VARIANT) != 0) == damaged) {
            return false;
        }
        c.Flags2 = damaged ? (c.Flags2 | CELL2_SECOND_VARIANT) : (c.Flags2 & ~CELL2_SECOND_VARIANT);
        Radar_Mark(c.MapCoords);
        return true;
    });
}

void MapClass::Replace_Tile_Region(const Cell& position, int32_t tile, int32_t level_hint)
{
    CellClass* const cell = Held(position);
    if (cell == nullptr) {
        return;
    }
    Redraw_On_Screen(*cell);
    // Read before the flood, which overwrites the start cell first and must still find its
    // neighbours by the old index.
    const int32_t old = cell->IsoTileTypeIndex;
    if (old == tile) {
        return;
    }
    Flood_Tile(*cell, old, [tile, level_hint](CellClass& c) {
        if (c.IsoTileTypeIndex == tile) {
            return false;
        }
        c.IsoTileTypeIndex = tile;
        c.Recalc_Attributes(level_hint);
        Radar_Mark(c.MapCoords);
        return true;
    });
}

// The middle ranges end at BROKEN_BOTH, so a collapsed piece is no anchor. Directions other than 2
// and 4 answer false.
bool MapClass::Is_Bridge_Anchor(int32_t n, int32_t direction, const CellClass& cell)
{
    if (n == 0) {
        return false;
    }
    if (direction == 2) {
        return cell.IsoTileSubIndex == ANCHOR_SUB_X &&
               (n == BridgeBottomRight1 || n == BridgeBottomRight2 ||
                (n >= BridgeMiddle1 && n <= BridgeMiddle1 + BROKEN_BOTH));
    }
    if (direction == 4) {
        return cell.IsoTileSubIndex == ANCHOR_SUB_Y &&
               (n == BridgeBottomLeft1 || n == BridgeBottomLeft2 ||
                (n >= BridgeMiddle2 && n <= BridgeMiddle2 + BROKEN_BOTH));
    }
    return false;
}

void MapClass::Spring_Bridge_Tags(Cell a, Cell b)
{
    const bool along_x = a.Y == b.Y;
    if (along_x ? a.X > b.X : a.Y > b.Y) {
        std::swap(a, b);
    }
    // Ends on neither one row nor one column would never meet: the walk
    // stops after the larger difference.
    const int32_t steps = std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y));
    Cell p = a;
    // The higher end is left out: from (3,10) to (7,10) the walk visits X 3 to 6, and equal ends
    // spring nothing. Four lanes are tried at each step, the walked line, one beside it and two on
    // the other side.
    for (int32_t i = 0; i < steps && p != b; ++i) {
        for (const int32_t lane : {0, 1, -1, -2}) {
            const Cell at = along_x ? Cell(p.X, p.Y + lane) : Cell(p.X + lane, p.Y);
            CellClass* const cell = Held(at);
            if (cell != nullptr && cell->AttachedTag != nullptr) {
                cell->AttachedTag->Spring(EVENT_BRIDGE_DESTROYED, nullptr, Cell{0, 0}, false);
            }
        }
        p = along_x ? Cell(p.X + 1, p.Y) : Cell(p.X, p.Y + 1);
    }
}
