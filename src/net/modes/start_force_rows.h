#pragma once
#include <vector>

#include "ai/base_rows.h"
#include "foundation/row_owner.h"
#include "foundation/type_list.h"
#include "objects/core/forward.h"

// What the starting forces ask of work that comes later. While an entry is
// null its step finds nothing: the siege defender gets no construction yard
// (and the forces end there).
struct StartForceRowTable {
    // The first building type of the list that the house may build.
    BuildingTypeClass* (*First_Buildable_Type)(const HouseClass& house,
                                               const TypeList<BuildingTypeClass*>& list) = ::House_First_Buildable_Type;
};
extern StartForceRowTable StartForceRows;
std::vector<RowOwner> Start_Force_Missing_Rows();
