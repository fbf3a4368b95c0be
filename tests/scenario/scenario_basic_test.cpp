// The scenario's [Basic], [VariableNames], [Ranking], [Lighting] and
// [Waypoints] sections, read and written back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_fixture.h"
#include "graphics/movie/movie_play.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/game_flags.h"
#include "rules/rules_types.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"

namespace {

// Copies the list into a vector, so that a test compares count, order and values in one EXPECT_EQ.
std::vector<int32_t> Entries(const TypeList<int32_t>& list)
{
    std::vector<int32_t> entries;
    for (int32_t i = 0; i < list.Count(); ++i) {
        entries.push_back(list[i]);
    }
    return entries;
}

class ScenarioBasicTest : public HouseTest {
protected:
    ScenarioBasicTest()
    {
        // The order gives the indices the movie tests expect: INTRO is 0 and WINNER is 1.
        MovieNames.Add("INTRO");
        MovieNames.Add("WINNER");
    }
    ~ScenarioBasicTest() override
    {
        MovieNames.Clear();
        // Tests create unit types with new and keep no pointer, so they are freed here. The loop
        // ends only because each delete takes its type off the heap. Working from the end leaves
        // the remaining indices unmoved.
        while (UnitTypeHeap.Count() > 0) {
            delete UnitTypeHeap[UnitTypeHeap.Count() - 1];
        }
    }

    // One object serves every call. It is cleared first so that no key of an earlier text remains,
    // and the returned reference holds the new text only until the next call.
    static GameINIClass& Ini(const std::string& text)
    {
        static GameINIClass ini;
        ini.Clear();
        Load_Text(ini, text);
        return ini;
    }
    static bool Read(const std::string& text) { return Scen->Read_Basic(Ini(text)); }

    // An absent entry comes back as "", the same as an empty one. The tests use this to check that
    // a key was not written.
    static std::string Value(const GameINIClass& ini, const char* section, const char* entry)
    {
        char text[300];
        ini.Get_String(section, entry, "", text, sizeof(text));
        return text;
    }
};

TEST_F(ScenarioBasicTest, CarryOverMoneyAndCap)
{
    // Values above 1 come back as 1, while -0.5 passes unchanged: there is an upper limit but none
    // at zero.
    const struct {
        const char* Value;
        double Money;
    } cases[] = {{"1.5", 1.0}, {"1.0", 1.0}, {"-0.5", -0.5}, {"0.25", 0.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        Read(std::string("[Basic]\nCarryOverMoney=") + c.Value + "\nCarryOverCap=2500\n");
        EXPECT_DOUBLE_EQ(Scen->CarryOverMoney, c.Money);
    }
    // The cap keeps one scale through a write and a read.
    GameINIClass ini;
    Scen->Write_Basic(ini, false);
    EXPECT_EQ(Value(ini, "Basic", "CarryOverCap"), "2500");
    // Clears the cap so that the 2500 below can only come from the written text.
    Scen->CarryOverCap = 0;
    Scen->Read_Basic(ini);
    EXPECT_EQ(Scen->CarryOverCap, 2500);
}

TEST_F(ScenarioBasicTest, AllowableUnitsPadTheirMaximums)
{
    // The types take heap indices 0 to 2 in this order, so APC is UnitTypeHeap[2].
    for (const char* id : {"TANK", "HARV", "APC"}) {
        new UnitTypeClass(id);
    }
    // NOSUCH matches no type and is dropped, so four names give three units. The single maximum
    // goes to TANK; HARV and APC are filled up with -1, and each unit gets a built count of 0.
    Read("[Basic]\nAllowableUnits=TANK,HARV,APC,NOSUCH\nAllowableUnitMaximums=5\n");
    ASSERT_EQ(Scen->AllowableUnits.Count(), 3);
    EXPECT_EQ(Scen->AllowableUnits[2], UnitTypeHeap[2]);
    EXPECT_EQ(Entries(Scen->AllowableUnitMaximums), (std::vector<int32_t>{5, -1, -1}));
    EXPECT_EQ(Entries(Scen->AllowableUnitsBuilt), (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(ScenarioBasicTest, Lighting)
{
    // Without keys the reset values stay; the Ion ones follow theirs.
    Read("[Lighting]\n");
    EXPECT_EQ((std::vector<int32_t>{Scen->Ambient, Scen->Ground, Scen->Level, Scen->IonRed}),
              (std::vector<int32_t>{100, 100, 16, 100}));
    // Ambient and the colours are scaled by 100, Ground and Level by 1000, and the rest is cut,
    // not rounded: 0.995 gives 99 and 3.9 gives 3. Red guards the conversion: 0.29 * 100 is
    // slightly under 29 as a double, so a plain cut would give 28.
    Read("[Lighting]\nAmbient=0.995\nRed=0.29\nGround=0.25\nLevel=0.032\nIonGreen=0.5\nNukeAmbientChangeRate=3.9\n");
    EXPECT_EQ(Scen->Ambient, 99);
    EXPECT_EQ(Scen->AmbientCurrent, 99);
    EXPECT_EQ(Scen->AmbientTarget, 99);
    EXPECT_EQ(Scen->Red, 29);
    EXPECT_EQ(Scen->Ground, 250);
    EXPECT_EQ(Scen->Level, 32);
    // Ion keys default to their ordinary counterparts.
    EXPECT_EQ(Scen->IonAmbient, 99);
    EXPECT_EQ(Scen->IonRed, 29);
    // IonGreen has a key of its own, which wins. IonBlue has none and neither has Blue, so it
    // follows Blue's reset value of 100.
    EXPECT_EQ(Scen->IonGreen, 50);
    EXPECT_EQ(Scen->IonBlue, 100);
    EXPECT_EQ(Scen->IonGround, 250);
    EXPECT_EQ(Scen->IonLevel, 32);
    EXPECT_EQ(Scen->NukeAmbientChangeRate, 3);
}

TEST_F(ScenarioBasicTest, VariableNames)
{
    // Both are set before the read: slot 7 is not mentioned in the text, and slot 4 gets a name
    // without a value. Neither may lose its true.
    Scen->LocalVariables[7].Value = true;
    Scen->LocalVariables[4].Value = true;
    Read("[VariableNames]\n3=Bridge down,1\n4=Convoy\n60=Far\n-1=Negative\nx=Word\n"
         "5=" + std::string(50, 'n') + ",0\n");
    EXPECT_STREQ(Scen->LocalVariables[3].Name, "Bridge down");
    EXPECT_TRUE(Scen->LocalVariables[3].Value);
    EXPECT_STREQ(Scen->LocalVariables[4].Name, "Convoy");
    EXPECT_TRUE(Scen->LocalVariables[4].Value);
    // Of fifty characters 39 are kept, and the name still ends properly.
    EXPECT_EQ(std::string(Scen->LocalVariables[5].Name), std::string(39, 'n'));
    EXPECT_STREQ(Scen->LocalVariables[0].Name, "");
    // Names are emptied, values kept.
    EXPECT_TRUE(Scen->LocalVariables[7].Value);

    GameINIClass ini;
    Load_Text(ini, "[VariableNames]\n2=Alarm,1\n70=Lost\n");
    Scen->GlobalVariables[2].Value = false;
    Scen->Read_Global_Variable_Names(ini);
    // Global names take the whole entry, comma included, and leave the value alone. Only local
    // entries are split into name and value.
    EXPECT_STREQ(Scen->GlobalVariables[2].Name, "Alarm,1");
    EXPECT_FALSE(Scen->GlobalVariables[2].Value);

    GameINIClass written;
    Scen->Write_Local_Variables(written);
    // Slots 3, 4 and 5 have names. Slot 7 is true but nameless and is not written, and the entries
    // 60, -1 and x left nothing behind.
    EXPECT_EQ(written.Entry_Count("VariableNames"), 3);
    EXPECT_EQ(Value(written, "VariableNames", "3"), "Bridge down,1");
    EXPECT_EQ(Value(written, "VariableNames", "4"), "Convoy,1");
}

TEST_F(ScenarioBasicTest, NextScenarioTakesOnlyBareNames)
{
    const struct {
        const char* Value;
        const char* Kept;
    } cases[] = {
        {"ALL02.MAP", "ALL02.MAP"},
        {"../../etc/passwd", ""},
        {"C:\\GAME\\X.MAP", ""},
        {"maps/next.map", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        // The first case fills both fields, so the refused names after it also show that a refusal
        // empties the field instead of keeping the earlier name.
        Read(std::string("[Basic]\nNextScenario=") + c.Value + "\nAltNextScenario=" + c.Value + "\n");
        EXPECT_STREQ(Scen->NextScenario, c.Kept);
        EXPECT_STREQ(Scen->AltNextScenario, c.Kept);
    }
}

TEST_F(ScenarioBasicTest, PlayerHouse)
{
    // No house at all: nobody is the player.
    Read("[Basic]\nPlayer=Blue\n");
    EXPECT_EQ(PlayerPtr, nullptr);

    // Azure becomes country 0 and Crimson country 1, which From_Index(1) and the PlayerCountry
    // checks rely on.
    HouseTypeClass* const country = Country("Azure");
    Country("Crimson");
    auto* first = new HouseClass(country);
    auto* second = new HouseClass(HouseTypeClass::From_Index(1));
    Read("[Basic]\nPlayer=Crimson\n");
    EXPECT_EQ(PlayerPtr, second);
    EXPECT_TRUE(second->IsHuman);
    EXPECT_TRUE(second->IsPlayerControl);
    EXPECT_EQ(Scen->PlayerCountry, 1);
    // An unknown name gives the first house.
    Read("[Basic]\nPlayer=Nobody\n");
    EXPECT_EQ(PlayerPtr, first);
    EXPECT_EQ(Scen->PlayerCountry, 0);

    // Outside single player the set-up of the session chooses.
    PlayerPtr = nullptr;
    // The pointer was cleared just before, so a null afterwards shows that this read assigns no
    // player.
    Session.Type = GAME_SKIRMISH;
    Read("[Basic]\nPlayer=Crimson\n");
    EXPECT_EQ(PlayerPtr, nullptr);
}

TEST_F(ScenarioBasicTest, NetworkMapsLeaveOutTheSinglePlayerKeys)
{
    new HouseClass(Country("Azure"));
    Read("[Basic]\nIntro=intro\nWin=WINNER\nLose=NoSuchMovie\nHomeCell=5\nPlayer=Azure\nTheme=Battle\n");
    EXPECT_EQ(Scen->IntroMovie, 0);
    EXPECT_EQ(Scen->WinMovie, 1);
    EXPECT_EQ(Scen->LoseMovie, -1);
    // No theme list yet: every name is unknown.
    EXPECT_EQ(Scen->Theme, -1);

    GameINIClass single;
    Scen->Write_Basic(single, false);
    EXPECT_EQ(Value(single, "Basic", "Intro"), "INTRO");
    EXPECT_EQ(Value(single, "Basic", "Lose"), "<none>");
    EXPECT_EQ(Value(single, "Basic", "HomeCell"), "5");
    EXPECT_EQ(Value(single, "Basic", "Player"), "Azure");
    EXPECT_EQ(Value(single, "Basic", "NewINIFormat"), "4");
    EXPECT_EQ(Value(single, "Basic", "Official"), "yes");

    GameINIClass network;
    Scen->Write_Basic(network, true);
    for (const char* key : {"Player", "Intro", "Win", "PreMapSelect", "CarryOverMoney", "TimerInherit", "FillSilos",
                            "StartingDropships", "HomeCell", "AltHomeCell"}) {
        EXPECT_EQ(Value(network, "Basic", key), "") << key;
    }
    // This key stays in the network form, and is written as a number where Official is written as
    // a word.
    EXPECT_EQ(Value(network, "Basic", "MultiplayerOnly"), "0");

    // Without the reset, the movie 0 and home cell 5 read earlier could still stand and hide what
    // a network map leaves at its defaults.
    Scen->Reset();
    Scen->Read_Basic(network);
    EXPECT_EQ(Scen->IntroMovie, -1);
    EXPECT_EQ(Scen->HomeCell, ScenarioClass::DEFAULT_HOME_CELL);
}

TEST_F(ScenarioBasicTest, WrittenSectionsReadBackTheSame)
{
    new HouseClass(Country("Azure"));
    Read("[Basic]\nName=Sample\nNextScenario=NEXT.MAP\nIntro=INTRO\nTimerInherit=yes\nCarryOverMoney=0.25\n"
         "CarryOverCap=300\nPercent=40\nHomeCell=3\nMultiplayerOnly=1\nFreeRadar=yes\nPlayer=Azure\n"
         "[VariableNames]\n1=Gate,1\n[Ranking]\nParTimeEasy=01:02:03\nOverParTitle=GUI:Slow\n"
         "[Lighting]\nAmbient=0.85\nRed=1.07\nGreen=0.29\nGround=0.013\nLevel=0.011\nIonBlue=0.57\n"
         "[SpecialFlags]\nXeloriteGrows=no\n");
    GameINIClass first;
    Scen->Write_Basic(first, false);
    // Taken before the reset, to show that the value read from the text survives the write and the
    // second read.
    const int32_t green = Scen->Green;
    Scen->Reset();
    Scen->Read_Basic(first);
    GameINIClass second;
    Scen->Write_Basic(second, false);
    for (const char* section : {"Basic", "VariableNames", "Ranking", "Lighting", "SpecialFlags"}) {
        SCOPED_TRACE(section);
        // The loop looks up only the first file's entries, so the equal counts are what rules out
        // extra ones in the second.
        ASSERT_EQ(first.Entry_Count(section), second.Entry_Count(section));
        for (int32_t i = 0; i < first.Entry_Count(section); ++i) {
            const char* entry = first.Get_Entry(section, i);
            EXPECT_EQ(Value(first, section, entry), Value(second, section, entry)) << entry;
        }
    }
    // 01:02:03 is 3600 + 120 + 3 seconds.
    EXPECT_EQ(Scen->ParTimeEasy, 3723);
    EXPECT_STREQ(Scen->OverParTitle, "GUI:Slow");
    EXPECT_STREQ(Scen->UnderParTitle, "GUI:NoUnderParTitle");
    EXPECT_EQ(Scen->Green, green);
    EXPECT_EQ(Scen->Green, 29);
    EXPECT_EQ(Scen->Ground, 13);
    EXPECT_EQ(Scen->IonBlue, 57);
    EXPECT_EQ(Scen->CarryOverCap, 300);
    EXPECT_TRUE(Scen->MultiplayerOnly);
}

TEST_F(ScenarioBasicTest, Waypoints)
{
    GameINIClass ini;
    // A waypoint is row * 1000 + column, so 12034 is column 34, row 12, and 511511 is the last
    // cell of the grid. Row 600 and the negative number lie outside it.
    Load_Text(ini, "[Waypoints]\n0=12034\n1=0\n2=600001\n3=-5\n4=511511\n100=1001\n101=2002\n");
    Scen->Set_Waypoint(1, Cell(9, 9));
    Scen->Read_Waypoints(ini);
    Cell cell;
    Scen->Get_Waypoint_Location(cell, 0);
    EXPECT_EQ(cell, Cell(34, 12));
    // 0 empties; rows or columns off the 512 x 512 grid leave it empty.
    for (int32_t number : {1, 2, 3, 5}) {
        EXPECT_FALSE(Scen->Is_Valid_Waypoint(number)) << number;
    }
    Scen->Get_Waypoint_Location(cell, 4);
    EXPECT_EQ(cell, Cell(511, 511));
    Scen->Get_Waypoint_Location(cell, 100);
    EXPECT_EQ(cell, Cell(1, 1));
    // No map here: every waypoint's cell is the null cell, which gets no flag.
    EXPECT_EQ(MapClass::NullCell.Flags & CELL_WAYPOINT, 0u);

    GameINIClass written;
    Scen->Write_Waypoints(written);
    // Waypoints 0, 4 and 100 are written. Number 101 was read with a good cell but has no slot, so
    // 100 is the highest number kept.
    EXPECT_EQ(written.Entry_Count("Waypoints"), 3);
    EXPECT_EQ(Value(written, "Waypoints", "0"), "12034");
    EXPECT_EQ(Value(written, "Waypoints", "100"), "1001");
}

}  // namespace
