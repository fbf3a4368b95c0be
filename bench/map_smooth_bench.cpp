// Height smoothing steps on a 128 x 128 map with random wishes, against one
// plain pass over the corner grid in the same run. "time_ratio" is the
// steps' time over the pass's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "foundation/random.h"
#include "map/cell.h"
#include "map/map.h"
#include "mapgen/map_smooth.h"

namespace {

// Draws 2,000 cell and direction pairs once, then replays the same list in each iteration through
// MapSmooth_Step. Steps run between MapSmooth_Begin and MapSmooth_Finish, and the reference pass
// reads SmoothGrid before Finish is called. Only the steps and the pass are clocked by hand, so
// the time the library reports also holds Begin and Finish, while time_ratio leaves them out.
struct Wish {
    Cell Where;
    int32_t Direction;
};

void BM_MapSmooth_Step_vs_grid_pass(benchmark::State& state)
{
    if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
        TheMap.Alloc_Cells();
    }
    TheMap.Resize_Map(TRect<int32_t>(0, 0, 128, 128), true, 4, false);
    std::vector<Cell> cells;
    TheMap.Reset_Cell_Iterator();
    while (CellClass* const cell = TheMap.Next_Cell()) {
        cells.push_back(cell->MapCoords);
    }
    // The fixed seed gives the same wishes on each run, so runs can be compared.
    R250RandomClass random(5);
    std::vector<Wish> wishes(2000);
    for (Wish& w : wishes) {
        w.Where = cells[size_t(random(0, int32_t(cells.size()) - 1))];
        w.Direction = random(0, 1) == 0 ? -1 : 1;
    }
    using clock = std::chrono::steady_clock;
    clock::duration steps{}, pass{};
    int64_t moved = 0;
    for (auto _ : state) {
        MapSmooth_Begin();
        const auto t0 = clock::now();
        for (const Wish& w : wishes) {
            // Cells is indexed with 512 slots to a row: X = 3, Y = 2 gives 2 * 512 + 3 = 1027.
            const CellClass& cell = *TheMap.Cells[(w.Where.Y << 9) + w.Where.X];
            moved += MapSmooth_Step(w.Direction, w.Where, MapSmooth_Pick_Corners(cell, w.Direction)) ? 1 : 0;
        }
        const auto t1 = clock::now();
        int64_t sum = 0;
        for (int32_t k = 0; k < SmoothGridWidth * SmoothGridHeight; ++k) {
            sum += SmoothGrid[k].Height + SmoothGrid[k].IsFixed;
        }
        // Using the sum keeps the compiler from dropping the reference pass as dead code.
        benchmark::DoNotOptimize(sum);
        const auto t2 = clock::now();
        steps += t1 - t0;
        pass += t2 - t1;
        MapSmooth_Finish();
    }
    benchmark::DoNotOptimize(moved);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(wishes.size()));
    if (pass.count() > 0) {
        state.counters["time_ratio"] = double(steps.count()) / double(pass.count());
    }
    TheMap.Free_Cells();
}
BENCHMARK(BM_MapSmooth_Step_vs_grid_pass)->Unit(benchmark::kMillisecond);

}  // namespace
