// A building's small queries for other parts of the game: its gate.
#include <cstdint>

#include "ai/house.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/mission_type.h"
#include "objects/core/move_type.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"

namespace {

bool Is_Gate(const ObjectClass& object)
{
    if (object.Get_RTTI() != RTTI_BUILDING) {
        return false;
    }
    const auto& building = static_cast<const BuildingClass&>(object);
    return building.Type != nullptr && building.Type->Gate;
}

}  // namespace

bool BuildingClass::Is_Gate_Open() const
{
    return Type != nullptr && Type->Gate && TransitionA.Is_Done();
}

bool BuildingClass::Gate_Lets_Ally_Pass()
{
    if (Type == nullptr || !Type->Gate) {
        return false;
    }
    if (Is_Gate_Open()) {
        return true;
    }
    if (Mission != MISSION_OPEN) {
        Assign_Mission(MISSION_OPEN, true);
    } else if (TransitionA.State == TimedTransitionClass::REVERSE) {
        // Closing on an ally: open again.
        Status = 0;
        Timer.Start(0);
    }
    return false;
}

bool MapClass::Can_Pass_Gates(const ObjectClass* mover, const Cell& cell)
{
    if (!In_Map(cell)) {
        return true;
    }
    for (ObjectClass* object = (*this)[cell]->FirstObject; object != nullptr; object = object->Next) {
        if (object == mover || !Is_Gate(*object)) {
            continue;
        }
        auto& gate = static_cast<BuildingClass&>(*object);
        if (gate.Owner != nullptr && gate.Owner->Is_Ally(mover)) {
            return gate.Gate_Lets_Ally_Pass();
        }
        if (gate.Is_Gate_Open()) {
            return true;
        }
    }
    return true;
}

bool Building_Can_Pass_Gates(FootClass& mover, const Cell& cell)
{
    return TheMap.Can_Pass_Gates(&mover, cell);
}

bool Building_Is_Open_Gate(const ObjectClass& building)
{
    return Is_Gate(building) && static_cast<const BuildingClass&>(building).Is_Gate_Open();
}

int32_t Building_Gate_Entry(const UnitClass& unit, TechnoClass& building)
{
    if (!Is_Gate(building)) {
        return -1;
    }
    const auto& gate = static_cast<const BuildingClass&>(building);
    if (gate.Is_Gate_Open()) {
        return MOVE_OK;
    }
    if (unit.Owner != nullptr && unit.Owner->Is_Ally(&building)) {
        return MOVE_CLOSED_GATE;
    }
    return unit.Has_Weapon() ? MOVE_DESTROYABLE : MOVE_NO;
}
