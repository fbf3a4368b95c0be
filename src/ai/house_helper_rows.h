#pragma once
#include <cstdint>
#include <vector>

#include "ai/base_rows.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/units/infantry_building_rows.h"

// What the house's helpers ask of work that comes later. While an entry is
// null its step is left out: no base plan is made, nobody cheers, occupants
// stay inside, and an object adds nothing to its type's counter sum.
struct HouseHelperRowTable {
    // The computer player's base plan for the house (Restart_Base).
    void (*Base_Planning)(HouseClass& house) = ::Plan_House_Base;
    // The techno's cheer (Special_For_All): only infantry that is ready
    // does anything.
    void (*Cheer)(TechnoClass& techno) = ::Infantry_Cheer;
    // An occupied building lets its occupants out around its foundation
    // (All_To_Hunt).
    void (*Release_Occupants)(BuildingClass& building) = ::Infantry_Release_Occupants;
};
extern HouseHelperRowTable HouseHelperRows;
std::vector<RowOwner> House_Helper_Missing_Rows();
