// Any bytes as AI definitions: every value parsed as a script line and as
// a task force member, then the "ScriptTypes" and "TaskForces" lists read
// and written three times over. Counts stay within the records, every
// counted member names a type, and what is written once reads back to the
// same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ai/script_type.h"
#include "ai/task_force.h"
#include "app/globals.h"
#include "fuzz_check.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/swizzle.h"
#include "rules/infantry_type.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"

namespace {

// Member types the texts may name; made once, never deleted.
void Make_Member_Types()
{
    static const bool made = [] {
        new InfantryTypeClass("RIFLE");
        new UnitTypeClass("TANK");
        return true;
    }();
    (void)made;
}

constexpr const char* Lists[] = {"ScriptTypes", "TaskForces"};

// Calls `each(section, key, value)` for every entry of the two lists and of
// the sections they name, in file order.
template <class Each>
void Walk(const GameINIClass& ini, Each each)
{
    char id[256];
    char value[256];
    for (const char* const list : Lists) {
        for (int32_t i = 0; i < ini.Entry_Count(list); ++i) {
            const char* const key = ini.Get_Entry(list, i);
            ini.Get_String(list, key, "", id, sizeof(id));
            each(list, key, id);
            for (int32_t e = 0; e < ini.Entry_Count(id); ++e) {
                const char* const entry = ini.Get_Entry(id, e);
                ini.Get_String(id, entry, "", value, sizeof(value));
                each(id, entry, value);
            }
        }
    }
}

void Parse_Value(const char* value)
{
    ScriptLineStruct line;
    line.Parse(value);
    if (line.Action != -1 || line.Argument != 0) {
        char text[ScriptLineStruct::TEXT_SIZE];
        line.Format(text);
        ScriptLineStruct again;
        again.Parse(text);
        Check(again == line);
    }
    TaskForceEntryStruct member;
    member.Parse(value);
    if (member.Type != nullptr) {
        TaskForceEntryStruct again;
        again.Parse(member.Format());
        Check(again.Type == member.Type && again.Count == member.Count);
    }
}

void Read(GameINIClass& ini)
{
    ScriptTypeClass::Read_Scenario_INI(ini, true);
    TaskForceClass::Read_Scenario_INI(ini, true);
    for (int32_t i = 0; i < ScriptTypes.Count(); ++i) {
        Check(ScriptTypes[i]->LineCount >= 0 && ScriptTypes[i]->LineCount <= ScriptTypeClass::MAX_LINES);
    }
    for (int32_t i = 0; i < TaskForces.Count(); ++i) {
        const TaskForceClass& force = *TaskForces[i];
        Check(force.MemberCount >= 0 && force.MemberCount <= TaskForceClass::MAX_MEMBERS);
        for (int32_t m = 0; m < force.MemberCount; ++m) {
            Check(force.Members[m].Type != nullptr);
        }
        force.Total_Count();
        force.Tech_Level();
    }
}

std::string Text_Of(const GameINIClass& ini)
{
    std::string text;
    Walk(ini, [&text](const char* section, const char* key, const char* value) {
        text += std::string(section) + ":" + key + "=" + value + "\n";
    });
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Make_Member_Types();
    GameINIClass text;
    BufferStraw straw(data, static_cast<int32_t>(size));
    text.Load_Straw(straw, false, false);
    Walk(text, [](const char*, const char*, const char* value) { Parse_Value(value); });
    GameINIClass rounds[3];
    GameINIClass* from = &text;
    for (GameINIClass& round : rounds) {
        Read(*from);
        ScriptTypeClass::Write_Scenario_INI(round, true);
        TaskForceClass::Write_Scenario_INI(round, true);
        Empty_Types(ScriptTypes);
        Empty_Types(TaskForces);
        SwizzleManager.Registrations.Clear();
        from = &round;
    }
    Check(Text_Of(rounds[1]) == Text_Of(rounds[2]));
    return 0;
}
