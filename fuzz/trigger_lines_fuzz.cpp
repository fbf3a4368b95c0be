// Any bytes as a scenario's [Triggers], [Events] and [Tags] text: read and
// written three times over. No trigger type holds more events than a
// trigger can latch, every chain ends within the trigger types, a live tag
// holds one trigger per type of its chain; what is written once reads back
// to the same [Triggers] and [Tags] entries, and each round reverses the
// events.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "app/globals.h"
#include "fuzz_check.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/detach.h"
#include "objects/core/swizzle.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"
#include "scenario/trigger.h"
#include "scenario/trigger_type.h"

namespace {

void Read(GameINIClass& ini)
{
    TriggerTypeClass::Read_Scenario_INI(ini);
    TagTypeClass::Read_Scenario_INI(ini);
    for (int32_t i = 0; i < TriggerTypes.Count(); ++i) {
        Check(TriggerTypes[i]->Event_Count() <= TriggerTypeClass::MAX_EVENTS);
        Check(TriggerTypeClass::Chain_Length(TriggerTypes[i]) <= TriggerTypes.Count());
        TriggerTypes[i]->Attaches_To();
    }
    for (int32_t i = 0; i < TagTypes.Count(); ++i) {
        TagClass* const tag = TagClass::Find_Or_Make(TagTypes[i]);
        int32_t live = 0;
        for (TriggerClass* t = tag->FirstTrigger; t != nullptr && live <= Triggers.Count(); t = t->Next) {
            ++live;
        }
        Check(live == TriggerTypeClass::Chain_Length(TagTypes[i]->FirstTriggerType));
        tag->Spring(EVENT_ANY);
    }
}

void Write(GameINIClass& ini)
{
    TriggerTypeClass::Write_Scenario_INI(ini);
    TagTypeClass::Write_Scenario_INI(ini);
}

// The tags lose their types and queue themselves; their triggers follow
// them.
void Clear()
{
    for (TagTypeClass* type = TagTypes.Count() > 0 ? TagTypes[0] : nullptr; type != nullptr;
         type = TagTypes.Count() > 0 ? TagTypes[0] : nullptr) {
        delete type;
    }
    for (TriggerTypeClass* type = TriggerTypes.Count() > 0 ? TriggerTypes[0] : nullptr; type != nullptr;
         type = TriggerTypes.Count() > 0 ? TriggerTypes[0] : nullptr) {
        delete type;
    }
    Delete_Dead_Objects();
    Check(Tags.Count() == 0);
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
}

// The section's entries as "key=value", in key order: types are written in
// the order they were made, which a chain naming a later type changes.
std::set<std::string> Entries(const GameINIClass& ini, const char* section)
{
    std::set<std::string> entries;
    char value[2048];
    for (int32_t i = 0; i < ini.Entry_Count(section); ++i) {
        const char* const key = ini.Get_Entry(section, i);
        ini.Get_String(section, key, "", value, sizeof(value));
        entries.insert(std::string(key) + "=" + value);
    }
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    GameINIClass text;
    BufferStraw straw(data, static_cast<int32_t>(size));
    text.Load_Straw(straw, false, false);
    GameINIClass rounds[3];
    GameINIClass* from = &text;
    for (GameINIClass& round : rounds) {
        Read(*from);
        Write(round);
        Clear();
        from = &round;
    }
    for (const char* section : {"Triggers", "Tags"}) {
        const std::set<std::string> once = Entries(rounds[0], section);
        const std::set<std::string> twice = Entries(rounds[1], section);
        if (once != twice) {
            for (const std::string& entry : once) std::fprintf(stderr, "1: %s\n", entry.c_str());
            for (const std::string& entry : twice) std::fprintf(stderr, "2: %s\n", entry.c_str());
        }
        Check(once == twice);
    }
    // Each round reverses the events: the third is the first again.
    char first[2048];
    char third[2048];
    for (int32_t i = 0; i < rounds[0].Entry_Count("Events"); ++i) {
        const char* const key = rounds[0].Get_Entry("Events", i);
        rounds[0].Get_String("Events", key, "", first, sizeof(first));
        rounds[2].Get_String("Events", key, "", third, sizeof(third));
        Check(std::string(first) == third);
    }
    Check(Triggers.Count() == 0 && TEvents.Count() == 0);
    return 0;
}
