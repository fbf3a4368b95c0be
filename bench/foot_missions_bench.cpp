// The mission dispatch of 2,000 guarding foot objects (test foot objects of
// two houses standing on a 64 x 64 plain): one Guard handler call each,
// through the mission base, against one empty virtual call each. Reports
// "time_ratio" (handlers over empty calls).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/core/foot.h"
#include "objects/core/mission.h"
#include "plain_world.h"
#include "rules/unit_type.h"
#include "time_ratio.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

constexpr int32_t SIDE = 64;
constexpr int32_t FEET = 2000;

struct Field {
    Field()
        : World(TestWorld::From_Text(Plain_World(SIDE)))
    {
        if (!World.Loaded()) {
            return;
        }
        UnitTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
        HouseClass* const houses[] = {World.House("Azure"), World.House("Crimson")};
        for (int32_t i = 0; i < FEET; ++i) {
            Feet.push_back(std::make_unique<TestFoot>(tank, houses[i % 2]));
            TestFoot& foot = *Feet.back();
            foot.Init();
            World.Place(foot, i % SIDE, i / SIDE);
            foot.Set_Mission(MISSION_GUARD);
        }
    }
    ~Field()
    {
        for (auto& foot : Feet) {
            foot->Remove_From_Map();
        }
    }

    TestWorld World;
    std::vector<std::unique_ptr<TestFoot>> Feet;
};

void BM_Guard_Dispatch_Against_Empty_Calls(benchmark::State& state)
{
    Field field;
    if (!field.World.Loaded()) {
        state.SkipWithError(field.World.Error().c_str());
        return;
    }
    std::vector<MissionClass*> missions;
    std::vector<FootClass*> feet;
    for (auto& foot : field.Feet) {
        missions.push_back(foot.get());
        feet.push_back(foot.get());
    }
    Time_Ratio(
        state,
        [&] {
            int64_t frames = 0;
            for (MissionClass* mission : missions) {
                frames += mission->Mission_Guard();
            }
            benchmark::DoNotOptimize(frames);
        },
        [&] {
            for (FootClass* foot : feet) {
                foot->Passenger_Entered(nullptr);
                benchmark::ClobberMemory();
            }
        });
}
BENCHMARK(BM_Guard_Dispatch_Against_Empty_Calls);

}  // namespace
