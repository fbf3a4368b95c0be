/*
 * Turns a scenario INI's house entries into live houses and back, and works out each house's
 * display colours. Reading goes in two passes: houses are constructed first, from the "Houses"
 * list or, when that yields none, one for each registered country, and then they read their own
 * sections, because alliances refer to other houses by ID. IniName ties the two together, being
 * both the list value and the section name. Writing mirrors this, with the list first and a
 * section per house after it.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/debug.h"
#include "foundation/fast_math.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/surface/dsurface.h"
#include "io/text/game_ini.h"
#include "io/text/string_table.h"
#include "net/session/session.h"
#include "rules/house_type.h"
#include "rules/ini_getters.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "scenario/scenario_ini_rows.h"

namespace {

constexpr const char* HOUSES = "Houses";
// A "Houses" value is read to this many characters, the terminator included.
constexpr int32_t NAME_READ_LENGTH = 128;
constexpr int32_t CREDITS_UNIT = 100;
constexpr int32_t DEFAULT_TEAM_RATIO = 75;
constexpr int32_t EDGE_NORTH = 0;
// The length a house's bright colour is scaled to, and the channel below
// which the first scaling's result is dropped.
constexpr double BRIGHT_LENGTH = 240.0;
constexpr double BRIGHT_FLOOR = 96.0;

// Callers do their arithmetic in 64 bits and narrow here, so a sum past the int32_t range is cut
// to its end instead of wrapping, and a negative one becomes 0.
int32_t Saturate_Credits(int64_t credits)
{
    return static_cast<int32_t>(std::clamp<int64_t>(credits, 0, INT32_MAX));
}

// Scales the vector to BRIGHT_LENGTH (255 each when it has no length),
// channels kept to 255.
void Scale_Bright(double (&channels)[3])
{
    const double length =
        Fast_Sqrt(channels[0] * channels[0] + channels[1] * channels[1] + channels[2] * channels[2]);
    for (double& channel : channels) {
        channel = length == 0.0 ? 255.0 : std::min(channel * BRIGHT_LENGTH / length, 255.0);
    }
}

// The house a "Houses" entry names, of the country of its section's
// "Country" (the first country when it has none or asks for a random one).
HouseClass* Make_Listed_House(GameINIClass& ini, const char* name)
{
    int32_t country = Get_House(ini, name, "Country", -1);
    if (country == -1 || country == HouseTypeClass::RANDOM_COUNTRY) {
        country = 0;
    }
    HouseTypeClass* const type = HouseTypeClass::From_Index(country);
    if (type == nullptr) {
        Mono_Printf("Houses: %s has no country to be of\n", name);
        return nullptr;
    }
    auto* const house = new HouseClass(type);
    // Read_INI takes its section name from IniName, so the name must be in place before the house
    // is read.
    std::snprintf(house->IniName, sizeof(house->IniName), "%s", name);
    return house;
}

}  // namespace

// The first scaling makes weak channels comparable with BRIGHT_FLOOR, and the second restores the
// length lost by dropping them. (200, 50, 0) becomes about (233, 58, 0), loses its green and ends
// near (240, 0, 0). Black has no length, so it becomes 255 each and then about 138 each, a grey.
// At length 240 the largest channel is at least 138, so one always survives the floor.
RGBClass Bright_House_Color(const RGBClass& color)
{
    double channels[3] = {double(color.Red), double(color.Green), double(color.Blue)};
    Scale_Bright(channels);
    for (double& channel : channels) {
        if (channel < BRIGHT_FLOOR) {
            channel = 0.0;
        }
    }
    Scale_Bright(channels);
    return RGBClass(static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
                    static_cast<uint8_t>(channels[2]));
}

void HouseClass::Read_Scenario_INI(GameINIClass& ini)
{
    // Kept to tell whether the list made a house, and where the fallback's own houses start.
    const int32_t before = Houses.Count();
    const int32_t count = ini.Entry_Count(HOUSES);
    for (int32_t i = 0; i < count; ++i) {
        // Room for more than a name holds, so that a longer one shows: cut,
        // it would name another house's section.
        char name[NAME_READ_LENGTH];
        const int32_t length = ini.Get_String(HOUSES, ini.Get_Entry(HOUSES, i), "", name, sizeof(name));
        if (name[0] == '\0') {
            continue;
        }
        if (length > INI_NAME_LENGTH) {
            Mono_Printf("Houses: %s is longer than the %d characters of a house name\n", name, INI_NAME_LENGTH);
            continue;
        }
        if (Houses.Count() >= MAX_HOUSES) {
            Mono_Printf("Houses: %s is past the %d houses a scenario may hold\n", name, MAX_HOUSES);
            continue;
        }
        Make_Listed_House(ini, name);
    }

    if (Houses.Count() > before) {
        for (int32_t i = 0; i < Houses.Count(); ++i) {
            HouseClass* const house = Houses[i];
            house->Read_INI(ini);
            if (Session.Type == GAME_NORMAL && Scen != nullptr) {
                // Read_INI has just set IsPlayerControl, so the choice between the two
                // difficulties has to come after it.
                const bool player = house->IsHuman || house->IsPlayerControl;
                house->Assign_Handicap(player ? Scen->Difficulty : Scen->CDifficulty);
            }
        }
        return;
    }

    // Every house first, so that "Allies" may name a later country's.
    for (int32_t i = 0; i < HouseTypeRegistry.Count(); ++i) {
        if (Houses.Count() >= MAX_HOUSES) {
            Mono_Printf("Houses: %s is past the %d houses a scenario may hold\n", HouseTypeRegistry[i]->IniName,
                        MAX_HOUSES);
            continue;
        }
        new HouseClass(HouseTypeRegistry[i]);
    }
    for (int32_t i = before; i < Houses.Count(); ++i) {
        Houses[i]->Read_INI(ini);
    }
}

// Keys differ in what their absence does: tech level, trigger ratio, UI name and colour keep the
// house's current value, while the others fall back to fixed defaults.
void HouseClass::Read_INI(GameINIClass& ini)
{
    char section[INI_NAME_LENGTH + 1];
    std::memcpy(section, IniName, sizeof(section));

    TechLevel = ini.Get_Int(section, "TechLevel", TechLevel);
    // The INI counts in hundreds: "Credits" of 50 gives 5000. The product is taken in 64 bits so
    // that a large entry saturates.
    InitialCredits = Saturate_Credits(int64_t(ini.Get_Int(section, "Credits", 0)) * CREDITS_UNIT);

    IsPlayerControl = ini.Get_Bool(section, "PlayerControl", false);
    // The campaign adjustment goes to Credits alone, so Write_INI still saves the unadjusted sum.
    // With InitialCredits 1000 and a delta of -300, Credits is 700 and the INI gets 10 again.
    int64_t credits = InitialCredits;
    if (IsPlayerControl && Session.Type == GAME_NORMAL && Scen != nullptr && Rules != nullptr) {
        if (Scen->Difficulty == 0) {
            credits += Rules->CampaignMoneyDeltaEasy;
        } else if (Scen->Difficulty == 2) {
            credits += Rules->CampaignMoneyDeltaHard;
        }
    }
    Credits = Saturate_Credits(credits);

    // UIName is itself the default passed in, so the result goes through a separate buffer to keep
    // source and destination apart.
    char label[UI_NAME_LENGTH + 1];
    ini.Get_String(section, "UIName", UIName, label, sizeof(label));
    std::memcpy(UIName, label, sizeof(UIName));
    if (UIName[0] != '\0') {
        Wide_Copy(WideUIName, StringTable_Fetch(UIName, __FILE__, __LINE__), WIDE_NAME_LENGTH + 1);
    } else if (Type != nullptr) {
        Wide_Copy(WideUIName, Type->UIText, WIDE_NAME_LENGTH + 1);
    }

    RatioAITriggerTeam = ini.Get_Int(section, "RatioAITriggerTeam", RatioAITriggerTeam);
    RatioTeamAircraft = ini.Get_Int(section, "RatioTeamAircraft", DEFAULT_TEAM_RATIO);
    RatioTeamInfantry = ini.Get_Int(section, "RatioTeamInfantry", DEFAULT_TEAM_RATIO);
    RatioTeamUnits = ini.Get_Int(section, "RatioTeamUnits", DEFAULT_TEAM_RATIO);

    SideIndex = Type != nullptr && Type->Side != -1 ? Type->Side : 0;

    IQ = ini.Get_Int(section, "IQ", 0);
    // An IQ over the limit drops to 1, not to the limit: with MaxIQLevels 5, a 6 becomes 1 and a 5
    // stays.
    if (Rules != nullptr && IQ > Rules->MaxIQLevels) {
        IQ = 1;
    }
    CurrentIQ = IQ;

    Edge = Get_Edge(ini, section, "Edge", EDGE_NORTH);

    ColorSchemeIndex = Get_ColorScheme(ini, section, "Color", ColorSchemeIndex);
    Update_Colors();

    AIPlugin = nullptr;
    Make_Ally(this, false);
    const uint32_t allies = Get_Houses(ini, section, "Allies", 0);
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        HouseClass* const other = Houses[i];
        // ID is the bit number in the mask, so 5 (binary 101) allies houses 0 and 2. The range
        // test comes first to keep the shift valid.
        if (other->ID >= 0 && other->ID < MAX_HOUSES && (allies & (1u << other->ID)) != 0) {
            Make_Ally(other, false);
        }
    }

    Start_Team_Delay();

    if (ScenarioINIRows.Read_Base != nullptr) {
        ScenarioINIRows.Read_Base(*this, ini);
    }
    // Set after the hook and also without one, so the base refers to this house either way.
    Base.House = this;
}

// Depends on ColorSchemeIndex being set. Every early return leaves HouseColor and BrightColor at
// their former values.
void HouseClass::Update_Colors()
{
    if (ColorSchemeIndex < 0 || ColorSchemeIndex >= ColorSchemes.Count()) {
        return;
    }
    const ColorScheme* const scheme = ColorSchemes[ColorSchemeIndex];
    const LightConvertClass* const converter = scheme->Converter;
    // Only a 16-bit converter holds screen pixels to split into channels.
    if (converter == nullptr || converter->BytesPerPixel != 2 || converter->MidShade == nullptr) {
        return;
    }
    // The first entry of the scheme's ramp is its own colour.
    const int32_t index = std::clamp(scheme->Color_Indices[0], 0, 255);
    const uint32_t pixel = static_cast<const uint16_t*>(converter->MidShade)[index];
    // No mask is needed, because the cast to 8 bits cuts off the channels above. With 5-6-5
    // pixels, green has low bit 5 and 2 dropped bits: 0xFFE0 shifts to 0x7FF, then to 0x1FFC, and
    // is cut to 0xFC.
    const auto channel = [pixel](int low_bit, int dropped_bits) {
        return static_cast<uint8_t>((pixel >> low_bit) << dropped_bits);
    };
    HouseColor = RGBClass(channel(DSurface::Get_Red_Low_Bit(), DSurface::Get_Red_Dropped_Bits()),
                          channel(DSurface::Get_Green_Low_Bit(), DSurface::Get_Green_Dropped_Bits()),
                          channel(DSurface::Get_Blue_Low_Bit(), DSurface::Get_Blue_Dropped_Bits()));
    BrightColor = Bright_House_Color(HouseColor);
}

void HouseClass::Write_Scenario_INI(GameINIClass& ini)
{
    ini.Clear(HOUSES);
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        char entry[16];
        std::snprintf(entry, sizeof(entry), "%d", static_cast<int>(i));
        ini.Put_String(HOUSES, entry, Houses[i]->IniName);
    }
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        Houses[i]->Write_INI(ini);
    }
}

void HouseClass::Write_INI(GameINIClass& ini) const
{
    const char* const section = IniName;
    ini.Clear(section);
    Put_House(ini, section, "Country", Type != nullptr ? Type->CountryIndex : -1);
    ini.Put_Int(section, "TechLevel", TechLevel);
    // Whole hundreds only: 1050 is written as 10 and reads back as 1000.
    ini.Put_Int(section, "Credits", InitialCredits / CREDITS_UNIT);
    ini.Put_Int(section, "IQ", IQ);
    Put_Edge(ini, section, "Edge", Edge);
    ini.Put_Bool(section, "PlayerControl", IsPlayerControl);
    Put_ColorScheme(ini, section, "Color", ColorSchemeIndex);
    // The alliances themselves: shared sight need not go with them.
    const uint32_t own = ID >= 0 && ID < MAX_HOUSES ? 1u << ID : 0;
    Put_Houses(ini, section, "Allies", Allies | own);
    if (UIName[0] != '\0') {
        ini.Put_String(section, "UIName", UIName);
    }
    if (ScenarioINIRows.Write_Base != nullptr) {
        ScenarioINIRows.Write_Base(*this, ini);
    }
}
