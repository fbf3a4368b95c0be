// One building placement of a computer house: 300 candidate cells around
// its base scored by distance, sorted and each looked at for own cells
// beside it (none has any, so all are walked and the search finds
// nothing), against std::sort of 300 (score, index) pairs. Reports
// "time_ratio" (ours over the reference).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "ai/house.h"
#include "plain_world.h"
#include "rules/building_type.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

constexpr int32_t CANDIDATES = 300;

void BM_Find_Build_Location_Against_Sort(benchmark::State& state)
{
    TestWorld world = TestWorld::From_Text(Plain_World(48));
    if (!world.Loaded()) {
        state.SkipWithError(world.Error().c_str());
        return;
    }
    HouseClass* const azure = world.House("Azure");
    BuildingTypeClass* const power = world.Type<BuildingTypeClass>("POWER");
    const Cell centre = world.At(24, 24);
    azure->Base.CenterCell = centre;
    azure->Base.CandidateCells.Clear();
    std::vector<std::pair<int32_t, int32_t>> pairs;
    uint32_t seed = 2026;
    for (int32_t i = 0; i < CANDIDATES; ++i) {
        seed = seed * 1103515245u + 12345u;
        const Cell cell = world.At(4 + int32_t(seed >> 16) % 40, 4 + int32_t(seed >> 8) % 40);
        azure->Base.CandidateCells.Add(cell);
        pairs.push_back({HouseClass::Score_Cell_By_Distance(azure, cell, i, 0), i});
    }
    std::vector<std::pair<int32_t, int32_t>> sorted;
    Time_Ratio(
        state,
        [&] {
            benchmark::DoNotOptimize(azure->Find_Build_Location(power, &HouseClass::Score_Cell_By_Distance, 0));
        },
        NoBetween(),
        [&] {
            sorted = pairs;
            std::sort(sorted.begin(), sorted.end());
            benchmark::DoNotOptimize(sorted.data());
        });
}
BENCHMARK(BM_Find_Build_Location_Against_Sort)->Unit(benchmark::kMicrosecond);

}  // namespace
