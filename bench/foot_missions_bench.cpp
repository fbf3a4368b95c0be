// The mission dispatch of 2,000 guarding foot objects (test foot objects of
// two houses standing on a 64 x 64 plain): one Guard handler call each,
// through the mission base, against one empty virtual call each. Reports
// "time_ratio" (handlers over empty calls).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "foot_field.h"
#include "objects/core/foot.h"
#include "objects/core/mission.h"
#include "time_ratio.h"

namespace {

constexpr int32_t SIDE = 64;
constexpr int32_t FEET = 2000;

struct Field : FootField {
    Field()
        : FootField(SIDE, FEET)
    {
        for (auto& foot : Feet) {
            foot->Set_Mission(MISSION_GUARD);
        }
    }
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
