#pragma once
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// What the take-over asks of work that comes later. While an entry is null
// its step is left out: the house's walls are not counted as its own.
struct HouseTakeoverRowTable {
    // Make_Computer_Player: a wall cell the house owns joins its wall
    // bookkeeping.
    void (*Track_Wall)(HouseClass& house, const Cell& cell) = nullptr;
};
extern HouseTakeoverRowTable HouseTakeoverRows;
std::vector<RowOwner> House_Takeover_Missing_Rows();

// The house's Begin_Computer_Base, for a deploying construction vehicle.
void House_Begin_Computer_Base(HouseClass& house);
