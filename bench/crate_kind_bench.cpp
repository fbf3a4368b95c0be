// 10,000 random crate kinds drawn through Crate_Random_Kind with the standard
// shares, against a plain weighted draw (a running-sum table built once and a
// binary search) over the same generator in the same run. "time_ratio" is the
// crate draw's time over the plain one's (below 1 is faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>

#include "foundation/random.h"
#include "map/cell_crate.h"
#include "rules/powerup_type.h"

namespace {

constexpr int32_t Draws = 10000;

void BM_Crate_Kinds_vs_plain_weighted_draw(benchmark::State& state)
{
    using clock = std::chrono::steady_clock;
    const PowerupTableRecord table = Standard_Powerups();
    std::array<int32_t, POWERUP_COUNT> sums{};
    int32_t total = 0;
    for (int32_t i = 0; i < POWERUP_COUNT; ++i) {
        total += table.Weight[i];
        sums[size_t(i)] = total;
    }
    R250RandomClass ours_random(11);
    R250RandomClass plain_random(11);
    clock::duration ours_time{}, plain_time{};
    for (auto _ : state) {
        int64_t a = 0, b = 0;
        const auto t0 = clock::now();
        for (int32_t i = 0; i < Draws; ++i) {
            a += Crate_Random_Kind(table, ours_random);
        }
        benchmark::DoNotOptimize(a);
        const auto t1 = clock::now();
        for (int32_t i = 0; i < Draws; ++i) {
            const int32_t draw = plain_random(1, total);
            b += std::lower_bound(sums.begin(), sums.end(), draw) - sums.begin();
        }
        benchmark::DoNotOptimize(b);
        const auto t2 = clock::now();
        ours_time += t1 - t0;
        plain_time += t2 - t1;
        if (a != b) {
            state.SkipWithError("the two draws disagree");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Draws);
    if (plain_time.count() > 0) {
        state.counters["time_ratio"] = double(ours_time.count()) / double(plain_time.count());
    }
}

BENCHMARK(BM_Crate_Kinds_vs_plain_weighted_draw);

}  // namespace
