/*
 * Checks the scenario object's own state and the global functions around it: unique IDs,
 * waypoints, variables, input freezes, suspending the game, player side, clock scaling and storm
 * tints. The tests act on the global Scen and Session, and replace entries of ScenarioRows with
 * small functions that log their calls, so the order of interface steps can be compared as a list
 * of words. Time moves only where a test advances the ticks, which makes timer values exact.
 * Start_Countdown and Lock_Input_AI work as a pair around a freeze count, and Suspend_Game has to
 * come before Resume_Game.
 */
#include "scenario/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/cpu.h"
#include "graphics/blit/light_convert.h"
#include "graphics/movie/movie_play_hooks.h"
#include "io/temp_folder.h"
#include "io/text/string_file_writer.h"
#include "io/text/string_table.h"
#include "scenario/scenario_fixture.h"
#include "scenario/scenario_hooks.h"

namespace {

// What the interface rows were asked, in order.
std::vector<std::string> Calls;
// Plays the part of the real tool tip switch, so a test can choose the state that a suspend finds.
bool ToolTipsOn = false;

// Must run before the calls a test wants to see. It also empties the log, so earlier entries do
// not count.
void Log_Interface_Rows()
{
    Calls.clear();
    ScenarioRows.Abort_Drag_Select = [] { Calls.push_back("abort drag"); };
    ScenarioRows.Keyboard_Clear = [] { Calls.push_back("keyboard clear"); };
    ScenarioRows.Sound_Suspend = [] { Calls.push_back("sound off"); };
    ScenarioRows.Sound_Resume = [] { Calls.push_back("sound on"); };
    ScenarioRows.Set_Default_Mouse = [] { Calls.push_back("default mouse"); };
    ScenarioRows.Revert_Mouse_Shape = [] { Calls.push_back("revert mouse"); };
    ScenarioRows.Full_Redraw = [] { Calls.push_back("redraw"); };
    // The answer is the state before the change. Suspending relies on it to know whether resuming
    // should turn the tips on again.
    ScenarioRows.Set_Tool_Tips = [](bool on) {
        Calls.push_back(on ? "tips on" : "tips off");
        const bool was = ToolTipsOn;
        ToolTipsOn = on;
        return was;
    };
}

using Strings = std::vector<std::string>;

TEST_F(ScenarioTest, UniqueIDsCountFromTheResetValue)
{
    EXPECT_EQ(Scen->Get_Unique_ID(), 1000001);
    EXPECT_EQ(Scen->Get_Unique_ID(), 1000002);
    Scen->Reset();
    EXPECT_EQ(Scen->Get_Unique_ID(), 1000001);
}

// Waypoints run from 0 to 100, and both ends are set here to show that they are usable.
TEST_F(ScenarioTest, WaypointNumbersOutsideTheRangeReadNothingAndWriteNothing)
{
    Scen->Set_Waypoint(0, Cell(10, 20));
    Scen->Set_Waypoint(100, Cell(30, 40));
    EXPECT_TRUE(Scen->Is_Valid_Waypoint(0));
    EXPECT_TRUE(Scen->Is_Valid_Waypoint(100));

    // The two values next to the range catch a bound that is off by one, and the two extremes
    // catch arithmetic that overflows. The smallest number is written as a subtraction because its
    // digits alone do not fit an int.
    for (const int32_t number : {-1, 101, -2147483647 - 1, 2147483647}) {
        SCOPED_TRACE(number);
        Scen->Set_Waypoint(number, Cell(5, 5));
        Scen->Clear_Waypoint(number);
        EXPECT_FALSE(Scen->Is_Valid_Waypoint(number));
        // Starting from (7, 7) shows that a bad number still writes the no-cell value into the
        // result instead of leaving it untouched.
        Cell cell(7, 7);
        Scen->Get_Waypoint_Location(cell, number);
        EXPECT_EQ(cell, Cell());
    }
    // Counting the filled entries shows that none of the bad numbers landed in some other slot.
    int32_t set = 0;
    for (const Cell& waypoint : Scen->Waypoints) {
        set += waypoint == Cell() ? 0 : 1;
    }
    EXPECT_EQ(set, 2);
    Cell cell;
    Scen->Get_Waypoint_Location(cell, 100);
    EXPECT_EQ(cell, Cell(30, 40));

    // The no-cell value marks an empty waypoint.
    Scen->Set_Waypoint(0, Cell());
    EXPECT_FALSE(Scen->Is_Valid_Waypoint(0));
}

// Names count like spreadsheet columns: 0 to 25 are A to Z and 26 is AA. The names starting with C
// begin at 78, so 100 is 22 letters further, which gives CW. With no waypoint free the name is
// empty, not null.
TEST_F(ScenarioTest, FreeWaypointNameIsTheLowestEmptyOne)
{
    EXPECT_STREQ(Scen->Free_Waypoint_Name(), "A");
    for (int32_t number = 0; number <= 25; ++number) {
        Scen->Set_Waypoint(number, Cell(1, 1));
    }
    EXPECT_STREQ(Scen->Free_Waypoint_Name(), "AA");
    for (int32_t number = 26; number < ScenarioClass::WAYPOINT_COUNT; ++number) {
        Scen->Set_Waypoint(number, Cell(1, 1));
    }
    EXPECT_STREQ(Scen->Free_Waypoint_Name(), "");
    Scen->Clear_Waypoint(100);
    EXPECT_STREQ(Scen->Free_Waypoint_Name(), "CW");
}

TEST_F(ScenarioTest, VariableSettersAnswerTheOldValueAndFlagOnlyChanges)
{
    // The answer is the old value, here false, and not a sign of success.
    EXPECT_FALSE(Scen->Set_Global_Variable(3, true));
    EXPECT_TRUE(Scen->VariablesChanged);

    // The same value again: its value back, the flag left as it is.
    Scen->VariablesChanged = false;
    EXPECT_TRUE(Scen->Set_Global_Variable(3, true));
    EXPECT_FALSE(Scen->VariablesChanged);

    // Variables are numbered 0 to 49. Outside that range a setter answers false, which looks the
    // same as an old value of false, while a getter's false means that there is no such variable.
    for (const int32_t number : {-1, 50}) {
        EXPECT_FALSE(Scen->Set_Global_Variable(number, true));
        EXPECT_FALSE(Scen->Set_Local_Variable(number, true));
        bool value = true;
        EXPECT_FALSE(Scen->Get_Global_Variable(number, value));
        EXPECT_FALSE(Scen->Get_Local_Variable(number, value));
    }
    EXPECT_FALSE(Scen->VariablesChanged);

    bool value = false;
    EXPECT_TRUE(Scen->Get_Global_Variable(3, value));
    EXPECT_TRUE(value);
    // Global 3 was set and local 3 is still false, so the two sets are stored apart.
    EXPECT_TRUE(Scen->Get_Local_Variable(3, value));
    EXPECT_FALSE(value);
}

TEST_F(ScenarioTest, VariablesByNameMatchExactlyAndUnknownNamesChangeNothing)
{
    // Two records share the name so that the test can show which one a lookup takes: the lower
    // index, 4, while 9 stays as it was.
    std::strcpy(Scen->LocalVariables[4].Name, "Bridge");
    std::strcpy(Scen->LocalVariables[9].Name, "Bridge");

    // An unknown name answers true whether true or false was to be set, so this result cannot be
    // read as an old value. Names that differ only in case count as unknown.
    EXPECT_TRUE(Scen->Set_Local_Variable_By_Name("bridge", false));
    EXPECT_TRUE(Scen->Set_Local_Variable_By_Name("Nowhere", true));
    EXPECT_FALSE(Scen->VariablesChanged);

    EXPECT_FALSE(Scen->Set_Local_Variable_By_Name("Bridge", true));
    EXPECT_TRUE(Scen->LocalVariables[4].Value);
    EXPECT_FALSE(Scen->LocalVariables[9].Value);

    bool value = false;
    EXPECT_TRUE(Scen->Get_Local_Variable_By_Name("Bridge", value));
    EXPECT_TRUE(value);
    EXPECT_FALSE(Scen->Get_Local_Variable_By_Name("bridge", value));
    EXPECT_FALSE(Scen->Get_Global_Variable_By_Name("Bridge", value));

    // A variable counts as used when it has a name. Two are named here, and index 0 is the first
    // without one; once all have names the answer is -1.
    EXPECT_EQ(Scen->Local_Variable_Count(), 2);
    EXPECT_EQ(Scen->First_Free_Local_Variable(), 0);
    for (VariableRecord& record : Scen->LocalVariables) {
        std::strcpy(record.Name, "x");
    }
    EXPECT_EQ(Scen->First_Free_Local_Variable(), -1);
}

TEST_F(ScenarioTest, ASecondTimedFreezeRestartsTheTimerOnly)
{
    Scen->Start_Countdown(5);
    // A countdown of 5 lasts 300 ticks. After 100 of them 200 would be left, so the 300 found
    // below shows a full restart.
    Advance_Ticks(100);
    Scen->Start_Countdown(5);

    EXPECT_EQ(Scen->FreezeCount, 1);
    EXPECT_TRUE(Scen->FreezeTimed);
    EXPECT_EQ(Scen->FreezeTimer.Started, static_cast<int32_t>(Get_Tick_Count()));
    EXPECT_EQ(Scen->FreezeTimer.Remaining(), 300);
    Advance_Ticks(300);
    EXPECT_TRUE(Scen->FreezeTimer.Expired());
}

TEST_F(ScenarioTest, UntimedFreezesNeedOneReleaseEach)
{
    Log_Interface_Rows();
    // A value other than zero makes it visible that the freeze clears the frame.
    InputUnlockFrame = 1234;
    Scen->Start_Countdown(0);
    Scen->Start_Countdown(0);
    EXPECT_EQ(Scen->FreezeCount, 2);
    EXPECT_TRUE(Scen->InputLocked);
    EXPECT_TRUE(InputLocked);
    EXPECT_EQ(InputUnlockFrame, 0);
    // Two freezes leave only one set of calls, because the interface steps run when the count
    // rises from 0 and not for the second freeze.
    EXPECT_EQ(Calls, (Strings{"sound off", "abort drag", "keyboard clear"}));

    Calls.clear();
    // The first release lowers the count from 2 to 1 and changes nothing else. Only the one that
    // reaches 0 unlocks input and brings the sound back.
    Scen->Lock_Input_AI();
    EXPECT_TRUE(Scen->InputLocked);
    EXPECT_TRUE(Calls.empty());
    Scen->Lock_Input_AI();
    EXPECT_FALSE(Scen->InputLocked);
    EXPECT_FALSE(InputLocked);
    EXPECT_EQ(Calls, (Strings{"keyboard clear", "sound on"}));

    // A release with no freeze in force does nothing.
    Calls.clear();
    // The count stays at 0 and does not go negative, so a surplus release cannot cancel a later
    // freeze.
    Scen->Lock_Input_AI();
    EXPECT_EQ(Scen->FreezeCount, 0);
    EXPECT_TRUE(Calls.empty());
}

TEST_F(ScenarioTest, AFreezeUnderATriggersLockLeavesInputLocked)
{
    // The lock is taken before the freeze, and ending the freeze must restore that earlier state,
    // not simply unlock.
    Scen->Lock_Input();
    Scen->Start_Countdown(0);
    Scen->Lock_Input_AI();
    EXPECT_EQ(Scen->FreezeCount, 0);
    EXPECT_TRUE(Scen->InputLocked);
    EXPECT_TRUE(InputLocked);
}

TEST_F(ScenarioTest, FreezesStopPlayingTimeOnlyInSinglePlayerAndSkirmishGames)
{
    const struct {
        GameType type;
        bool stops;
    } cases[] = {
        {GAME_NORMAL, true}, {GAME_MODEM, false},    {GAME_NULL_MODEM, false},
        {GAME_IPX, false},   {GAME_INTERNET, false}, {GAME_SKIRMISH, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Session.Type = c.type;
        Scen->ElapsedTimer.Start();
        // Ten ticks pass before the freeze and ten during it. A game that stops its clock shows 10
        // and a network game shows 20.
        Advance_Ticks(10);
        Scen->Start_Countdown(0);
        Advance_Ticks(10);
        EXPECT_EQ(Scen->ElapsedTimer.Is_Running(), !c.stops);
        EXPECT_EQ(Scen->ElapsedTimer.Value(), c.stops ? 10 : 20);
        Scen->Lock_Input_AI();
        EXPECT_TRUE(Scen->ElapsedTimer.Is_Running());
        // A new timer drops the ticks counted so far, so the next game type starts from zero
        // again.
        Scen->ElapsedTimer = TickTimer();
    }
}

TEST_F(ScenarioTest, SuspendAndResumeAroundTheMenu)
{
    Log_Interface_Rows();
    ToolTipsOn = true;
    Scen->ElapsedTimer.Start();
    Suspend_Game();
    EXPECT_FALSE(Scen->ElapsedTimer.Is_Running());
    // The whole order is fixed by this comparison. The sound goes first and the redraw comes last,
    // after the tips and the drag selection are gone.
    EXPECT_EQ(Calls, (Strings{"sound off", "tips off", "abort drag", "default mouse", "redraw"}));

    Calls.clear();
    Resume_Game();
    EXPECT_TRUE(Scen->ElapsedTimer.Is_Running());
    EXPECT_EQ(Calls, (Strings{"revert mouse", "tips on", "sound on"}));

    // Tool tips that were off stay off; network games keep their time.
    ToolTipsOn = false;
    Session.Type = GAME_IPX;
    Suspend_Game();
    EXPECT_TRUE(Scen->ElapsedTimer.Is_Running());
    Calls.clear();
    Resume_Game();
    // The tips were off when the game was suspended, so resuming makes no call for them at all.
    EXPECT_EQ(Calls, (Strings{"revert mouse", "sound on"}));
    EXPECT_FALSE(ToolTipsOn);
}

// The steps other parts carry out, with the work that fills each.
TEST_F(ScenarioTest, RowsStillMissingWithTheirOwners)
{
    const Strings window = {"Abort_Drag_Select", "Keyboard_Clear",     "Sound_Suspend",
                            "Sound_Resume",      "Set_Default_Mouse", "Revert_Mouse_Shape",
                            "Full_Redraw"};
    const Strings campaign_list = {"Campaign_Side"};
    const Strings machine_profile = {"Processor_Class"};
    Strings expected;
    // The names are grouped by owner for the reader only. Both lists are sorted before comparing,
    // so the order of the real table does not matter.
    for (const Strings* owner : {&window, &campaign_list, &machine_profile}) {
        expected.insert(expected.end(), owner->begin(), owner->end());
    }
    Strings missing;
    for (const char* name : Missing_Scenario_Rows()) {
        missing.push_back(name);
    }
    std::sort(expected.begin(), expected.end());
    std::sort(missing.begin(), missing.end());
    EXPECT_EQ(missing, expected);

    // Radar.
    Strings steps;
    for (const char* name : Missing_Post_Load_Steps()) {
        steps.push_back(name);
    }
    EXPECT_EQ(steps, (Strings{"radar"}));
    // The refresh has to run through even though the radar step has nothing behind it yet.
    Post_Load_Refresh();
}

// Three ways of having no side to report: no campaign chosen, an index without a campaign behind
// it, and a network game without players. Each falls back to 0.
TEST_F(ScenarioTest, PlayerSideWithoutCampaignsOrPlayersIsZero)
{
    EXPECT_EQ(Scen->CampaignIndex, -1);
    EXPECT_EQ(Get_Player_Side(), 0);
    Scen->CampaignIndex = 0;
    EXPECT_EQ(Get_Player_Side(), 0);
    Session.Type = GAME_IPX;
    EXPECT_EQ(Get_Player_Side(), 0);
}

// A clock of 800 MHz would turn 1000 into 1000 * 200 / 800 = 250, and processor class 6 takes a
// further 0.8 of that, 200. Class 5 gets no such factor. When no speed could be measured the value
// comes back unscaled.
TEST_F(ScenarioTest, CPUScalingDividesByTheMeasuredClock)
{
    const int32_t megahertz = Processor_Speed_MHz();
    if (megahertz <= 0) {
        EXPECT_EQ(Scale_By_CPU_Speed(1000), 1000);
        return;
    }
    EXPECT_EQ(Scale_By_CPU_Speed(1000), static_cast<int32_t>(1000.0 * 200 / megahertz));
    ScenarioRows.Processor_Class = [] { return 6; };
    EXPECT_EQ(Scale_By_CPU_Speed(1000), static_cast<int32_t>(1000.0 * 0.8 * 200 / megahertz));
    ScenarioRows.Processor_Class = [] { return 5; };
    EXPECT_EQ(Scale_By_CPU_Speed(1000), static_cast<int32_t>(1000.0 * 200 / megahertz));
}

TEST_F(ScenarioTest, SkirmishDescriptionIsCutToItsField)
{
    TempFolder folder;
    const std::u16string text(60, u'x');
    Write_Bytes(folder / "game.csf", Write_CSF_Image({{"GUI:SkirmishGame", {{text, ""}}}}));
    // Only game.csf exists in the folder although game.str is asked for, so the load succeeds by
    // finding the CSF file next to it.
    ASSERT_EQ(StringTable_Load((folder / "game.str").c_str()), 1);

    Session.Type = GAME_SKIRMISH;
    // The field holds 44 characters and a terminator at index 44. Putting a mark there first shows
    // that the reset writes the terminator itself and does not rely on an old zero.
    Scen->Description[44] = u'!';
    Scen->Reset();
    EXPECT_EQ(std::u16string(Scen->Description), std::u16string(44, u'x'));
    StringTable_Shutdown();
}

TEST_F(ScenarioTest, StormHooksTakeTheScenariosTints)
{
    Install_Scenario_Hooks();
    int32_t percent[3] = {};
    StormLighting.Storm_Tint(percent);
    EXPECT_EQ((std::vector<int32_t>(percent, percent + 3)), (std::vector<int32_t>{175, 150, 125}));
    Scen->IonRed = 40;
    Scen->IonGreen = 50;
    Scen->IonBlue = 60;
    // The hook reads the scenario at the time of the call, so changes made after installing it
    // take effect.
    StormLighting.Ion_Tint(percent);
    EXPECT_EQ((std::vector<int32_t>(percent, percent + 3)), (std::vector<int32_t>{40, 50, 60}));

    // Without a scenario both hooks answer 100 percent for each colour instead of reaching through
    // the null pointer.
    Scen = nullptr;
    StormLighting.Ion_Tint(percent);
    EXPECT_EQ((std::vector<int32_t>(percent, percent + 3)), (std::vector<int32_t>{100, 100, 100}));
    StormLighting.Storm_Tint(percent);
    EXPECT_EQ((std::vector<int32_t>(percent, percent + 3)), (std::vector<int32_t>{100, 100, 100}));

    Session.Type = GAME_INTERNET;
    EXPECT_EQ(MoviePlay.Session_Game_Type(), 4);
    // The hooks are global and would go on reading Scen in later tests, so they are taken out
    // again.
    StormLighting = StormLightingHooks();
    MoviePlay.Session_Game_Type = nullptr;
}

}  // namespace
