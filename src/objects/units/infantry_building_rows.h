#pragma once
#include <cstdint>

#include "objects/core/forward.h"

// The infantry's side of a building's work, filled into the building, house
// and service rows (objects/units/infantry_building_rows.cpp).

// Each of count tries lets a survivor out with an even chance: the
// building's crew type for its owner, on a free spot of a foundation cell,
// its strength drawn from 5 (a type weaker than 5: its own) to its type's.
// A human house's survivor walks to the clear cell nearest it around the
// foundation, a computer's goes idle. One that finds no spot is deleted.
void Infantry_Create_Survivors(BuildingClass& building, int32_t count);
// The same for the building's SurvivorCount.
void Infantry_Release_Survivors(BuildingClass& building);
// The building a linked infantry serves: its target, when that is a
// building; null otherwise.
BuildingClass* Infantry_Linked_Building(const InfantryClass& infantry);
// The rules' "FlamingInfantry" at each occupant's firing point every 24
// frames, the occupants a frame apart; without occupants at the centre.
void Infantry_Occupant_Fire(BuildingClass& building);
// A hospital heals the first infantry it holds to full strength, an armory
// raises it one rank; it then leaves by the building's exit cell (or stays
// inside while none is free).
void Infantry_Serve(BuildingClass& building);
// An infantry's cheer (its own readiness test decides); others do nothing.
void Infantry_Cheer(TechnoClass& techno);
// Each occupant leaves by the building's exit cell and stands guard, still
// its own house's; those that find no cell stay inside.
void Infantry_Release_Occupants(BuildingClass& building);
