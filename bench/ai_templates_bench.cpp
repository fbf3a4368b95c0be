// A scenario's AI templates read through their list readers: 1,500 script
// types of 1 to 10 lines and 1,500 task forces of 1 to 6 members (of two
// infantry and two vehicle types), parsed and read, against parsing the
// same text alone. Reports "time_ratio" (ours over the reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "ai/script_type.h"
#include "ai/task_force.h"
#include "app/globals.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/swizzle.h"
#include "rules/infantry_type.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"
#include "ai_ids.h"
#include "time_ratio.h"

namespace {

constexpr int32_t TYPES = 1500;
// The benchmark constructs a type under each of these names before it reads the text, so that the
// member lines have something to refer to.
constexpr const char* Members[] = {"RIFLE", "ENGINEER", "TANK", "APC"};

// Puts the two list sections first and gathers the section of each template in a third string,
// appended last. For i = 7 the script is 01000007 with 8 lines (1 + 7 % 10) and the force is
// 02000007 with 2 members (1 + 7 % 6).
std::string Templates_Text()
{
    std::string scripts = "[ScriptTypes]\n";
    std::string forces = "[TaskForces]\n";
    std::string sections;
    for (int32_t i = 0; i < TYPES; ++i) {
        const std::string script = AI_Id(1, i);
        const std::string force = AI_Id(2, i);
        scripts += std::to_string(i) + "=" + script + "\n";
        forces += std::to_string(i) + "=" + force + "\n";
        sections += "[" + script + "]\nName=Script " + std::to_string(i) + "\n";
        for (int32_t line = 0; line < 1 + i % 10; ++line) {
            sections += std::to_string(line) + "=" + std::to_string(line % 59) + "," + std::to_string(i) + "\n";
        }
        sections += "[" + force + "]\nName=Force " + std::to_string(i) + "\nGroup=-1\n";
        // For i = 7 this writes "0=1,APC" and "1=2,RIFLE": the count grows with m, and the name
        // starts at Members[7 % 4] and wraps round.
        for (int32_t m = 0; m < 1 + i % 6; ++m) {
            sections += std::to_string(m) + "=" + std::to_string(1 + m) + "," + Members[(i + m) % 4] + "\n";
        }
    }
    return scripts + forces + sections;
}

void Load(GameINIClass& ini, const std::string& text)
{
    // The straw is handed the text's own memory, so the text has to stay alive until Load_Straw
    // has returned.
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    ini.Load_Straw(straw, false, false);
}

void BM_AI_Template_Reading_Against_Parsing(benchmark::State& state)
{
    InfantryTypeClass rifle("RIFLE");
    InfantryTypeClass engineer("ENGINEER");
    UnitTypeClass tank("TANK");
    UnitTypeClass apc("APC");
    const std::string text = Templates_Text();
    Time_Ratio(
        state,
        [&text] {
            GameINIClass ini;
            Load(ini, text);
            ScriptTypeClass::Read_Scenario_INI(ini, false);
            TaskForceClass::Read_Scenario_INI(ini, false);
            benchmark::DoNotOptimize(TaskForces.Count());
        },
        [&state] {
            // Force 5 has the most members a force gets here (1 + 5 % 6 = 6), so this check covers
            // the member lines as well as the lists.
            if (ScriptTypes.Count() != TYPES || TaskForces.Count() != TYPES || TaskForces[5]->MemberCount != 6) {
                state.SkipWithError("the templates were not read");
            }
            // The next pass has to start from empty lists, since the check above expects exactly
            // TYPES entries. The registrations are cleared with them so that they don't build up
            // from pass to pass.
            Empty_Types(ScriptTypes);
            Empty_Types(TaskForces);
            SwizzleManager.Registrations.Clear();
        },
        [&text] {
            // The same Load on the same text as in the measured part, so what the ratio shows
            // above 1 is the cost of the two readers.
            GameINIClass ini;
            Load(ini, text);
            benchmark::DoNotOptimize(ini.Entry_Count("TaskForces"));
        });
}
BENCHMARK(BM_AI_Template_Reading_Against_Parsing);

}  // namespace
