/*
 * Checks the RulesClass readers for land, jumpjets, movies, the command bar and colours, then the
 * step numbers they are bound to. Several of them write to globals as well as to the object:
 * LandCharacteristics, MovieNames, the TabClass slots and ColorSchemes. The fixture therefore
 * clears the land table before each test and the movies, colours and session type after it. Many
 * tests read twice, to show what a second file adds, replaces or leaves alone.
 */
#include "rules/rules_land.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "display/tab.h"
#include "graphics/movie/movie_play.h"
#include "graphics/shape/color_scheme.h"
#include "net/session/session.h"
#include "rules/ini_getters.h"
#include "rules/rules.h"
#include "rules/rules_steps.h"
#include "rules/rules_types.h"

namespace {

class RulesLandTest : public ::testing::Test {
protected:
    // From zeroed speeds and flags, a speed of 1.0 can only have been written by the reader or the
    // test itself.
    RulesLandTest() { std::memset(LandCharacteristics, 0, sizeof(LandCharacteristics)); }
    ~RulesLandTest() override
    {
        Object.Clear_Movies();
        // The loop ends only because deleting a scheme takes it out of ColorSchemes. Going from
        // the back leaves the other indices as they are.
        while (ColorSchemes.Count() > 0) {
            delete ColorSchemes[ColorSchemes.Count() - 1];
        }
        // The colour names are a separate list from the schemes, and a colour left in it would
        // count towards the limit in the next test.
        ColorSchemeRegistry::Clear_Colors();
        Session.Type = GAME_NORMAL;
    }

    // The reference stays good until the fixture goes, since a std::list does not move its
    // elements when it grows. A vector here could leave earlier references dangling.
    GameINIClass& Ini(const std::string& text)
    {
        Inis.emplace_back();
        Load_Text(Inis.back(), text);
        return Inis.back();
    }

    RulesClass Object;
    std::list<GameINIClass> Inis;
};

// The limit is on the upper side only: 1.5 becomes 1.0, but -0.5 is kept. A speed missing from a
// present section, like Foot in [Water], becomes 1.0.
TEST_F(RulesLandTest, LandSpeedsAreClampedAndWingedIsAlwaysOne)
{
    // Values set by hand for a land with no section in the text, to show that the reader leaves it
    // untouched.
    LandCharacteristics[LAND_ROCK].Speeds[SPEED_FOOT] = 0.5f;
    LandCharacteristics[LAND_ROCK].Buildable = true;
    EXPECT_TRUE(Object.Land_Characteristics(
        Ini("[Water]\nTrack=0\nFloat=1.5\nHover=-0.5\nBuildable=yes\n[Clear]\n")));
    const LandCharacteristicsStruct& water = LandCharacteristics[LAND_WATER];
    EXPECT_EQ(water.Speeds[SPEED_TRACK], 0.0f);
    EXPECT_EQ(water.Speeds[SPEED_FLOAT], 1.0f);
    EXPECT_EQ(water.Speeds[SPEED_HOVER], -0.5f);
    EXPECT_EQ(water.Speeds[SPEED_FOOT], 1.0f);
    EXPECT_EQ(water.Speeds[SPEED_WINGED], 1.0f);
    EXPECT_TRUE(water.Buildable);
    // [Clear] has no keys but still counts as present, so its speeds are filled in.
    EXPECT_EQ(LandCharacteristics[LAND_CLEAR].Speeds[SPEED_WINGED], 1.0f);
    EXPECT_FALSE(LandCharacteristics[LAND_CLEAR].Buildable);
    // No section: kept.
    EXPECT_EQ(LandCharacteristics[LAND_ROCK].Speeds[SPEED_FOOT], 0.5f);
    EXPECT_TRUE(LandCharacteristics[LAND_ROCK].Buildable);
}

TEST_F(RulesLandTest, LandNames)
{
    EXPECT_EQ(Land_From_Name("Clear"), LAND_CLEAR);
    EXPECT_EQ(Land_From_Name("wEEDS"), LAND_WEEDS);
    EXPECT_EQ(Land_From_Name("Xelorite"), LAND_XELORITE);
    EXPECT_EQ(Land_From_Name("<none>"), -1);
    EXPECT_EQ(Land_From_Name("Lava"), -1);
    EXPECT_EQ(Land_From_Name(nullptr), -1);
}

TEST_F(RulesLandTest, JumpjetControls)
{
    // These first checks are the constructor's values, the base for what a later read keeps.
    EXPECT_EQ(Object.JumpjetTurnRate, 3);
    EXPECT_EQ(Object.JumpjetSpeed, 30);
    EXPECT_EQ(Object.JumpjetClimb, 5.0);
    EXPECT_EQ(Object.JumpjetCruiseHeight, 400);
    EXPECT_EQ(Object.JumpjetAcceleration, 0.25);
    EXPECT_EQ(Object.JumpjetWobblesPerSecond, 0.25);
    EXPECT_EQ(Object.JumpjetWobbleDeviation, 40);
    EXPECT_EQ(Object.Scatter, 3);
    // Speed is read only from [JumpjetControls]; the same key in [General] changes nothing, and
    // the reader returns false.
    EXPECT_FALSE(Object.Jumpjet_Controls(Ini("[General]\nSpeed=9\n")));
    EXPECT_EQ(Object.JumpjetSpeed, 30);
    EXPECT_TRUE(Object.Jumpjet_Controls(Ini("[JumpjetControls]\nSpeed=9\nClimb=2.5\n")));
    EXPECT_EQ(Object.JumpjetSpeed, 9);
    EXPECT_EQ(Object.JumpjetClimb, 2.5);
    EXPECT_EQ(Object.JumpjetCruiseHeight, 400);
}

// Names are compared without regard to case and the first spelling wins: the second file's WIN
// adds nothing to Win. Entries that are empty or none are skipped.
TEST_F(RulesLandTest, MoviesAccumulateOnceAcrossFilesWithoutNone)
{
    EXPECT_FALSE(Object.Movies(Ini("[General]\n")));
    EXPECT_TRUE(Object.Movies(Ini("[Movies]\n1=INTRO\n2=Win\n3=intro\n4=<none>\n5=\n")));
    EXPECT_TRUE(Object.Movies(Ini("[Movies]\n1=Lose\n2=WIN\n3=<NONE>\n")));
    std::vector<std::string> names;
    for (int32_t i = 0; i < MovieNames.Count(); ++i) {
        names.push_back(MovieNames[i]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"INTRO", "Win", "Lose"}));
    // Clearing must empty the global list and the object's own copies together.
    Object.Clear_Movies();
    EXPECT_EQ(MovieNames.Count(), 0);
    EXPECT_EQ(Object.MovieCopies.Count(), 0);
}

// An unknown name still takes up a slot: Dance is stored as -1 and counted, so four names give a
// count of 4.
TEST_F(RulesLandTest, CommandBarSlots)
{
    struct Case {
        std::string List;
        // Only the leading slots are given; the check fills the rest with -1.
        std::vector<int32_t> Slots;
        int32_t Count;
    };
    std::string long_list;
    std::vector<int32_t> long_slots;
    // Thirty names are more than is kept: the list is cut at COMMAND_SLOTS. The 8 is the number
    // stored for Stop.
    for (int32_t i = 0; i < 30; ++i) {
        long_list += std::string(i > 0 ? "," : "") + "Stop";
        if (i < TabClass::COMMAND_SLOTS) {
            long_slots.push_back(8);
        }
    }
    for (const Case& c : {
             Case{"Team01,Guard,Dance,Cheer", {0, 6, -1, 10}, 4},
             Case{"deploy,Deploy", {-1, 4}, 2},  // names match exactly
             Case{"", {}, 0},
             Case{long_list, long_slots, TabClass::COMMAND_SLOTS},
         }) {
        // Every case writes to the same static slots, so the empty list also shows that the
        // entries of the case before it are wiped.
        ASSERT_TRUE(Object.Advanced_Command_Bar(Ini("[AdvancedCommandBar]\nButtonList=" + c.List + "\n"), false));
        std::vector<int32_t> slots(TabClass::CommandSlots, TabClass::CommandSlots + TabClass::COMMAND_SLOTS);
        std::vector<int32_t> expected = c.Slots;
        expected.resize(TabClass::COMMAND_SLOTS, -1);
        EXPECT_EQ(slots, expected) << c.List;
        EXPECT_EQ(TabClass::CommandSlotCount, c.Count) << c.List;
    }

    // Process picks the section by the game type.
    GameINIClass& both = Ini(
        "[AdvancedCommandBar]\nButtonList=Team01\n[MultiplayerAdvancedCommandBar]\nButtonList=Beacon,Cheer\n");
    // Slot 0 tells the sections apart: Team01 is 0 and Beacon is 7. Skirmish uses the same section
    // as the normal game; of these three types only GAME_IPX takes the multiplayer one.
    for (const GameType type : {GAME_NORMAL, GAME_SKIRMISH, GAME_IPX}) {
        Session.Type = type;
        EXPECT_TRUE(Object.Command_Bar_Step(both));
        EXPECT_EQ(TabClass::CommandSlots[0], type == GAME_IPX ? 7 : 0) << type;
    }
    EXPECT_FALSE(Object.Advanced_Command_Bar(Ini("[Other]\n"), true));
    // The failed read leaves the slots alone. The 2 is Beacon and Cheer from the last pass of the
    // loop.
    EXPECT_EQ(TabClass::CommandSlotCount, 2);
}

TEST_F(RulesLandTest, EachColourMakesItsTwoSchemesOnce)
{
    GameINIClass& ini = Ini("[Colors]\nGold=30,200,220\nTeal=120,180,200\n");
    EXPECT_TRUE(Object.Colors(ini));
    EXPECT_TRUE(Object.Colors(ini));
    // Two colours with two schemes each; reading the same section again adds none.
    EXPECT_EQ(ColorSchemes.Count(), 4);
    const ColorScheme* gold = ColorScheme::Find("GOLD", 53);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->Color.Hue, 30);
    EXPECT_EQ(gold->Color.Value, 220);
    EXPECT_NE(ColorScheme::Find("Teal", 1), nullptr);
    EXPECT_FALSE(Object.Colors(Ini("[General]\n")));
}

// One place is left. Gold takes it, Teal gets neither a name nor schemes, and the reader still
// returns true because the section was there.
TEST_F(RulesLandTest, ColoursPastTheLimitAreRefused)
{
    // Each call adds an entry although the name repeats, or this loop would not end. Colours added
    // this way make no schemes, so the count of 2 below is Gold's alone.
    while (ColorSchemeRegistry::Color_Count() < MAX_COLOR_NAMES - 1) {
        ColorSchemeRegistry::Add_Color("Filler", HSVClass(0, 0, 0));
    }
    // Set up before the read, so that the refusal is written while it is in place.
    const MonoLines log;
    EXPECT_TRUE(Object.Colors(Ini("[Colors]\nGold=30,200,220\nTeal=120,180,200\n")));
    EXPECT_EQ(ColorSchemeRegistry::Color_Count(), MAX_COLOR_NAMES);
    EXPECT_NE(ColorScheme::Find("Gold", 53), nullptr);
    EXPECT_EQ(ColorScheme::Find("Teal", 53), nullptr);
    EXPECT_EQ(ColorSchemes.Count(), 2);
    // An ASSERT, because the next check indexes the first line.
    ASSERT_EQ(MonoLines::Lines().size(), 1u);
    EXPECT_NE(MonoLines::Lines()[0].find("Teal not added"), std::string::npos) << MonoLines::Lines()[0];
}

// Step numbers start at 1 and each must stand at index Number - 1, so a step inserted or moved in
// the table fails here. The rows themselves need no order.
TEST_F(RulesLandTest, ProcessRunsTheReadersAtTheirSteps)
{
    struct Row {
        int32_t Number;
        bool (RulesClass::*Read)(GameINIClass&);
    };
    const std::span<const RulesStep> steps = Rules_Steps();
    for (const Row& row : {Row{1, &RulesClass::Colors}, Row{17, &RulesClass::Jumpjet_Controls},
                           Row{21, &RulesClass::Land_Characteristics}, Row{31, &RulesClass::Audio_Visual},
                           Row{19, &RulesClass::AI}, Row{22, &RulesClass::IQ}, Row{25, &RulesClass::Difficulty},
                           Row{18, &RulesClass::Multiplayer_Dialog_Settings}, Row{32, &RulesClass::Special_Weapons},
                           Row{34, &RulesClass::Command_Bar_Step}}) {
        ASSERT_GE(steps.size(), size_t(row.Number));
        EXPECT_EQ(steps[row.Number - 1].Number, row.Number);
        EXPECT_TRUE(steps[row.Number - 1].Read == row.Read) << row.Number;
    }
    std::vector<std::string> callers;
    for (const RulesCaller& caller : Missing_Rules_Callers()) {
        EXPECT_STREQ(caller.Caller, "Game initialisation, campaign list, game settings; demo content v2");
        callers.push_back(caller.Reader);
    }
    EXPECT_EQ(callers, (std::vector<std::string>{"Movies", "AudioVisual", "MultiplayerDialogSettings"}));
}

}  // namespace
