#pragma once
#include <cstdint>
#include <vector>

#include "ai/house_takeover_rows.h"
#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/core/mission_type.h"
#include "objects/units/unit_harvest_rows.h"

class UnitClass;

// The house's guard position for the new vehicle, as both cells
// (ai/house_placement.cpp).
bool House_New_Unit_Cells(HouseClass& house, UnitClass& unit, Cell& destination, Cell& home);

// A building's own say over a vehicle entering its cell: a dock in
// contact both ways, an open gate, a downed laser fence or a firestorm
// wall whose house's firestorm is off lets it pass; a closed gate is 3 to
// an ally, 5 to an armed vehicle and 7 to an unarmed one; a firestorm wall
// that is up is 7; -1 for the general rules
// (objects/units/building_combat.cpp).
int32_t Building_Entry(const UnitClass& unit, TechnoClass& building);

// The vehicle's side of docking (objects/units/unit_dock.cpp): 7 stops it
// and calls the building in, 8 lets it go from its dock, 22 turns it a
// quarter; arriving on its dock it docks (21), inside a building it asks
// to leave (8).
bool Unit_Building_Message(UnitClass& unit, RadioClass* from, int32_t message, int32_t& parameter, int32_t& reply);
void Unit_Building_Arrival(UnitClass& unit, int32_t kind);
// A crew infantry of the type for the house, in limbo; null when its
// locomotor cannot be made (objects/units/infantry.cpp).
TechnoClass* Infantry_Make_Crew(InfantryTypeClass& type, HouseClass* house);
// The survivor takes the vehicle's tag when a trigger of it says so
// (scenario/tag_reports.cpp).
void Tag_Hand_Over(TechnoClass& from, TechnoClass& to);

// A deploying vehicle tries again; whether its building may stand where it
// is, its marks lifted for the test (objects/units/unit_deploy.cpp).
void Unit_Deploy_Again(UnitClass& unit);
bool Unit_Deploy_Fits(const UnitClass& unit);

// The teams' answers (ai/team_member_rows.cpp).
void Team_Join(TeamClass& team, FootClass& member);

// Steps of a vehicle's reactions that later work carries out. While an entry
// is null its step is skipped: no building stands in a vehicle's way by its
// own rules (gates, fences and firestorm walls count as any building), no
// crew or survivor climbs
// out, no passenger joins a team, no tag passes to a survivor, no deployer does
// anything of its own, a firestorm kill shows no particle
// systems, and a computer vehicle out of a weapons factory goes back where
// it stood or makes way.
// The firestorm's explosion systems (objects/effects/particle_rows.cpp).
void Unit_Firestorm_Death(UnitClass& unit);

struct UnitReactionRowTable {
    // Can_Enter_Cell, a building in the cell: -1 leaves it to the general
    // rules; 0 the vehicle passes it; 1 to 7 at least that result (gates,
    // laser fences, firestorm walls, a docking depot, pass-through types,
    // a dock in radio contact that takes the vehicle).
    int32_t (*Building_Entry)(const UnitClass& unit, TechnoClass& building) = ::Building_Entry;
    // Receive_Message from a building (messages 7, 8, 22): true when
    // handled, with the reply in `reply`.
    bool (*Building_Message)(UnitClass& unit, RadioClass* from, int32_t message, int32_t& parameter,
                             int32_t& reply) = ::Unit_Building_Message;
    // Per_Cell_Process: docking at the building of its radio contact and
    // the leave-the-building steps (weapons-factory exit, automatic
    // repair) for an arrival of `kind`.
    void (*Building_Arrival)(UnitClass& unit, int32_t kind) = ::Unit_Building_Arrival;
    // An infantry of the type for the house, in limbo; null when none can
    // be made.
    TechnoClass* (*Make_Infantry)(InfantryTypeClass& type, HouseClass* house) = ::Infantry_Make_Crew;
    // Per_Cell_Process: a deploying vehicle tries again.
    void (*Try_To_Deploy)(UnitClass& unit) = ::Unit_Deploy_Again;
    // Take_Damage: a hit harvester with a load seeks its dock.
    void (*Harvester_Hit)(UnitClass& unit) = ::Harvester_Hit;
    // Receive_Message 23 to a dumping harvester.
    void (*Harvester_Leave)(UnitClass& unit) = ::Harvester_Leave;
    // Per_Cell_Process: a harvester off its refinery says goodbye.
    void (*Harvester_Cell)(UnitClass& unit) = ::Harvester_Cell;
    // Enter_Idle_Mode of a harvester: the mission it takes (MISSION_NONE
    // keeps its own).
    MissionType (*Harvester_Idle)(UnitClass& unit, bool initial) = ::Harvester_Idle;
    // What_Action_Object Self of a DeploysInto type: whether its building
    // may stand where the vehicle is.
    bool (*Deploy_Fits)(const UnitClass& unit) = ::Unit_Deploy_Fits;
    // Take_Damage: a computer vehicle's passenger that got out joins the
    // vehicle's team.
    void (*Join_Team)(TeamClass& team, FootClass& member) = ::Team_Join;
    // Take_Damage: the survivor takes over the vehicle's trigger tag when
    // the tag allows it.
    void (*Hand_Over_Tag)(TechnoClass& from, TechnoClass& to) = Tag_Hand_Over;
    // Take_Damage: the particle systems of a firestorm kill.
    void (*Firestorm_Death)(UnitClass& unit) = ::Unit_Firestorm_Death;
    // Per_Cell_Process: the cell a computer house sends a vehicle to that
    // leaves its weapons factory, and the cell it comes back to; false
    // when the house picks none.
    bool (*New_Unit_Cells)(HouseClass& house, UnitClass& unit, Cell& destination, Cell& home) =
        ::House_New_Unit_Cells;
    // Try_To_Deploy: a computer house's new construction yard starts its
    // base plan.
    void (*Begin_Computer_Base)(HouseClass& house) = ::House_Begin_Computer_Base;
};
extern UnitReactionRowTable UnitReactionRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Unit_Reaction_Missing_Rows();

// Hit points of a survivor of a type of `strength`: drawn from 5 to half the
// strength, or exactly half when that is below 5.
int32_t Survivor_Strength(int32_t strength);
