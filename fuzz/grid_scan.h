#pragma once
// The map targets' look over the whole cell grid.
#include <algorithm>
#include <cstdint>

#include "map/map.h"

// Calls visit(slot, cell) for every cell the grid holds. The pass over the
// 262,144 slots is the target's own check, not code under test: it is left
// out of the coverage and address instrumentation, under which it would cost
// more than the reader it checks.
template <class Visit>
__attribute__((no_sanitize("address", "coverage"))) void For_Each_Grid_Cell(MapClass& map, Visit visit)
{
    CellClass* const* const items = map.Cells.Items;
    const int32_t slots = std::min(map.Cells.Capacity, MapClass::GRID_SLOTS);
    for (int32_t slot = 0; slot < slots; ++slot) {
        if (items[slot] != nullptr) {
            visit(slot, items[slot]);
        }
    }
}
