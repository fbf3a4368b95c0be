#pragma once
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/core/mission_type.h"

// The refinery's smoke over a pouring load (particle_rows.cpp): start makes
// a smoke system of the type's damage systems at each of the two points
// still without one, stop removes both.
void Refinery_Pour_Smoke(BuildingClass& refinery, bool start);

// Steps of a harvester's dump that later work carries out. While an entry
// is null its step is skipped: the refinery pours without smoke.
struct UnitHarvestRowTable {
    // The refinery's two smoke points while a load goes in: true makes a
    // particle system of the type's damage systems at each point still
    // without one (at RefnSmokeOffsetOne and RefnSmokeOffsetTwo), false
    // removes both.
    void (*Refinery_Smoke)(BuildingClass& refinery, bool start) = ::Refinery_Pour_Smoke;
};
extern UnitHarvestRowTable UnitHarvestRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Unit_Harvest_Missing_Rows();

// The harvester's answers in the vehicle's reactions (unit_harvest.cpp).
// Hit while loaded and at or below ConditionYellow: into the first dock of
// its Dock list that takes it.
void Harvester_Hit(UnitClass& unit);
// Called away from the refinery: stops dumping, makes way, harvests.
void Harvester_Leave(UnitClass& unit);
// Off its refinery (not unloading, entering or dumping): says goodbye.
void Harvester_Cell(UnitClass& unit);
// Idle: Harvest, or Guard for a human house's vehicle off a field of its
// own kind after the start; MISSION_NONE keeps its mission (in contact, in
// or queued for Harvest).
MissionType Harvester_Idle(UnitClass& unit, bool initial);
