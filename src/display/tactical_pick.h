#pragma once
#include <vector>

#include "foundation/row_owner.h"

// Fills the map view's overlay-pass rows for the spotlights and the band.
void Install_Tactical_Pick_Rows();

// What picking and the band need from later work; a null entry is skipped.
struct TacticalPickRowTable {
    // A band or click while the type-select key is held: the type, by name,
    // joins the types to select.
    void (*Select_Type)(const char* type_name) = nullptr;
};
extern TacticalPickRowTable TacticalPickRows;
std::vector<RowOwner> Tactical_Pick_Missing_Rows();
