#pragma once
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/units/infantry_building_rows.h"

// Work of other parts of the game in a building's services. While an entry
// is null its step is skipped: a hospital or armory serves nobody.
struct BuildingServiceRowTable {
    // Mission_Repair of a hospital or armory: the infantry it holds is
    // healed or armed, taken out of its cargo and put back on the map.
    void (*Serve_Infantry)(BuildingClass& building) = ::Infantry_Serve;
};
extern BuildingServiceRowTable BuildingServiceRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Building_Service_Missing_Rows();
