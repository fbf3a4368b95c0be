// Taking 1,000 objects out of the game among 5,000 holders in ObjectTrackers:
// Detach_This_From_All and the leaver's own removal from the list, against a
// plain std::vector scanned with the same calls and erased from.
// "time_ratio" is the tracker list's time over the vector's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "bench_object.h"
#include "objects/core/detach.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t MEMBERS = 5000;
constexpr int32_t LEAVERS = 1000;

// A map object that holds a pointer to another and drops it when told.
class Holder : public BenchObject<RTTI_BULLET> {
public:
    Holder() { IsObject = 1; }
    void Detach(AbstractClass* target, bool) override
    {
        if (Held == target) {
            Held = nullptr;
        }
    }

    AbstractClass* Held = nullptr;
};

// The vector's side: erase, then the same virtual call on every member. The
// compiler sees the one holder class here, so it is kept from guessing the
// call's target, as it cannot in the game.
[[gnu::optimize("no-devirtualize", "no-devirtualize-speculatively")]] void Erase_And_Scan(
    std::vector<AbstractClass*>& plain, AbstractClass* leaver)
{
    plain.erase(std::find(plain.begin(), plain.end(), leaver));
    for (AbstractClass* member : plain) {
        member->Detach(leaver, false);
    }
}

void BM_Detach_vs_vector(benchmark::State& state)
{
    std::vector<Holder> holders(MEMBERS);
    Clock::duration ours{};
    Clock::duration theirs{};
    for (auto _ : state) {
        // Each holder points at the one after it; every fifth one leaves.
        const auto reset = [&holders] {
            for (int32_t i = 0; i < MEMBERS; ++i) {
                holders[i].Held = &holders[(i + 1) % MEMBERS];
            }
        };
        reset();
        ObjectTrackers.Clear();
        for (Holder& holder : holders) {
            ObjectTrackers.Add(&holder);
        }
        const auto t0 = Clock::now();
        for (int32_t i = 0; i < LEAVERS; ++i) {
            AbstractClass* const leaver = &holders[i * (MEMBERS / LEAVERS)];
            ObjectTrackers.Delete(leaver);
            Detach_This_From_All(leaver, false);
        }
        const auto t1 = Clock::now();

        reset();
        std::vector<AbstractClass*> plain;
        plain.reserve(MEMBERS);
        for (Holder& holder : holders) {
            plain.push_back(&holder);
        }
        const auto t2 = Clock::now();
        for (int32_t i = 0; i < LEAVERS; ++i) {
            Erase_And_Scan(plain, &holders[i * (MEMBERS / LEAVERS)]);
        }
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(holders.data());
        ours += t1 - t0;
        theirs += t3 - t2;
    }
    ObjectTrackers.Clear();
    state.SetItemsProcessed(int64_t(state.iterations()) * LEAVERS);
    if (theirs.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
    }
}

BENCHMARK(BM_Detach_vs_vector)->Unit(benchmark::kMillisecond);

}  // namespace
