#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/core/rtti.h"

// Steps of the building's own answers that other parts of the game carry
// out (objects/units/building_slots.cpp). While an entry is null its step
// is skipped: a factory offers nothing on the sidebar, and a departing
// building leaves no factory record of its house to clear.
// The house's factories of the building's kind drop what only it could
// make (objects/units/building_factory.cpp).
void Building_Factory_Detach(HouseClass& house, BuildingClass& building);

struct BuildingSlotStepRows {
    // Update_Buildables: the sidebar offers the type of the kind (its heap
    // index) to the local player.
    void (*Offer_Buildable)(RTTIType kind, int32_t heap_id) = nullptr;
    // Detach_All and Remove_From_Map: the house's factory record forgets
    // the building.
    void (*Factory_Detach)(HouseClass& house, BuildingClass& building) = ::Building_Factory_Detach;
};
extern BuildingSlotStepRows BuildingSlotRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Building_Slot_Missing_Rows();
