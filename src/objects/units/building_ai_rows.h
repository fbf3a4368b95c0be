#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// Steps of a building's per-frame logic and missions that other parts of
// the game carry out. While an entry is null the building goes without it:
// a dying building lets nobody out, linked infantry stay listed, no
// garrison or factory step runs, a bridge repair hut's wait repairs
// nothing, occupants show no muzzle fire and no free aircraft comes.
struct BuildingAIStepRows {
    // Step 6: how many survivors the dying building lets out, and letting
    // them out.
    int32_t (*Survivor_Count)(const BuildingClass& building) = nullptr;
    void (*Create_Survivors)(BuildingClass& building, int32_t count) = nullptr;
    // Step 7: the building the infantry serves; another drops it from the
    // building's LinkedInfantry.
    BuildingClass* (*Linked_Building)(const InfantryClass& infantry) = nullptr;
    // Step 8: a CanBeOccupied building's garrison.
    void (*Garrison_Update)(BuildingClass& building) = nullptr;
    // Step 9: a factory building's production step.
    void (*Factory_AI)(BuildingClass& building) = nullptr;
    // Step 10: a bridge repair hut's wait has run out.
    void (*Repair_Bridge)(BuildingClass& building) = nullptr;
    // Step 12: the occupants' muzzle fire while the building has a target.
    void (*Occupant_Fire)(BuildingClass& building) = nullptr;
    // Construction complete: the type's free aircraft.
    void (*Free_Aircraft)(BuildingClass& building) = nullptr;
};
extern BuildingAIStepRows BuildingAIRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Building_AI_Missing_Rows();
