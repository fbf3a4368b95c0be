#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "foundation/kstring.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/detach.h"
#include "objects/core/swizzle.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"
#include "scenario/trigger.h"
#include "scenario/trigger_rows.h"
#include "scenario/trigger_type.h"
#include "world/test_world.h"

// A trigger type of country Azure, allowed at every difficulty.
struct Rule {
    std::string Id;
    std::string Events;  // the [Events] value
    std::string Next = "<none>";
    std::string Disabled = "0";
};

// The [Triggers] and [Events] sections of the rules, then [Tags].
inline std::string Lines(std::initializer_list<Rule> rules, const std::string& tags)
{
    std::string triggers = "[Triggers]\n";
    std::string events = "[Events]\n";
    for (const Rule& rule : rules) {
        triggers += rule.Id + "=Azure," + rule.Next + "," + rule.Id + "," + rule.Disabled + ",1,1,1,0\n";
        events += rule.Id + "=" + rule.Events + "\n";
    }
    return triggers + events + "[Tags]\n" + tags;
}

// Trigger tests on the tiny world (countries Azure, Cobalt, Crimson,
// Neutral, Special; houses Azure and Crimson). Triggers "fire" through a
// recording stand-in of the actions: each firing adds its trigger type's
// ID to Fired(). Everything the trigger system made goes before the world.
class TriggerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Fired().clear();
        TriggerRows.Fire_Actions = [](TriggerClass& trigger, HouseClass*, ObjectClass*, const Cell&) {
            Fired().push_back(trigger.Type->IniName);
            return true;
        };
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
    }
    void TearDown() override
    {
        TriggerRows = TriggerStepRows();
        Clear_Triggers();
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
    }

    static void Clear_Triggers()
    {
        TagListA.Clear();
        TagListB.Clear();
        TagClass::Clear_All();
        Delete_Dead_Objects();
        while (TagTypes.Count() > 0) {
            delete TagTypes[TagTypes.Count() - 1];
        }
        while (TriggerTypes.Count() > 0) {
            delete TriggerTypes[TriggerTypes.Count() - 1];
        }
        Delete_Dead_Objects();
    }

    static std::vector<std::string>& Fired()
    {
        static std::vector<std::string> fired;
        return fired;
    }

    // The text as an INI file (one object, reloaded by each call).
    static GameINIClass& Ini(const std::string& text)
    {
        static GameINIClass ini;
        ini.Clear();
        BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
        ini.Load_Straw(straw, false, false);
        return ini;
    }
    // [Triggers], [Events] and [Tags] read as the scenario reads them.
    static void Read(const std::string& text)
    {
        GameINIClass& ini = Ini(text);
        TriggerTypeClass::Read_Scenario_INI(ini);
        TagTypeClass::Read_Scenario_INI(ini);
    }
    // The whole value, however long.
    static std::string Value(const GameINIClass& ini, const char* section, const char* entry)
    {
        Kstring text;
        ini.Get_String(section, entry, "", text);
        return text.Peek();
    }
    // A placed object taken off the map and deleted.
    template <class Object>
    static void Remove(std::unique_ptr<Object>& object)
    {
        if (object != nullptr) {
            if (!object->InLimbo) {
                object->Remove_From_Map();
            }
            object.reset();
        }
    }
    // The live tag of the tag type of that ID.
    static TagClass* Tag(const char* id) { return TagClass::Find_Or_Make(TagTypeClass::Find_Or_Make(id)); }

    TestWorld World{"tiny"};
};
