// The vehicle's side of docking with buildings: what it says when a
// building talks to it, what it does on reaching its dock, the depot that
// repairs it, and the dock steps of a new destination. The building's side
// and the docking states of each service building are in
// objects/units/building_dock.cpp.
#include <cstdint>

#include "ai/house.h"
#include "locomotion/hover_locomotion.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/mission_type.h"
#include "objects/core/radio_message_type.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "objects/units/unit_ai_rows.h"
#include "objects/units/unit_missions_rows.h"
#include "objects/units/unit_reaction_rows.h"
#include "rules/building_type.h"
#include "rules/speed_type.h"
#include "rules/unit_type.h"

namespace {

// Per_Cell_Process: settled in the cell's centre.
constexpr int32_t CELL_SETTLED = 2;
// A docked vehicle turns a quarter turn.
constexpr int32_t DOCK_FACING = 16384;
// The weapons factory's exit cell from its location cell.
constexpr int32_t FACTORY_EXIT_X = 5;
constexpr int32_t FACTORY_EXIT_Y = 1;

BuildingClass* Building_Of(AbstractClass* object)
{
    return object != nullptr && object->Get_RTTI() == RTTI_BUILDING ? static_cast<BuildingClass*>(object) : nullptr;
}

bool Harvests(const UnitClass& unit)
{
    return unit.Type != nullptr && (unit.Type->Harvester || unit.Type->Weeder);
}

bool Is_Moving(const UnitClass& unit)
{
    return unit.Locomotor && unit.Locomotor->Is_Moving();
}

bool Is_Hover(const UnitClass& unit)
{
    if (!unit.Locomotor) {
        return false;
    }
    ComPtr<IPersist> persist;
    if (FAILED(unit.Locomotor->QueryInterface(IID_IPersist, persist.Put_Void()))) {
        return false;
    }
    CLSID id{};
    return SUCCEEDED(persist->GetClassID(&id)) && id == HoverLocomotionClass::ClassID;
}

// The cell of the dock that the vehicle uses at the building.
Cell Entry_Cell(const BuildingClass& building, const UnitClass& unit)
{
    const int32_t slot = building.Contact_Index(&unit);
    return Cell_Of(building.Exit_Coord(slot < 0 ? 0 : slot));
}

// Off the dock: back to the remembered place, else out of the way.
void Return_Or_Scatter(UnitClass& unit)
{
    AbstractClass* const back = unit.ArchiveTarget;
    if (back != nullptr && back != unit.Destination && Building_Of(back) == nullptr) {
        unit.ArchiveTarget = nullptr;
        unit.Assign_Mission(MISSION_MOVE, false);
        unit.Assign_Destination(back, true);
        return;
    }
    unit.Assign_Destination(nullptr, true);
    unit.Scatter(Coordinate(), true, false);
}

// A building whose service is over lets the vehicle go.
void Leave_Dock(UnitClass& unit)
{
    if (unit.Locomotor && !unit.Locomotor->Is_Powered()) {
        unit.Locomotor->Power_On();
    }
    if (unit.Mission == MISSION_SLEEP || unit.MissionQueue == MISSION_SLEEP || unit.Mission == MISSION_ENTER) {
        unit.Set_Mission(MISSION_GUARD);
    }
    Return_Or_Scatter(unit);
}

// A computer vehicle out of its weapons factory goes where its house sends
// new vehicles; false when that is not the case.
bool Leave_Factory_For_House(UnitClass& unit, TechnoClass& host)
{
    const BuildingClass* const factory = Building_Of(&host);
    if (factory == nullptr || factory->Type == nullptr || !factory->Type->WeaponsFactory || unit.Owner == nullptr ||
        unit.Owner->Is_Human_Control() || UnitReactionRows.New_Unit_Cells == nullptr) {
        return false;
    }
    Cell destination;
    Cell home;
    if (!UnitReactionRows.New_Unit_Cells(*unit.Owner, unit, destination, home)) {
        return false;
    }
    unit.Assign_Mission(MISSION_MOVE, false);
    unit.Assign_Destination(TheMap[destination], true);
    unit.Commence();
    unit.ArchiveTarget = TheMap[home];
    unit.Assign_Mission(MISSION_AREA_GUARD, false);
    return true;
}

// The nearest free cell around the building's cell that a wheeled vehicle
// of the unit's movement zone reaches on the ground; (0, 0) for none. The
// building's own cells lie in no zone: the zone is the vehicle's.
Cell Free_Cell_Near(const UnitClass& unit, const BuildingClass& building)
{
    const Cell centre = building.Get_Cell();
    const int32_t movement_zone = unit.Type->MovementZone;
    const int32_t zone = TheMap.Zone_At(unit.Get_Cell(), movement_zone, false);
    return TheMap.Find_Nearby_Cell(centre, SPEED_WHEEL, zone, movement_zone, false, 1, 1, false, false, false, false,
                                   Cell(), false);
}

}  // namespace

bool Unit_Building_Message(UnitClass& unit, RadioClass* from, int32_t message, int32_t& parameter, int32_t& reply)
{
    BuildingClass* const building = Building_Of(dynamic_cast<TechnoClass*>(from));
    if (building == nullptr) {
        return false;
    }
    switch (message) {
    case RADIO_STAND_BY:
        // Wait here: it stops and sleeps, and calls the building in.
        unit.FootClass::Receive_Message(from, message, parameter);
        unit.Assign_Destination(nullptr, true);
        unit.Assign_Target(nullptr);
        unit.Assign_Mission(MISSION_SLEEP, false);
        unit.Stop();
        if (!unit.IsDockedA || !unit.In_Radio_Contact()) {
            unit.Transmit_To(RADIO_HELLO, building);
            unit.Transmit_To_Contact(RADIO_DOCKED_A);
        }
        reply = RADIO_ROGER;
        return true;

    case RADIO_UNDOCK:
        // The service is over: the techno lets go of the building, then
        // the vehicle drives off.
        unit.FootClass::Receive_Message(from, message, parameter);
        Leave_Dock(unit);
        reply = RADIO_ROGER;
        return true;

    case RADIO_DOCK_NOTICE:
        unit.FootClass::Receive_Message(from, message, parameter);
        if (unit.IsTurretTurning == 0 && unit.BodyFacing.Current().Get_Raw() != DOCK_FACING) {
            unit.BodyFacing.Set_Target(DirStruct(DOCK_FACING));
        }
        if (!Is_Moving(unit) && unit.IsDockedA && Building_Of(unit.Contact_With(0)) != nullptr &&
            unit.Mission == MISSION_ENTER) {
            unit.Transmit_To_Contact(RADIO_ARRIVED);
        }
        reply = RADIO_ROGER;
        return true;

    default:
        return false;
    }
}

void Unit_Building_Arrival(UnitClass& unit, int32_t kind)
{
    if (kind != CELL_SETTLED || unit.Type == nullptr) {
        return;
    }
    const Cell here = unit.Get_Cell();

    // Docking at the building it talks to.
    BuildingClass* const contact = Building_Of(unit.Contact_With(0));
    if (contact != nullptr && contact->Type != nullptr &&
        (unit.Mission == MISSION_ENTER || unit.Mission == MISSION_PATROL) && here == Entry_Cell(*contact, unit)) {
        if (contact->Type->UnitRepair && unit.Destination == nullptr && Is_Hover(unit)) {
            unit.Assign_Destination(contact, true);
        }
        if (unit.Destination == contact) {
            unit.Assign_Destination(nullptr, true);
            unit.Transmit_To(RADIO_ARRIVED, contact);
            if (unit.Locomotor) {
                unit.Locomotor->Power_Off();
            }
            return;
        }
    }
    CellClass* const north = TheMap[Cell(here.X, here.Y - 1)];
    if (contact != nullptr && unit.IsDockedA && unit.Mission == MISSION_ENTER && north != nullptr &&
        north->Cell_Building() == contact) {
        const int32_t answer = unit.Transmit_To(RADIO_ARRIVED, contact);
        if (answer != RADIO_ROGER && answer != RADIO_TAKEN_IN) {
            unit.Scatter(Coordinate(), true, false);
        }
    }

    // Inside a building: asks whether to go.
    TechnoClass* const host = unit.Contact_With(0);
    if (unit.IsDockedA && host != nullptr) {
        int32_t word = 0;
        const int32_t answer = unit.Transmit_Message(RADIO_UNDOCK, word, host);
        if (answer == RADIO_LEAVE) {
            CellClass* const cell = unit.Get_Cell_Ptr();
            ObjectClass* const standing = cell != nullptr ? cell->Cell_Building() : nullptr;
            AbstractClass* const goal = unit.Destination;
            if (goal != nullptr && goal != standing && goal->IsTechno) {
                unit.Transmit_To(RADIO_BOARDING_REQUEST, static_cast<TechnoClass*>(goal));
            } else if (Harvests(unit)) {
                unit.Assign_Mission(MISSION_HARVEST, true);
            } else if (!Leave_Factory_For_House(unit, *host)) {
                Return_Or_Scatter(unit);
            }
        } else if (answer != RADIO_NEGATIVE) {
            if (Harvests(unit) && unit.ArchiveTarget != nullptr) {
                AbstractClass* const back = unit.ArchiveTarget;
                unit.ArchiveTarget = nullptr;
                unit.Assign_Mission(MISSION_HARVEST, false);
                unit.Assign_Destination(back, true);
            } else if (unit.ArchiveTarget == nullptr && unit.Destination == nullptr) {
                unit.Scatter(Coordinate(), true, false);
            }
        }
    }

    // Left standing on a building with nothing to do, it makes way; a
    // vehicle docked there stays.
    CellClass* const cell = unit.Get_Cell_Ptr();
    auto* const standing = cell != nullptr ? Building_Of(cell->Cell_Building()) : nullptr;
    if (standing != nullptr && unit.IsActive && !unit.InLimbo && unit.Destination == nullptr &&
        unit.MissionQueue == MISSION_NONE && unit.ArchiveTarget == nullptr && !unit.Is_Contact(standing)) {
        unit.Scatter(Coordinate(), true, false);
    }
}

bool Unit_Dock_Reached(FootClass& foot, TechnoClass& dock)
{
    auto* const unit = dynamic_cast<UnitClass*>(&foot);
    BuildingClass* const building = Building_Of(&dock);
    if (unit == nullptr || building == nullptr || building->Type == nullptr || unit->Type == nullptr ||
        unit->Destination != nullptr || Is_Moving(*unit) || unit->Mission != MISSION_ENTER ||
        unit->Get_Cell() != Entry_Cell(*building, *unit)) {
        return false;
    }
    // As if it had driven onto the dock: the arrival clears the destination.
    unit->Assign_Destination(building, true);
    if (unit->Destination != building) {
        return false;
    }
    Unit_Building_Arrival(*unit, FootClass::CELL_SETTLED);
    return true;
}

BuildingClass* Unit_Find_Repair_Depot(UnitClass& unit)
{
    if (unit.Owner == nullptr) {
        return nullptr;
    }
    // The nearest of each type the house repairs with, by the dock rule.
    const TypeList<BuildingClass*>& depots = unit.Owner->BuildingLists[HouseClass::RepairFacilities];
    BuildingClass* best = nullptr;
    int32_t best_distance = -1;
    for (int32_t i = 0; i < depots.Count(); ++i) {
        BuildingClass* const depot = depots[i];
        if (depot == nullptr || depot->Type == nullptr || !depot->IsPowered) {
            continue;
        }
        int32_t distance = -1;
        BuildingClass* const found = unit.Find_Dock_Of_Type(depot->Type, 0, false, &distance);
        if (found != nullptr && found->IsPowered && (best == nullptr || distance < best_distance)) {
            best = found;
            best_distance = distance;
        }
    }
    return best;
}

bool Unit_Dock_Destination(UnitClass& unit, AbstractClass*& target)
{
    if (unit.Type == nullptr) {
        return false;
    }

    // Repair bay: a free one takes the vehicle in.
    BuildingClass* const building = Building_Of(target);
    if (building != nullptr && building->Type != nullptr && building->Type->UnitRepair) {
        if (building->In_Radio_Contact() && !building->Is_Contact(&unit)) {
            unit.ArchiveTarget = target;
        } else if (unit.Transmit_To(RADIO_HELLO, building) == RADIO_ROGER) {
            if (unit.Transmit_To(RADIO_BOARDING_REQUEST, building) == RADIO_ROGER) {
                unit.FootClass::Assign_Destination(target, true);
                unit.ReservedWord = -1;
                return true;
            }
            unit.Transmit_To(RADIO_GOODBYE, building);
            target = nullptr;
        }
    }

    // Leaving a weapons factory: out of the door first, then the rest.
    const BuildingClass* const factory = Building_Of(unit.Contact_With(0));
    if (factory != nullptr && factory->Type != nullptr && factory->Type->WeaponsFactory &&
        unit.Mission != MISSION_ENTER) {
        const Cell location = factory->Get_Cell();
        CellClass* const exit = TheMap[Cell(location.X + FACTORY_EXIT_X, location.Y + FACTORY_EXIT_Y)];
        if (target != exit) {
            unit.DestinationQueue.Clear();
            unit.PlannedQueue.Clear();
            if (target != nullptr) {
                unit.DestinationQueue.Add(target);
            }
            return true;
        }
    }

    // A harvester sent to its refinery docks, or waits beside a busy one.
    BuildingClass* const dock = Building_Of(target);
    if (dock != nullptr && dock->Type != nullptr && Harvests(unit) && unit.Mission != MISSION_UNLOAD &&
        unit.Type->Dock.Index_Of(dock->Type) != -1) {
        const bool in_contact = unit.Is_Contact(dock);
        if (in_contact || dock->IsBusy || unit.Transmit_To(RADIO_HELLO, dock) != RADIO_ROGER ||
            unit.Mission == MISSION_ENTER || unit.Mission == MISSION_HARVEST) {
            if (dock != unit.Contact_With(0)) {
                const Cell beside = Free_Cell_Near(unit, *dock);
                target = beside != Cell() ? TheMap[beside] : nullptr;
            }
        } else {
            unit.Assign_Mission(MISSION_ENTER, false);
            target = nullptr;
        }
    }
    return false;
}
