// A cell's attribute pass over a whole map, and the mover test, each against
// the least work of the same kind.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "rules/rules_land.h"
#include "time_ratio.h"

namespace {

constexpr int32_t SIDE = 200;

void Make_Map()
{
    if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
        TheMap.Alloc_Cells();
    }
    TheMap.Resize_Map(TRect<int32_t>(0, 0, SIDE, SIDE), true, 0, false);
    TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, SIDE, SIDE));
    TheMap.Init_Zone_Grids();
    uint32_t seed = 1;
    TheMap.Reset_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Cell()) {
        seed = seed * 1103515245 + 12345;
        cell->Level = int8_t((seed >> 16) % 5);
    }
    for (auto& land : LandCharacteristics) {
        for (float& speed : land.Speeds) {
            speed = 1.0f;
        }
    }
}

void BM_RecalcAttributesVsTileRead(benchmark::State& state)
{
    Make_Map();
    int64_t sum = 0;
    Time_Ratio(
        state,
        [] {
            TheMap.Reset_Cell_Iterator();
            while (CellClass* cell = TheMap.Next_Cell()) {
                cell->Recalc_Attributes();
            }
        },
        [&sum] {
            TheMap.Reset_Cell_Iterator();
            while (CellClass* cell = TheMap.Next_Cell()) {
                sum += cell->IsoTileTypeIndex;
            }
            benchmark::DoNotOptimize(sum);
        });
    TheMap.Free_Cells();
}
BENCHMARK(BM_RecalcAttributesVsTileRead)->Unit(benchmark::kMillisecond);

void BM_ClearToMoveVsTableLookup(benchmark::State& state)
{
    Make_Map();
    const CellClass& cell = *TheMap[Cell(SIDE, SIDE)];
    int32_t speed = 0;
    Time_Ratio(
        state,
        [&] {
            for (int i = 0; i < 1000; ++i) {
                benchmark::DoNotOptimize(cell.Is_Clear_To_Move(::SpeedType(++speed & 7), false, false, -1, 0, -1, true));
            }
        },
        [&] {
            for (int i = 0; i < 1000; ++i) {
                benchmark::DoNotOptimize(LandCharacteristics[cell.LandType].Speeds[++speed & 7] != 0.0f);
            }
        });
    TheMap.Free_Cells();
}
BENCHMARK(BM_ClearToMoveVsTableLookup);

}  // namespace
