/*
 * Destroys or repairs the bridge close to a given cell. An overlay bridge within two cells is
 * handled first, by its own routines; otherwise the nearby deck or gap cell gives a bridge head,
 * and a walk from there toward the lower coordinate looks for the piece to work on. Destruction
 * hits both the head piece and the cell before the next anchor, then checks the support. Repair
 * may meet middle pieces on its way, which it stacks up and repairs once the walk has ended.
 */
#include <vector>

#include "display/tactical.h"
#include "map/bridges/bridge_internal.h"

using namespace bridge;

namespace {

// Each repair step starts two cells nearer the head; a well-formed span
// meets it within its 29 cells, so deeper means the walk met a piece again.
constexpr int32_t REPAIR_DEPTH = 64;
// An upper limit: hitting stops earlier when Damage_Bridge_At answers true.
constexpr int32_t HITS_PER_END = 3;

// The first cell of the 5 x 5 around (X outer) holding an overlay bridge
// of the family.
bool Overlay_Bridge_Near(const Family& family, const Cell& p, Cell& found)
{
    for (int32_t dx = -2; dx <= 2; ++dx) {
        for (int32_t dy = -2; dy <= 2; ++dy) {
            const Cell at(p.X + dx, p.Y + dy);
            const CellClass* const c = Held(at);
            if (c != nullptr && In_Overlay_Range(family, c->OverlayTypeIndex)) {
                found = at;
                return true;
            }
        }
    }
    return false;
}

// The bridge near P: the deck or gap cell at P or up to three cells away in
// any direction, its head and the walk toward the head piece.
bool Find_Bridge_Near(const Cell& p, Cell& head, int32_t& walk)
{
    const CellClass* n = Held(p);
    if (n == nullptr || (!Is_Deck_Cell(*n) && !Is_Gap_Cell(*n))) {
        n = nullptr;
        // Directions take precedence over distance: a cell three steps away in direction 0 is
        // chosen before one a single step away in direction 1.
        for (int32_t d = 0; d < 8 && n == nullptr; ++d) {
            for (int32_t k = 1; k <= 3 && n == nullptr; ++k) {
                const CellClass* const c = Held(Step(p, d, k));
                if (c != nullptr && (Is_Deck_Cell(*c) || Is_Gap_Cell(*c))) {
                    n = c;
                }
            }
        }
    }
    if (n == nullptr || !Bridge_Head(*n, head)) {
        return false;
    }
    // The axis is read from the cell that was found, which may be a gap cell beside the head and
    // not the head itself.
    walk = Head_Walk(*n);
    return true;
}

void Hit_Until_Down(MapClass& map, const Cell& cell)
{
    for (int32_t i = 0; i < HITS_PER_END && !map.Damage_Bridge_At(cell); ++i) {
    }
}

void Register(const TRect<int32_t>& rect)
{
    // A span repair that finds no far end, or runs without a view, leaves the caller's rect at
    // zero size, and that must not be queued.
    if (rect.Width > 0 && rect.Height > 0) {
        Tactical::Register_Dirty_Area(rect, false);
    }
}

}  // namespace

void MapClass::Destroy_Bridge_At(const Family& family, const Cell& p)
{
    Cell overlay;
    if (Overlay_Bridge_Near(family, p, overlay)) {
        Destroy_Overlay_Bridge(family, overlay);
        return;
    }
    Cell head;
    int32_t walk = 0;
    if (!Find_Bridge_Near(p, head, walk)) {
        return;
    }
    // Leaving the map bounds is what ends a walk that meets no head piece; empty grid positions
    // are stepped over.
    for (Cell e = head; In_Bounds(e); e = Step(e, walk)) {
        const CellClass* const cell = Held(e);
        if (cell == nullptr || (!Is_Head(family, *cell, 1) && !Is_Head(family, *cell, 2))) {
            continue;
        }
        const int32_t along = Opposite(walk);
        Hit_Until_Down(*this, e);
        // Back along the span to the first anchor, which may be a middle piece or the far end. The
        // hit lands one cell before it: an anchor at X 20 on a bridge along X is hit at X 19.
        for (Cell q = Step(e, along); In_Bounds(q); q = Step(q, along)) {
            const CellClass& c = *TheMap[q];
            const int32_t n = Tile_Number(family, c);
            if (n != 0 && Is_Bridge_Anchor(n, along, c)) {
                Hit_Until_Down(*this, Step(q, Opposite(along)));
                break;
            }
        }
        Check_Bridge_Support(family, e);
        Redraw_Whole_View();
        break;
    }
    Build_Zones();
}

void MapClass::Repair_Bridge_At(const Family& family, const Cell& p)
{
    // A middle piece repairs from the head first: its frame waits while the
    // walk goes on two cells back, then repairs its own span.
    struct Frame {
        Cell Piece;
        int32_t Direction;
        bool Links;
        std::vector<Cell> Cells;
    };
    std::vector<Frame> frames;
    Cell at = p;
    for (int32_t depth = 0; depth < REPAIR_DEPTH; ++depth) {
        Cell overlay;
        // Asked again at every step, since the walk can arrive at an overlay bridge; that one is
        // repaired and the descent ends, but frames already stacked are still worked off.
        if (Overlay_Bridge_Near(family, at, overlay)) {
            Repair_Overlay_Bridge(family, overlay);
            break;
        }
        Cell head;
        int32_t walk = 0;
        if (!Find_Bridge_Near(at, head, walk)) {
            break;
        }
        bool descend = false;
        for (Cell q = head; In_Bounds(q); q = Step(q, walk)) {
            CellClass* const cell = Held(q);
            if (cell == nullptr) {
                continue;
            }
            if (Is_Head(family, *cell, 1) || Is_Head(family, *cell, 2)) {
                TRect<int32_t> rect(0, 0, 0, 0);
                Set_Tile_Damaged(q, false);
                // Axis 1 repairs in direction 2 and axis 2 in direction 4, away from the head
                // toward the higher coordinate.
                Repair_Bridge_Span(family, q, Is_Head(family, *cell, 1) ? 2 : 4, &rect);
                Register(rect);
                break;
            }
            const int32_t axis = Is_Search_Middle(family, *cell, 1) ? 1 : Is_Search_Middle(family, *cell, 2) ? 2 : 0;
            if (axis == 0) {
                continue;
            }
            Frame frame{q, axis == 1 ? 2 : 4, false, {}};
            if (Middle_Variant(family, *cell, axis) == COLLAPSED) {
                Replace_Tile_Region(q, Middle_Tile(family, axis, INTACT), -1);
                // The search knows a middle piece by the cell after its anchor, so the anchor is
                // one cell lower: a match at X 10 gives base X 9. The deck column is that cell and
                // its two neighbours across.
                const Cell base = Step(q, axis == 1 ? 6 : 0);
                const int32_t side = axis == 1 ? 0 : 2;
                for (const Cell raised : {base, Step(base, side), Step(base, Opposite(side))}) {
                    if (CellClass* const c = Held(raised)) {
                        c->Level = int8_t(c->Level + 4);
                    }
                }
                frame.Links = Bridge_Links_Up(base);
                // Ten cells for each collapsed piece, two along the bridge by five across, kept
                // until the span has been repaired.
                for (int32_t i = 0; i <= 1; ++i) {
                    for (int32_t j = -2; j <= 2; ++j) {
                        frame.Cells.push_back(axis == 1 ? Cell(base.X + i, base.Y + j) : Cell(base.X + j, base.Y + i));
                    }
                }
            }
            frames.push_back(std::move(frame));
            at = axis == 1 ? Cell(q.X - 2, q.Y) : Cell(q.X, q.Y - 2);
            descend = true;
            break;
        }
        if (!descend) {
            break;
        }
    }
    // Last in, first out, so the piece nearest the head is repaired first and the one nearest the
    // starting point last.
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        TRect<int32_t> rect(0, 0, 0, 0);
        Repair_Bridge_Span(family, frame->Piece, frame->Direction, &rect);
        Register(rect);
        if (frame->Links) {
            Build_Zones();
        }
        if (!frame->Cells.empty()) {
            DynamicVectorClass<Cell> cells;
            cells.Set_Growth_Step(10);
            for (const Cell& cell : frame->Cells) {
                cells.Add(cell);
            }
            Recalc_Cells(cells);
        }
    }
}
