// Any bytes as a trigger type's "Actions" entry, read into its chain and
// written back: no count or field makes an empty action, and after one
// round what is written is what the next round writes again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/kstring.h"
#include "fuzz_check.h"
#include "io/text/game_ini.h"
#include "objects/core/detach.h"
#include "scenario/t_action.h"
#include "scenario/tag_type.h"
#include "scenario/trigger_rows.h"
#include "scenario/trigger_type.h"

namespace {

// The entry read into a fresh type "HOST" and written back.
std::string Round(const std::string& entry)
{
    GameINIClass ini;
    ini.Put_String("Actions", "HOST", entry.c_str());
    TriggerTypeClass* const host = TriggerTypeClass::Find_Or_Make("HOST");
    TAction_Read_Chain(*host, ini);
    Check(static_cast<int32_t>(TAction_Chain(host->Actions).size()) == TActions.Count());
    TAction_Chain_Attaches_To(*host);
    GameINIClass out;
    TAction_Write_Chain(*host, out);
    Kstring line;
    out.Get_String("Actions", "HOST", "", line);
    return line.Peek();
}

// Types are kept between rounds: a name made in the first round is found
// in the next.
void Clear()
{
    while (TriggerTypes.Count() > 0) {
        delete TriggerTypes[TriggerTypes.Count() - 1];
    }
    while (TagTypes.Count() > 0) {
        delete TagTypes[TagTypes.Count() - 1];
    }
    while (TeamTypes.Count() > 0) {
        delete TeamTypes[TeamTypes.Count() - 1];
    }
    Delete_Dead_Objects();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // One line of an INI value: no line breaks or terminators inside.
    std::string entry(reinterpret_cast<const char*>(data), size);
    for (char& c : entry) {
        if (c == '\0' || c == '\n' || c == '\r') {
            c = ',';
        }
    }
    // The host's chain goes before the next round reads it again.
    const std::string first = Round(entry);
    TAction_Delete_Chain(*TriggerTypeClass::Find_Or_Make("HOST"));
    const std::string once = Round(first);
    TAction_Delete_Chain(*TriggerTypeClass::Find_Or_Make("HOST"));
    const std::string twice = Round(once);
    // A chain reads back whole, however long its line.
    if (once != twice) {
        std::fprintf(stderr, "1: %s\n2: %s\n", once.c_str(), twice.c_str());
    }
    Check(once == twice);
    Clear();
    Check(TActions.Count() == 0);
    return 0;
}
