// Fast_Sin and Fast_Sqrt against std::sin and std::sqrt over the same inputs
// in the same run.  "time_ratio" is the table function's time over the
// library's (below 1 is faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/fast_math.h"

namespace {

// The clock is read once per pass over this many inputs, which spreads its cost thinly over the
// calls.
constexpr size_t Count = 4096;

std::vector<double> Make_Inputs(double low, double high)
{
    std::vector<double> values(Count);
    uint32_t x = 0x2468ACE1u;
    for (auto& v : values) {
        // The unsigned product wraps modulo 2^32, which the generator relies on. The fixed seed
        // repeats the same inputs on every run.
        x = x * 1664525u + 1013904223u;
        // Dividing by 2^32 gives a fraction from 0 up to but not including 1. With a range of 0 to
        // 1.0e6, x = 0x80000000 gives 0.5 and so 500000.
        v = low + (high - low) * (x / 4294967296.0);
    }
    return values;
}

// Each callable keeps its own type, so the compiler can inline either one instead of calling
// through a pointer.
template <typename Ours, typename Reference>
void Compare(benchmark::State& state, const std::vector<double>& inputs, Ours ours, Reference reference)
{
    using clock = std::chrono::steady_clock;
    clock::duration ours_time{}, reference_time{};
    for (auto _ : state) {
        double a = 0, b = 0;
        auto t0 = clock::now();
        for (double x : inputs) {
            a += ours(x);
        }
        // The sum is handed over as used; otherwise the whole loop could be dropped as dead code.
        benchmark::DoNotOptimize(a);
        auto t1 = clock::now();
        for (double x : inputs) {
            b += reference(x);
        }
        benchmark::DoNotOptimize(b);
        auto t2 = clock::now();
        ours_time += t1 - t0;
        reference_time += t2 - t1;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(inputs.size()));
    if (reference_time.count() > 0) {
        state.counters["time_ratio"] = double(ours_time.count()) / double(reference_time.count());
    }
}

void BM_Fast_Sin_vs_std_sin(benchmark::State& state)
{
    // Four full periods, with negative angles as well as positive ones.
    const auto inputs = Make_Inputs(-4 * FastPi, 4 * FastPi);
    Compare(state, inputs, [](double x) { return Fast_Sin(x); }, [](double x) { return std::sin(x); });
}

void BM_Fast_Sqrt_vs_std_sqrt(benchmark::State& state)
{
    const auto inputs = Make_Inputs(0.0, 1.0e6);
    Compare(state, inputs, [](double x) { return Fast_Sqrt(x); }, [](double x) { return std::sqrt(x); });
}

BENCHMARK(BM_Fast_Sin_vs_std_sin);
BENCHMARK(BM_Fast_Sqrt_vs_std_sqrt);

} // namespace
