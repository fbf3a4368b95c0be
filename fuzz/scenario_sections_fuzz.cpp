// Any bytes as a scenario's INI text: its houses and [Basic] read, then
// written back and read once more. Never more than 32 houses; the player's
// house is one of them; the next scenarios are bare names; the lists of
// allowable units line up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ai/house.h"
#include "app/globals.h"
#include "fuzz_check.h"
#include "io/file/bare_name.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/game_flags.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

namespace {

void Check_Scenario(const ScenarioClass& scenario)
{
    Check(Houses.Count() <= 32);
    bool found = PlayerPtr == nullptr;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        found |= Houses[i] == PlayerPtr;
    }
    Check(found);
    for (const char* name : {scenario.NextScenario, scenario.AltNextScenario}) {
        Check(name[0] == '\0' || Is_Bare_File_Name(name, ScenarioClass::FILE_NAME_LENGTH - 1));
    }
    Check(scenario.AllowableUnitMaximums.Count() >= scenario.AllowableUnits.Count());
    Check(scenario.AllowableUnitsBuilt.Count() == scenario.AllowableUnitMaximums.Count());
}

void Read(GameINIClass& ini, ScenarioClass& scenario)
{
    ScenarioInitScope setup;
    HouseClass::Read_Scenario_INI(ini);
    scenario.Read_Basic(ini);
    Check_Scenario(scenario);
}

void Clear()
{
    PlayerPtr = nullptr;
    while (Houses.Count() > 0) {
        delete Houses[Houses.Count() - 1];
    }
    while (HouseTypeRegistry.Count() > 0) {
        delete HouseTypeRegistry[HouseTypeRegistry.Count() - 1];
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static RulesClass rules;
    Rules = &rules;
    ScenarioClass scenario;
    Scen = &scenario;
    new HouseTypeClass("Azure");
    new HouseTypeClass("Crimson");

    GameINIClass ini;
    BufferStraw straw(data, static_cast<int32_t>(size));
    ini.Load_Straw(straw, false, false);
    Read(ini, scenario);

    GameINIClass written;
    HouseClass::Write_Scenario_INI(written);
    scenario.Write_Basic(written, false);
    Clear();
    new HouseTypeClass("Azure");
    scenario.Reset();
    Read(written, scenario);

    Clear();
    Scen = nullptr;
    return 0;
}
