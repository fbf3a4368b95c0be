// One frame of recruiting: 50 forming teams each look once through 5,000
// vehicles of their house for the nearest tank that may join (none may,
// so every one is costed and tested and the teams stay forming), against
// 50 plain scans of 5,000 records of a vehicle's size for the nearest one
// whose flags allow it. Reports "time_ratio" (ours over the reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "ai/script_type.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "objects/core/game_flags.h"
#include "objects/units/unit.h"
#include "plain_world.h"
#include "rules/unit_type.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

constexpr int32_t TEAMS = 50;
constexpr int32_t VEHICLES = 5000;

// A vehicle's worth of bytes, the few fields the plain scan reads first.
struct PlainFields {
    int32_t X;
    int32_t Y;
    int32_t Group;
    bool Active;
    bool Recruitable;
    const void* Owner;
};
struct PlainVehicle : PlainFields {
    uint8_t Rest[sizeof(UnitClass) - sizeof(PlainFields)];
};
static_assert(sizeof(PlainVehicle) == sizeof(UnitClass));

void BM_Team_Recruiting_Against_Plain_Scan(benchmark::State& state)
{
    TestWorld world = TestWorld::From_Text(Plain_World(16));
    if (!world.Loaded()) {
        state.SkipWithError(world.Error().c_str());
        return;
    }
    Register_Class_Factories();
    {
        // Vehicles off the map count while a scenario is set up.
        const ScenarioInitScope setting_up;
        UnitTypeClass* const tank = world.Type<UnitTypeClass>("TANK");
        HouseClass* const azure = world.House("Azure");
        auto* const force = new TaskForceClass("BENCHFORCE");
        force->Members[0] = {4, tank};
        force->MemberCount = 1;
        auto* const script = new ScriptTypeClass("BENCHSCRIPT");
        script->Lines[0] = {2, 0};
        script->LineCount = 1;
        auto* const type = new TeamTypeClass("BENCHTEAM");
        type->TaskForce = force;
        type->Script = script;

        std::vector<UnitClass*> units;
        std::vector<PlainVehicle> plain(VEHICLES);
        uint32_t seed = 2026;
        for (int32_t i = 0; i < VEHICLES; ++i) {
            seed = seed * 1103515245u + 12345u;
            UnitClass* const unit = new UnitClass(tank, azure);
            unit->Coord = Coordinate(int32_t(seed >> 12) % (100 * 256), int32_t(seed >> 4) % (100 * 256), 0);
            unit->IsRecruitableA = false;
            units.push_back(unit);
            PlainVehicle& record = plain[i];
            std::memset(&record, 0, sizeof(record));
            record.X = unit->Coord.X;
            record.Y = unit->Coord.Y;
            record.Group = -1;
            record.Active = true;
            record.Owner = azure;
        }
        std::vector<TeamClass*> teams;
        for (int32_t i = 0; i < TEAMS; ++i) {
            teams.push_back(new TeamClass(type, azure));
        }

        Time_Ratio(
            state,
            [&] {
                for (TeamClass* team : teams) {
                    team->Enlist_Member(0);
                }
                benchmark::DoNotOptimize(teams[0]->MemberCount);
            },
            [&] {
                const void* found = nullptr;
                for (int32_t t = 0; t < TEAMS; ++t) {
                    int64_t best = std::numeric_limits<int64_t>::max();
                    for (const PlainVehicle& record : plain) {
                        const int64_t x = record.X - t;
                        const int64_t y = record.Y;
                        const int64_t cost = x * x + y * y;
                        if (cost < best && record.Owner == azure && record.Active && record.Recruitable) {
                            best = cost;
                            found = &record;
                        }
                    }
                }
                benchmark::DoNotOptimize(found);
            });
        if (teams[0]->MemberCount != 0) {
            state.SkipWithError("a team recruited");
        }
        for (TeamClass* team : teams) {
            delete team;
        }
        for (UnitClass* unit : units) {
            delete unit;
        }
    }
    Revoke_Class_Factories();
}
BENCHMARK(BM_Team_Recruiting_Against_Plain_Scan)->Unit(benchmark::kMillisecond);

}  // namespace
