/*
 * Finds or makes a team type for each entry of [Teams] that has a non-empty value, and has it read
 * its settings from the same INI straight away.
 */
#include <cstdint>

#include "ai/team_type.h"
#include "io/text/game_ini.h"
#include "rules/rules.h"

bool RulesClass::Teams(GameINIClass& ini)
{
    static constexpr const char* SECTION = "Teams";
    const int32_t count = ini.Entry_Count(SECTION);
    for (int32_t i = 0; i < count; ++i) {
        const char* const key = ini.Get_Entry(SECTION, i);
        char id[128];
        if (key == nullptr || ini.Get_String(SECTION, key, "", id, sizeof(id)) <= 0) {
            continue;
        }
        if (TeamTypeClass* const type = TeamTypeClass::Find_Or_Make(id)) {
            type->Read_INI(ini);
        }
    }
    // True means the section had entries, even if all of them were skipped.
    return count > 0;
}
