// HouseClass::Can_Build of every buildable type for eight houses (human and
// computer, some buildings active), as the sidebar and the computer
// player's choosers ask it, against reading the same answers from a bitset.
// Reports "time_ratio" (ours over the reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "objects/core/abstract_type.h"
#include "objects/core/techno_type.h"
#include "rules/building_type.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

// Sets up eight houses with differing buildings, asks each one about each techno type once to
// record the answers, then times the same questions against reading the record back. Both sides
// walk houses first and types second, and the record is only meaningful while that order holds.
constexpr int32_t HOUSES = 8;

void BM_Can_Build_vs_bitset(benchmark::State& state)
{
    TestWorld world("tiny");
    std::vector<HouseClass*> houses;
    HouseClass* const azure = world.House("Azure");
    for (int32_t i = 0; i < HOUSES; ++i) {
        // Takes the houses the world already has and makes up the shortfall with new ones of
        // Azure's type.
        HouseClass* const house = i < Houses.Count() ? Houses[i] : new HouseClass(azure->Type);
        house->IsHuman = (i & 1) == 0;
        house->TechLevel = 10;
        // House i gets one active building of each type from 0 to i, so house 3 owns types 0, 1, 2
        // and 3, unless the registry ends sooner.
        for (int32_t b = 0; b <= i && b < BuildingTypeRegistry.Count(); ++b) {
            house->BuildingsActive.Increment(b);
        }
        houses.push_back(house);
    }
    std::vector<const TechnoTypeClass*> types;
    for (int32_t i = 0; i < AbstractTypes.Count(); ++i) {
        if (const auto* const type = dynamic_cast<const TechnoTypeClass*>(AbstractTypes[i])) {
            types.push_back(type);
        }
    }
    std::vector<bool> answers;
    for (HouseClass* house : houses) {
        for (const TechnoTypeClass* type : types) {
            // Only an answer above zero counts as yes; the timed call uses the same arguments and
            // test.
            answers.push_back(house->Can_Build(type, false, true) > 0);
        }
    }
    int64_t yes = 0;
    Time_Ratio(
        state,
        [&] {
            for (HouseClass* house : houses) {
                for (const TechnoTypeClass* type : types) {
                    yes += house->Can_Build(type, false, true) > 0;
                }
            }
            benchmark::DoNotOptimize(yes);
        },
        [&] {
            // Restarts at zero on each run and stays equal to h * types.size() + t.
            size_t n = 0;
            for (size_t h = 0; h < houses.size(); ++h) {
                for (size_t t = 0; t < types.size(); ++t) {
                    yes += answers[n++];
                }
            }
            benchmark::DoNotOptimize(yes);
        });
    state.counters["types"] = double(types.size());
}
BENCHMARK(BM_Can_Build_vs_bitset);

}  // namespace
