/*
 * Opens and closes the two covers over the map's cells, shroud and fog, and keeps their edge
 * frames up to date. Opening or fogging a cell can spread to neighbours through a list of pending
 * visits, and a cell is finished after the cells it led to. Regrowth marks the edge cells in one
 * pass and covers them in another. Walks over the technos and the ground layer apply, retract or
 * renew sight, and the last function tests a footprint for shroud. The flags and frames stored in
 * the cells are the state these parts share.
 */
#include <cstdint>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "display/display.h"
#include "display/screen_rows.h"
#include "display/tactical.h"
#include "foundation/map_constants.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/object.h"
#include "objects/core/techno.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

namespace {

// The two covers share their walk: the flag word, its opened and clear bits
// and the stored frame.
enum CoverKind : int32_t { SHROUD = 0, FOG = 1 };

struct CoverBits {
    uint32_t CellClass::*Word;
    uint32_t Opened;
    uint32_t Clear;
    int8_t CellClass::*Frame;
};
// Indexed by CoverKind, so the rows must stay in the order SHROUD, FOG. Opened without Clear
// describes a cell on the cover's edge, which is what both regrow passes look for.
constexpr CoverBits Covers[2] = {
    {&CellClass::Flags, CELL_MAPPED, CELL_SEEN, &CellClass::ShroudFrame},
    {&CellClass::Flags2, CELL2_FOG_CLEAR, CELL2_FOG_EDGELESS, &CellClass::FogFrame},
};

bool Is_Opened(const CellClass& cell, CoverKind kind)
{
    return (cell.*Covers[kind].Word & Covers[kind].Opened) != 0;
}

bool Is_Clear(const CellClass& cell, CoverKind kind)
{
    return (cell.*Covers[kind].Word & Covers[kind].Clear) != 0;
}

int8_t Frame_Of(const Cell& position, CoverKind kind)
{
    // The code here reads -1 as no cover left, -2 as solid cover and values from 0 up as edge
    // frames.
    return Tactical::Cell_Shroud_Frame(position, kind == FOG);
}

void Queue_Redraw(CellClass& cell)
{
    if (TacticalMap != nullptr) {
        TacticalMap->Mark_Cell_Dirty(&cell);
    }
}

Cell Neighbour_Of(const Cell& position, int32_t direction)
{
    Cell neighbour = position;
    neighbour += AdjacentCellOffsets[direction];
    return neighbour;
}

// A position without a cell is the null cell, which is never written.
bool Writable(const CellClass* cell)
{
    return cell != &MapClass::NullCell;
}

// The cell's frame for the cover stored; true when it changed. A stored -1
// makes the cell clear.
bool Store_Frame(CellClass& cell, const Cell& position, CoverKind kind)
{
    const int8_t frame = Frame_Of(position, kind);
    bool changed = false;
    if (frame != cell.*Covers[kind].Frame) {
        cell.*Covers[kind].Frame = frame;
        changed = true;
    }
    // Runs even when the frame was already -1, so a missing Clear bit is made good. Any other
    // frame leaves the bit as it was.
    if (cell.*Covers[kind].Frame == -1) {
        cell.*Covers[kind].Word |= Covers[kind].Clear;
    }
    return changed;
}

// Which halves a slot opens and what it opens a neighbour with.
enum class SlotKind { MAP, REVEAL, CLEAR_FOG };

// One slot call on the work list: the cell, what its first steps found and
// which neighbour step comes next.
struct SlotVisit {
    Cell Position;
    CellClass* Target;
    bool WasChanged;  // before any frame was stored
    bool Changed;
    // Read before the fog bit is set; Drop_Fogged_Images needs it to see that the fog lifted in
    // this very visit.
    bool WasUnfogged;
    int32_t Step;
};

int32_t Neighbour_Steps(SlotKind kind)
{
    // MAP takes 8 directions times 2 covers: step 5 is direction 5 / 2 = 2 with remainder 1, the
    // fog.
    return kind == SlotKind::MAP ? 16 : 8;
}

// The cover of neighbour step `step`: MAP takes shroud then fog for each
// direction.
CoverKind Step_Cover(SlotKind kind, int32_t step)
{
    switch (kind) {
    case SlotKind::MAP:
        return step % 2 == 0 ? SHROUD : FOG;
    case SlotKind::REVEAL:
        return SHROUD;
    case SlotKind::CLEAR_FOG:
        return FOG;
    }
    return SHROUD;
}

int32_t Step_Direction(SlotKind kind, int32_t step)
{
    return kind == SlotKind::MAP ? step / 2 : step;
}

// The slot's own steps on its cell, before the neighbours.
SlotVisit Open_Cell(MapClass& map, const Cell& position, SlotKind kind)
{
    // The position must have a cell of its own; Run_Slot and Neighbour_Step rule out the null cell
    // beforehand.
    CellClass& cell = *map[position];
    SlotVisit visit{position, &cell, false, false, Is_Opened(cell, FOG), 0};
    const bool shroud = kind != SlotKind::CLEAR_FOG;
    const bool fog = kind != SlotKind::REVEAL;
    // Must come before the bits are set below, or no cell would count as newly opened.
    visit.WasChanged = (fog && !Is_Opened(cell, FOG)) || (shroud && !Is_Opened(cell, SHROUD));
    if (fog) {
        cell.Flags2 = (cell.Flags2 | CELL2_FOG_CLEAR) & ~CELL2_FOG_RETURN;
    }
    if (shroud) {
        cell.Flags |= CELL_MAPPED;
    }
    visit.Changed = visit.WasChanged;
    if (shroud && Store_Frame(cell, position, SHROUD)) {
        visit.Changed = true;
    }
    if (fog && Store_Frame(cell, position, FOG)) {
        visit.Changed = true;
    }
    if (visit.Changed) {
        Queue_Redraw(cell);
    }
    return visit;
}

// One neighbour step; true when the neighbour is to be opened by the same
// slot before the walk goes on.
bool Neighbour_Step(MapClass& map, const SlotVisit& visit, int32_t direction, CoverKind kind)
{
    const Cell position = Neighbour_Of(visit.Position, direction);
    CellClass* neighbour = map[position];
    if (neighbour == visit.Target || !Writable(neighbour) || Is_Clear(*neighbour, kind)) {
        return false;
    }
    const int8_t frame = Frame_Of(position, kind);
    if (frame == -1) {
        // The caller opens this neighbour with Open_Cell, which sets the very bit tested here. The
        // walk's own steps therefore do not push a cell twice for the same cover, and the
        // spreading comes to an end.
        if (!Is_Opened(*neighbour, kind)) {
            return true;
        }
        neighbour->*Covers[kind].Word |= Covers[kind].Clear;
        Queue_Redraw(*neighbour);
        // The ring around the newly clear neighbour gets fresh frames at once. This opens no cell,
        // so spreading stays with the walk.
        for (int32_t d = 0; d < 8; ++d) {
            const Cell around = Neighbour_Of(position, d);
            CellClass* other = map[around];
            if (other == neighbour || !Writable(other)) {
                continue;
            }
            const int8_t other_frame = Frame_Of(around, kind);
            if (other_frame != other->*Covers[kind].Frame) {
                other->*Covers[kind].Frame = other_frame;
                Queue_Redraw(*other);
            }
        }
    } else if (frame != -2 && frame != neighbour->*Covers[kind].Frame) {
        neighbour->*Covers[kind].Frame = frame;
        Queue_Redraw(*neighbour);
    }
    return false;
}

// The fogged images go when the fog has just lifted in a fog-of-war game.
void Drop_Fogged_Images(CellClass& cell, bool was_unfogged)
{
    if (!was_unfogged && Is_Opened(cell, FOG) && Scen != nullptr && Scen->Special.IsFogOfWar) {
        cell.Unfog_Cell_Column();
    }
}

// The three spreading slots. Each neighbour the slot reaches is opened as a
// nested call would be, through a list of pending calls rather than the
// stack: the order of visits stays that of the nested form, and a map of any
// size walks without growing the stack.
bool Run_Slot(MapClass& map, const Cell& start, HouseClass* house, SlotKind kind)
{
    if (!Writable(map[start])) {
        return false;
    }
    std::vector<SlotVisit> pending;
    pending.push_back(Open_Cell(map, start, kind));
    // The answer concerns the starting cell; changes to neighbours are not reported.
    const bool result = pending.front().Changed;
    const int32_t steps = Neighbour_Steps(kind);
    while (!pending.empty()) {
        SlotVisit& visit = pending.back();
        if (visit.Step < steps) {
            // The step advances before any push, because push_back may move the entries and leave
            // visit dangling; visit is not used after it.
            const int32_t step = visit.Step++;
            const int32_t direction = Step_Direction(kind, step);
            if (Neighbour_Step(map, visit, direction, Step_Cover(kind, step))) {
                const Cell next = Neighbour_Of(visit.Position, direction);
                pending.push_back(Open_Cell(map, next, kind));
            }
            continue;
        }
        // Copied because pop_back destroys the entry. By now the visits this cell led to are
        // finished, so the closing work runs from the innermost cell outwards, as after the loop
        // of a nested call.
        const SlotVisit done = visit;
        pending.pop_back();
        if (done.Changed) {
            map.Update_Drawn_Over(done.Target, house, done.WasChanged);
        }
        if (kind != SlotKind::REVEAL) {
            Drop_Fogged_Images(*done.Target, done.WasUnfogged);
        }
    }
    return result;
}

// One Fog_Cell call on the work list.
struct FogVisit {
    Cell Position;
    CellClass* Target;
    // Whether either fog bit was set on entry; a cell without both gets no Fog_Cell_Column call.
    bool Had;
    int32_t Direction;
};

// Fog_Cell's own steps on its cell; false for a cell outside the map.
bool Fog_Open(MapClass& map, const Cell& position, FogVisit& out)
{
    CellClass* cell = map[position];
    if (!map.In_Map(position) || !Writable(cell)) {
        return false;
    }
    out = FogVisit{position, cell, (cell->Flags2 & (CELL2_FOG_CLEAR | CELL2_FOG_EDGELESS)) != 0, 0};
    cell->Flags2 &= ~(CELL2_FOG_CLEAR | CELL2_FOG_EDGELESS);
    // -2 marks the cell as solid. Fog_Cell does not open a visit for a neighbour that already
    // holds it, which is what ends the spreading.
    cell->FogFrame = -2;
    if (Is_Opened(*cell, SHROUD)) {
        Queue_Redraw(*cell);
    }
    return true;
}

// Which objects the sight walks work on and how.
enum class SightWalk { APPLY, RETRACT };

bool Player_Controls(HouseClass* house)
{
    return house != nullptr && house->Is_Player_Control();
}

bool Ally_Reveals(HouseClass* house)
{
    return house != nullptr && PlayerPtr != nullptr && Rules != nullptr && Rules->AllyReveal &&
           house->Is_Ally(PlayerPtr);
}

bool Sight_On(TechnoClass& techno)
{
    return ScreenRows.Techno_Sight_On != nullptr && ScreenRows.Techno_Sight_On(techno);
}

bool Area_Effect(TechnoClass& techno)
{
    return ScreenRows.Techno_Area_Effect != nullptr && ScreenRows.Techno_Area_Effect(techno);
}

void Remembered_Sight(SightWalk walk, TechnoClass& techno, int32_t value)
{
    auto* const step = walk == SightWalk::APPLY ? ScreenRows.Reveal_Remembered : ScreenRows.Unreveal_Remembered;
    if (step != nullptr) {
        step(techno, 0, value, 0, 0);
    }
}

void Area_Effect_Step(SightWalk walk, TechnoClass& techno)
{
    auto* const step = walk == SightWalk::APPLY ? ScreenRows.Apply_Area_Effect : ScreenRows.Retract_Area_Effect;
    if (step != nullptr) {
        step(techno);
    }
}

void Recalc_Ring(MapClass& map, TechnoClass& techno)
{
    // A sight range of 5 passes 5 + 3 = 8 to the ring; without the hook the range counts as 0 and
    // 3 is passed.
    const int32_t sight = ScreenRows.Techno_Sight_Range != nullptr ? ScreenRows.Techno_Sight_Range(techno) : 0;
    const Coordinate centre = techno.Center_Coord();
    map.Recalc_Shroud_Ring(centre, 0, sight + 3, false);
}

void Sight_Walk(MapClass& map, SightWalk walk, bool skip_buildings, int32_t value)
{
    for (int32_t i = 0; i < Technos.Count(); ++i) {
        TechnoClass* techno = Technos[i];
        if (techno == nullptr || techno->InLimbo) {
            continue;
        }
        const bool building = techno->Get_RTTI() == RTTI_BUILDING;
        // Allied reveal below applies to buildings alone, so skipping buildings drops it too.
        if (building && skip_buildings) {
            continue;
        }
        HouseClass* owner = techno->Owner_House();
        // The branches exclude one another. A player's techno with its sight off gets nothing, not
        // even its area effect, and an allied building that reveals is handled for sight alone.
        // The remaining technos can get just the area effect.
        if (Player_Controls(owner)) {
            if (Sight_On(*techno)) {
                Remembered_Sight(walk, *techno, 0);
                if (walk == SightWalk::APPLY) {
                    Recalc_Ring(map, *techno);
                }
                if (Area_Effect(*techno)) {
                    Area_Effect_Step(walk, *techno);
                }
            }
        } else if (building && Ally_Reveals(owner)) {
            Remembered_Sight(walk, *techno, value);
            if (walk == SightWalk::APPLY) {
                Recalc_Ring(map, *techno);
            }
        } else if (Area_Effect(*techno)) {
            Area_Effect_Step(walk, *techno);
        }
    }
}

}  // namespace

// Opens shroud and fog in one walk, taking both covers for a direction before the next direction.
// Reveal_Cell and Clear_Fog_Cell called in turn would visit the neighbours in another order.
bool DisplayClass::Map_Cell(Cell cell, HouseClass* house)
{
    return Run_Slot(*this, cell, house, SlotKind::MAP);
}

bool DisplayClass::Reveal_Cell(Cell cell, HouseClass* house)
{
    return Run_Slot(*this, cell, house, SlotKind::REVEAL);
}

bool DisplayClass::Clear_Fog_Cell(Cell cell, HouseClass* house)
{
    return Run_Slot(*this, cell, house, SlotKind::CLEAR_FOG);
}

// Opens the fog directly but leaves the shroud to the cell's counter, which cover moves up or
// down. Unlike the slots it does not walk on to neighbours.
bool DisplayClass::Sight_Cell(Cell cell, HouseClass* house, bool cover)
{
    CellClass& target = *(*this)[cell];
    if (!Writable(&target)) {
        return false;
    }
    const bool was_unfogged = Is_Opened(target, FOG);
    const bool was_changed = !was_unfogged || !Is_Opened(target, SHROUD);
    target.Flags2 = (target.Flags2 | CELL2_FOG_CLEAR) & ~CELL2_FOG_RETURN;
    if (cover) {
        target.Shroud_Count_Up();
    } else {
        target.Shroud_Count_Down();
    }
    bool changed = was_changed;
    if (Store_Frame(target, cell, SHROUD)) {
        changed = true;
    }
    if (Store_Frame(target, cell, FOG)) {
        changed = true;
    }
    if (changed) {
        Queue_Redraw(target);
        Update_Drawn_Over(&target, house, was_changed);
    }
    Drop_Fogged_Images(target, was_unfogged);
    return changed;
}

void DisplayClass::Shroud_Regrow()
{
    // Every cell of the grid on the map diamond, by rows (the slots' order).
    const auto each_cell = [this](auto action) {
        for (int32_t slot = Next_Held_Slot(0); slot < GRID_SLOTS; slot = Next_Held_Slot(slot + 1)) {
            const Cell position(slot % GRID_SIDE, slot / GRID_SIDE);
            if (In_Map(position)) {
                action(position, *Cells.Items[slot]);
            }
        }
    };
    // Two passes hold the regrowth to one ring. Shroud_Cell strips the neighbours' clear bit and
    // so turns open ones into edge cells; shrouding during the marking scan would catch those as
    // well and run on across the map. With an edge cell A beside a clear cell B, A is shrouded now
    // and B becomes the new edge.
    each_cell([](const Cell&, CellClass& cell) {
        if (Is_Opened(cell, SHROUD) && !Is_Clear(cell, SHROUD)) {
            cell.Flags2 |= CELL2_GAP_SHROUDED;
        }
    });
    each_cell([this](const Cell& position, CellClass& cell) {
        if ((cell.Flags2 & CELL2_GAP_SHROUDED) != 0) {
            cell.Flags2 &= ~CELL2_GAP_SHROUDED;
            Shroud_Cell(position);
        }
    });
    // Comes after the covering, so that objects with sight can open their surroundings again.
    Refresh_Ground_Objects(false, 0);
    Flag_To_Redraw(true);
}

void DisplayClass::Shroud_Cell(Cell cell)
{
    CellClass& target = *(*this)[cell];
    if (!In_Map(cell) || !Writable(&target) || !Is_Opened(target, SHROUD)) {
        return;
    }
    target.Flags &= ~(CELL_MAPPED | CELL_SEEN);
    Queue_Redraw(target);
    for (int32_t d = 0; d < 8; ++d) {
        CellClass* neighbour = (*this)[Neighbour_Of(cell, d)];
        if (neighbour == &target || !Writable(neighbour)) {
            continue;
        }
        // CELL_MAPPED stays, so a mapped neighbour becomes an edge cell rather than a shrouded
        // one.
        neighbour->Flags &= ~CELL_SEEN;
        Queue_Redraw(*neighbour);
    }
}

void DisplayClass::Fog_Regrow()
{
    Reset_Cell_Iterator();
    for (CellClass* cell = Next_Cell(); cell != nullptr; cell = Next_Cell()) {
        if (Is_Opened(*cell, FOG) && !Is_Clear(*cell, FOG)) {
            cell->Flags2 |= CELL2_FOG_RETURN;
        }
    }
    // Must lie between marking and fogging. Open_Cell, when it opens fog, and Sight_Cell both drop
    // CELL2_FOG_RETURN, so a marked cell they reopen during the refresh escapes the fogging below.
    Refresh_Ground_Objects(false, 1);
    // Fog_Cell does not move the walk: it only writes flags and frames.
    Reset_Cell_Iterator();
    for (CellClass* cell = Next_Cell(); cell != nullptr; cell = Next_Cell()) {
        if ((cell->Flags2 & CELL2_FOG_RETURN) != 0) {
            cell->Flags2 &= ~CELL2_FOG_RETURN;
            Fog_Cell(cell->MapCoords);
        }
    }
}

// Nested calls for the neighbours left solid become a list of pending calls
// that keeps their order, as in the slots.
void DisplayClass::Fog_Cell(Cell cell)
{
    std::vector<FogVisit> pending;
    FogVisit first;
    if (!Fog_Open(*this, cell, first)) {
        return;
    }
    pending.push_back(first);
    while (!pending.empty()) {
        FogVisit& visit = pending.back();
        if (visit.Direction < 8) {
            const Cell position = Neighbour_Of(visit.Position, visit.Direction++);
            CellClass* neighbour = (*this)[position];
            if (!Writable(neighbour)) {
                continue;
            }
            const int8_t frame = Frame_Of(position, FOG);
            if (frame == -2 && neighbour->FogFrame != -2) {
                FogVisit next;
                if (Fog_Open(*this, position, next)) {
                    pending.push_back(next);
                }
            } else if (frame >= 0 && (Is_Clear(*neighbour, FOG) || frame != neighbour->FogFrame) &&
                       neighbour->FogFrame >= -1) {
                // An edge cell keeps its fog bit open but loses the edgeless one. The test for a
                // stored frame of at least -1 keeps a solid cell from turning back into an edge.
                neighbour->Flags2 = (neighbour->Flags2 & ~CELL2_FOG_EDGELESS) | CELL2_FOG_CLEAR;
                neighbour->FogFrame = frame;
                Queue_Redraw(*neighbour);
            }
            continue;
        }
        const FogVisit done = visit;
        pending.pop_back();
        // Waits until the neighbours are done, and applies to cells that were at least partly open
        // on entry.
        if (done.Had) {
            done.Target->Fog_Cell_Column();
        }
    }
}

void DisplayClass::Refresh_Objects(bool skip_buildings, int32_t value)
{
    Sight_Walk(*this, SightWalk::APPLY, skip_buildings, value);
}

void DisplayClass::Retract_Objects(bool skip_buildings, int32_t value)
{
    Sight_Walk(*this, SightWalk::RETRACT, skip_buildings, value);
}

void DisplayClass::Refresh_Ground_Objects(bool skip_buildings, int32_t value)
{
    LayerClass& ground = Layer[LAYER_GROUND];
    for (int32_t i = 0; i < ground.Count(); ++i) {
        ObjectClass* object = ground[i];
        if (object == nullptr || !object->IsActive) {
            continue;
        }
        const bool building = object->Get_RTTI() == RTTI_BUILDING;
        if (building && skip_buildings) {
            continue;
        }
        // Only a techno has a sight flag.
        auto* techno = dynamic_cast<TechnoClass*>(object);
        if (techno == nullptr) {
            continue;
        }
        HouseClass* owner = techno->Owner_House();
        if (Player_Controls(owner) && Sight_On(*techno)) {
            // The player's technos get value as the second argument, allied buildings as the
            // first; the other argument is 0.
            techno->Reveal_Around(0, value);
        } else if (building && Ally_Reveals(owner)) {
            techno->Reveal_Around(value, 0);
        }
    }
}

// One shrouded cell fails the whole footprint, and an empty list passes. The list must be non-null
// and end in LIST_END, which is what stops the walk.
bool Placement_Footprint_Unshrouded(ObjectTypeClass& type, int32_t, const Cell* list, Cell cell)
{
    // A building that lays its own tile may go over shroud.
    if (const auto* building = dynamic_cast<const BuildingTypeClass*>(&type);
        building != nullptr && building->ToTile != nullptr) {
        return true;
    }
    for (const Cell* offset = list; *offset != DisplayClass::LIST_END; ++offset) {
        Cell position = cell;
        position += *offset;
        // Adding 128 aims at the middle of the cell: cell 10 gives 10 * 256 + 128 = 2688. The
        // ground height is filled in before the shroud test, which takes the full coordinate.
        Coordinate centre(position.X * 256 + 128, position.Y * 256 + 128, 0);
        centre.Z = TheMap.Get_Height_At(centre);
        if (TheMap.Is_Shrouded(centre)) {
            return false;
        }
    }
    return true;
}
