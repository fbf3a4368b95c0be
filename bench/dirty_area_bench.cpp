// 500 Register_Dirty_Area calls of random rectangles over a 1280 x 1024
// view against 500 push_backs of the same rectangles into a std::vector.
// "time_ratio" is our time over the vector's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "display/dirty_area.h"

namespace {

// Both sides make this many calls per iteration, and the items figure counts them once, for one
// side only.
constexpr int CALLS = 500;

std::vector<DirtyAreaStruct> Make_Areas()
{
    // A fixed seed gives the same rectangles on every run with the same library, so results can be
    // compared.
    std::mt19937 random(500);
    std::uniform_int_distribution<int32_t> x(0, 1280 - 1);
    std::uniform_int_distribution<int32_t> y(0, 1024 - 1);
    // Only the corner is kept inside the view. A corner at x = 1279 with a width of 96 reaches
    // 1375, so some areas hang over the right or bottom edge.
    std::uniform_int_distribution<int32_t> size(8, 96);
    std::bernoulli_distribution shroud(0.25);
    std::vector<DirtyAreaStruct> areas;
    for (int i = 0; i < CALLS; ++i) {
        areas.push_back({{x(random), y(random), size(random), size(random)}, shroud(random)});
    }
    return areas;
}

void BM_Register_Dirty_Area_vs_push_back(benchmark::State& state)
{
    const std::vector<DirtyAreaStruct> areas = Make_Areas();
    using clock = std::chrono::steady_clock;
    clock::duration ours{};
    clock::duration theirs{};
    int64_t entries = 0;

    for (auto _ : state) {
        // Emptied before the clock starts, so each iteration registers into an empty list and the
        // clearing is not timed.
        Clear_Dirty_Areas();
        const auto t0 = clock::now();
        for (const DirtyAreaStruct& area : areas) {
            Register_Dirty_Area(area.Rect, area.RedrawShroud);
        }
        benchmark::DoNotOptimize(DirtyAreas.Count());
        const auto t1 = clock::now();
        // Built without a reserve inside the timed span, so the vector's growth counts towards its
        // time; its destruction falls after t2 and does not.
        std::vector<DirtyAreaStruct> list;
        for (const DirtyAreaStruct& area : areas) {
            list.push_back(area);
        }
        benchmark::DoNotOptimize(list.data());
        const auto t2 = clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
        entries += DirtyAreas.Count();
    }
    Clear_Dirty_Areas();
    state.SetItemsProcessed(int64_t(state.iterations()) * CALLS);
    if (state.iterations() > 0) {
        // Mean length of DirtyAreas after the 500 calls, to set beside the vector's 500 entries.
        state.counters["entries"] = double(entries) / double(state.iterations());
    }
    if (theirs.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
    }
}

BENCHMARK(BM_Register_Dirty_Area_vs_push_back);

}  // namespace
