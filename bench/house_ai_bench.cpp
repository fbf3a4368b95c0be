// One logic step of a demo4 skirmish of computer houses (as many as its
// start points take, up to eight) with every house's per-frame AI, against
// the same step of the same world with the houses left out of the pass.
// "time_ratio" is ours over the reference: what the houses' steps add to a
// frame. The world plays on through both, a frame each per iteration. The
// worst frame is one where every house's choosing, strategy and team timers
// run out together.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

// Every house's timers of the choosers, the strategy review and team making
// run out, so that the coming frame runs all three for every house.
void Timers_Meet()
{
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        Houses[i]->ChooseTimer.Start(0);
        Houses[i]->ChooserTimer.Start(0);
        Houses[i]->TeamDelayTimer.Start(0);
    }
}

void House_AI_Frame(benchmark::State& state, bool timers_meet)
{
    const auto computers = static_cast<int32_t>(state.range(0));
    TestWorld world = TestWorld::Start_Skirmish("demo4", computers + 1);
    if (!world.Loaded()) {
        state.SkipWithError(world.Error().c_str());
        return;
    }
    // Past the start, so that the computer houses have begun their bases.
    world.Logic_Step(300);
    std::vector<HouseClass*> kept;
    const auto restore = [&kept] {
        for (HouseClass* house : kept) {
            Houses.Add(house);
        }
        kept.clear();
    };
    Time_Ratio(
        state,
        [&] {
            restore();
            if (timers_meet) {
                Timers_Meet();
            }
            world.Logic_Step(1);
        },
        [&kept] {
            for (int32_t i = 0; i < Houses.Count(); ++i) {
                kept.push_back(Houses[i]);
            }
            Houses.Clear();
        },
        [&world] { world.Logic_Step(1); });
    restore();
    state.counters["houses"] = double(Houses.Count());
}
void BM_House_AI_Frame_vs_Logic_Without_Houses(benchmark::State& state) { House_AI_Frame(state, false); }
void BM_House_AI_Worst_Frame_vs_Logic_Without_Houses(benchmark::State& state) { House_AI_Frame(state, true); }
BENCHMARK(BM_House_AI_Frame_vs_Logic_Without_Houses)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_House_AI_Worst_Frame_vs_Logic_Without_Houses)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
