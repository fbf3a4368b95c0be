#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <type_traits>

// What runs between ours and the reference when nothing must.
struct NoBetween {
    void operator()() const {}
};

// Times ours and then the reference in every iteration and reports the ratio
// of the totals as "time_ratio" (ours over the reference). `between` runs
// after ours in every iteration and is timed in neither (the clean-up of
// what ours made).
template <typename Ours, typename Between, typename Reference>
void Time_Ratio(benchmark::State& state, Ours ours, Between between, Reference reference)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration ours_time{};
    Clock::duration reference_time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        if constexpr (!std::is_same_v<Between, NoBetween>) {
            state.PauseTiming();
            between();
            state.ResumeTiming();
        }
        const auto t2 = Clock::now();
        reference();
        const auto t3 = Clock::now();
        ours_time += t1 - t0;
        reference_time += t3 - t2;
    }
    if (reference_time.count() > 0) {
        state.counters["time_ratio"] = double(ours_time.count()) / double(reference_time.count());
    }
}

template <typename Ours, typename Reference>
void Time_Ratio(benchmark::State& state, Ours ours, Reference reference)
{
    Time_Ratio(state, ours, NoBetween{}, reference);
}
