// The per-frame update (TechnoClass::AI) of 2,000 tanks of two houses on a
// 64 x 64 plain, 100 frames, against as many calls of an empty virtual
// function. Reports "time_ratio" (ours over the reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/countdown.h"
#include "map/cell.h"
#include "objects/core/techno.h"
#include "rules/unit_type.h"
#include "plain_world.h"
#include "empty_calls.h"
#include "time_ratio.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// Puts 2,000 tanks on a small plain and runs 100 frames of their update against the same number of
// empty calls. Field owns the world and the tanks, ties the tanks to their cells when built and
// unties them when destroyed. The frame counter is global and moves on after each round of
// updates.
constexpr int32_t SIDE = 64;
constexpr int32_t TANKS = 2000;
constexpr int32_t FRAMES = 100;

struct Field {
    Field()
        : World(TestWorld::From_Text(Plain_World(SIDE)))
    {
        if (!World.Loaded()) {
            return;
        }
        UnitTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
        HouseClass* const houses[] = {World.House("Azure"), World.House("Crimson")};
        // Fills the plain row by row, one tank per cell with the houses alternating: i = 130
        // stands at column 2, row 2, and the last at column 15, row 31.
        for (int32_t i = 0; i < TANKS; ++i) {
            Tanks.push_back(World.Make(tank, houses[i % 2], i % SIDE, i / SIDE));
            TechnoClass* const techno = Tanks.back().get();
            techno->Get_Cell_Ptr()->Add_Object(techno, false);
            techno->Mission = MISSION_GUARD;
        }
    }
    // Runs before the members are destroyed, so the cells are still there to take the tanks out
    // of. If the world failed to load, the list is empty.
    ~Field()
    {
        for (auto& techno : Tanks) {
            techno->Get_Cell_Ptr()->Remove_Object(techno.get(), false);
            techno->Remove_From_Map();
        }
        GameFrame = 0;
    }

    // Declared before Tanks, so it is built first and destroyed last; the tanks need it at both
    // ends.
    TestWorld World;
    std::vector<std::unique_ptr<TechnoClass>> Tanks;
};

void BM_Techno_AI_Against_Empty_Calls(benchmark::State& state)
{
    Field field;
    if (!field.World.Loaded()) {
        state.SkipWithError(field.World.Error().c_str());
        return;
    }
    const EmptyCalls empties(TANKS);
    Time_Ratio(
        state,
        [&] {
            for (int32_t frame = 0; frame < FRAMES; ++frame) {
                for (auto& techno : field.Tanks) {
                    techno->AI();
                }
                // Not reset between runs, so each run carries on from the frame where the last one
                // stopped.
                ++GameFrame;
            }
        },
        [&] {
            for (int32_t frame = 0; frame < FRAMES; ++frame) {
                empties.Call();
            }
        });
}
BENCHMARK(BM_Techno_AI_Against_Empty_Calls);

}  // namespace
