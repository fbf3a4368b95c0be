// A scenario's AI trigger types read through their section reader: 1,500
// lines of all 18 fields over 100 team types (with task forces) and four
// condition object types, each switched in "AITriggerTypesEnable", parsed
// and read, against parsing the same text alone. Reports "time_ratio" (ours
// over the reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ai/ai_trigger_type.h"
#include "ai/task_force.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"
#include "time_ratio.h"

namespace {

constexpr int32_t TYPES = 1500;
constexpr int32_t TEAMS = 100;
// Each trigger line names one of these in turn (i % 4); the benchmark constructs all four before
// reading.
constexpr const char* Objects[] = {"RIFLE", "ENGINEER", "TANK", "YARD"};

// Used both to make the teams and to write the trigger lines, so the two sides agree on the IDs.
// The number is in hexadecimal: team 99 is 03000063, eight characters and the terminator in id.
std::string Team_ID(int32_t n)
{
    char id[9];
    std::snprintf(id, sizeof(id), "03%06X", static_cast<unsigned>(n));
    return id;
}

std::string Triggers_Text()
{
    std::string lines = "[AITriggerTypes]\n";
    std::string enable = "[AITriggerTypesEnable]\n";
    for (int32_t i = 0; i < TYPES; ++i) {
        char id[9];
        std::snprintf(id, sizeof(id), "04%06X", static_cast<unsigned>(i));
        char line[400];
        // The strings returned by Team_ID are temporaries that live until this whole call ends, so
        // their c_str() pointers hold while the line is formatted.
        std::snprintf(line, sizeof(line),
                      "%s=Trigger %d,%s,<all>,0,%d,%s,%02x000000%02x00000000000000000000000000000000000000000000000000,"
                      "%d.000000,10.000000,%d.000000,%d,0,%d,0,%s,1,1,%d\n",
                      id, i, Team_ID(i % TEAMS).c_str(), i % 9 - 1, Objects[i % 4], i % 16, i % 6, 10 + i % 50,
                      60 + i % 100, i % 2, i % 3, i % 3 == 0 ? "<none>" : Team_ID((i * 7) % TEAMS).c_str(), i % 2);
        lines += line;
        // Every fifth trigger, from 0 on, is switched off, which gives the check below a disabled
        // one to look at.
        enable += std::string(id) + (i % 5 == 0 ? "=no\n" : "=yes\n");
    }
    return lines + enable;
}

void Load(GameINIClass& ini, const std::string& text)
{
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    ini.Load_Straw(straw, false, false);
}

void BM_AI_Trigger_Type_Reading_Against_Parsing(benchmark::State& state)
{
    InfantryTypeClass rifle("RIFLE");
    InfantryTypeClass engineer("ENGINEER");
    UnitTypeClass tank("TANK");
    BuildingTypeClass yard("YARD");
    // Different levels let the check tell which type a trigger's TechLevel agrees with.
    rifle.TechLevel = 1;
    engineer.TechLevel = 2;
    tank.TechLevel = 3;
    std::vector<TaskForceClass*> forces;
    // The teams and their task forces are made once and serve all passes; only the triggers are
    // emptied in between. Even teams hold two rifles and a tank, odd ones two engineers and a
    // tank.
    for (int32_t i = 0; i < TEAMS; ++i) {
        TaskForceClass* const force = new TaskForceClass();
        force->MemberCount = 2;
        force->Members[0] = {2, i % 2 == 0 ? static_cast<TechnoTypeClass*>(&rifle) : &engineer};
        force->Members[1] = {1, &tank};
        // The team has to exist under this ID before the triggers are read, with its task force
        // already attached.
        TeamTypeClass::Find_Or_Make(Team_ID(i).c_str())->TaskForce = force;
    }
    const std::string text = Triggers_Text();
    Time_Ratio(
        state,
        [&text] {
            GameINIClass ini;
            Load(ini, text);
            AITriggerTypeClass::Read_Scenario_INI(ini, false);
            benchmark::DoNotOptimize(AITriggerTypes.Count());
        },
        [&state] {
            if (AITriggerTypes.Count() != TYPES || AITriggerTypes[7]->TeamType1 == nullptr ||
                AITriggerTypes[7]->TechLevel != 3 || AITriggerTypes[5]->IsEnabled) {
                state.SkipWithError("the AI trigger types were not read");
            }
            Empty_Types(AITriggerTypes);
        },
        [&text] {
            GameINIClass ini;
            Load(ini, text);
            benchmark::DoNotOptimize(ini.Entry_Count("AITriggerTypes"));
        });
    // Only after the last pass, as every pass reads against these teams. They go before the task
    // forces they point to.
    Empty_Types(TeamTypes);
    Empty_Types(TaskForces);
}
BENCHMARK(BM_AI_Trigger_Type_Reading_Against_Parsing);

}  // namespace
