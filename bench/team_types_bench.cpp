// A scenario's team types read through their list reader: 1,500 team types
// with every key set, naming 150 script types, 150 task forces and 50 tags
// (made on first mention), against parsing the same text alone. Reports
// "time_ratio" (ours over the reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "ai/script_type.h"
#include "ai/task_force.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "rules/type_registry.h"
#include "scenario/tag_type.h"
#include "ai_ids.h"
#include "time_ratio.h"

namespace {

// Writes the text of 1,500 team types once, then times parsing plus reading the types against
// parsing alone, so the ratio shows what the reading adds. The types land in global lists, which a
// middle step checks and empties. Without that step, a second reading would meet the types of the
// first instead of making them.
constexpr int32_t TYPES = 1500;

std::string Team_Types_Text()
{
    // The list of ids and the sections they name grow side by side and are joined at the end, list
    // first.
    std::string list = "[TeamTypes]\n";
    std::string sections;
    for (int32_t i = 0; i < TYPES; ++i) {
        const std::string id = AI_Id(3, i);
        const std::string yes = i % 2 == 0 ? "yes" : "no";
        list += std::to_string(i) + "=" + id + "\n";
        // Values cycle with i at different lengths: Max goes from -1 to 3, and Waypoint from A to
        // Z, so i = 27 gives B. The cast to char is needed because 'A' plus an int is an int,
        // which can't be appended to a string.
        sections += "[" + id + "]\nName=Team " + std::to_string(i) + "\nVeteranLevel=" + std::to_string(i % 4) +
                    "\nLoadable=" + yes + "\nFull=" + yes + "\nAnnoyance=no\nGuardSlower=no\nHouse=<none>\n" +
                    "Recruiter=" + yes + "\nAutocreate=no\nPrebuild=no\nReinforce=" + yes +
                    "\nDroppod=no\nUseTransportOrigin=no\nWhiner=no\nLooseRecruit=no\nAggressive=" + yes +
                    "\nSuicide=no\nPriority=" + std::to_string(i % 15) + "\nMax=" + std::to_string(i % 5 - 1) +
                    "\nTechLevel=" + std::to_string(i % 10) + "\nGroup=-1\nOnTransOnly=no\nAvoidThreats=" + yes +
                    "\nIonImmune=no\nTransportsReturnOnUnload=no\nAreTeamMembersRecruitable=yes\n" +
                    "IsBaseDefense=" + (i % 7 == 0 ? "yes" : "no") + "\nOnlyTargetHouseEnemy=no\nTag=" +
                    AI_Id(5, i % 50) + "\nWaypoint=" + static_cast<char>('A' + i % 26) + "\nTransportWaypoint=\n" +
                    "Script=" + AI_Id(1, i % 150) + "\nTaskForce=" + AI_Id(2, i % 150) + "\n";
    }
    return list + sections;
}

// Both timed sides load through here, so their parsing work is the same.
void Load(GameINIClass& ini, const std::string& text)
{
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    ini.Load_Straw(straw, false, false);
}

void BM_Team_Type_Reading_Against_Parsing(benchmark::State& state)
{
    const std::string text = Team_Types_Text();
    Time_Ratio(
        state,
        [&text] {
            GameINIClass ini;
            Load(ini, text);
            TeamTypeClass::Read_Scenario_INI(ini, false);
            benchmark::DoNotOptimize(TeamTypes.Count());
        },
        [&state] {
            // Entry 7 was written with Priority 7 % 15 = 7, so this shows that the values, the
            // order and the task force link came through.
            if (TeamTypes.Count() != TYPES || TeamTypes[7]->Priority != 7 || TeamTypes[7]->TaskForce == nullptr) {
                state.SkipWithError("the team types were not read");
            }
            // Team types go first because they point to the entries of the other lists.
            Empty_Types(TeamTypes);
            Empty_Types(ScriptTypes);
            Empty_Types(TaskForces);
            Empty_Types(TagTypes);
        },
        [&text] {
            GameINIClass ini;
            Load(ini, text);
            // Using a result of the parse keeps the compiler from dropping it.
            benchmark::DoNotOptimize(ini.Entry_Count("TeamTypes"));
        });
}
BENCHMARK(BM_Team_Type_Reading_Against_Parsing);

}  // namespace
