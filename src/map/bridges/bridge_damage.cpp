/*
 * Applies one hit to a bridge piece and carries the damage along the bridge. Damage_Bridge_Piece
 * sorts the hit into a deck state cell or a middle tile piece. A hit on one not yet broken on both
 * sides breaks it there and marks its two neighbours through Break_Neighbour; a later hit brings
 * it down and sends Collapse_Neighbour both ways as its state allows. Both routes then run
 * Check_Bridge_Support, which drops deck runs cut off between gaps, before asking
 * Bridge_Links_Down whether zones need rebuilding. The damage lives in the map cells themselves,
 * as OverlayData and tile variants, so each step reads what earlier steps wrote.
 */
#include <vector>

#include "display/tactical.h"
#include "foundation/map_constants.h"
#include "map/bridges/bridge_internal.h"

using namespace bridge;

namespace {

// One of the four neighbour steps of a family: axis 1 or 2, side A (toward
// the bridge's positive direction) or B.
struct SideRule {
    int32_t Axis;
    // Break: an intact state (First..Last) becomes Broken; the other side's
    // broken state becomes BrokenBoth.
    int32_t First;
    int32_t Last;
    int32_t Broken;
    int32_t OtherBroken;
    int32_t BrokenBoth;
    // Collapse: First..BrokenBoth becomes Lost; the other side's lost state
    // falls.
    int32_t Lost;
    int32_t OtherLost;
    // The end piece the side cracks.
    const int32_t* End1;
    const int32_t* End2;
    // The middle variant the side breaks an intact piece to; the piece
    // broken the other way breaks on both sides.
    int32_t MiddleBroken;
    int32_t MiddleOther;
};

// Side A is applied to the neighbour on the +X side. There, state 2 breaks to X_BROKEN_A,
// X_BROKEN_B goes to X_BROKEN_BOTH, and a collapse turns any of these into X_LOST_A, which records
// that the support on its -X side is gone.
constexpr SideRule AXIS1_A{1, 0, 3, X_BROKEN_A, X_BROKEN_B, X_BROKEN_BOTH, X_LOST_A, X_LOST_B,
                           &BridgeBottomRight1, &BridgeBottomRight2, BROKEN_LOW, BROKEN_HIGH};
constexpr SideRule AXIS1_B{1, 0, 3, X_BROKEN_B, X_BROKEN_A, X_BROKEN_BOTH, X_LOST_B, X_LOST_A,
                           &BridgeTopLeft1, &BridgeTopLeft2, BROKEN_HIGH, BROKEN_LOW};
// The Y-running states are kept apart from the X ones by value: 9 to 12 are intact here, 0 to 3
// there. A rule therefore leaves a state cell of the other axis unchanged.
constexpr SideRule AXIS2_A{2, 9, 12, Y_BROKEN_A, Y_BROKEN_B, Y_BROKEN_BOTH, Y_LOST_A, Y_LOST_B,
                           &BridgeBottomLeft1, &BridgeBottomLeft2, BROKEN_LOW, BROKEN_HIGH};
constexpr SideRule AXIS2_B{2, 9, 12, Y_BROKEN_B, Y_BROKEN_A, Y_BROKEN_BOTH, Y_LOST_B, Y_LOST_A,
                           &BridgeTopRight1, &BridgeTopRight2, BROKEN_HIGH, BROKEN_LOW};

// The deck direction of an axis: an X-running bridge lays it with 0.
constexpr int32_t Deck_Direction(int32_t axis)
{
    return axis == 1 ? 0 : 6;
}

bool Is_End(const Family& family, const CellClass& cell, const SideRule& rule)
{
    // Tile_Number is one-based, with 0 for a tile outside the family's set, so 0 must be ruled out
    // before comparing. The end numbers are read through pointers at the time of the call, not
    // stored in the constant rules.
    const int32_t n = Tile_Number(family, cell);
    return n != 0 && (n == *rule.End1 || n == *rule.End2);
}

// A state cell's deck goes: the deck is taken down and the cell forgets
// its state and overlay.
void Drop_Deck(CellClass& cell, int32_t axis)
{
    cell.Set_Bridge_Deck(Deck_Direction(axis), false);
    cell.OverlayData = 0;
    cell.OverlayTypeIndex = -1;
}

// Damages one neighbour only and does not run on. The deck state and the tile are tested
// separately, because either may show the damage. Repeating the same side changes no state: a cell
// already at rule.Broken matches neither branch.
void Break_Neighbour(const Family& family, const Cell& from, int32_t direction, const SideRule& rule)
{
    const Cell at = Step(from, direction);
    CellClass* const n = Held(at);
    if (n == nullptr) {
        return;
    }
    if (Is_State_Cell(*n)) {
        const int32_t s = Deck_State(*n);
        if (s >= rule.First && s <= rule.Last) {
            n->OverlayData = uint8_t(rule.Broken);
        } else if (s == rule.OtherBroken) {
            n->OverlayData = uint8_t(rule.BrokenBoth);
        }
    }
    const int32_t variant = Middle_Variant(family, *n, rule.Axis);
    if (Is_End(family, *n, rule)) {
        TheMap.Set_Tile_Damaged(at, true);
    } else if (variant == INTACT) {
        TheMap.Replace_Tile_Region(at, Middle_Tile(family, rule.Axis, rule.MiddleBroken), -1);
    } else if (variant == rule.MiddleOther) {
        TheMap.Replace_Tile_Region(at, Middle_Tile(family, rule.Axis, BROKEN_BOTH), -1);
    }
}

// The three deck cells across a middle piece whose anchor row or column
// holds `at` collapse, and the piece becomes its collapsed variant.
void Collapse_Piece(const Family& family, const CellClass& cell, int32_t axis)
{
    const Cell at = cell.MapCoords;
    Cell middle;
    Cell across;
    if (axis == 1) {
        // The X-running piece is two cells wide, so an odd sub-tile lies in the second column and
        // steps back one: sub-tile 5 at X 21 gives middle X 20.
        middle = Cell(at.X - (cell.IsoTileSubIndex & 1), at.Y);
        across = Cell(0, 1);
    } else {
        // The Y-running piece is five cells wide, so sub-tiles above 4 are in its second row:
        // sub-tile 7 at Y 31 gives middle Y 30.
        middle = Cell(at.X, at.Y - (cell.IsoTileSubIndex > 4 ? 1 : 0));
        across = Cell(1, 0);
    }
    for (const int32_t i : {-1, 0, 1}) {
        if (CellClass* const c = Held(Cell(middle.X + across.X * i, middle.Y + across.Y * i))) {
            c->Collapse_Contents();
        }
    }
    // The level is taken before the tiles are replaced. The collapsed variant goes in four levels
    // lower, so a middle cell at level 5 gives 1.
    const int32_t level = TheMap[middle]->Level - 4;
    TheMap.Replace_Tile_Region(at, Middle_Tile(family, axis, COLLAPSED), level);
}

// One collapse step onto the neighbour in `direction`, running on while the
// deck keeps falling: each step finishes what lies beyond it first.
void Collapse_Neighbour(const Family& family, const Cell& from, int32_t direction, const SideRule& rule)
{
    // The phases stand in for recursion: a frame waits at AFTER_FALL or AFTER_PIECE while the cell
    // beyond it is finished, then resumes there. Three cells in a row at OtherLost are pushed
    // first to third and dropped third to first. A cell the map does not hold ends the run.
    enum Phase { START, AFTER_FALL, AFTER_PIECE };
    struct Frame {
        Cell At;
        Phase Next;
        bool Falls;
    };
    std::vector<Frame> stack{{Step(from, direction), START, false}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        CellClass* const n = Held(frame.At);
        if (n == nullptr) {
            stack.pop_back();
            continue;
        }
        const Cell beyond = Step(frame.At, direction);
        if (frame.Next == START) {
            if (Is_State_Cell(*n)) {
                const int32_t s = Deck_State(*n);
                if (s >= rule.First && s <= rule.BrokenBoth) {
                    n->OverlayData = uint8_t(rule.Lost);
                } else if (s == rule.OtherLost) {
                    // This cell had already lost its support on the far side, and the present
                    // collapse takes the near one, so nothing carries it any longer.
                    frame.Falls = true;
                    // The frame must be updated before the push, since push_back may reallocate
                    // the vector and leave the frame reference dangling. That is also why the loop
                    // restarts straight after it.
                    frame.Next = AFTER_FALL;
                    stack.push_back({beyond, START, false});
                    continue;
                }
            }
            frame.Next = AFTER_FALL;
        }
        if (frame.Next == AFTER_FALL) {
            if (frame.Falls) {
                Drop_Deck(*n, rule.Axis);
                Radar_Mark(frame.At);
            }
            // Read again on resuming, because the steps beyond may have replaced tiles here in the
            // meantime.
            const int32_t variant = Middle_Variant(family, *n, rule.Axis);
            if (Is_End(family, *n, rule)) {
                TheMap.Set_Tile_Damaged(frame.At, true);
            } else if (variant == INTACT || variant == rule.MiddleOther) {
                TheMap.Replace_Tile_Region(frame.At, Middle_Tile(family, rule.Axis, BROKEN_BOTH), -1);
            } else if (variant == BROKEN_BOTH) {
                // A piece already broken on both sides falls, but only after the collapse beyond
                // it is done. A less damaged piece merely moves to BROKEN_BOTH and stops the run.
                frame.Next = AFTER_PIECE;
                stack.push_back({beyond, START, false});
                continue;
            }
            stack.pop_back();
            continue;
        }
        // AFTER_PIECE
        Collapse_Piece(family, *n, rule.Axis);
        stack.pop_back();
    }
}

// From a sub-tile of a middle piece to its anchor, across the bridge; at
// most four steps on a well-formed piece.
bool Walk_To_Anchor(const Cell& from, int32_t axis, Cell& anchor)
{
    const int32_t target = axis == 1 ? ANCHOR_SUB_X : ANCHOR_SUB_Y;
    constexpr int32_t MAX_STEPS = 4;
    Cell at = from;
    // The bound is inclusive: five cells are looked at with at most four steps between them. It
    // also ends the walk where the sub-tile numbers never meet the target, and the anchor is then
    // left unset.
    for (int32_t i = 0; i <= MAX_STEPS; ++i) {
        const int32_t sub = TheMap[at]->IsoTileSubIndex;
        if (sub == target) {
            anchor = at;
            return true;
        }
        const int32_t direction = axis == 1 ? (sub < target ? 4 : 0) : (sub < target ? 2 : 6);
        at = Step(at, direction);
    }
    return false;
}

// The hit of a middle piece at its anchor.
void Hit_Middle(const Family& family, const Cell& anchor, int32_t axis, int32_t variant)
{
    // Side a always goes with the forward direction (+X or +Y) and b with its opposite; swapping
    // them would record the damage on the wrong side of each neighbour.
    const SideRule& a = axis == 1 ? AXIS1_A : AXIS2_A;
    const SideRule& b = axis == 1 ? AXIS1_B : AXIS2_B;
    const int32_t forward = axis == 1 ? 2 : 4;
    CellClass& cell = *TheMap[anchor];
    // The caller passes a variant from INTACT to BROKEN_BOTH, read before anything changes. An
    // intact piece therefore takes two hits: the first only breaks it, the second collapses it.
    if (variant != BROKEN_BOTH) {
        TheMap.Replace_Tile_Region(anchor, Middle_Tile(family, axis, BROKEN_BOTH), -1);
        Break_Neighbour(family, anchor, forward, a);
        Break_Neighbour(family, anchor, Opposite(forward), b);
        return;
    }
    const Cell across = axis == 1 ? Cell(0, 1) : Cell(1, 0);
    for (const int32_t i : {-1, 0, 1}) {
        if (CellClass* const c = Held(Cell(anchor.X + across.X * i, anchor.Y + across.Y * i))) {
            c->Collapse_Contents();
        }
    }
    TheMap.Replace_Tile_Region(anchor, Middle_Tile(family, axis, COLLAPSED), cell.Level - 4);
    Collapse_Neighbour(family, anchor, forward, a);
    Collapse_Neighbour(family, anchor, Opposite(forward), b);
    // Runs after both collapses, so that spans are judged by the deck still standing, and before
    // the link test, so that zones are rebuilt from the final state.
    TheMap.Check_Bridge_Support(family, Step(anchor, Opposite(forward)));
    TheMap.Check_Bridge_Support(family, Step(anchor, forward));
    if (TheMap.Bridge_Links_Down(anchor)) {
        TheMap.Build_Zones();
    }
    DynamicVectorClass<Cell> cells;
    cells.Set_Growth_Step(10);
    for (int32_t i = 0; i <= 1; ++i) {
        for (int32_t j = -2; j <= 2; ++j) {
            // Covers the piece's whole two by five footprint, ten cells. An X-running anchor at
            // (20, 30) gives X 20 to 21 and Y 28 to 32; a Y-running one gives X 18 to 22 and Y 30
            // to 31.
            cells.Add(axis == 1 ? Cell(anchor.X + i, anchor.Y + j) : Cell(anchor.X + j, anchor.Y + i));
        }
    }
    TheMap.Recalc_Cells(cells);
}

}  // namespace

// Returns true only when a deck state cell falls on this hit. A middle piece gives false even when
// it collapses, so false does not mean that nothing changed.
bool MapClass::Damage_Bridge_Piece(const Family& family, const Cell& position)
{
    CellClass* const f = Held(position);
    if (f == nullptr) {
        return false;
    }
    const int32_t v1 = Middle_Variant(family, *f, 1);
    const int32_t v2 = Middle_Variant(family, *f, 2);
    const bool middle1 = v1 >= INTACT && v1 <= BROKEN_BOTH;
    const bool middle2 = v2 >= INTACT && v2 <= BROKEN_BOTH;
    if (!Is_Deck_Cell(*f)) {
        if (!middle1 && !middle2) {
            return false;
        }
        const int32_t axis = middle1 ? 1 : 2;
        // Only the anchor's own column or row takes the hit. It is also the only line
        // Walk_To_Anchor can follow, since it moves across the bridge and never along it.
        if (axis == 1 ? (f->IsoTileSubIndex & 1) != 0 : f->IsoTileSubIndex > 4) {
            return false;
        }
        Cell anchor;
        if (!Walk_To_Anchor(position, axis, anchor)) {
            return false;
        }
        Hit_Middle(family, anchor, axis, middle1 ? v1 : v2);
        return false;
    }

    // A deck cell without a state of its own passes the hit to its owner cell, which holds the
    // state for it.
    CellClass* const d = Is_State_Cell(*f) ? f : f->BridgeOwnerCell;
    if (d == nullptr || d == &NullCell) {
        return false;
    }
    const int32_t s = Deck_State(*d);
    if (s < 0) {
        return false;
    }
    const Cell at = d->MapCoords;
    const int32_t axis = s >= STATE_AXIS_2 ? 2 : 1;
    const int32_t forward = axis == 1 ? 2 : 4;
    const int32_t back = Opposite(forward);
    const SideRule& a = axis == 1 ? AXIS1_A : AXIS2_A;
    const SideRule& b = axis == 1 ? AXIS1_B : AXIS2_B;
    const int32_t both = axis == 1 ? X_BROKEN_BOTH : Y_BROKEN_BOTH;
    // An intact or one-sided state goes straight to broken on both sides. State 0 becomes
    // X_BROKEN_BOTH, the intact +X neighbour X_BROKEN_A and the -X one X_BROKEN_B.
    if (s < both) {
        d->OverlayData = uint8_t(both);
        Break_Neighbour(family, at, forward, a);
        Break_Neighbour(family, at, back, b);
        return false;
    }
    // Broken on both sides: both ways collapse; lost toward one side: the
    // other side's collapse runs.
    if (s == both || s == a.Lost) {
        // A cell at a.Lost has already lost its back neighbour, so only the forward side is left
        // to collapse.
        Collapse_Neighbour(family, at, forward, a);
    }
    if (s == both || s == b.Lost) {
        Collapse_Neighbour(family, at, back, b);
    }
    Drop_Deck(*d, axis);
    Check_Bridge_Support(family, position);
    if (Bridge_Links_Down(at)) {
        Build_Zones();
    }
    return true;
}

// Looks for a deck or gap cell among the eight neighbours of the position, not at the position
// itself, and takes the first. From that bridge's head it walks to the first head or standing
// middle piece and checks spans from there, once.
void MapClass::Check_Bridge_Support(const Family& family, const Cell& position)
{
    CellClass* n = nullptr;
    for (int32_t d = 0; d < 8 && n == nullptr; ++d) {
        CellClass* const c = Held(Step(position, d));
        if (c != nullptr && (Is_Deck_Cell(*c) || Is_Gap_Cell(*c))) {
            n = c;
        }
    }
    if (n == nullptr) {
        return;
    }
    Cell head;
    if (!Bridge_Head(*n, head)) {
        return;
    }
    TRect<int32_t> rect(0, 0, 0, 0);
    const int32_t walk = Head_Walk(*n);
    for (Cell p = head; In_Bounds(p); p = Step(p, walk)) {
        const CellClass* const cell = Held(p);
        if (cell == nullptr) {
            continue;
        }
        int32_t direction = 0;
        if (Is_Head(family, *cell, 1) || (Middle_Variant(family, *cell, 1) >= INTACT &&
                                           Middle_Variant(family, *cell, 1) <= BROKEN_BOTH &&
                                           cell->IsoTileSubIndex == MIDDLE_SUB_X)) {
            direction = 2;
        } else if (Is_Head(family, *cell, 2) || (Middle_Variant(family, *cell, 2) >= INTACT &&
                                                  Middle_Variant(family, *cell, 2) <= BROKEN_BOTH &&
                                                  cell->IsoTileSubIndex == MIDDLE_SUB_Y)) {
            direction = 4;
        } else {
            continue;
        }
        // The rectangle stays empty when the span's ends give no client points, and then no redraw
        // is registered even though deck fell.
        if (Collapse_Unsupported_Span(family, p, direction, &rect) && rect.Width > 0 && rect.Height > 0) {
            Tactical::Register_Dirty_Area(rect, false);
        }
        return;
    }
}

// Drops deck runs that have a gap on both sides, one cell per pass from the far end, and rescans
// after each. With S for a state cell and a dot for a gap, S.SS.SS becomes S.S..SS, then S....SS,
// where the last run reaches the far anchor and stays. Each pass removes a state cell, so the
// passes end.
bool MapClass::Collapse_Unsupported_Span(const Family& family, const Cell& start, int32_t direction,
                                         TRect<int32_t>* rect)
{
    bool fell = false;
    for (;;) {
        int32_t span = 0;
        Cell end;
        for (int32_t k = 1; k <= SPAN_STEPS && span == 0; ++k) {
            end = Step(start, direction, k);
            const CellClass& e = *TheMap[end];
            if (Is_Bridge_Anchor(Tile_Number(family, e), direction, e)) {
                span = k;
            }
        }
        if (span == 0) {
            return fell;
        }
        if (rect != nullptr) {
            const int32_t height = TheMap[start]->Level * LevelHeight;
            Point2D s;
            Point2D e;
            if (Client_Point(start, height, s) && Client_Point(end, height, e)) {
                // A box around both ends with 64 pixels on every side: points (100, 200) and (300,
                // 150) give X 36, Y 86, width 328 and height 178.
                const TRect<int32_t> area(std::min(s.X, e.X) - 64, std::min(s.Y, e.Y) - 64,
                                          std::abs(s.X - e.X) + 128, std::abs(s.Y - e.Y) + 128);
                Union_Rect(*rect, *rect, area);
            }
        }
        Cell u = start;
        Cell run(-1, -1);
        bool previous_gap = false;
        bool sprung = false;
        bool restart = false;
        for (int32_t i = 0; i < span && !restart; ++i) {
            const bool state = Is_State_Cell(*TheMap[u]);
            if (state && previous_gap) {
                // Only whether run is set matters later: it shows that the current run began after
                // a gap. A run starting at the first cell leaves it unset and is not dropped.
                run = u;
            }
            if (!state && !previous_gap && run != Cell(-1, -1)) {
                // The run before this gap lost both supports: its far cell falls.
                const Cell last = Step(u, Opposite(direction));
                if (CellClass* const q = Held(last)) {
                    Drop_Deck(*q, direction == 2 ? 1 : 2);
                    Radar_Mark(last);
                }
                fell = true;
                restart = true;
                continue;
            }
            previous_gap = !state;
            // The flag belongs to one pass, so the tags are sprung at most once in it, at its
            // first gap.
            if (previous_gap && !sprung) {
                sprung = true;
                Spring_Bridge_Tags(Step(start, direction), end);
            }
            u = Step(u, direction);
        }
        if (!restart) {
            return fell;
        }
    }
}
