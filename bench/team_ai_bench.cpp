// One frame of 100 teams under way (two members each, on a line that holds,
// of a computer house on a 64 x 64 plain) against 100 empty virtual calls:
// what a team's frame costs beyond the call. Reports "time_ratio" (teams
// over the empty calls).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "ai/script.h"
#include "ai/script_type.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "empty_calls.h"
#include "foot_field.h"
#include "map/cell.h"
#include "map/map.h"
#include "time_ratio.h"

namespace {

constexpr int32_t TEAMS = 100;
constexpr int32_t MEMBERS = 2;

// Crimson's teams, each started and past its first line, its members joined.
struct UnderWay {
    UnderWay()
        : Field(64, 2 * TEAMS * MEMBERS)
    {
        if (!Field.World.Loaded()) {
            return;
        }
        Force = new TaskForceClass("BENCH");
        Force->Members[0] = {MEMBERS, Field.World.Type<UnitTypeClass>("TANK")};
        Force->MemberCount = 1;
        Script = new ScriptTypeClass("BENCH");
        Script->Lines[0] = {2, 0};
        Script->LineCount = 1;
        Type = new TeamTypeClass("BENCH");
        Type->TaskForce = Force;
        Type->Script = Script;
        // Every other foot is Crimson's.
        for (int32_t t = 0; t < TEAMS; ++t) {
            auto* team = new TeamClass(Type, Field.World.House("Crimson"));
            for (int32_t m = 0; m < MEMBERS; ++m) {
                FootClass& foot = *Field.Feet[2 * (t * MEMBERS + m) + 1];
                foot.Team = team;
                foot.NextTeamMember = team->FirstMember;
                foot.HasJoined = true;
                team->FirstMember = &foot;
                ++team->EntryCounts[0];
                ++team->MemberCount;
            }
            team->IsUnderWay = team->WasReady = team->IsFull = true;
            team->IsWeak = team->NeedsStrengthUpdate = team->LineDone = false;
            team->Script->Set_Line(0);
            team->GatherPoint = TheMap[Field.Feet[2 * t * MEMBERS + 1]->Get_Cell()];
            team->FrontMember = team->FirstMember;
        }
    }
    ~UnderWay()
    {
        while (Teams.Count() > 0) {
            TeamClass* const team = Teams[Teams.Count() - 1];
            team->Release_All();
            delete team;
        }
        delete Type;
        delete Script;
        delete Force;
    }

    FootField Field;
    TaskForceClass* Force = nullptr;
    ScriptTypeClass* Script = nullptr;
    TeamTypeClass* Type = nullptr;
};

void BM_Team_AI_Against_Empty_Calls(benchmark::State& state)
{
    UnderWay teams;
    if (!teams.Field.World.Loaded()) {
        state.SkipWithError(teams.Field.World.Error().c_str());
        return;
    }
    const EmptyCalls empty(TEAMS);
    Time_Ratio(
        state,
        [&] {
            for (int32_t i = 0; i < Teams.Count(); ++i) {
                TeamClass* const team = Teams[i];
                benchmark::DoNotOptimize(team);
                team->AI();
            }
        },
        [&] { empty.Call(); });
    if (Teams.Count() != TEAMS) {
        state.SkipWithError("a team ended during the run");
    }
}
BENCHMARK(BM_Team_AI_Against_Empty_Calls);

}  // namespace
