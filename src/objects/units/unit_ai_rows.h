#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/effects/temporal_answers.h"

// The nearest powered repair depot of the vehicle's house that takes it in,
// by the dock rule (objects/units/unit_dock.cpp); null for none.
BuildingClass* Unit_Find_Repair_Depot(UnitClass& unit);

// A computer vehicle that deploys into a construction yard while its
// house needs a new base, outside single player (ai/house_placement.cpp).
bool House_Wants_Base_Deploy(const UnitClass& unit);

// The teams' answers (ai/team_member_rows.cpp).
void Team_Member_Leaving_Map(UnitClass& unit);

// Steps of a vehicle's per-frame logic that other parts of the game carry
// out. While an entry is null the vehicle goes without it: no temporal or
// warp effect holds it, no computer vehicle sets off to deploy a base, no
// spawn manager reloads, no team is told it leaves and no harvester clears
// a refinery's dock.
struct UnitAIStepRows {
    // The temporal and warp steps that come first; true ends the frame.
    bool (*Temporal_Steps)(UnitClass& unit) = ::Temporal_Unit_Steps;
    // The owner wants its vehicle that deploys into a construction yard to
    // look for a place to deploy.
    bool (*Wants_Base_Deploy)(const UnitClass& unit) = ::House_Wants_Base_Deploy;
    // The update of the vehicle's spawn manager while its weapon reloads.
    void (*Spawn_Update)(UnitClass& unit) = nullptr;
    // The vehicle's team takes note that it leaves the map.
    void (*Team_Leaving)(UnitClass& unit) = ::Team_Member_Leaving_Map;
    // The repair depot of the owner that takes the vehicle in; null none.
    BuildingClass* (*Find_Repair_Depot)(UnitClass& unit) = ::Unit_Find_Repair_Depot;
    // A computer harvester standing still on its refinery's dock for a
    // while drives off it.
    void (*Clear_Refinery_Dock)(UnitClass& unit) = nullptr;
};
extern UnitAIStepRows UnitAIRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Unit_AI_Missing_Rows();
