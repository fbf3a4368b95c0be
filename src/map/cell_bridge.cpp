#include <vector>

#include "foundation/map_constants.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/objects/overlay.h"
#include "objects/core/foot.h"
#include "objects/core/game_flags.h"
#include "objects/core/object.h"
#include "objects/effects/anim.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

namespace {

// The move result of a cell that the object can no longer be in.
constexpr int32_t MOVE_IMPOSSIBLE = 7;
// Debris flies from at most this far off the cell's centre, each way.
constexpr double DEBRIS_SPREAD = 50.0;
// Only the first objects of a cell are settled.
constexpr int32_t SETTLED_OBJECTS = 10;

// The cell at the position, or null where the grid holds none: the shared
// null cell is never written.
CellClass* Held_Cell(const Cell& cell)
{
    CellClass** const slot = TheMap.Cell_Slot(cell);
    return slot != nullptr ? *slot : nullptr;
}

void Mark_On_Radar(const CellClass& cell)
{
    if (MapRows.Radar_Mark_Cell != nullptr) {
        MapRows.Radar_Mark_Cell(cell.MapCoords);
    }
}

void Set_Bits(uint32_t& flags, uint32_t bits, bool on)
{
    flags = on ? (flags | bits) : (flags & ~bits);
}

// The chain as it stands now: a death may take later objects with it, so
// the walk goes over a copy and asks again before acting.
std::vector<ObjectClass*> Chain_Snapshot(ObjectClass* first)
{
    std::vector<ObjectClass*> objects;
    for (ObjectClass* object = first; object != nullptr; object = object->Next) {
        objects.push_back(object);
    }
    return objects;
}

bool Still_In_Chain(ObjectClass* first, const ObjectClass* wanted)
{
    for (ObjectClass* object = first; object != nullptr; object = object->Next) {
        if (object == wanted) {
            return object->IsActive;
        }
    }
    return false;
}

void Kill(ObjectClass& object)
{
    int32_t damage = object.Strength;
    object.Take_Damage(damage, 0, Rules != nullptr ? Rules->C4Warhead : nullptr, nullptr, true, true);
}

// A fraction in [0, 1) from the synchronised generator.
double Sync_Fraction()
{
    return double(Scen->RandomNumber(0, 0x7FFFFFFE)) * (1.0 / 2147483648.0);
}

bool Heading_Into(ObjectClass& object, const Coordinate& point)
{
    if (!object.IsFoot) {
        return false;
    }
    auto& foot = static_cast<FootClass&>(object);
    return foot.Locomotor && foot.Locomotor->Is_Moving_Into_Cell_Of(point);
}

// Each foot unit of the chain heading into the point's cell that `doomed`
// condemns is killed.
template <typename Test>
void Kill_Incoming(ObjectClass* CellClass::*chain, CellClass& cell, const Coordinate& point, Test doomed)
{
    for (ObjectClass* object : Chain_Snapshot(cell.*chain)) {
        if (Still_In_Chain(cell.*chain, object) && Heading_Into(*object, point) && doomed(*object)) {
            Kill(*object);
        }
    }
}

// The 5 x 5 cells around `centre`, X outer, without the centre itself.
template <typename Visit>
void For_Cells_Around(const Cell& centre, Visit visit)
{
    for (int32_t dx = -2; dx <= 2; ++dx) {
        for (int32_t dy = -2; dy <= 2; ++dy) {
            if (dx == 0 && dy == 0) {
                continue;
            }
            if (CellClass* const cell = Held_Cell(Cell(centre.X + dx, centre.Y + dy))) {
                visit(*cell);
            }
        }
    }
}

}  // namespace

void CellClass::Set_Bridge_Deck(int32_t direction, bool intact)
{
    if (direction < 0 || direction > 7 || this == &MapClass::NullCell) {
        return;
    }
    const Cell step = AdjacentCellOffsets[direction];
    const Cell back(-step.X, -step.Y);
    const uint32_t axis = direction == 0 ? CELL2_BRIDGE_AXIS : 0;
    CellClass* const owner = intact ? this : nullptr;
    // The piece's own frame; the drawing adds the variation.
    const uint8_t frame = direction == 0 ? 0 : 9;

    // The deck cells' common bits: axis and broken, then the frame and,
    // for a deck going down, the collapse.
    const auto deck_cell = [&](CellClass& cell, uint32_t on_bits, uint32_t cleared) {
        Set_Bits(cell.Flags2, on_bits, intact);
        cell.Flags2 &= ~cleared;
        Set_Bits(cell.Flags2, CELL2_BRIDGE_GAP, !intact);
        cell.Flags2 = (cell.Flags2 & ~CELL2_BRIDGE_AXIS) | axis;
        if (intact) {
            cell.OverlayData = frame;
        } else {
            cell.OverlayData = 0;
            cell.Collapse_Contents();
        }
        Mark_On_Radar(cell);
    };

    deck_cell(*this, CELL2_BRIDGE_LEVEL | CELL2_BRIDGE_DECK | CELL2_BRIDGE_200 | CELL2_BRIDGE_1000 | CELL2_SHADOWED, 0);
    const Cell c1 = Cell_Plus(MapCoords, step);
    const Cell c2 = Cell_Plus(c1, step);
    if (CellClass* const cell = Held_Cell(c1)) {
        cell->BridgeOwnerCell = owner;
        deck_cell(*cell, CELL2_BRIDGE_DECK | CELL2_BRIDGE_200 | CELL2_BRIDGE_1000 | CELL2_SHADOWED, 0);
    }
    if (CellClass* const cell = Held_Cell(c2)) {
        cell->BridgeOwnerCell = owner;
        deck_cell(*cell, CELL2_BRIDGE_DECK | CELL2_BRIDGE_1000 | CELL2_SHADOWED, CELL2_BRIDGE_200);
    }
    if (CellClass* const cell = Held_Cell(Cell_Plus(c2, step))) {
        Set_Bits(cell->Flags2, CELL2_BRIDGE_1000, intact);
    }
    const Cell behind = Cell_Plus(MapCoords, back);
    if (CellClass* const cell = Held_Cell(behind)) {
        cell->BridgeOwnerCell = owner;
        deck_cell(*cell, CELL2_BRIDGE_DECK | CELL2_BRIDGE_200 | CELL2_SHADOWED, CELL2_BRIDGE_1000);
    }
    if (direction == 6) {
        if (CellClass* const cell = Held_Cell(Cell(behind.X + 1, behind.Y))) {
            Set_Bits(cell->Flags2, CELL2_SHADOWED, intact);
            cell->BridgeOwnerCell = owner;
        }
    }
}

void CellClass::Collapse_Contents()
{
    if (MapEditing || this == &MapClass::NullCell) {
        return;
    }
    for (ObjectClass* object : Chain_Snapshot(FirstObject)) {
        if (Still_In_Chain(FirstObject, object)) {
            Kill(*object);
        }
    }
    for (ObjectClass* object : Chain_Snapshot(AltObject)) {
        if (Still_In_Chain(AltObject, object)) {
            object->Fall();
        }
    }
    TheMap.CollapsedDeckCells.Add(MapCoords);

    if (Rules == nullptr || Scen == nullptr || Rules->BridgeExplosions.Count() == 0) {
        return;
    }
    if (Sync_Fraction() >= 0.95) {
        return;
    }
    const double r1 = Sync_Fraction();
    const double r2 = Sync_Fraction();
    const Coordinate point(int32_t(MapCoords.X * 256 + 128 + (r1 - 0.5) * DEBRIS_SPREAD),
                           int32_t(MapCoords.Y * 256 + 128 + (r2 - 0.5) * DEBRIS_SPREAD),
                           Level * LevelHeight + BridgeHeight);
    if (Sync_Fraction() < 0.5 && Rules->MetallicDebris.Count() > 0) {
        AnimTypeClass* const type = Rules->MetallicDebris[Scen->RandomNumber(0, Rules->MetallicDebris.Count() - 1)];
        new AnimClass(type, point, 0, 1, 0x600, 0);
    }
    const int32_t delay = Scen->RandomNumber(1, 5);
    AnimTypeClass* const type = Rules->BridgeExplosions[Scen->RandomNumber(0, Rules->BridgeExplosions.Count() - 1)];
    new AnimClass(type, point, delay, 1, 0x600, 0);
}

void CellClass::Check_Stranded_Objects()
{
    if (this == &MapClass::NullCell) {
        return;
    }
    const auto stranded = [this](ObjectClass& object) {
        return object.Can_Enter_Cell(this, -1, -1, 0, 1) == MOVE_IMPOSSIBLE;
    };
    for (ObjectClass* object : Chain_Snapshot(FirstObject)) {
        if (Still_In_Chain(FirstObject, object) && stranded(*object)) {
            Kill(*object);
        }
    }
    Coordinate point = Center_Coord();
    point.Z = Height_At(point);
    For_Cells_Around(MapCoords, [&](CellClass& cell) { Kill_Incoming(&CellClass::FirstObject, cell, point, stranded); });
}

void CellClass::Update_After_Bridge_Change()
{
    if (AltOccupyFlags == 0 || this == &MapClass::NullCell) {
        return;
    }
    Coordinate point = Center_Coord();
    point.Z = TheMap.Get_Height_At(point) + BridgeHeight;
    const auto always = [](ObjectClass&) { return true; };
    For_Cells_Around(MapCoords, [&](CellClass& cell) {
        Kill_Incoming(&CellClass::AltObject, cell, point, always);
        Kill_Incoming(&CellClass::FirstObject, cell, point, always);
    });
}

void CellClass::Settle_Objects()
{
    std::vector<ObjectClass*> objects = Chain_Snapshot(FirstObject);
    if (objects.size() > size_t(SETTLED_OBJECTS)) {
        objects.resize(SETTLED_OBJECTS);
    }
    for (ObjectClass* object : objects) {
        object->Set_Height(0);
        const RTTIType kind = object->Get_RTTI();
        if ((kind == RTTI_UNIT || kind == RTTI_AIRCRAFT) && object->IsFoot) {
            auto& foot = static_cast<FootClass&>(*object);
            if (foot.Locomotor) {
                foot.Locomotor->Set_Slope(SlopeType);
            }
        }
    }
}

void Place_Bridge_Deck_In_Cell(CellClass& cell, int32_t direction, bool intact, bool /*second_family*/)
{
    cell.Set_Bridge_Deck(direction, intact);
}

void Map_Raise_Bridge_Deck(CellClass& cell)
{
    // The placement laid an X-running deck with direction 0 (the axis bit)
    // and every other with 6; raising it along 2 would move it a cell east.
    cell.Set_Bridge_Deck((cell.Flags2 & CELL2_BRIDGE_AXIS) != 0 ? 0 : 6, true);
}
