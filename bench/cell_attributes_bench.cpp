// A cell's attribute pass over a whole map, and the mover test, each against
// the least work of the same kind.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "rules/rules_land.h"
#include "level_map.h"
#include "time_ratio.h"

namespace {

// Builds a level map, then times two kinds of work on it: an attribute pass over all cells against
// reading one field of each, and a thousand mover tests on one cell against a thousand speed
// look-ups. Each benchmark makes its own map and frees it at the end.
constexpr int32_t SIDE = 200;

void Make_Map()
{
    Make_Level_Map(SIDE);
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
            // Next_Cell walks on until it returns null, so each pass has to rewind the iterator
            // first.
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
    // Refers into the map, so it may be used only until Free_Cells below.
    const CellClass& cell = *TheMap[Cell(SIDE, SIDE)];
    int32_t speed = 0;
    Time_Ratio(
        state,
        [&] {
            for (int i = 0; i < 1000; ++i) {
                // Steps through speed types 1 to 7 and then 0. The counter is shared with the
                // reference, and as 1000 is a multiple of 8, both sides start at the same type.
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
