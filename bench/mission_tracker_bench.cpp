// The per-frame cost of idle missions and the air search of the techno
// tracker, each as "time_ratio" against a plain reference in the process:
// - MissionClass::AI over 10,000 objects whose handler delay is running,
//   against one empty virtual call per object;
// - a scan of radius 6 and its drain through Fetch_Next, with 200 and 1,000
//   objects filed over a 100 x 100 extent, against a distance test of every
//   one of the same objects.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/random.h"
#include "map/map.h"
#include "objects/core/techno_tracker.h"
#include "record_techno.h"
#include "time_ratio.h"

namespace {

using Techno = RecordTechno;

// The reference's call: a virtual that does nothing.
struct Empty {
    virtual ~Empty() = default;
    virtual void AI() {}
};

[[gnu::optimize("no-devirtualize", "no-devirtualize-speculatively")]] void Call_All(std::vector<Empty*>& list)
{
    for (Empty* e : list) {
        e->AI();
    }
}

void BM_Idle_Missions(benchmark::State& state)
{
    constexpr int32_t COUNT = 10000;
    std::vector<std::unique_ptr<Techno>> technos;
    std::vector<MissionClass*> missions;
    std::vector<std::unique_ptr<Empty>> empties;
    std::vector<Empty*> calls;
    for (int32_t i = 0; i < COUNT; ++i) {
        technos.push_back(std::make_unique<Techno>());
        technos.back()->Strength = 100;
        technos.back()->Timer.Start(1 << 30);
        missions.push_back(technos.back().get());
        empties.push_back(std::make_unique<Empty>());
        calls.push_back(empties.back().get());
    }
    Time_Ratio(
        state,
        [&] {
            for (MissionClass* m : missions) {
                m->AI();
            }
            benchmark::ClobberMemory();
        },
        [&] {
            Call_All(calls);
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_Idle_Missions);

void BM_Air_Scan(benchmark::State& state)
{
    const TRect<int32_t> extent = TheMap.CellBounds;
    TheMap.CellBounds = TRect<int32_t>(1, 1, 100, 100);
    const int32_t count = static_cast<int32_t>(state.range(0));
    constexpr int32_t RADIUS = 6;
    R250RandomClass random(7);
    std::vector<std::unique_ptr<Techno>> technos;
    for (int32_t i = 0; i < count; ++i) {
        technos.push_back(std::make_unique<Techno>());
        technos.back()->Coord = Coordinate(random(0, 99) * 256 + 128, random(0, 99) * 256 + 128, 0);
        TechnoTracker.Add(technos.back().get());
    }
    Techno centre;
    int32_t found = 0;
    int32_t near = 0;
    int32_t at = 0;
    Time_Ratio(
        state,
        [&] {
            centre.Coord = technos[at % count]->Coord;
            TechnoTracker.Scan(&centre, RADIUS);
            while (TechnoClass* techno = TechnoTracker.Fetch_Next()) {
                found += techno->Distance_To(&centre) <= RADIUS * 256;
            }
            benchmark::DoNotOptimize(found);
        },
        [&] {
            for (const auto& techno : technos) {
                near += techno->Distance_To(&centre) <= RADIUS * 256;
            }
            benchmark::DoNotOptimize(near);
            ++at;
        });
    for (const auto& techno : technos) {
        TechnoTracker.Remove(techno.get());
    }
    TechnoTracker.Clear();
    TheMap.CellBounds = extent;
}
BENCHMARK(BM_Air_Scan)->Arg(200)->Arg(1000);

}  // namespace
