// Largest_Water_Zone on a 255 x 255 map whose water lies in diagonal bands
// of 16-cell blocks (a third of the map, many separate bodies). The
// reference walks the same local area once and counts its water cells.
// "time_ratio" is our time over the reference's.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "map/cell.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/zone_records.h"
#include "time_ratio.h"

namespace {

constexpr int32_t SIDE = 255;

struct WaterMap {
    WaterMap()
    {
        if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
            TheMap.Alloc_Cells();
        }
        TheMap.Free_Cells();
        TheMap.Resize_Map(TRect<int32_t>(0, 0, SIDE, SIDE), true, 0, false);
        TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, SIDE, SIDE));
        TheMap.Init_Zone_Grids();
        TheMap.Reset_Cell_Iterator();
        for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
            const Cell at = cell->MapCoords;
            if ((at.X / 16 + at.Y / 16) % 3 == 0) {
                cell->PassabilityClass = PASSABILITY_WATER;
                TheMap.PassabilityGrid[TheMap.Zone_Grid_Index(at)].Passability = PASSABILITY_WATER;
            } else {
                TheMap.PassabilityGrid[TheMap.Zone_Grid_Index(at)].Passability = PASSABILITY_OPEN;
            }
        }
        TheMap.Build_Zones();
    }
    ~WaterMap()
    {
        TheMap.Free_Zones();
        TheMap.Free_Cells();
        TheMap.MapRect = TRect<int32_t>();
        TheMap.LocalRect = TRect<int32_t>();
    }
};

int32_t Count_Water()
{
    int32_t count = 0;
    TheMap.Reset_Local_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Local_Cell(); cell != nullptr; cell = TheMap.Next_Local_Cell()) {
        count += cell->PassabilityClass == PASSABILITY_WATER ? 1 : 0;
    }
    return count;
}

void Largest_Water_Zone_vs_count(benchmark::State& state)
{
    WaterMap map;
    int32_t zone = -1;
    Time_Ratio(
        state, [&] { benchmark::DoNotOptimize(TheMap.Largest_Water_Zone(zone)); },
        [] { benchmark::DoNotOptimize(Count_Water()); });
    state.counters["largest"] = TheMap.Largest_Water_Zone(zone);
}

BENCHMARK(Largest_Water_Zone_vs_count)->Unit(benchmark::kMicrosecond);

} // namespace
