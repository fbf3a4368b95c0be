// Resolving a load's pointers: SwizzleManagerClass::Resolve (two sorts and one
// merge) against a std::unordered_map of the registrations with one look-up
// per request, both storing each object through the same class test.
// "time_ratio" is the manager's time over the map's; "queued_ratio" counts the
// announcements and requests too, which grow the lists 1,000 entries at a time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "bench_object.h"
#include "objects/core/swizzle.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t REGISTRATIONS = 50000;
constexpr int32_t REQUESTS = 200000;

using Loaded = BenchObject<RTTI_UNIT>;

void* As_Loaded(AbstractClass* object)
{
    return dynamic_cast<Loaded*>(object);
}

uint32_t Next(uint32_t& x)
{
    x = x * 1664525u + 1013904223u;
    return x;
}

void BM_Swizzle_Reset_vs_unordered_map(benchmark::State& state)
{
    std::vector<Loaded> objects(REGISTRATIONS);
    // Keys as a save writes them (1 upwards), announced in a shuffled order,
    // and requests for random ones.
    std::vector<int32_t> keys(REGISTRATIONS);
    std::iota(keys.begin(), keys.end(), 1);
    uint32_t x = 0x13579BDFu;
    for (int32_t i = REGISTRATIONS - 1; i > 0; --i) {
        std::swap(keys[i], keys[Next(x) % static_cast<uint32_t>(i + 1)]);
    }
    std::vector<int32_t> wanted(REQUESTS);
    for (int32_t& key : wanted) {
        key = static_cast<int32_t>(Next(x) % REGISTRATIONS) + 1;
    }
    std::vector<Loaded*> fields(REQUESTS);

    Clock::duration queueing{};
    Clock::duration ours{};
    Clock::duration theirs{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int32_t i = 0; i < REGISTRATIONS; ++i) {
            SwizzleManager.Here_I_Am(keys[i], static_cast<AbstractClass*>(&objects[i]));
        }
        for (int32_t i = 0; i < REQUESTS; ++i) {
            SwizzleManager.Swizzle(wanted[i], reinterpret_cast<void**>(&fields[i]), As_Loaded);
        }
        const auto t0 = Clock::now();
        const SwizzleFaults faults = SwizzleManager.Resolve();
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(fields.data());
        if (faults.Total() != 0) {
            state.SkipWithError("a request was not resolved");
            break;
        }

        const auto t2 = Clock::now();
        std::unordered_map<int32_t, AbstractClass*> index;
        for (int32_t i = 0; i < REGISTRATIONS; ++i) {
            index.emplace(keys[i], &objects[i]);
        }
        for (int32_t i = 0; i < REQUESTS; ++i) {
            const auto found = index.find(wanted[i]);
            fields[i] = found != index.end() ? static_cast<Loaded*>(As_Loaded(found->second)) : nullptr;
        }
        benchmark::DoNotOptimize(fields.data());
        const auto t3 = Clock::now();
        queueing += t0 - start;
        ours += t1 - t0;
        theirs += t3 - t2;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * REQUESTS);
    if (theirs.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
        state.counters["queued_ratio"] = double((queueing + ours).count()) / double(theirs.count());
    }
}

BENCHMARK(BM_Swizzle_Reset_vs_unordered_map)->Unit(benchmark::kMillisecond);

}  // namespace
