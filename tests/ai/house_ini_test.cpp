// The "Houses" list and the house sections of a scenario file, read into
// houses and written back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_fixture.h"
#include "foundation/debug.h"
#include "graphics/blit/light_convert.h"
#include "graphics/convert_helpers.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/surface/bsurface.h"
#include "io/temp_folder.h"
#include "io/text/game_ini.h"
#include "io/text/string_file_writer.h"
#include "io/text/string_table.h"
#include "net/session/session.h"
#include "rules/ini_getters.h"
#include "rules/rules_types.h"
#include "scenario/scenario_ini_rows.h"

namespace {

// Plain ints compare channel by channel, and a failed check prints them as numbers.
std::vector<int> Channels(const RGBClass& color)
{
    return {color.Red, color.Green, color.Blue};
}

// Starts each test with two countries and no houses of its own, and empties both global lists
// afterwards so that nothing a reader made reaches the next test.
class HouseINITest : public HouseTest {
protected:
    HouseINITest()
    {
        // The order matters: Azure, registered first, is the country a house gets when its section
        // names none.
        Country("Azure");
        Country("Crimson");
        // Reading happens as scenario set-up; alliances made while this is 0 behave differently,
        // as WrittenSectionsReadBack shows.
        ScenarioInit = 1;
    }
    ~HouseINITest() override
    {
        // The loop ends only because a deleted house takes itself off the list. Houses go before
        // the countries, since each holds a Type pointer to one.
        while (Houses.Count() > 0) {
            delete Houses[Houses.Count() - 1];
        }
        // Countries the reader made go too.
        while (HouseTypeRegistry.Count() > 0) {
            delete HouseTypeRegistry[HouseTypeRegistry.Count() - 1];
        }
        // The base fixture's destructor runs after this one and must not find pointers to
        // countries already deleted.
        Countries.clear();
    }

    // Uses a fresh INI each time, so no key survives from an earlier text. Houses do survive, so
    // tests that read repeatedly delete them in between.
    static void Read(const std::string& text)
    {
        GameINIClass ini;
        Load_Text(ini, text);
        HouseClass::Read_Scenario_INI(ini);
    }

    // Comparing the whole list checks the number of houses, their names and their order at once.
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < Houses.Count(); ++i) {
            names.push_back(Houses[i]->IniName);
        }
        return names;
    }

    // An absent entry and an empty one both give "", which is how the tests check that a key was
    // not written.
    static std::string Value(const GameINIClass& ini, const char* section, const char* entry)
    {
        char text[256];
        ini.Get_String(section, entry, "", text, sizeof(text));
        return text;
    }
};

TEST_F(HouseINITest, ListMakesHousesInOrderOfTheirCountries)
{
    // Red has no section at all, and Marine is not among the fixture's countries.
    Read("[Houses]\n0=Blue\n1=Red\n2=Odd\n3=Wild\n"
         "[Blue]\nCountry=Crimson\n[Odd]\nCountry=Marine\n[Wild]\nCountry=<random>\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Blue", "Red", "Odd", "Wild"}));
    EXPECT_STREQ(Houses[0]->Type->IniName, "Crimson");
    // No "Country": the first; an unknown one is made; "<random>" counts as none.
    EXPECT_STREQ(Houses[1]->Type->IniName, "Azure");
    EXPECT_STREQ(Houses[2]->Type->IniName, "Marine");
    EXPECT_STREQ(Houses[3]->Type->IniName, "Azure");

    // Without a list: one house per country, named after it.
    while (Houses.Count() > 0) {
        // Only the houses go. Marine stays registered, so the next read makes three houses, not
        // two.
        delete Houses[Houses.Count() - 1];
    }
    // A "Houses" section without entries counts as no list. Credits are given in hundreds, so 7
    // becomes 700.
    Read("[Houses]\n[Azure]\nCredits=7\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Azure", "Crimson", "Marine"}));
    EXPECT_EQ(Houses[0]->Credits, 700);
}

TEST_F(HouseINITest, ThirtyThirdHouseIsRefused)
{
    std::string text = "[Houses]\n";
    // Entries H0 to H33: the first 32 are kept, H32 and H33 are refused.
    for (int i = 0; i < 34; ++i) {
        text += std::to_string(i) + "=H" + std::to_string(i) + "\n";
    }
    // Names the last house kept and one refused; the refused name must not spoil the alliance with
    // H31.
    text += "[H0]\nAllies=H31,H33\n";
    Read(text);
    EXPECT_EQ(Houses.Count(), 32);
    EXPECT_STREQ(Houses[31]->IniName, "H31");
    EXPECT_TRUE(Houses[0]->Is_Ally(Houses[31]));
}

// A name of the twenty characters a house name holds reads its own section
// and is written back whole; a longer one is refused by name, never cut to
// another house's.
TEST_F(HouseINITest, NamesThatDoNotFitAreRefused)
{
    // Static, so the sink's lambda can reach it without a capture; it outlives the test body and
    // is therefore cleared first.
    static std::vector<std::string> log;
    log.clear();
    Set_Mono_Sink([](const char* text) { log.push_back(text); });
    // The names have 20, 19 and 21 characters, each a prefix of a longer one. Cut to 20, the third
    // would become the first; cut to 19, the first would become the second. The different Credits
    // show which section each house read.
    Read("[Houses]\n0=ANameOfTwentyCharsXY\n1=ANameOfTwentyCharsX\n2=ANameOfTwentyCharsXYZ\n"
         "[ANameOfTwentyCharsXY]\nCredits=5\n[ANameOfTwentyCharsX]\nCredits=9\n");
    Set_Mono_Sink(nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"ANameOfTwentyCharsXY", "ANameOfTwentyCharsX"}));
    EXPECT_EQ(Houses[0]->InitialCredits, 500);
    EXPECT_EQ(Houses[1]->InitialCredits, 900);
    // Comparing the whole log also proves that the two names that fit caused no message.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Houses: ANameOfTwentyCharsXYZ is longer than the 20 characters of a house name\n"}));

    GameINIClass ini;
    HouseClass::Write_Scenario_INI(ini);
    // With the houses gone, the names and money checked below can come only from the written INI.
    while (Houses.Count() > 0) {
        delete Houses[Houses.Count() - 1];
    }
    HouseClass::Read_Scenario_INI(ini);
    EXPECT_EQ(Names(), (std::vector<std::string>{"ANameOfTwentyCharsXY", "ANameOfTwentyCharsX"}));
    EXPECT_EQ(Houses[0]->InitialCredits, 500);
}

TEST_F(HouseINITest, CreditsAndCampaignMoney)
{
    // InitialCredits is the key times 100, whatever the difficulty. Credits starts from the same
    // sum, but a player's house gains 5000 at difficulty 0 (3500 becomes 8500) and loses money at
    // 2; a house without PlayerControl is left alone.
    const struct {
        const char* Keys;
        int32_t Difficulty;
        int32_t Initial;
        int32_t Credits;
    } cases[] = {
        {"Credits=35", 1, 3500, 3500},
        {"Credits=35\nPlayerControl=yes", 0, 3500, 8500},
        {"Credits=35\nPlayerControl=yes", 1, 3500, 3500},
        // Hard takes more than there is: nothing, not a debt.
        {"Credits=35\nPlayerControl=yes", 2, 3500, 0},
        {"Credits=35", 0, 3500, 3500},
        // Hundreds past the 32-bit range stop at its top; a debt at 0.
        {"Credits=2000000000\nPlayerControl=yes", 0, 2147483647, 2147483647},
        {"Credits=-5", 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Keys);
        // Must be set before the read, which adjusts the money by it.
        Scen->Difficulty = c.Difficulty;
        Read(std::string("[Houses]\n0=Blue\n[Blue]\n") + c.Keys + "\n");
        EXPECT_EQ(Houses[0]->InitialCredits, c.Initial);
        EXPECT_EQ(Houses[0]->Credits, c.Credits);
        // Makes the next case's house Houses[0] again.
        delete Houses[0];
    }
}

TEST_F(HouseINITest, KeysOfOneHouse)
{
    TestRules.TeamDelays.Add(600);
    Read("[Houses]\n0=Blue\n1=Red\n2=Green\n"
         "[Blue]\nIQ=6\nEdge=west\nTechLevel=7\nRatioTeamUnits=20\nAllies=Green,Nobody\n"
         "[Red]\nIQ=5\nEdge=Sideways\n");
    const HouseClass& blue = *Houses[0];
    // An IQ of 6 falls back to 1 and is not lowered to 5, the value Red shows to be accepted.
    EXPECT_EQ(blue.IQ, 1);
    EXPECT_EQ(blue.CurrentIQ, 1);
    EXPECT_EQ(Houses[1]->IQ, 5);
    // Edge names are matched without regard to case: "west" gives 3. An unknown one such as
    // "Sideways" gives 0.
    EXPECT_EQ(blue.Edge, 3);
    EXPECT_EQ(Houses[1]->Edge, 0);
    EXPECT_EQ(blue.TechLevel, 7);
    EXPECT_EQ(blue.RatioTeamUnits, 20);
    // This key is not in the section, so the house keeps its default of 75.
    EXPECT_EQ(blue.RatioTeamInfantry, 75);
    // "Allies" may name a house listed after it.
    EXPECT_TRUE(blue.Is_Ally(Houses[2]));
    EXPECT_FALSE(blue.Is_Ally(Houses[1]));
    // Normal difficulty past the end of a one-entry "TeamDelays": no delay
    // of its own, only 175 frames per house number.
    EXPECT_EQ(Houses[1]->TeamDelayTimer.Duration, 175);
}

// Every house exists before any section is read, so two houses may name
// each other whichever comes first.
TEST_F(HouseINITest, HousesNamingEachOtherAreBothAllied)
{
    // The empty string leaves out the list, so the houses are made from the fixture's countries,
    // which have the same names in the same order.
    const char* const lists[] = {"[Houses]\n0=Azure\n1=Crimson\n", ""};
    for (const char* list : lists) {
        SCOPED_TRACE(list);
        Read(std::string(list) + "[Azure]\nAllies=Crimson\n[Crimson]\nAllies=Azure\n");
        // Asserted, because the lines below index both houses.
        ASSERT_EQ(Names(), (std::vector<std::string>{"Azure", "Crimson"}));
        EXPECT_TRUE(Houses[0]->Is_Ally(Houses[1]));
        EXPECT_TRUE(Houses[1]->Is_Ally(Houses[0]));
        while (Houses.Count() > 0) {
            delete Houses[Houses.Count() - 1];
        }
    }
}

// In a campaign the player's house takes the player's difficulty and the
// others the computer's; elsewhere, and for houses made without a list, they
// keep the scenario's.
TEST_F(HouseINITest, CampaignDifficultyOfPlayerAndComputer)
{
    const struct {
        GameType Game;
        const char* List;
        int32_t Player;
        int32_t Computer;
    } cases[] = {
        {GAME_NORMAL, "[Houses]\n0=Azure\n1=Crimson\n", 0, 2},
        {GAME_SKIRMISH, "[Houses]\n0=Azure\n1=Crimson\n", 0, 0},
        {GAME_NORMAL, "", 0, 0},
    };
    // The two values differ, so a house's Difficulty tells which of them it was given.
    Scen->Difficulty = 0;
    Scen->CDifficulty = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Game) + " " + c.List);
        Session.Type = c.Game;
        // PlayerControl makes Azure the player's house; Crimson, without a section, is the
        // computer's.
        Read(std::string(c.List) + "[Azure]\nPlayerControl=yes\n");
        ASSERT_EQ(Houses.Count(), 2);
        EXPECT_EQ(Houses[0]->Difficulty, c.Player);
        EXPECT_EQ(Houses[1]->Difficulty, c.Computer);
        while (Houses.Count() > 0) {
            delete Houses[Houses.Count() - 1];
        }
    }
}

TEST_F(HouseINITest, WrittenSectionsReadBack)
{
    Read("[Houses]\n0=Blue\n1=Red\n2=Green\n"
         "[Blue]\nCredits=35\nIQ=3\nEdge=South\nPlayerControl=yes\nRatioTeamUnits=20\nRatioAITriggerTeam=9\n");
    // An alliance made outside the set-up shares no sight; it is written all
    // the same.
    ScenarioInit = 0;
    Houses[0]->Make_Ally(Houses[2], false);
    // Bit 2 of the mask, value 4, stands for Houses[2], Green.
    ASSERT_EQ(Houses[0]->VisionShare & 4u, 0u);

    GameINIClass ini;
    HouseClass::Write_Scenario_INI(ini);
    EXPECT_EQ(Value(ini, "Houses", "2"), "Green");
    // Blue's section named no country; the one it was given by default is written out.
    EXPECT_EQ(Value(ini, "Blue", "Country"), "Azure");
    // Written in hundreds again: 3500 becomes 35.
    EXPECT_EQ(Value(ini, "Blue", "Credits"), "35");
    EXPECT_EQ(Value(ini, "Blue", "Edge"), "South");
    // A house counts as its own ally, so its own name is in the list even when it has no other, as
    // with Red.
    EXPECT_EQ(Value(ini, "Blue", "Allies"), "Blue,Green");
    EXPECT_EQ(Value(ini, "Red", "Allies"), "Red");
    // The ratios are read but not written, so after the round trip RatioTeamUnits is back at its
    // default 75, not 20.
    EXPECT_EQ(Value(ini, "Blue", "RatioTeamUnits"), "");
    EXPECT_EQ(Value(ini, "Blue", "RatioAITriggerTeam"), "");
    // Country, TechLevel, Credits, IQ, Edge, PlayerControl, Allies, and the
    // plan's PercentBuilt and NodeCount: no scheme list here, so no "Color".
    EXPECT_EQ(ini.Entry_Count("Blue"), 9);
    EXPECT_EQ(Value(ini, "Blue", "NodeCount"), "0");

    while (Houses.Count() > 0) {
        delete Houses[Houses.Count() - 1];
    }
    // Back to set-up before the second read, as the constructor had it for the first.
    ScenarioInit = 1;
    HouseClass::Read_Scenario_INI(ini);
    EXPECT_EQ(Houses[0]->InitialCredits, 3500);
    EXPECT_EQ(Houses[0]->IQ, 3);
    EXPECT_EQ(Houses[0]->Edge, 2);
    EXPECT_TRUE(Houses[0]->IsPlayerControl);
    EXPECT_TRUE(Houses[0]->Is_Ally(Houses[2]));
    EXPECT_EQ(Houses[0]->RatioTeamUnits, 75);
}

TEST_F(HouseINITest, UINameComesFromTheStringTable)
{
    TempFolder folder;
    Write_Bytes(folder / "game.csf", Write_CSF_Image({{"NAME:Blue", {{u"The Blue Legion of the North", ""}}}}));
    // Only game.csf exists in the folder, yet the path given ends in .str: the loader finds the
    // table under the other extension.
    ASSERT_EQ(StringTable_Load((folder / "game.str").c_str()), 1);
    Read("[Houses]\n0=Blue\n[Blue]\nUIName=NAME:Blue\n");
    EXPECT_STREQ(Houses[0]->UIName, "NAME:Blue");
    // The label is kept whole, but the text it stands for is cut to 20 characters.
    EXPECT_EQ(std::u16string(Houses[0]->WideUIName), u"The Blue Legion of t");
    GameINIClass ini;
    Houses[0]->Write_INI(ini);
    EXPECT_EQ(Value(ini, "Blue", "UIName"), "NAME:Blue");
    // The table is global and would otherwise still be loaded for later tests.
    StringTable_Shutdown();
}

TEST_F(HouseINITest, HouseMasksKeepToThirtyTwoBits)
{
    // Made directly, not through a list, so there can be more houses than the 32 a mask has bits
    // for.
    for (int i = 0; i < 34; ++i) {
        new HouseClass(Countries[0]);
        std::snprintf(Houses[i]->IniName, sizeof(Houses[i]->IniName), "H%d", i);
    }
    GameINIClass ini;
    Load_Text(ini, "[X]\nA=H0, H31 ,H32,H33,Nobody\n");
    // H0 is bit 0 and H31 bit 31, with the spaces around its name ignored. H32, H33 and Nobody add
    // nothing; H33 wrapped round would have set bit 1.
    EXPECT_EQ(Get_Houses(ini, "X", "A", 7), 0x80000001u);
    EXPECT_EQ(Get_Houses(ini, "X", "Absent", 7), 7u);
    ASSERT_TRUE(Put_Houses(ini, "X", "B", 0x80000002u));
    EXPECT_EQ(Value(ini, "X", "B"), "H1,H31");
    ASSERT_TRUE(Put_Houses(ini, "X", "C", 0));
    EXPECT_EQ(Value(ini, "X", "C"), "<none>");
}

TEST(BrightHouseColor, ScalesDropsDimChannelsAndScalesAgain)
{
    // A colour left with one channel ends at 240, whether it began at 200 or 255. Black and white
    // both end at 138 in each channel, close to 240 divided by the square root of 3.
    const struct {
        RGBClass Color;
        RGBClass Bright;
    } cases[] = {
        {RGBClass(0, 0, 0), RGBClass(138, 138, 138)},
        {RGBClass(200, 40, 40), RGBClass(240, 0, 0)},
        {RGBClass(0, 0, 255), RGBClass(0, 0, 240)},
        {RGBClass(255, 255, 255), RGBClass(138, 138, 138)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Channels(Bright_House_Color(c.Color)), Channels(c.Bright));
    }
}

TEST_F(HouseINITest, ColoursComeFromTheSchemesConverter)
{
    BSurface screen(4, 4, 2);
    Use_565();
    // A scheme gets its converter only if a target surface is set while it is constructed; Blind
    // is made after the reset and has none.
    ColorScheme::TargetSurface = &screen;
    PaletteClass palette;
    auto* plain = new ColorScheme("Plain", HSVClass(0, 0, 0), palette, palette, 1, true);
    auto* red = new ColorScheme("Red", HSVClass(0, 255, 255), palette, palette, 1, true);
    ColorScheme::TargetSurface = nullptr;
    auto* blind = new ColorScheme("Blind", HSVClass(0, 255, 255), palette, palette, 1, true);
    ASSERT_NE(red->Converter, nullptr);
    ASSERT_EQ(blind->Converter, nullptr);

    Read("[Houses]\n0=Blue\n1=Grey\n[Blue]\nColor=Red\n[Grey]\nColor=Blind\n");
    const HouseClass& blue = *Houses[0];
    // Scheme IDs run one ahead of the index a house stores.
    EXPECT_EQ(blue.ColorSchemeIndex, red->ID - 1);
    const uint16_t pixel = static_cast<const uint16_t*>(red->Converter->MidShade)[16];
    // Unpacks a 565 pixel into 8-bit channels with the low bits left zero, so full red, 31, gives
    // 248 and not 255.
    EXPECT_EQ(Channels(blue.HouseColor), (std::vector<int>{(pixel >> 11) << 3, ((pixel >> 5) & 63) << 2, (pixel & 31) << 3}));
    EXPECT_EQ(Channels(blue.BrightColor), Channels(Bright_House_Color(blue.HouseColor)));
    // Guards against the comparisons above agreeing on black.
    EXPECT_GT(blue.HouseColor.Red, 200);
    // No converter: the colours stay as they were.
    EXPECT_EQ(Channels(Houses[1]->HouseColor), Channels(RGBClass()));
    EXPECT_EQ(Channels(Houses[1]->BrightColor), Channels(RGBClass(255, 255, 255)));

    GameINIClass ini;
    HouseClass::Write_Scenario_INI(ini);
    EXPECT_EQ(Value(ini, "Blue", "Color"), "Red");
    delete blind;
    delete red;
    delete plain;
}

TEST_F(HouseINITest, RowsStillMissing)
{
    std::vector<std::string> missing;
    // Collected as text, so a failure names each missing row and its owner.
    for (const ScenarioINIRowOwner& row : Scenario_INI_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(missing, std::vector<std::string>());
}

}  // namespace
