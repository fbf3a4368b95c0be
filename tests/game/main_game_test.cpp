// The outer loop on the tiny world with the shell's two entries of this test:
// games chosen, run and left, the menu requests between frames, the end
// flags, play mode and the statistics file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ai/house.h"
#include "audio/audio_engine.h"
#include "display/tactical.h"
#include "io/file/mix_file.h"
#include "ui/dialogs/dialog_rows.h"
#include "app/init_game.h"
#include "game/event.h"
#include "game/game_loop.h"
#include "game/main_game.h"
#include "game/main_loop.h"
#include "game/queue.h"
#include "net/modes/game_mode.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "platform/win32/message_box.h"
#include "scenario/scenario.h"
#include "scenario/scenario_rows.h"
#include "ui/options.h"
#include "world/test_world.h"

namespace {

// What happened, in order.
std::vector<std::string> Calls;
int32_t InitResult = 0;
// Select_Game answers these in turn, then false.
std::vector<bool> Selections;

}  // namespace

// Defined outside the unnamed namespace so that it has external linkage and Main_Game's call
// reaches it. It only notes the call and hands back the result the test chose.
int32_t Init_Game()
{
    Calls.push_back("init");
    return InitResult;
}

// Takes the next answer off the front of Selections. Once the list is empty it answers false,
// which is how a test gets Main_Game to return: with {true}, the first call starts a game and the
// second ends the loop.
bool Select_Game(bool)
{
    Calls.push_back("select");
    if (Selections.empty()) {
        return false;
    }
    const bool chosen = Selections.front();
    Selections.erase(Selections.begin());
    // A game played to its win leaves GameActive false, so a chosen game has to raise it again.
    // The empty-list path above leaves the flag as it was.
    GameActive = chosen;
    return chosen;
}

namespace {

// Gives each test a fresh tiny world with a player house and empty hook tables. Much of the state
// the loop works on is global, so SetUp clears what a test reads and TearDown puts back what a
// test may have changed.
class MainGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here leaves SetUp at once and the test body is skipped, but TearDown
        // still runs.
        ASSERT_TRUE(World.Loaded()) << World.Error();
        World.Set_Player(World.House("Azure"));
        World.Frame();  // the test clock
        Calls.clear();
        Selections.clear();
        InitResult = 0;
        // Starting from default tables means that a test meets only the hooks it installs itself.
        MainGameRows = MainGameRowTable{};
        SessionRows = SessionRowTable{};
        // Play mode off stops the sound effects once; on, it shows only in
        // Session.Is_Playing().
        SessionRows.Stop_Sound_Effects = [] { Calls.push_back("end play"); };
        // Events still queued from before would turn up in the lists that the surrender test
        // compares.
        while (OutList.Count > 0) {
            OutList.Next();
        }
    }
    void TearDown() override
    {
        // Menus enter play mode again; the game's end leaves it.
        if (Session.Is_Playing()) {
            // Has to come before the game speed is set below: leaving play mode writes the
            // player's kept speed back into Options.GameSpeed and would overwrite the 3.
            Session.End_Play();
        }
        MainGameRows = MainGameRowTable{};
        SessionRows = SessionRowTable{};
        MainLoopRows = MainLoopRowTable{};
        Session.Type = GAME_NORMAL;
        MenuRequest = 0;
        SurrenderGate = true;
        PlayerWins = PlayerLoses = PlayerRestarts = PlayerAborts = false;
        while (OutList.Count > 0) {
            OutList.Next();
        }
        Options.GameSpeed = 3;
        // Some tests end with GameActive false, either through their win routine or by clearing it
        // directly.
        GameActive = true;
    }
    // Dereferences PlayerPtr without a check, so it relies on SetUp having chosen a player house.
    HouseClass& Player() { return *PlayerPtr; }

    TestWorld World{"tiny"};
};

// The frame on which a test raises a flag, counted by the planning step.
int32_t FramesRun = 0;
// FramesRun is not reset by the restart, so the count runs on through both rounds: frames 1 and 2
// belong to the first and raise the restart, frames 3 and 4 to the second and raise the win. The
// entry also tells whether play mode was on during the frame.
void Count_Frame()
{
    ++FramesRun;
    Calls.push_back(Session.Is_Playing() ? "frame" : "frame out of play");
    if (FramesRun == 2) {
        PlayerRestarts = true;
    }
    if (FramesRun == 4) {
        PlayerWins = true;
    }
}

// Follows one call of Main_Game from start to finish. The restart goes back into play without a
// new "select", while the win ends the game and leads to the second "select", which finds no
// answer left and lets Main_Game return.
TEST_F(MainGame, PlaysOneGameThroughARestartToItsWinThenQuits)
{
    Selections = {true};
    FramesRun = 0;
    MainLoopRows.Planning_AI = Count_Frame;
    MainGameRows.Do_Restart = [] { Calls.push_back("restart"); };
    MainGameRows.Do_Win = [] {
        Calls.push_back("win");
        // The win flag alone does not end the game; the routine has to drop GameActive for the
        // frame loop to be left. The restart routine leaves it set, so play goes on.
        GameActive = false;
    };
    MainGameRows.Release_Interface_Artwork = [] { Calls.push_back("release art"); };
    Main_Game();
    // A frame that raises a flag ends before the planning step: frames 2 and
    // 4 raise theirs on the next Main_Loop's first steps, so the frame on
    // which the flag is seen counts no planning step.
    EXPECT_EQ(Calls, (std::vector<std::string>{"init", "select", "frame", "frame", "end play", "restart", "frame",
                                               "frame", "release art", "end play", "win", "release art",
                                               "end play", "select"}));
    EXPECT_FALSE(Session.Is_Playing());
    EXPECT_FALSE(PlayerWins || PlayerRestarts);
}

// Result 0 leads on to the game selection, 1 returns without a word, and -1 returns after showing
// one message box. Selections stays empty, so even the first case returns after a single "select".
TEST_F(MainGame, InitGameDecidesWhetherGamesAreOffered)
{
    static std::vector<std::string> boxes;
    // Catches the boxes so that nothing waits for a click. The handler takes no capture, which is
    // why boxes is static. A box with the stop icon is marked in its text for the check at the
    // end.
    const MessageBoxHandler previous = Set_Message_Box_Handler([](HWND, const char* text, const char*, uint32_t style) {
        boxes.push_back(std::string(text) + ((style & MB_ICONHAND) != 0 ? " (stop)" : ""));
        return int32_t(1);
    });
    const struct {
        int32_t Result;
        std::vector<std::string> Calls;
        size_t Boxes;
    } cases[] = {
        {0, {"init", "select"}, 0},
        {1, {"init"}, 0},
        {-1, {"init"}, 1},
    };
    for (const auto& c : cases) {
        // Main_Game runs once per case, so both records must start empty for the comparison to
        // cover one run only.
        Calls.clear();
        boxes.clear();
        InitResult = c.Result;
        Main_Game();
        EXPECT_EQ(Calls, c.Calls) << c.Result;
        EXPECT_EQ(boxes.size(), c.Boxes) << c.Result;
    }
    // boxes still holds what the last case left, so the -1 case has to stay at the end of the
    // table.
    EXPECT_NE(boxes[0].find("(stop)"), std::string::npos);
    Set_Message_Box_Handler(previous);
}

// Request 5 opens the controls, which ask for 4 on their first visit. That opens the keyboard
// dialog, which returns to the controls; left alone this time, they return to the game menu, and
// when that asks for nothing more the request is 0 and play resumes.
TEST_F(MainGame, MenuDialogsMoveTheRequestAndARequestWithoutADialogIsCleared)
{
    static bool controls_opened_keyboard = false;
    // A static keeps its value when the test is repeated in one process, so it is reset here as
    // well as initialised.
    controls_opened_keyboard = false;
    MainGameRows.Game_Menu_Dialog = [] { Calls.push_back("menu"); };
    MainGameRows.Keyboard_Dialog = [] { Calls.push_back("keyboard"); };
    MainGameRows.Game_Controls_Dialog = [] {
        Calls.push_back("controls");
        // The elapsed time does not run under a menu.
        EXPECT_FALSE(Scen->ElapsedTimer.Is_Running());
        // Only the first visit moves on to the keyboard. Without this the two dialogs would keep
        // opening each other and Process_Menu_Request would not return.
        if (!controls_opened_keyboard) {
            controls_opened_keyboard = true;
            MenuRequest = 4;
        }
    };
    // Started by hand so that the stop under the dialog and the running timer afterwards can both
    // be observed.
    Scen->ElapsedTimer.Start();
    MenuRequest = 5;
    Process_Menu_Request();
    EXPECT_EQ(Calls, (std::vector<std::string>{"controls", "keyboard", "controls", "menu"}));
    EXPECT_TRUE(Session.Is_Playing());
    EXPECT_EQ(MenuRequest, 0);
    EXPECT_TRUE(Scen->ElapsedTimer.Is_Running());

    // No hook is installed for these requests, or they name no dialog at all. The empty Calls list
    // also shows that play mode was not left in passing, since leaving it notes "end play".
    for (const int32_t request : {6, 7, 8, 9, 3, 12, -1}) {
        Calls.clear();
        MenuRequest = request;
        Process_Menu_Request();
        EXPECT_EQ(MenuRequest, 0) << request;
        EXPECT_TRUE(Calls.empty()) << request;
        EXPECT_TRUE(Session.Is_Playing()) << request;
    }
}

// Outside network games the menu shows even to a defeated house with the gate shut. In a network
// game the house must not be defeated, and the gate must be open unless the house has won.
TEST_F(MainGame, NetworkHousesOutOfTheGameOrPastTheirSurrenderGetNoMenu)
{
    MainGameRows.Game_Menu_Dialog = [] { Calls.push_back("menu"); };
    const struct {
        GameType Type;
        bool Defeated;
        bool Gate;
        bool Won;
        bool Shown;
    } cases[] = {
        {GAME_NORMAL, true, false, false, true},
        {GAME_IPX, false, true, false, true},
        {GAME_IPX, true, true, false, false},
        {GAME_IPX, false, false, false, false},
        {GAME_INTERNET, false, false, true, true},
    };
    for (const auto& c : cases) {
        Calls.clear();
        Session.Type = c.Type;
        Player().IsDefeated = c.Defeated;
        Player().IsToWin = c.Won;
        SurrenderGate = c.Gate;
        MenuRequest = 1;
        Process_Menu_Request();
        // A refused request is cleared too, otherwise it would still be pending on the next call.
        EXPECT_EQ(MenuRequest, 0);
        EXPECT_EQ(!Calls.empty() && Calls[0] == "menu", c.Shown) << c.Type << c.Defeated << c.Gate << c.Won;
        if (c.Won) {
            // The winning case starts with the gate shut, so finding it open means that handling
            // the request opened it.
            EXPECT_TRUE(SurrenderGate);
        }
    }
    Player().IsDefeated = false;
    Player().IsToWin = false;
}

// Request 2 is the surrender and request 3 the abort dialog. Neither acts on the game directly
// here: they queue events in OutList, apart from the restart, which raises PlayerRestarts.
TEST_F(MainGame, SurrenderAndAbortQueueTheirEvents)
{
    static bool answer = true;
    static int32_t abort_result = 0;
    MainGameRows.Confirm_Box = [](const WideChar*) { return answer; };
    MainGameRows.Abort_Dialog = [] { return abort_result; };
    // Empties the queue while reading it, so every case starts from an empty OutList without
    // further clearing.
    const auto queued = [] {
        std::vector<EventType> types;
        while (OutList.Count > 0) {
            types.push_back(OutList.First().Type());
            OutList.Next();
        }
        return types;
    };
    for (const bool ok : {false, true}) {
        answer = ok;
        SurrenderGate = true;
        MenuRequest = 2;
        Process_Menu_Request();
        EXPECT_EQ(queued(), ok ? std::vector<EventType>{EventType::DESTRUCT} : std::vector<EventType>{});
        // A confirmed surrender shuts the gate, and a declined one leaves it open so that the
        // player can ask again.
        EXPECT_EQ(SurrenderGate, !ok);
    }
    // A house that has won is not asked.
    answer = true;
    // The answer is yes here, so an empty queue cannot come from the player declining.
    Player().IsToWin = true;
    MenuRequest = 2;
    Process_Menu_Request();
    EXPECT_TRUE(queued().empty());
    Player().IsToWin = false;

    // What each result of the abort dialog leads to. Result 3 both surrenders and leaves, and the
    // comparison is ordered, so DESTRUCT must be queued ahead of EXIT.
    const struct {
        int32_t Result;
        std::vector<EventType> Events;
        bool Restarts;
    } results[] = {
        {2, {EventType::EXIT}, false},
        {3, {EventType::DESTRUCT, EventType::EXIT}, false},
        {4, {EventType::DESTRUCT}, false},
        {5, {}, true},
        {1, {}, false},
    };
    for (const auto& r : results) {
        abort_result = r.Result;
        // Result 5 comes just before result 1; without this reset its raised flag would be taken
        // for the work of result 1.
        PlayerRestarts = false;
        MenuRequest = 3;
        Process_Menu_Request();
        EXPECT_EQ(queued(), r.Events) << r.Result;
        EXPECT_EQ(PlayerRestarts, r.Restarts) << r.Result;
    }
    PlayerRestarts = false;
}

// With several flags raised, one routine runs, in the order win, lose, restart, abort. The cases
// overlap on purpose: the first raises all four and only "win" is noted, the second raises lose
// and restart and only "lose" is noted.
TEST_F(MainGame, EndFlagsRunOneEndRoutineUnderLockedInputAndAreClearedTogether)
{
    static int32_t nesting = -1;
    static bool locked = false;
    // Reads the nesting and the input lock from inside the end routine, since both are different
    // again once Check_Game_End has returned.
    const auto note = [](const char* name) {
        Calls.push_back(name);
        nesting = Session.DialogNesting;
        locked = Scen->InputLocked;
    };
    // The routines below capture nothing and so cannot call the local closure note; a static copy
    // can be named from them.
    static decltype(note) record = note;
    MainGameRows.Do_Win = [] { record("win"); };
    MainGameRows.Do_Lose = [] { record("lose"); };
    MainGameRows.Do_Restart = [] { record("restart"); };
    MainGameRows.Do_Abort = [] { record("abort"); };
    const struct {
        bool Wins, Loses, Restarts, Aborts;
        const char* Routine;
    } cases[] = {
        {true, true, true, true, "win"},
        {false, true, true, false, "lose"},
        {false, false, true, true, "restart"},
        {false, false, false, true, "abort"},
    };
    for (const auto& c : cases) {
        Calls.clear();
        PlayerWins = c.Wins;
        PlayerLoses = c.Loses;
        PlayerRestarts = c.Restarts;
        PlayerAborts = c.Aborts;
        Session.Begin_Play();
        // Raised so that the check further down can see Check_Game_End clear it.
        Set_Main_Loop_Active();
        // False means that the loop goes on. The answer follows GameActive, not the flags: these
        // routines leave the game active, so even a handled win gives false here.
        EXPECT_FALSE(Check_Game_End());
        EXPECT_EQ(Calls, (std::vector<std::string>{"end play", c.Routine}));
        EXPECT_TRUE(Session.Is_Playing());
        EXPECT_EQ(nesting, 1);
        EXPECT_TRUE(locked);
        EXPECT_EQ(Session.DialogNesting, 0);
        EXPECT_FALSE(PlayerWins || PlayerLoses || PlayerRestarts || PlayerAborts);
        EXPECT_FALSE(Main_Loop_Active());
    }
    Calls.clear();
    EXPECT_FALSE(Check_Game_End());
    EXPECT_TRUE(Calls.empty());
    // With no flag raised, an inactive game alone is enough for the answer true.
    GameActive = false;
    EXPECT_TRUE(Check_Game_End());
}

// Tips follow the player's option as play starts; a decided game turns them
// off for its end routine and back by the option after it.
TEST_F(MainGame, TipsFollowTheOptionAndRestAtADecidedEnd)
{
    static std::vector<std::string> tips;
    tips.clear();
    // The fixture does not reset ScenarioRows, so this test keeps the old hook and puts it back
    // itself.
    const auto kept = ScenarioRows.Set_Tool_Tips;
    ScenarioRows.Set_Tool_Tips = [](bool on) {
        tips.push_back(on ? "on" : "off");
        return false;
    };
    MainGameRows.Do_Win = [] { tips.push_back("win"); };
    MainGameRows.Do_Lose = [] { tips.push_back("lose"); };
    MainGameRows.Do_Restart = [] { tips.push_back("restart"); };
    const struct {
        bool Option, Wins, Loses, Restarts;
        // A win or loss gives one "off" for leaving play mode and one for the end routine, then
        // the player's option. A restart gives only the first, and Check_Game_End does not turn
        // the tips back on; the loop below shows Start_Game_Play applying the option.
        std::vector<std::string> Expected;
    } cases[] = {
        // Leaving play mode turns them off too.
        {true, true, false, false, {"off", "off", "win", "on"}},
        {false, false, true, false, {"off", "off", "lose", "off"}},
        {true, false, false, true, {"off", "restart"}},
    };
    for (const auto& c : cases) {
        tips.clear();
        Options.ToolTips = c.Option;
        PlayerWins = c.Wins;
        PlayerLoses = c.Loses;
        PlayerRestarts = c.Restarts;
        Session.Begin_Play();
        // Drops whatever Begin_Play reported, so that the list holds only the calls made by
        // Check_Game_End.
        tips.clear();
        Set_Main_Loop_Active();
        Check_Game_End();
        EXPECT_EQ(tips, c.Expected);
    }
    for (const bool option : {false, true}) {
        // Play mode is left first so that each start begins outside it, and the clear that follows
        // drops the "off" this causes.
        Session.End_Play();
        tips.clear();
        Options.ToolTips = option;
        Start_Game_Play();
        EXPECT_EQ(tips, (std::vector<std::string>{option ? "on" : "off"}));
    }
    ScenarioRows.Set_Tool_Tips = kept;
    Options.ToolTips = true;
}

// The game mode hears the outcome in network games only.
TEST_F(MainGame, TheGameModeLearnsTheOutcomeOfANetworkGame)
{
    // Stands in for the session's game mode and records each outcome it is told, in order.
    struct Spy : MultiplayerGameMode {
        using MultiplayerGameMode::MultiplayerGameMode;
        void End_Of_Game(bool won) override { Heard.push_back(won ? "won" : "lost"); }
        std::vector<std::string> Heard;
    } mode(WideString(u"m"), WideString(u"d"), Kstring(), Kstring("standard"), true, 1);
    // Points at a local object, so it must be set back to null before mode goes out of scope.
    Session.GameMode = &mode;
    // Six types with two outcomes each make twelve ended games, of which only four are reported: a
    // win and a loss for each of two types.
    for (const GameType type : {GAME_NORMAL, GAME_MODEM, GAME_NULL_MODEM, GAME_IPX, GAME_INTERNET, GAME_SKIRMISH}) {
        for (const bool won : {true, false}) {
            Session.Type = type;
            PlayerWins = won;
            PlayerLoses = !won;
            Set_Main_Loop_Active();
            Check_Game_End();
        }
    }
    Session.GameMode = nullptr;
    EXPECT_EQ(mode.Heard, (std::vector<std::string>{"won", "lost", "won", "lost"}));
}

// Begin_Play keeps the player's speed and End_Play gives it back. In GAME_NORMAL, 5 becomes 2
// during play and 5 again afterwards; in a skirmish it stays 5 throughout.
TEST_F(MainGame, PlayModeForcesSpeedTwoInSinglePlayerAndUnlocksInputThreeFramesOn)
{
    for (const GameType type : {GAME_NORMAL, GAME_SKIRMISH}) {
        Session.Type = type;
        Options.GameSpeed = 5;
        Session.Begin_Play();
        EXPECT_EQ(Options.GameSpeed, type == GAME_NORMAL ? 2 : 5);
        // Again after a menu: the speed kept is still the player's.
        Session.Begin_Play();
        // Had the second Begin_Play kept the speed anew, it would have kept the forced 2 and this
        // would restore 2 instead of 5.
        Session.End_Play();
        EXPECT_EQ(Options.GameSpeed, 5);
    }
    Session.Type = GAME_SKIRMISH;
    // Input still locked from before keeps its own unlock frame.
    Scen->Unlock_Input();
    const int32_t frame = GameFrame;
    Session.Begin_Play();
    EXPECT_EQ(InputUnlockFrame, frame + 3);
    EXPECT_TRUE(Scen->InputLocked);
    // Three frames bring the game to the unlock frame with the input still locked; it takes the
    // one after that to release it.
    World.Frame(3);
    EXPECT_TRUE(Scen->InputLocked);
    World.Frame();
    EXPECT_FALSE(Scen->InputLocked);
    Session.End_Play();
}

// The current folder and the data folder are separate directories under one temporary root, so a
// file written to the wrong place is noticed.
TEST_F(MainGame, StatisticsFileOfAnInternetGame)
{
    // Written into the user's data folder, never the current one.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "main_game_stats";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "cwd");
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(folder / "cwd");
    const char* data_home = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, because changing the environment may invalidate the pointer getenv
    // returned. Afterwards data_home is used only to tell whether the variable was set.
    const std::string kept_data_home = data_home != nullptr ? data_home : "";
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    const std::filesystem::path stats_file = folder / "data" / "xengine" / "mpstats.txt";
    Write_Network_Statistics();
    EXPECT_FALSE(std::filesystem::exists(stats_file)) << "single player";

    Session.Type = GAME_INTERNET;
    Session.MaxMaxAhead = 24;
    Session.LatencyFudge = 2;
    Options.GameSpeed = 1;
    // Fills the first entry and returns how many were filled, which gives the single "Local
    // address" line.
    MainGameRows.Local_Addresses = [](uint8_t (*addresses)[4], int32_t) {
        const uint8_t one[4] = {10, 0, 0, 7};
        std::copy(one, one + 4, addresses[0]);
        return int32_t(1);
    };
    const std::string frames = "Frames: " + std::to_string(GameFrame) + "\n";
    // The average is a whole number, and with no samples taken it is 0 rather than a division by
    // zero.
    const uint32_t fps = FramesPerSecondSamples != 0 ? FramesPerSecondSum / FramesPerSecondSamples : 0;
    const std::string head = frames + "Average FPS: " + std::to_string(fps) +
                             "\nMax MaxAhead: 24\nLatency setting: 2\nGame speed setting: 1\n"
                             "Local address: 10.0.0.7\n";
    // Opens the file afresh on each call, so it sees the latest write. A file that does not exist
    // reads as an empty string.
    const auto read = [&stats_file] {
        std::ifstream in(stats_file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    Write_Network_Statistics();
    EXPECT_EQ(read(), head);

    // Slots 0 to 2 stay unnamed, and the file then shows just one player block, so slots without a
    // name are skipped and not written as blanks. The seven counters get different values so that
    // swapped fields would show.
    SessionData::PlayerStats& stats = Session.Stats[3];
    std::snprintf(stats.Name, sizeof(stats.Name), "Quill");
    const uint8_t address[4] = {192, 168, 1, 2};
    std::copy(address, address + 4, stats.Address);
    stats.MaxAvgRoundTrip = 1;
    stats.MaxRoundTrip = 2;
    stats.Resends = 3;
    stats.FrameSyncStalls = 4;
    stats.CommandCountStalls = 5;
    stats.Lost = 6;
    stats.PercentLost = 7;
    Write_Network_Statistics();
    // The head appears once although this is the second write, so the file is replaced and not
    // appended to.
    EXPECT_EQ(read(), head + "\nName: Quill\nAddress: 192.168.1.2\nMax avg round trip: 1\nMax round trip: 2\n"
                             "Resends: 3\nFrame sync stalls: 4\nCommand cound stalls: 5\nLost: 6\nPercent lost: 7\n");
    // Session outlives the test, so the slot and the two settings are emptied by hand; TearDown
    // does not touch them.
    stats = SessionData::PlayerStats{};
    Session.MaxMaxAhead = 0;
    Session.LatencyFudge = 0;
    // A relative path, so it looks in the test's current folder and has to be checked before the
    // old one is restored.
    EXPECT_FALSE(std::filesystem::exists("mpstats.txt"));
    // The process has to move out of the temporary folder before that folder is removed.
    std::filesystem::current_path(was);
    if (data_home != nullptr) {
        setenv("XDG_DATA_HOME", kept_data_home.c_str(), 1);
    } else {
        // A variable that was not set is removed again, since an empty one would not be the same
        // state.
        unsetenv("XDG_DATA_HOME");
    }
    std::filesystem::remove_all(folder);
}

// A modem game is served only while its link is up, a null-modem game even without that, and the
// other types in the table not at all. This test has no fixture, so it restores the rows and the
// game type itself.
TEST(CallBack, ServesTheSerialLinkAndTheOnlineClientByGameType)
{
    static std::vector<std::string> served;
    static bool link_up = false;
    CallBackRows.Serial_Service = [] { served.push_back("serial"); };
    CallBackRows.Serial_Link_Up = [] { return link_up; };
    CallBackRows.Online_Pump = [] { served.push_back("online"); };
    const struct {
        GameType Type;
        bool LinkUp;
        std::vector<std::string> Served;
    } cases[] = {
        {GAME_NORMAL, true, {}},
        {GAME_MODEM, false, {}},
        {GAME_MODEM, true, {"serial"}},
        {GAME_NULL_MODEM, false, {"serial"}},
        {GAME_IPX, true, {}},
        {GAME_SKIRMISH, true, {}},
    };
    for (const auto& c : cases) {
        served.clear();
        Session.Type = c.Type;
        link_up = c.LinkUp;
        Call_Back();
        EXPECT_EQ(served, c.Served) << c.Type;
    }
    // The online client is pumped at most once per calendar second, and not
    // once its connection was lost.
    Session.Type = GAME_INTERNET;
    served.clear();
    Call_Back();
    Call_Back();
    // Only an upper bound: two calls in a row need not pump at all.
    EXPECT_LE(served.size(), 1u);
    CallBackRows.Online_Lost = [] { return true; };
    served.clear();
    for (int32_t i = 0; i < 3; ++i) {
        Call_Back();
    }
    EXPECT_TRUE(served.empty());
    EXPECT_FALSE(Call_Back_Hook());
    CallBackRows = CallBackRowTable{};
    Session.Type = GAME_NORMAL;
}

TEST(GameLoopRows, TheLowerLayersGetTheLoopsAnswers)
{
    Install_Game_Loop_Rows();
    EXPECT_EQ(AudioRows.Call_Back, &Call_Back);
    EXPECT_EQ(MixCacheCallBack, &Call_Back);
    EXPECT_FALSE(TacticalRows.Playback_Active());
    Session.DebugFlags = SessionData::RECORD_PLAYBACK;
    EXPECT_TRUE(TacticalRows.Playback_Active());
    Session.DebugFlags = 0;
    // Frames are held by a wait count above zero or by a starting game. Each condition is raised
    // alone, so neither can hide the other.
    EXPECT_FALSE(DialogRows.Game_Frames_Held());
    Session.WaitCount = 2;
    EXPECT_TRUE(DialogRows.Game_Frames_Held());
    Session.WaitCount = 0;
    Session.GameStarting = true;
    EXPECT_TRUE(DialogRows.Game_Frames_Held());
    Session.GameStarting = false;
    // The installed hooks are global, so they are taken out again to keep them from later tests in
    // the same process.
    AudioRows.Call_Back = nullptr;
    MixCacheCallBack = nullptr;
    TacticalRows.Playback_Active = nullptr;
    DialogRows = DialogRowTable{};
}

// Owners fill these in; each leaves its list when its owner arrives.
TEST(GameLoopRows, RowsOfLaterOwners)
{
    // Joins each row and its owner into one string, so that a mismatch prints readably and the
    // comparison covers names, owners and order together.
    const auto names = [](const std::vector<RowOwner>& rows) {
        std::vector<std::string> out;
        for (const RowOwner& row : rows) {
            out.push_back(std::string(row.Row) + " <- " + row.Owner);
        }
        return out;
    };
    const std::string planning = "Command bar, credits counter, planning model and building plans";
    EXPECT_EQ(names(Main_Loop_Missing_Rows()),
              (std::vector<std::string>{
                  "Theme_Music <- Speech, music themes, audio content",
                  "Flush_Planned_Orders <- " + planning,
                  "Planning_AI <- " + planning,
              }));
    const std::string options = "Keyboard, sound, options and video dialogs, in-game menu, end credits, drop-ship";
    const std::string ending = "Reinforcements, remaining trigger actions, mission end, carry-over, neurons";
    const std::string results = "Tournament state, campaign, conflicts, results report, net-utility events";
    const MainGameRowTable kept = MainGameRows;
    // The list is taken from an emptied table so that it does not depend on hooks installed
    // elsewhere; the former table is put back afterwards. Confirm_Box and Local_Addresses belong
    // to the same table but are not listed, even when it is empty.
    MainGameRows = MainGameRowTable{};
    EXPECT_EQ(names(Main_Game_Missing_Rows()),
              (std::vector<std::string>{
                  "Game_Menu_Dialog <- " + options,
                  "Abort_Dialog <- " + options,
                  "Keyboard_Dialog <- " + options,
                  "Game_Controls_Dialog <- " + options,
                  "Sound_Dialog <- " + options,
                  "Show_Page_Dialog <- Log-in road, server and channel/player lists, entry flow, new account, patch "
                  "dialogs",
                  "Diplomacy_Dialog <- Running/input/drawing plans, player list, beacons",
                  "Restate_Dialog <- Message box, side/colour controls, map previews, skirmish, load/save, "
                  "objectives, game selection",
                  "Do_Win <- " + ending,
                  "Do_Lose <- " + ending,
                  "Do_Restart <- " + ending,
                  "Do_Abort <- " + ending,
                  "Start_Results_Timer <- " + results,
                  "Report_Game_Result <- " + results,
                  "Result_Reported <- " + results,
                  "Release_Interface_Artwork <- Interface artwork, frames, map-selection engine; UI art pack",
                  "Serial_Sign_Off <- Serial port, modem settings, phone book, null-modem link",
              }));
    MainGameRows = kept;
    const std::string serial = "Serial port, modem settings, phone book, null-modem link";
    const std::string online = "Online service stand-in, API, containers, sinks, client core, options, persona file";
    EXPECT_EQ(names(Call_Back_Missing_Rows()),
              (std::vector<std::string>{"Serial_Service <- " + serial, "Serial_Link_Up <- " + serial,
                                        "Online_Pump <- " + online, "Online_Lost <- " + online}));
}

}  // namespace
