#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/units/infantry_building_rows.h"

// Steps of a building's per-frame logic and missions that other parts of
// the game carry out. While an entry is null the building goes without it:
// a dying building lets nobody out, linked infantry stay listed, no
// garrison or factory step runs, a bridge repair hut's wait repairs
// nothing, occupants show no muzzle fire and no free aircraft comes.
// The factory step (objects/units/building_factory.cpp): a finished product
// of the house's factory of the building's kind whose producer is this
// building leaves through Exit_Object, the house's "PlacementDelay" apart
// while it cannot.
void Building_Factory_AI(BuildingClass& building);
// A computer house's placement of its yard's finished building, with
// Exit_Object's answers (ai/house_placement.cpp).
int32_t House_Place_Computer_Building(BuildingClass& yard, TechnoClass& building);
// Survivor_Count and Garrison_Update (objects/units/building_capture.cpp).
int32_t Building_Survivor_Count(const BuildingClass& building);
void Building_Garrison_Update(BuildingClass& building);

// The bridge near a repair hut repaired (map/bridges/bridge_rows.cpp).
void Hut_Repair_Bridge(BuildingClass& hut);

struct BuildingAIStepRows {
    // Step 6: how many survivors the dying building lets out, and letting
    // them out.
    int32_t (*Survivor_Count)(const BuildingClass& building) = ::Building_Survivor_Count;
    void (*Create_Survivors)(BuildingClass& building, int32_t count) = ::Infantry_Create_Survivors;
    // Step 7: the building the infantry serves; another drops it from the
    // building's LinkedInfantry.
    BuildingClass* (*Linked_Building)(const InfantryClass& infantry) = ::Infantry_Linked_Building;
    // Step 8: a CanBeOccupied building's garrison.
    void (*Garrison_Update)(BuildingClass& building) = ::Building_Garrison_Update;
    // Step 9: a factory building's production step.
    void (*Factory_AI)(BuildingClass& building) = ::Building_Factory_AI;
    // Step 10: a bridge repair hut's wait has run out.
    void (*Repair_Bridge)(BuildingClass& building) = Hut_Repair_Bridge;
    // Step 12: the occupants' muzzle fire while the building has a target.
    void (*Occupant_Fire)(BuildingClass& building) = ::Infantry_Occupant_Fire;
    // Construction complete: the type's free aircraft.
    void (*Free_Aircraft)(BuildingClass& building) = nullptr;
    // Exit_Object of an aircraft: its dock at a helipad or airfield, with
    // Exit_Object's answers; null lets none out yet (1).
    int32_t (*Exit_Aircraft)(BuildingClass& building, TechnoClass& aircraft) = nullptr;
    // Exit_Object of a computer house's new building: the base plan finds
    // it a spot and puts it down, with Exit_Object's answers; null places
    // none yet (1).
    int32_t (*Place_Computer_Building)(BuildingClass& yard, TechnoClass& building) = ::House_Place_Computer_Building;
};
extern BuildingAIStepRows BuildingAIRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Building_AI_Missing_Rows();
