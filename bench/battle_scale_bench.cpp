// A battle of 250, 1,000 and 2,000 vehicles on a 128 x 128 plain: the tiny
// rules' tanks split between two houses in two blocks 6 cells apart, each
// ordered to attack-move to the far side of the other block, then 300 whole
// Main_Loop frames of the headless world (as the soak plays them). Only the
// frames are timed, on the thread's processor clock.
// Per size: "ns_per_vehicle_frame"; "ratio", that cost over its cost at 250
// vehicles in the same run (the growth: 1 is a flat cost per vehicle); the
// shares of the frames spent in path finding, threat scans and the logic
// pass ("path_share", "threat_share", "logic_share", from the game's phase
// clock), "logic_ms_per_frame" and "vehicles_left", those still in the game
// after the last frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/phase_time.h"
#include "game/event.h"
#include "game/main_loop.h"
#include "game/queue.h"
#include "objects/core/mission_type.h"
#include "objects/core/target.h"
#include "objects/units/unit.h"
#include "plain_world.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

constexpr int32_t SIDE = 128;
constexpr int32_t FRAMES = 300;
constexpr int32_t REFERENCE_COUNT = 250;
// Each block is this many columns wide, as many rows deep as it needs.
constexpr int32_t BLOCK_COLUMNS = 20;
constexpr int32_t GAP = 6;

int64_t Thread_Ns()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct Run {
    bool Fine = false;
    int64_t FrameNs = 0;
    PhaseTimes Phases;
    // Vehicles still in the game after the frames.
    int32_t Left = 0;
};

// One battle of `count` vehicles: set up untimed, then the frames.
Run Battle(int32_t count)
{
    Run run;
    GameFrame = 0;
    TestWorld world = TestWorld::From_Text(Plain_World(SIDE));
    if (!world.Loaded()) {
        return run;
    }
    AutosaveDone = true;
    UnitTypeClass* const tank = world.Type<UnitTypeClass>("TANK");
    HouseClass* const sides[2] = {world.House("Azure"), world.House("Crimson")};
    if (tank == nullptr || sides[0] == nullptr || sides[1] == nullptr) {
        return run;
    }
    for (HouseClass* const house : sides) {
        house->IsPlayerControl = true;
    }
    const int32_t per_side = count / 2;
    const int32_t rows = (per_side + BLOCK_COLUMNS - 1) / BLOCK_COLUMNS;
    if (rows > SIDE) {
        return run;
    }
    const int32_t west = (SIDE - 2 * BLOCK_COLUMNS - GAP) / 2;
    const int32_t east = west + BLOCK_COLUMNS + GAP;
    const int32_t top = (SIDE - rows) / 2;
    for (int32_t i = 0; i < 2 * per_side; ++i) {
        const int32_t side = i % 2;
        const int32_t n = i / 2;
        const int32_t col = (side == 0 ? west : east) + n % BLOCK_COLUMNS;
        const int32_t row = top + n / BLOCK_COLUMNS;
        std::unique_ptr<UnitClass> unit = world.Make_Unit(tank, sides[side], col, row);
        if (unit == nullptr || unit->InLimbo) {
            return run;
        }
        // The far side of the other block, on the same row.
        const int32_t goal = side == 0 ? east + BLOCK_COLUMNS + n % 4 : west - 1 - n % 4;
        TargetClass dest;
        dest.Kind = TargetClass::KIND_CELL;
        dest.Value = TargetClass::Pack_Cell(world.At(goal, row));
        OutList.Add(EventClass(sides[side]->ID, TargetClass(unit.get()), MISSION_ATTACK_MOVE, TargetClass(), dest,
                               TargetClass()));
        // The game owns it now: it deletes it when it dies, the world's
        // clearing when it is left.
        unit.release();
    }
    Phases.Reset();
    Phases.Counting = true;
    const int64_t start = Thread_Ns();
    world.Frame(FRAMES);
    run.FrameNs = Thread_Ns() - start;
    Phases.Counting = false;
    run.Phases = Phases;
    run.Left = Units.Count();
    run.Fine = true;
    return run;
}

void BM_Battle_Scale(benchmark::State& state)
{
    const int32_t count = int32_t(state.range(0));
    static const bool registered = [] {
        Register_Class_Factories();
        return true;
    }();
    (void)registered;
    {
        // The first load generates and packs the profile's files.
        TestWorld warm = TestWorld::From_Text(Plain_World(SIDE));
        if (!warm.Loaded()) {
            state.SkipWithError(warm.Error().c_str());
            return;
        }
    }
    int64_t ours = 0;
    int64_t reference = 0;
    PhaseTimes phases;
    int32_t left = 0;
    for (auto _ : state) {
        const Run big = Battle(count);
        const Run small = Battle(REFERENCE_COUNT);
        if (!big.Fine || !small.Fine) {
            state.SkipWithError("the battle did not set up");
            return;
        }
        ours += big.FrameNs;
        reference += small.FrameNs;
        phases.PathNs += big.Phases.PathNs;
        phases.ThreatNs += big.Phases.ThreatNs;
        phases.LogicNs += big.Phases.LogicNs;
        left = big.Left;
    }
    const double iterations = double(state.iterations());
    const double per_vehicle_frame = double(ours) / (iterations * count * FRAMES);
    const double reference_per_vehicle_frame = double(reference) / (iterations * REFERENCE_COUNT * FRAMES);
    state.counters["ns_per_vehicle_frame"] = per_vehicle_frame;
    state.counters["ns_per_vehicle_frame_at_250"] = reference_per_vehicle_frame;
    if (reference_per_vehicle_frame > 0) {
        state.counters["ratio"] = per_vehicle_frame / reference_per_vehicle_frame;
    }
    if (ours > 0) {
        state.counters["path_share"] = double(phases.PathNs) / double(ours);
        state.counters["threat_share"] = double(phases.ThreatNs) / double(ours);
        state.counters["logic_share"] = double(phases.LogicNs) / double(ours);
    }
    state.counters["vehicles_left"] = left;
    state.counters["logic_ms_per_frame"] = double(phases.LogicNs) / (iterations * FRAMES * 1e6);
}
BENCHMARK(BM_Battle_Scale)->Arg(250)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
