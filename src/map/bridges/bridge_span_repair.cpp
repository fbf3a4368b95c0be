/*
 * Repairs high bridges span by span, and finds the pieces to repair from. Repair_Bridge_Span walks
 * from a head or middle piece to the far end, restores the middle pieces it passes, then lays the
 * deck and refreshes zones and cells. Repair_All_Bridges and Repair_Bridge_Near both test cells
 * through Repair_From, which first restores a collapsed starting piece, because the span walk
 * begins one step beyond it.
 */
#include <algorithm>
#include <cstdlib>

#include "app/globals.h"
#include "foundation/map_constants.h"
#include "map/bridges/bridge_internal.h"
#include "map/objects/overlay.h"

using namespace bridge;

namespace {

// A collapsed piece's deck column comes back up this many levels.
constexpr int32_t RAISED_LEVELS = 4;

// Adds to the level without looking at it, so it may run just once for a collapsed piece; a second
// call would lift the cells by 8. Callers therefore test for COLLAPSED and retile the piece to
// INTACT.
void Raise(const Cell& cell)
{
    if (CellClass* const c = Held(cell)) {
        c->Level = int8_t(c->Level + RAISED_LEVELS);
    }
}

bool Is_Far_End(const Family& family, const CellClass& cell, int32_t direction)
{
    const int32_t n = Tile_Number(family, cell);
    if (n == 0) {
        return false;
    }
    return direction == 2
               ? (n == BridgeBottomRight1 || n == BridgeBottomRight2) && cell.IsoTileSubIndex == ANCHOR_SUB_X
               : (n == BridgeBottomLeft1 || n == BridgeBottomLeft2) && cell.IsoTileSubIndex == ANCHOR_SUB_Y;
}

void Place_Deck(int32_t overlay, const Cell& cell)
{
    // The range test must come before the registry read. The new object's pointer isn't kept, and
    // nothing here deletes it.
    if (overlay >= 0 && overlay < OverlayTypeRegistry.Count() && OverlayTypeRegistry[overlay] != nullptr &&
        Held(cell) != nullptr) {
        new OverlayClass(OverlayTypeRegistry[overlay], cell, -1);
    }
}

// The whole-map and near searches' four tests at one cell; true when the
// cell is a piece they repair from.
bool Repair_From(MapClass& map, const Family& family, CellClass& cell, bool clear_head)
{
    const Cell at = cell.MapCoords;
    if (Is_Head(family, cell, 1) || Is_Head(family, cell, 2)) {
        // The near search clears the head's damage flag, while the whole-map pass leaves it as it
        // is.
        if (clear_head) {
            map.Set_Tile_Damaged(at, false);
        }
        map.Repair_Bridge_Span(family, at, Is_Head(family, cell, 1) ? 2 : 4, nullptr);
        return true;
    }
    for (const int32_t axis : {1, 2}) {
        if (!Is_Search_Middle(family, cell, axis)) {
            continue;
        }
        // The piece's anchor lies one cell lower than this one, behind the start of the span walk,
        // so the walk would not restore it. For axis 1 at (10,20) the raised cells are (9,19),
        // (9,20) and (9,21).
        if (Middle_Variant(family, cell, axis) == COLLAPSED) {
            map.Replace_Tile_Region(at, Middle_Tile(family, axis, INTACT), -1);
            if (axis == 1) {
                Raise(Cell(at.X - 1, at.Y));
                Raise(Cell(at.X - 1, at.Y - 1));
                Raise(Cell(at.X - 1, at.Y + 1));
            } else {
                Raise(Cell(at.X, at.Y - 1));
                Raise(Cell(at.X + 1, at.Y - 1));
                Raise(Cell(at.X - 1, at.Y - 1));
            }
        }
        map.Repair_Bridge_Span(family, at, axis == 1 ? 2 : 4, nullptr);
        return true;
    }
    return false;
}

}  // namespace

void MapClass::Repair_Bridge_Span(const Family& family, const Cell& start, int32_t direction, TRect<int32_t>* rect)
{
    DynamicVectorClass<Cell> cells;
    cells.Set_Growth_Step(10);
    bool links = false;
    int32_t span = 0;
    const int32_t axis = direction == 2 ? 1 : 2;
    Cell q = start;
    // A direction other than 2 or 4 skips the loop, leaves the span at 0 and ends in the early
    // return below. Missing cells still use up a step.
    for (int32_t n = 1; n <= SPAN_STEPS && span == 0 && (direction == 2 || direction == 4); ++n) {
        q = Step(q, direction);
        const CellClass* const cell = Held(q);
        if (cell == nullptr) {
            continue;
        }
        if (Is_Far_End(family, *cell, direction)) {
            Set_Tile_Damaged(q, false);
            links |= Bridge_Links_Up(direction == 2 ? Cell(q.X - 1, q.Y) : Cell(q.X, q.Y - 1));
            span = n;
            break;
        }
        // Read before the tile is replaced, as afterwards the piece would count as intact and its
        // deck column would stay down.
        const int32_t variant = Middle_Variant(family, *cell, axis);
        // Matching the anchor sub-tile alone handles a piece once, though the walk crosses several
        // of its cells.
        if (variant < 0 || cell->IsoTileSubIndex != (axis == 1 ? ANCHOR_SUB_X : ANCHOR_SUB_Y)) {
            continue;
        }
        Replace_Tile_Region(q, Middle_Tile(family, axis, INTACT), -1);
        links |= Bridge_Links_Up(q);
        if (variant == COLLAPSED) {
            const Cell across = axis == 1 ? Cell(0, 1) : Cell(1, 0);
            Raise(q);
            Raise(Cell(q.X - across.X, q.Y - across.Y));
            Raise(Cell(q.X + across.X, q.Y + across.Y));
            for (int32_t a = 0; a <= 1; ++a) {
                // Two cells along by five across: an axis-1 anchor at (10,20) adds X 10 to 11 and
                // Y 18 to 22.
                for (int32_t b = -2; b <= 2; ++b) {
                    cells.Add(axis == 1 ? Cell(q.X + a, q.Y + b) : Cell(q.X + b, q.Y + a));
                }
            }
        }
    }
    // With no far end in reach no deck is laid, and the caller's rect keeps the value it came
    // with.
    if (span == 0) {
        return;
    }
    const int32_t start_height = TheMap[start]->Level * LevelHeight;
    Point2D from;
    const bool placed = rect != nullptr && Client_Point(start, start_height, from);
    // Every cell of the span gets its deck back, the far end's cell excluded:
    // a deck cell without one would part the run and drop at the next check.
    const int32_t deck = direction == 2 ? family.DeckX : family.DeckY;
    // Starting at X 10 with the far end at X 15, the span is 5 and the deck goes on X 10 to 14.
    for (int32_t i = 0; i < span; ++i) {
        Place_Deck(deck, Step(start, direction, i));
    }
    // The rect covers both end points with a 64-pixel margin on each side: view X 100 and 300 give
    // a left edge of 36 and a width of 328.
    if (placed) {
        const Cell end = Step(start, direction, span);
        Point2D to;
        Client_Point(end, TheMap[end]->Level * LevelHeight, to);
        *rect = TRect<int32_t>(std::min(from.X, to.X) - 64, std::min(from.Y, to.Y) - 64,
                               std::abs(from.X - to.X) + 128, std::abs(from.Y - to.Y) + 128);
    }
    // Zones are rebuilt once for the whole span, after the deck is back, however many pieces
    // gained a link.
    if (links) {
        Build_Zones();
    }
    if (cells.Count() > 0) {
        Recalc_Cells(cells);
    }
}

void MapClass::Repair_All_Bridges()
{
    // Visits the grid row by row and goes on after each repair, so one pass can restore many
    // bridges. Only the concrete family is looked for.
    for (int32_t y = CellBounds.Y; y < CellBounds.Y + CellBounds.Height; ++y) {
        for (int32_t x = CellBounds.X; x < CellBounds.X + CellBounds.Width; ++x) {
            if (CellClass* const cell = Held(Cell(x, y))) {
                Repair_From(*this, CONCRETE, *cell, false);
            }
        }
    }
}

void MapClass::Repair_Bridge_Near(const Family& family, const Cell& centre)
{
    const int32_t limit = std::max(CellBounds.Width, CellBounds.Height);
    // The square grows until a piece is found, and it is half-open: r 1 tests offsets -1 and 0, r
    // 2 tests -2 to 1. The centre itself is tested in the first round.
    for (int32_t r = 1; r < limit; ++r) {
        for (int32_t dy = -r; dy < r; ++dy) {
            for (int32_t dx = -r; dx < r; ++dx) {
                const Cell at(centre.X + dx, centre.Y + dy);
                if (!In_Bounds(at)) {
                    continue;
                }
                CellClass* const cell = Held(at);
                if (cell != nullptr && Repair_From(*this, family, *cell, true)) {
                    return;
                }
            }
        }
    }
}
