#pragma once
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// The refinery one cell west of the harvester drops its two docking
// effects and its unloading animation (objects/units/building_combat.cpp).
void Building_Release_Unloading_Dock(UnitClass& unit);

// A repair bay, the weapons factory a new vehicle leaves and a harvester's
// refinery in a new destination (objects/units/unit_dock.cpp).
bool Unit_Dock_Destination(UnitClass& unit, AbstractClass*& target);

// The bridge cases of UnitClass::Plan_Tunnel_Route: the bridge ends stand in
// for the cells on a bridge (objects/units/unit_destination.cpp).
AbstractClass* Unit_Bridge_Tunnel_Route(UnitClass& unit, AbstractClass* target);

// Steps of the vehicle's missions and destination assignment that other
// parts of the game carry out (objects/units/unit_destination.cpp). While
// an entry is null its step is skipped: no building gives up a docked
// harvester, a tunnelling vehicle stays on the locomotor it has, and a trip
// from or to a bridge is planned as if the bridge were ground.
struct UnitMissionStepRows {
    // A harvester leaving to unload: the building one cell west drops its
    // docking effects and its animation of kind 10.
    void (*Release_Unloading_Dock)(UnitClass& unit) = ::Building_Release_Unloading_Dock;
    // The repair bay, weapons factory and refinery steps of a new
    // destination; `target` may change; true when the assignment ends
    // there.
    bool (*Dock_Destination)(UnitClass& unit, AbstractClass*& target) = ::Unit_Dock_Destination;
    // A tunnelling vehicle driving on the surface stops first: the target
    // is queued and becomes its own cell; `flag` may clear.
    void (*Stop_Before_Tunnel)(UnitClass& unit, AbstractClass*& target, bool& flag) = nullptr;
    // A vehicle still surfacing finishes first: the target goes to the
    // front of the planned cells.
    void (*Finish_Surfacing)(UnitClass& unit, AbstractClass*& target) = nullptr;
    // A teleporting harvester picks its locomotor for the target.
    void (*Teleporter_Locomotor)(UnitClass& unit, AbstractClass* target) = nullptr;
    // A tunnelling vehicle on the surface keeps digging or takes a drive
    // locomotor on top of its own.
    void (*Tunnel_Or_Drive)(UnitClass& unit, AbstractClass* target) = nullptr;
    // The tunnel legs of a trip that starts or ends on a bridge; the first
    // leg, null for no route.
    AbstractClass* (*Bridge_Tunnel_Route)(UnitClass& unit, AbstractClass* target) = Unit_Bridge_Tunnel_Route;
};
extern UnitMissionStepRows UnitMissionRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Unit_Mission_Missing_Rows();

// The building type of a building; null for anything else
// (objects/units/unit_missions.cpp).
const BuildingTypeClass* Building_Type_Of(const AbstractClass* object);

