#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "foundation/type_list.h"
#include "objects/core/forward.h"

// The base plan's answers, as the layout asks them.
BuildingTypeClass* Layout_First_Buildable_Type(HouseClass& house, const TypeList<BuildingTypeClass*>& list);
bool Layout_Prerequisites_Met_By(HouseClass& house, const BuildingTypeClass* type,
                                 const TypeList<BuildingTypeClass*>& list, int32_t n);

// What the base layout asks of the base plan. While an entry is null its
// step finds nothing: no wall, gate or shipyard type is buildable, and a
// defence type's prerequisites count as unmet.
struct BaseLayoutRowTable {
    // The first type of the list that the house may plan.
    BuildingTypeClass* (*First_Buildable_Type)(HouseClass& house, const TypeList<BuildingTypeClass*>& list) =
        Layout_First_Buildable_Type;
    // Every prerequisite of the type met by the first n entries of the list.
    bool (*Prerequisites_Met_By)(HouseClass& house, const BuildingTypeClass* type,
                                 const TypeList<BuildingTypeClass*>& list, int32_t n) = Layout_Prerequisites_Met_By;
};
extern BaseLayoutRowTable BaseLayoutRows;
std::vector<RowOwner> Base_Layout_Missing_Rows();

// The building blocks of the layout, kept apart so that their rules can be
// checked on their own.
namespace base_layout {

// How a cell of a wall side fits: a soft misfit (an overlay or a slope
// alone) ends a run with walls, a hard one with a gate or nothing.
enum WallFit : uint8_t { FIT_SUITABLE, FIT_SOFT, FIT_HARD };

// The wall and gate positions of one side from its cells' fits, in the
// side's order: a run ended by a hard cell (no soft one remembered since
// the last hard one) or by the side's end gets, from 5 cells on, a gate at
// length / 2 - 1 covering 3 positions and walls elsewhere; a run ended by a
// soft cell, or by a hard one while a soft one is remembered, walls only.
void Lay_Wall_Side(const std::vector<WallFit>& fits, std::vector<int32_t>& walls, std::vector<int32_t>& gates);

// A defence type's weight in the draw: 10000 / cost + rating; a type that
// costs nothing weighs 10000 + rating.
int32_t Defence_Weight(int32_t cost, int32_t rating);

// The rating kind to build from the deficits and which kinds have types:
// kind 0 above both others, else kind 1 above kind 2, else kind 2; an empty
// kind gives way to the first non-empty of 1, 2, 0. -1 when all are empty.
int32_t Choose_Defence_Kind(const double deficits[3], const bool has_types[3]);

// The facing (0 north .. 7) pointing away from the summed offsets of a
// cell's own neighbours.
int32_t Facing_Away(int32_t sum_x, int32_t sum_y);

}  // namespace base_layout
