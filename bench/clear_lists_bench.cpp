// Clearing a scenario of 5,000 objects: Clear_Object_Lists deleting the
// objects of the ID table (each leaving it in its destructor, as units do),
// against the same objects deleted from the back of a std::vector.
// "time_ratio" is the clearing's time over the vector's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "app/clear_lists.h"
#include "bench_object.h"
#include "foundation/sorted_index.h"
#include "objects/core/target.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t OBJECTS = 5000;

void BM_Clear_Object_Lists_vs_vector(benchmark::State& state)
{
    Clock::duration ours{};
    Clock::duration theirs{};
    for (auto _ : state) {
        for (int32_t i = 0; i < OBJECTS; ++i) {
            new ListedObject(true);
        }
        const auto t0 = Clock::now();
        Clear_Object_Lists();
        const auto t1 = Clock::now();

        std::vector<ListedObject*> plain;
        plain.reserve(OBJECTS);
        for (int32_t i = 0; i < OBJECTS; ++i) {
            plain.push_back(new ListedObject(false));
        }
        const auto t2 = Clock::now();
        while (!plain.empty()) {
            delete plain.back();
            plain.pop_back();
        }
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(plain.data());
        ours += t1 - t0;
        theirs += t3 - t2;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * OBJECTS);
    if (theirs.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
    }
}

BENCHMARK(BM_Clear_Object_Lists_vs_vector)->Unit(benchmark::kMillisecond);

}  // namespace
