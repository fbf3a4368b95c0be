#pragma once
#include <cstdint>

#include "map/cell.h"
#include "map/map.h"

// A square map of the side with its grids built, every cell at a level 0..4
// drawn from a fixed seed.
inline void Make_Level_Map(int32_t side)
{
    if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
        TheMap.Alloc_Cells();
    }
    TheMap.Resize_Map(TRect<int32_t>(0, 0, side, side), true, 0, false);
    TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, side, side));
    TheMap.Init_Zone_Grids();
    uint32_t seed = 1;
    TheMap.Reset_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Cell()) {
        seed = seed * 1103515245 + 12345;
        cell->Level = int8_t((seed >> 16) % 5);
    }
}
