// The cell set-up pass over the largest square map against a plain walk
// that touches every cell.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/globals.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "level_map.h"
#include "time_ratio.h"

namespace {

constexpr int32_t SIDE = 255;

void BM_SetupCellStatesVsWalk(benchmark::State& state)
{
    Make_Level_Map(SIDE);
    Time_Ratio(
        state, [] { TheMap.Setup_Cell_States(); },
        [] {
            TheMap.Reset_Cell_Iterator();
            while (CellClass* cell = TheMap.Next_Cell()) {
                cell->Flags2 &= ~CELL2_ANIMATED;
                benchmark::DoNotOptimize(cell->Flags2);
            }
        });
    TheMap.Free_Cells();
}
BENCHMARK(BM_SetupCellStatesVsWalk)->Unit(benchmark::kMillisecond);

}  // namespace
