/*
 * Damages, repairs and destroys bridges made of overlay sections, each three cells wide.
 * Find_Section turns any cell of a section into its axis and middle cell, and the other steps then
 * work on that middle cell using wood values; the family's shift is added only when an overlay is
 * written. A hit changes one section and then lets its direct neighbours pick a new look from what
 * now stands beside them. The screen rect is always taken before an overlay changes, so that the
 * old and new pictures are both redrawn.
 */
#include "display/tactical.h"
#include "map/bridges/bridge_internal.h"
#include "map/map_rows.h"
#include "scenario/scenario.h"

using namespace bridge;

namespace {

// The neighbour tables by side mask; -1 where no mask leads.
constexpr int32_t NEIGHBOUR_X[16] = {-1, 79, 82, -1, 78, 80, 82, -1, 81, 81, 100, -1, -1, -1, -1, -1};
// Indexed by the mask from the sides functions. Each neighbour adds at most one bit, so 3, 7 and
// 11 to 15 cannot occur; 10 means a break on both sides, and the section between goes too.
constexpr int32_t NEIGHBOUR_Y[16] = {-1, 88, 91, -1, 87, 89, 91, -1, 90, 90, 101, -1, -1, -1, -1, -1};

// The wood values of one run axis.
struct OverlayAxis {
    // Chooses the coordinate that Along changes; Across changes the other.
    bool AlongX;
    int32_t EndLow;       // the end piece damaged toward its first neighbour
    int32_t EndHigh;
    int32_t Damaged;      // what a hit on an intact section gives
    // Values from Damaged up to this one break when hit: 80 to 82 along X, 89 to 91 along Y.
    int32_t BrokenBelow;  // a hit below this breaks the section
    int32_t Broken;
    int32_t Intact;       // the first intact variant
    const int32_t* Neighbour;
    // The end pieces' neighbour offsets along the run.
    int32_t EndLowStep;
    // Points from the end piece into the bridge, where its only neighbour in the run lies.
    int32_t EndHighStep;
};
constexpr OverlayAxis ALONG_X{true, X_END_LOW, X_END_HIGH, 80, 83, X_BROKEN, X_INTACT, NEIGHBOUR_X, -1, 1};
// The end names are crossed here: EndLow holds the piece that continues toward +Y, so its step is
// 1. Low refers to the smaller overlay value, not to the coordinate.
constexpr OverlayAxis ALONG_Y{false, Y_END_HIGH, Y_END_LOW, 89, 92, Y_BROKEN, Y_INTACT, NEIGHBOUR_Y, 1, -1};

Cell Along(const OverlayAxis& axis, const Cell& cell, int32_t step)
{
    return axis.AlongX ? Cell(cell.X + step, cell.Y) : Cell(cell.X, cell.Y + step);
}

Cell Across(const OverlayAxis& axis, const Cell& cell, int32_t step)
{
    return axis.AlongX ? Cell(cell.X, cell.Y + step) : Cell(cell.X + step, cell.Y);
}

// The wood value of the cell's overlay in the family; -1 for none.
int32_t Wood_At(const Family& family, const Cell& cell)
{
    const CellClass* const c = Held(cell);
    return c != nullptr ? Wood_Overlay(family, c->OverlayTypeIndex) : -1;
}

// The section's three cells: the middle, then the two beside it.
void Give_Section(const Family& family, const OverlayAxis& axis, const Cell& middle, int32_t wood)
{
    for (const int32_t i : {0, -1, 1}) {
        if (CellClass* const c = Held(Across(axis, middle, i))) {
            c->OverlayTypeIndex = wood + family.OverlayShift;
        }
    }
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
void Section_Cells(const OverlayAxis& axis, const Cell& middle, void (*each)(CellClass&))
{
    for (const int32_t i : {0, -1, 1}) {
        if (CellClass* const c = Held(Across(axis, middle, i))) {
            each(*c);
        }
    }
}

// An empty rect stands for nothing to draw: no cell, no view or no rect function installed.
TRect<int32_t> Draw_Rect(const Cell& middle)
{
    CellClass* const c = Held(middle);
    if (c == nullptr || TacticalMap == nullptr || MapRows.Cell_Rect == nullptr) {
        return TRect<int32_t>(0, 0, 0, 0);
    }
    return MapRows.Cell_Rect(*c);
}

void Redraw_Section(const TRect<int32_t>& before, const Cell& middle)
{
    TRect<int32_t> area = before;
    Union_Rect(area, area, Draw_Rect(middle));
    if (area.Width > 0 && area.Height > 0) {
        // The rect is shifted by the tactical area's origin before it is queued.
        area.X -= TacticalRect.X;
        area.Y -= TacticalRect.Y;
        Tactical::Register_Dirty_Area(area, false);
    }
}

// Two passes, so that all three cells have their new attributes before any object on them is
// checked. A repair skips the second pass.
void Refresh_Section(const OverlayAxis& axis, const Cell& middle, bool stranded)
{
    Section_Cells(axis, middle, [](CellClass& c) { c.Recalc_Attributes(-1); });
    if (stranded) {
        Section_Cells(axis, middle, [](CellClass& c) { c.Check_Stranded_Objects(); });
    }
}

void Radar_Section(const OverlayAxis& axis, const Cell& middle)
{
    Section_Cells(axis, middle, [](CellClass& c) { Radar_Mark(c.MapCoords); });
}

int32_t Sides(const Family& family, const OverlayAxis& axis, const Cell& cell)
{
    return axis.AlongX ? MapClass::Bridge_Overlay_Sides_X(family, cell)
                       : MapClass::Bridge_Overlay_Sides_Y(family, cell);
}

void Update_Neighbour(const Family& family, const OverlayAxis& axis, const Cell& n)
{
    const int32_t v = Wood_At(family, n);
    if (v < 0) {
        return;
    }
    const TRect<int32_t> before = Draw_Rect(n);
    // Reads the sections on both sides of this one, so the section that was hit must already carry
    // its new value.
    const int32_t k = Sides(family, axis, n);
    if (k == 0) {
        return;
    }
    int32_t next = -1;
    // Plain sections take their look from the table. Take a section at X 10 hit from 74 to 80: the
    // one at X 11 sees it on its lower side, gets mask 4 and becomes 78, while the one at X 9 gets
    // mask 1 and becomes 79.
    if (v < (axis.AlongX ? X_END_LOW : Y_END_HIGH)) {
        next = axis.Neighbour[k & 15];
        if (next < 0 || next == v) {
            return;
        }
    } else if (v == axis.EndLow || v == axis.EndHigh) {
        next = v + 1;
    } else {
        return;
    }
    Give_Section(family, axis, n, next);
    Redraw_Section(before, n);
    // The table can answer with the broken value, so a neighbour caught between two breaks falls
    // as well.
    if (next == axis.Broken) {
        Radar_Section(axis, n);
    }
    Refresh_Section(axis, n, true);
}

// The ends of the run through the middle cell: the last cells of the family
// from it toward the low and the high side.
Cell Run_End(const Family& family, const OverlayAxis& axis, const Cell& middle, int32_t step)
{
    Cell end = middle;
    // A run never outgrows the grid.
    for (int32_t i = 0; i < MapClass::GRID_SIDE && Wood_At(family, Along(axis, end, step)) >= 0; ++i) {
        end = Along(axis, end, step);
    }
    return end;
}

void Spring_Tags(const Family& family, const OverlayAxis& axis, const Cell& middle)
{
    // A broken section keeps a value inside the family's range, so the run is followed straight
    // through it to both ends.
    TheMap.Spring_Bridge_Tags(Run_End(family, axis, middle, -1), Run_End(family, axis, middle, 1));
}

// True only when this hit breaks the section. An intact one needs two hits, 74 to 80 and 80 to
// 100, while 81 and 82 break at the first. End pieces only change to their damaged value, and a
// further hit on them does nothing.
bool Damage_Section(const Family& family, const OverlayAxis& axis, const Cell& m)
{
    const int32_t v = Wood_At(family, m);
    // A lone cell's middle may lie off the bridge: nothing to hit there.
    if (v < 0) {
        return false;
    }
    const TRect<int32_t> before = Draw_Rect(m);
    bool broke = false;
    TRect<int32_t> update(0, 0, 0, 0);
    if (v == axis.EndLow) {
        Give_Section(family, axis, m, v + 1);
        Update_Neighbour(family, axis, Along(axis, m, axis.EndLowStep));
    } else if (v == axis.EndHigh) {
        Give_Section(family, axis, m, v + 1);
        Update_Neighbour(family, axis, Along(axis, m, axis.EndHighStep));
    } else if (v < axis.Damaged) {
        Give_Section(family, axis, m, axis.Damaged);
        Update_Neighbour(family, axis, Along(axis, m, -1));
        Update_Neighbour(family, axis, Along(axis, m, 1));
    } else if (v < axis.BrokenBelow) {
        Give_Section(family, axis, m, axis.Broken);
        Radar_Section(axis, m);
        Update_Neighbour(family, axis, Along(axis, m, -1));
        Update_Neighbour(family, axis, Along(axis, m, 1));
        Spring_Tags(family, axis, m);
        broke = true;
        // Left empty for hits that don't break, which is how the recalculation below knows to stay
        // out.
        update = TRect<int32_t>(m.X - 1, m.Y - 1, 3, 3);
    } else {
        return false;
    }
    Redraw_Section(before, m);
    Refresh_Section(axis, m, true);
    if (broke) {
        TheMap.Build_Zones();
    }
    if (update.Width > 0) {
        TheMap.Recalc_Rect(update);
    }
    return broke;
}

void Repair_Span(const Family& family, const OverlayAxis& axis, const Cell& m)
{
    if (Wood_At(family, m) < 0) {
        return;
    }
    bool changed = false;
    TRect<int32_t> update(0, 0, 0, 0);
    // From the low end upward through the whole run, so it doesn't matter which section the caller
    // found.
    for (Cell s = Run_End(family, axis, m, -1); Wood_At(family, s) >= 0; s = Along(axis, s, 1)) {
        const int32_t v = Wood_At(family, s);
        int32_t next = v;
        if ((v >= (axis.AlongX ? X_DAMAGED : Y_DAMAGED) && v < axis.BrokenBelow) || v == axis.Broken) {
            // The scenario's generator, so that every peer draws alike.
            next = axis.Intact + (Scen != nullptr ? Scen->RandomNumber(0, INTACT_VARIANTS - 1) : 0);
            // Set for damaged and broken sections alike, but not for end pieces, whose repair
            // rebuilds no zones.
            changed = true;
            Union_Rect(update, update, axis.AlongX ? TRect<int32_t>(s.X, s.Y - 1, 1, 3) : TRect<int32_t>(s.X - 1, s.Y, 3, 1));
        } else if (v == axis.EndLow || v == axis.EndLow + 1) {
            next = axis.EndLow;
        } else if (v == axis.EndHigh || v == axis.EndHigh + 1) {
            next = axis.EndHigh;
        }
        // Intact sections are passed over and keep the variant they have.
        if (next == v) {
            continue;
        }
        const TRect<int32_t> before = Draw_Rect(s);
        Give_Section(family, axis, s, next);
        Redraw_Section(before, s);
        // v still holds the value from before the repair; only a section that had been broken is
        // marked on the radar again.
        if (v == axis.Broken) {
            Radar_Section(axis, s);
        }
        Refresh_Section(axis, s, false);
    }
    if (changed) {
        TheMap.Build_Zones();
    }
    if (update.Width > 0) {
        TheMap.Recalc_Rect(update);
    }
}

// The axis of the cell's overlay and the middle cell of its section; false
// for an overlay of no section of the family.
bool Find_Section(const Family& family, const Cell& p, const OverlayAxis*& axis, Cell& middle)
{
    const int32_t t = Wood_At(family, p);
    if (t < 0) {
        return false;
    }
    if (Overlay_Along_X(t)) {
        axis = &ALONG_X;
    } else if (Overlay_Along_Y(t)) {
        axis = &ALONG_Y;
    } else {
        return false;
    }
    // Found by looking toward the lower side across the bridge. With a section on Y 19 to 21: from
    // 19 nothing lies at 18, so the middle is 20; from 20 there is 19 but not 18, so it is the
    // middle; from 21 both 20 and 19 are there, so one back is 20. The result isn't checked to
    // hold an overlay, which is why callers test it.
    if (Wood_At(family, Across(*axis, p, -1)) < 0) {
        middle = Across(*axis, p, 1);
    } else if (Wood_At(family, Across(*axis, p, -2)) < 0) {
        middle = p;
    } else {
        middle = Across(*axis, p, -1);
    }
    return true;
}

// A value of -1, for no overlay of the family, matches neither list and gives 0.
int32_t Side_Bits(int32_t wood, const int32_t (&low)[4], const int32_t (&high)[2], int32_t low_bit, int32_t high_bit)
{
    for (const int32_t v : low) {
        if (wood == v) {
            return low_bit;
        }
    }
    for (const int32_t v : high) {
        if (wood == v) {
            return high_bit;
        }
    }
    return 0;
}

}  // namespace

int32_t MapClass::Bridge_Overlay_Sides_X(const Family& family, const Cell& cell)
{
    // Bits 1 and 2 describe the neighbour at +X, bits 4 and 8 the one at -X. With 100 at +X and 80
    // at -X the mask is 2 | 4 = 6, for which the table holds 82.
    return Side_Bits(Wood_At(family, Cell(cell.X + 1, cell.Y)), {78, 80, 82, 93}, {81, 100}, 1, 2) |
           Side_Bits(Wood_At(family, Cell(cell.X - 1, cell.Y)), {79, 80, 81, 95}, {82, 100}, 4, 8);
}

int32_t MapClass::Bridge_Overlay_Sides_Y(const Family& family, const Cell& cell)
{
    // Here bits 1 and 2 come from the lower coordinate, the reverse of the X version, and
    // NEIGHBOUR_Y is laid out to match.
    return Side_Bits(Wood_At(family, Cell(cell.X, cell.Y - 1)), {87, 89, 91, 97}, {90, 101}, 1, 2) |
           Side_Bits(Wood_At(family, Cell(cell.X, cell.Y + 1)), {88, 89, 90, 99}, {91, 101}, 4, 8);
}

bool MapClass::Damage_Overlay_Bridge(const Family& family, const Cell& cell)
{
    const OverlayAxis* axis = nullptr;
    Cell middle;
    // False both when no section is found and when the hit doesn't break it.
    return Find_Section(family, cell, axis, middle) && Damage_Section(family, *axis, middle);
}

void MapClass::Repair_Overlay_Bridge(const Family& family, const Cell& cell)
{
    const OverlayAxis* axis = nullptr;
    Cell middle;
    if (Find_Section(family, cell, axis, middle)) {
        Repair_Span(family, *axis, middle);
    }
}

void MapClass::Destroy_Overlay_Bridge(const Family& family, const Cell& cell)
{
    const OverlayAxis* axis = nullptr;
    Cell m;
    if (!Find_Section(family, cell, axis, m) || Wood_At(family, m) < 0) {
        return;
    }
    // The end nearer the middle cell (the low one on a tie), and at most
    // four sections from it inward, each hit until it breaks.
    int32_t low = 1;
    // Counts to the first cell off the run, so the end itself is one less. For a run from X 7 to
    // 15 and m at 10, low is 4 and high is 6; the start is 10 - 4 + 1 = 7, going up.
    while (low < GRID_SIDE && Wood_At(family, Along(*axis, m, -low)) >= 0) {
        ++low;
    }
    int32_t high = 1;
    while (high < GRID_SIDE && Wood_At(family, Along(*axis, m, high)) >= 0) {
        ++high;
    }
    int32_t step = 1;
    Cell p = Along(*axis, m, -low + 1);
    if (high < low) {
        p = Along(*axis, m, high - 1);
        step = -1;
    }
    for (int32_t section = 0; section < 4; ++section) {
        // The cap of three ends the hits on sections that never answer true, such as end pieces
        // and those already broken.
        for (int32_t hit = 0; hit < 3 && !Damage_Overlay_Bridge(family, p); ++hit) {
        }
        p = Along(*axis, p, step);
        // Broken sections still count as part of the run, so this stops only past its other end.
        if (Wood_At(family, p) < 0) {
            break;
        }
    }
    Build_Zones();
    Redraw_Whole_View();
}
