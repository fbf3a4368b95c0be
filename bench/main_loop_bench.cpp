// 3,000 frames of the battle world through the game loop (Main_Loop: pacing
// on the test world's clock, the screen step, the logic pass, the event
// queue, Call_Back), against the same 3,000 frames of the logic pass and the
// event queue alone (LogicClass::AI, Queue_AI, and the frame counter and the
// dead objects that keep the game going). Both start from a fresh world whose
// two armies are ordered across the river to fight; only the frames are
// timed. "time_ratio" is the loop's time over the bare steps': what a frame
// costs beyond its logic.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "ai/house.h"
#include "app/globals.h"
#include "game/event.h"
#include "game/logic.h"
#include "game/main_loop.h"
#include "game/queue.h"
#include "game/queue_ai.h"
#include "objects/core/detach.h"
#include "objects/core/mission_type.h"
#include "objects/core/target.h"
#include "objects/units/unit.h"
#include "world/test_world.h"

namespace {

constexpr int32_t FRAMES = 3000;

// The world's vehicles, each ordered to attack-move to the far bank's
// field across the ford (rows 22-24).
void Order_Across(const TestWorld& world)
{
    AutosaveDone = true;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        Houses[i]->IsPlayerControl = true;
    }
    for (int32_t i = 0; i < Units.Count(); ++i) {
        UnitClass* const unit = Units[i];
        HouseClass* const house = unit->Owner_House();
        const bool west = house == world.House("Azure");
        TargetClass dest;
        dest.Kind = TargetClass::KIND_CELL;
        dest.Value = TargetClass::Pack_Cell(world.At(west ? 30 + i % 4 : 14 + i % 4, 20 + i % 8));
        OutList.Add(EventClass(house->ID, TargetClass(unit), MISSION_ATTACK_MOVE, TargetClass(), dest, TargetClass()));
    }
}

template <typename Step>
std::chrono::steady_clock::duration Time_Frames(Step step)
{
    GameFrame = 0;
    TestWorld world("battle");
    if (!world.Loaded()) {
        return {};
    }
    Order_Across(world);
    const auto start = std::chrono::steady_clock::now();
    for (int32_t frame = 0; frame < FRAMES; ++frame) {
        step(world);
    }
    return std::chrono::steady_clock::now() - start;
}

void BM_Main_Loop_vs_logic_and_queue(benchmark::State& state)
{
    {
        // The first load generates and packs the profile's files.
        TestWorld warm("battle");
        if (!warm.Loaded()) {
            state.SkipWithError(warm.Error().c_str());
            return;
        }
    }
    std::chrono::steady_clock::duration loop{};
    std::chrono::steady_clock::duration bare{};
    for (auto _ : state) {
        loop += Time_Frames([](TestWorld& world) { world.Frame(1); });
        bare += Time_Frames([](TestWorld&) {
            Logic.AI();
            Queue_AI();
            ++GameFrame;
            Delete_Dead_Objects();
        });
    }
    if (bare.count() > 0) {
        state.counters["time_ratio"] = double(loop.count()) / double(bare.count());
    }
}
BENCHMARK(BM_Main_Loop_vs_logic_and_queue)->Unit(benchmark::kMillisecond);

}  // namespace
