#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "objects/core/game_flags.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "rules/side.h"
#include "scenario/scenario_fixture.h"

// What the house said through its rows: speech lines by name, messages as
// "colour duration text" in narrow characters.
struct HouseTrace {
    std::vector<std::string> Speech;
    std::vector<std::string> Messages;
    int32_t Refreshes = 0;
};

// The text of a BSTR, which is freed.
inline std::u16string Text(BSTR text)
{
    std::u16string copy = text != nullptr ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return copy;
}

// A scenario with default rules, no houses yet and recording rows; the
// houses and countries a test makes are deleted after it.
class HouseTest : public ScenarioTest {
protected:
    HouseTest()
    {
        Rules = &TestRules;
        PlayerPtr = nullptr;
        ObserverMode = false;
        ScenarioInit = 0;
        Trace() = HouseTrace();
        HouseRows = HouseRowTable();
        HouseRows.Speak_Name = [](const char* name, int32_t, int32_t) { Trace().Speech.push_back(name); };
        HouseRows.Add_Message = [](const char*, int32_t, const WideChar* text, int32_t color, uint32_t,
                                   int32_t duration, bool) {
            std::string narrow = std::to_string(color) + " " + std::to_string(duration) + " ";
            for (const WideChar* c = text; *c != 0; ++c) {
                narrow += static_cast<char>(*c);
            }
            Trace().Messages.push_back(narrow);
        };
        HouseRows.Refresh_Technos = [](int32_t, int32_t) { ++Trace().Refreshes; };
        HouseRows.Refresh_Objects = [](int32_t, int32_t) { ++Trace().Refreshes; };
    }
    ~HouseTest() override
    {
        while (Houses.Count() > 0) {
            delete Houses[Houses.Count() - 1];
        }
        for (HouseTypeClass* country : Countries) {
            delete country;
        }
        while (SideHeap.Count() > 0) {
            delete SideHeap[SideHeap.Count() - 1];
        }
        HouseRows = HouseRowTable();
        PlayerPtr = nullptr;
        ObserverMode = false;
        ScenarioInit = 0;
        Rules = nullptr;
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
    }

    // A country of the side (-1: none) with the colour scheme index.
    HouseTypeClass* Country(const char* name, int32_t side = -1, int32_t color = 0)
    {
        auto* country = new HouseTypeClass(name);
        country->Side = side;
        country->Color = color;
        Countries.push_back(country);
        return country;
    }

    static HouseTrace& Trace()
    {
        static HouseTrace trace;
        return trace;
    }

    RulesClass TestRules;
    std::vector<HouseTypeClass*> Countries;
};
