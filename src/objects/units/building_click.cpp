// A building's primary-factory choice and the player's clicks on it.
//
// The mouse actions of each click order:
//   Move (1) on a cell, or on an object's cell, for a building that takes a
//     rally point (Accepts_Move_Orders): ARCHIVE with the building and the
//     cell; the owner hears "EVA_NewRallyPointEstablished" unless the
//     building is a construction yard.
//   Self (4) on the building itself: Unload for a building that can
//     undeploy and may be moved by the player; otherwise PRIMARY for a
//     building with a Factory kind.
//   Detonate (55) on itself: DETONATE with the building as its target.
//   Attack (5) on an object or a cell: the attack mission.
// Every other action is refused (false) and queues nothing.
#include <cstdint>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "display/action_type.h"
#include "game/event.h"
#include "game/queue.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/mission_type.h"
#include "objects/core/target.h"
#include "objects/units/building.h"
#include "rules/building_type.h"

namespace {

int32_t Local_House_ID()
{
    return PlayerPtr != nullptr ? PlayerPtr->ID : -1;
}

void Speak_For(const BuildingClass& building, const char* line)
{
    if (building.Owner != nullptr && building.Owner == PlayerPtr && HouseRows.Speak_Name != nullptr) {
        HouseRows.Speak_Name(line, -1, -1);
    }
}

bool Set_Rally_Point(BuildingClass& building, CellClass* cell)
{
    if (cell == nullptr || !building.Accepts_Move_Orders()) {
        return false;
    }
    if (!OutList.Add(EventClass(Local_House_ID(), EventType::ARCHIVE, TargetClass(&building), TargetClass(cell)))) {
        return false;
    }
    if (!building.Type->ConstructionYard) {
        Speak_For(building, "EVA_NewRallyPointEstablished");
    }
    return true;
}

bool Can_Undeploy(const BuildingClass& building)
{
    return building.Type != nullptr && building.Type->UndeploysInto != nullptr && building.Can_Player_Move();
}

}  // namespace

bool BuildingClass::Toggle_Primary()
{
    if (Type == nullptr || Type->Factory == RTTI_NONE) {
        return IsPrimaryFactory;
    }
    if (IsPrimaryFactory) {
        IsPrimaryFactory = false;
    } else {
        for (int32_t i = 0; i < Buildings.Count(); ++i) {
            BuildingClass* const other = Buildings[i];
            if (other != this && other->Owner == Owner && !other->InLimbo && other->Type != nullptr &&
                other->Type->Factory == Type->Factory && other->Type->Naval == Type->Naval &&
                other->IsPrimaryFactory) {
                other->IsPrimaryFactory = false;
                other->Mark(MARK_CHANGE);
            }
        }
        IsPrimaryFactory = true;
        Speak_For(*this, "EVA_PrimaryBuildingSelected");
    }
    Mark(MARK_CHANGE);
    return IsPrimaryFactory;
}

ActionType BuildingClass::What_Action_Cell(Cell cell, bool hidden, bool ignore_keys)
{
    const ActionType action = TechnoClass::What_Action_Cell(cell, hidden, ignore_keys);
    if (action != ActionType::Move && action != ActionType::NoMove) {
        return action;
    }
    // A rally point may lie on any cell, a building stands on its own.
    return Accepts_Move_Orders() ? ActionType::Move : ActionType::NoMove;
}

ActionType BuildingClass::What_Action_Object(ObjectClass* object, bool ignore_keys)
{
    const ActionType action = TechnoClass::What_Action_Object(object, ignore_keys);
    if (action != ActionType::Self) {
        return action;
    }
    return Can_Undeploy(*this) || (Type != nullptr && Type->Factory != RTTI_NONE) ? ActionType::Self
                                                                                 : ActionType::None;
}

bool BuildingClass::Active_Click_With_Cell(ActionType action, Cell cell, bool)
{
    CellClass* const place = TheMap[cell];
    if (place == nullptr || Type == nullptr) {
        return false;
    }
    switch (action) {
    case ActionType::Move:
        return Set_Rally_Point(*this, place);
    case ActionType::Attack:
        return Player_Assign_Mission(MISSION_ATTACK, place);
    default:
        return false;
    }
}

bool BuildingClass::Active_Click_With_Object(ActionType action, ObjectClass* object, int32_t, int32_t)
{
    if (object == nullptr || Type == nullptr) {
        return false;
    }
    switch (action) {
    case ActionType::Move:
        return Set_Rally_Point(*this, object->Get_Cell_Ptr());
    case ActionType::Self:
        if (object != this) {
            return false;
        }
        if (Can_Undeploy(*this)) {
            return Player_Assign_Mission(MISSION_UNLOAD, nullptr);
        }
        return Type->Factory != RTTI_NONE && Send_Event(EventType::PRIMARY);
    case ActionType::Detonate:
        // Straight out, past planning mode, as a foot object's bomb.
        return object == this &&
               OutList.Add(EventClass(Local_House_ID(), EventType::DETONATE, TargetClass(this)));
    case ActionType::Attack:
        return Player_Assign_Mission(MISSION_ATTACK, object);
    default:
        return false;
    }
}
