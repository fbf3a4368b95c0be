// One choice of new teams: Suggested_New_Teams for a computer house with
// 100 teams among 500 AI trigger types that all hold (half of them check
// their team type's limit against the house's teams), against 500 constant
// predicates weighed and drawn from in the same way. Reports "time_ratio"
// (ours over the reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/ai_trigger_type.h"
#include "ai/house.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "plain_world.h"
#include "rules/rules.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

// Times one choice of teams for Crimson among 500 enabled triggers against a plain weighted draw
// over 500 records. Each trigger and its record share the same weight and team type, so both sides
// pick from equal odds. The house, the rules and the trigger list are all set up before timing,
// and the timed call takes only the house, reaching the rest through globals.
constexpr int32_t TRIGGERS = 500;
constexpr int32_t TEAMS = 100;

// A predicate that always holds, with its weight.
struct PlainTrigger {
    // Held as a pointer, so the reference pays for a call per record too.
    bool (*Holds)(const PlainTrigger& trigger);
    int32_t Weight;
    const void* Team;
};

bool Always(const PlainTrigger& trigger)
{
    // True for each record built below, since all of them get a team type.
    return trigger.Team != nullptr;
}

void BM_Suggested_New_Teams_Against_Constant_Predicates(benchmark::State& state)
{
    TestWorld world = TestWorld::From_Text(Plain_World(16));
    if (!world.Loaded()) {
        state.SkipWithError(world.Error().c_str());
        return;
    }
    HouseClass* const azure = world.House("Azure");
    HouseClass* const crimson = world.House("Crimson");
    crimson->AITriggersActive = true;
    crimson->Enemy = azure->ID;
    crimson->TechLevel = 10;
    Rules->UseMinDefenseRule = false;
    Rules->TotalAITeamCap.Clear();
    // Each cap is ten times the 100 teams the house will own.
    for (int32_t n : {1000, 1000, 1000}) {
        Rules->TotalAITeamCap.Add(n);
    }
    // Switches off the triggers already in the list, leaving just the ones made below enabled.
    for (int32_t i = 0; i < AITriggerTypes.Count(); ++i) {
        AITriggerTypes[i]->IsEnabled = false;
    }

    auto* const nobody = new TaskForceClass("BENCHNOBODY");
    std::vector<TeamTypeClass*> types;
    std::vector<AITriggerTypeClass*> triggers;
    std::vector<PlainTrigger> plain;
    for (int32_t i = 0; i < TRIGGERS; ++i) {
        const std::string id = "BENCHMAKE" + std::to_string(i);
        auto* const type = new TeamTypeClass(id.c_str());
        type->TaskForce = nobody;
        type->CheckZones = false;
        // Even entries carry a limit far above the teams that exist, odd ones carry -1.
        type->Max = i % 2 == 0 ? 1000 : -1;
        types.push_back(type);
        auto* const trigger = new AITriggerTypeClass(id.c_str());
        trigger->TeamType1 = type;
        trigger->OwnerKind = 2;
        trigger->IsEnabled = true;
        // Weights run from 1 to 50 and start over: i = 49 gives 50, i = 50 gives 1. Ten such
        // rounds of 1275 add up to 12,750.
        trigger->Weight = 1 + i % 50;
        triggers.push_back(trigger);
        plain.push_back({Always, 1 + i % 50, type});
    }
    std::vector<TeamClass*> teams;
    for (int32_t i = 0; i < TEAMS; ++i) {
        // Hands out the types from 499 down to 400, one team each, so 50 of the types with a limit
        // have a team to count.
        teams.push_back(new TeamClass(types[TRIGGERS - 1 - i], crimson));
        teams.back()->IsUnderWay = true;
    }

    uint32_t seed = 2026;
    Time_Ratio(
        state,
        [&] {
            const TypeList<const TeamTypeClass*> chosen = TeamTypeClass::Suggested_New_Teams(crimson);
            benchmark::DoNotOptimize(chosen.Count());
        },
        [&] {
            std::vector<std::pair<const PlainTrigger*, int32_t>> weighted;
            int64_t sum = 0;
            for (const PlainTrigger& trigger : plain) {
                if (trigger.Holds(trigger)) {
                    weighted.emplace_back(&trigger, trigger.Weight);
                    sum += trigger.Weight;
                }
            }
            seed = seed * 1103515245u + 12345u;
            // Gives a number from 1 to sum; sum can't be zero because each record holds. The shift
            // drops the low bits, which repeat quickly in this kind of generator.
            const int64_t pick = 1 + int64_t(seed >> 8) % sum;
            const void* found = nullptr;
            int64_t total = 0;
            for (const auto& [trigger, weight] : weighted) {
                total += weight;
                // Takes the first record whose running total reaches the pick: with weights 1, 2,
                // 3, a pick of 3 lands on the second and 4 on the third.
                if (total >= pick) {
                    found = trigger->Team;
                    break;
                }
            }
            benchmark::DoNotOptimize(found);
        });
    // The teams are Crimson's, so they are deleted while the world still exists; it goes only on
    // return.
    for (TeamClass* team : teams) {
        delete team;
    }
    for (AITriggerTypeClass* trigger : triggers) {
        delete trigger;
    }
}
BENCHMARK(BM_Suggested_New_Teams_Against_Constant_Predicates)->Unit(benchmark::kMicrosecond);

}  // namespace
