// The frame loop on the tiny world: pacing by game type on the test clock,
// the inactive window, end flags, the unlock frame, the frame rate sample and
// the per-frame block of a session recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "display/tactical.h"
#include "game/selection.h"
#include "objects/core/target.h"
#include "objects/units/unit.h"
#include "rules/unit_type.h"
#include "app/globals.h"
#include "app/timer_period.h"
#include "foundation/byte_order.h"
#include "game/game_loop.h"
#include "game/main_loop.h"
#include "graphics/surface/ddraw_setup.h"
#include "io/file/ram_file.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "scenario/scenario.h"
#include "ui/dialogs/dialog_rows.h"
#include "ui/options.h"
#include "world/test_world.h"

namespace {

// Session, Options, MainLoopRows, LagFrames and the end flags are globals that outlive a test, so
// TearDown puts back what tests change there. A test that changes another global, such as
// GameInFocus, GameActive or Frame_Sleep, has to restore it itself.
class MainLoopWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        World.Frame();  // installs the test clock
    }
    void TearDown() override
    {
        // A default-constructed SessionData supplies the starting values, so they need no second
        // copy here.
        const SessionData plain;
        Session.Type = plain.Type;
        Session.CommProtocol = plain.CommProtocol;
        Session.DesiredFrameRate = plain.DesiredFrameRate;
        Session.MaxAhead = plain.MaxAhead;
        Session.DebugFlags = 0;
        Session.RecordFile = nullptr;
        // A fresh table drops every callback a test installed; some of them write into that test's
        // own static lists.
        MainLoopRows = MainLoopRowTable{};
        PlayerWins = PlayerLoses = PlayerRestarts = PlayerAborts = false;
        std::memset(LagFrames, 0, sizeof(LagFrames));
        Options.GameSpeed = 3;
    }
    // Lets the test clock's time pass.
    static void Virtual_Wait(uint32_t ms) { Frame_Sleep(ms); }
    // Milliseconds of test clock that one frame takes.
    uint32_t Frame_Length()
    {
        // Unsigned subtraction gives the right span even if the clock wraps between the two
        // readings.
        const uint32_t before = TestWorld::Frame_Clock();
        World.Frame();
        return TestWorld::Frame_Clock() - before;
    }

    TestWorld World{"tiny"};
};

TEST_F(MainLoopWorld, FramesArePacedByGameTypeProtocolAndRate)
{
    // Solo frames last the speed times 16 ms: 4 gives 64, 1 gives 16, and the first row gives 32
    // because its 5 is replaced by 2. Paced network frames last 1000 / rate in whole milliseconds:
    // 1000 / 15 = 66 and 1000 / 30 = 33.
    const struct {
        GameType Type;
        int32_t Protocol;
        int32_t Rate;
        int32_t Speed;
        uint32_t Msec;
    } cases[] = {
        // A single-player game runs at 2 ticks whatever the speed option.
        {GAME_NORMAL, 0, 60, 5, 32},
        {GAME_SKIRMISH, 0, 60, 4, 64},
        {GAME_SKIRMISH, 0, 60, 1, 16},
        // Protocol 2 paces network frames by the agreed rate, 33 ms for 0;
        // the others leave the network countdown alone (run out: no wait).
        {GAME_IPX, 2, 0, 3, 33},
        {GAME_IPX, 2, 15, 3, 66},
        {GAME_IPX, 2, 30, 3, 33},
        {GAME_IPX, 0, 30, 3, 0},
        {GAME_INTERNET, 1, 15, 3, 0},
    };
    for (const auto& c : cases) {
        Session.Type = c.Type;
        Session.CommProtocol = c.Protocol;
        Session.DesiredFrameRate = c.Rate;
        Options.GameSpeed = c.Speed;
        Frame_Length();  // settles the clock on the new pace
        EXPECT_EQ(Frame_Length(), c.Msec) << "type " << c.Type << " protocol " << c.Protocol << " rate " << c.Rate;
    }
    // The last rows set 3 in network games and it survived their frames, so the forced speed of 2
    // belongs to the single-player game.
    EXPECT_EQ(Options.GameSpeed, 3);
}

TEST_F(MainLoopWorld, SinglePlayerForcesSpeedTwo)
{
    // SetUp has already run a frame, which may have left the option at 2. Moving it away first
    // makes sure that the check sees this frame's write.
    Options.GameSpeed = 6;
    World.Frame();
    EXPECT_EQ(Options.GameSpeed, 2);
}

TEST_F(MainLoopWorld, ALaggingPeerLengthensInternetFramesByUpToThirtyMilliseconds)
{
    // The rows below add to a base of 1000 / 30 = 33 ms in steps of 10: a lag of 9 adds nothing,
    // 10 adds 10, 20 to 29 add 20, and from 30 on the addition stays at 30, so 200 still gives 63.
    Session.Type = GAME_INTERNET;
    Session.CommProtocol = 2;
    Session.DesiredFrameRate = 30;
    Session.MaxAhead = 40;
    // Two connections make entries 0 and 1 of LagFrames count and leave entry 2 out.
    MainLoopRows.Num_Connections = [] { return int32_t(2); };
    const struct {
        int32_t Lag;
        uint32_t Msec;
    } cases[] = {{0, 33}, {9, 33}, {10, 43}, {20, 53}, {29, 53}, {30, 63}, {200, 63}};
    for (const auto& c : cases) {
        LagFrames[1] = c.Lag;
        Frame_Length();
        EXPECT_EQ(Frame_Length(), c.Msec) << "lag " << c.Lag;
    }
    // A peer beyond the connections counts for nothing; MaxAhead 30 stays.
    LagFrames[1] = 0;
    LagFrames[2] = 30;
    EXPECT_EQ(Frame_Length(), 33u);
    // Entry 0 is within the connections, and a lag of 30 gave 63 ms while MaxAhead was 40. At 30
    // the same lag adds nothing.
    Session.MaxAhead = 30;
    LagFrames[0] = 30;
    EXPECT_EQ(Frame_Length(), 33u);
}

// Counts the waits, passes them to the test clock, and gives the window its
// focus back after three.
std::vector<uint32_t> Sleeps;
// Holds the test clock's own sleep while Frame_Sleep points to Sleep_Then_Focus. Without the call
// through it the clock would stand still during the waits.
void (*ClockSleep)(uint32_t) = nullptr;
void Sleep_Then_Focus(uint32_t ms)
{
    Sleeps.push_back(ms);
    ClockSleep(ms);
    // Equality limits this to the third wait after Sleeps was last cleared, so a run of fewer
    // waits leaves the window inactive.
    if (Sleeps.size() == 3) {
        GameInFocus = true;
    }
}

TEST_F(MainLoopWorld, AnInactiveWindowStopsASoloGameAndNotANetworkGame)
{
    ClockSleep = Frame_Sleep;
    Frame_Sleep = Sleep_Then_Focus;
    Sleeps.clear();
    GameInFocus = false;
    const int32_t frame = GameFrame;
    // The solo loop stays in this call, waiting 500 ms at a time, until the hook restores the
    // focus on the third wait; then it runs the frame, so the counter moves by one.
    Main_Loop();
    EXPECT_EQ(GameFrame, frame + 1);
    // The range below needs three entries. More may follow, since the pacing of the frame can wait
    // through the same hook.
    ASSERT_GE(Sleeps.size(), 3u);
    EXPECT_EQ(std::vector<uint32_t>(Sleeps.begin(), Sleeps.begin() + 3), (std::vector<uint32_t>{500, 500, 500}));

    Session.Type = GAME_IPX;
    Sleeps.clear();
    GameInFocus = false;
    Main_Loop();
    EXPECT_EQ(GameFrame, frame + 2);
    ASSERT_FALSE(Sleeps.empty());
    EXPECT_EQ(Sleeps[0], 10u);
    // Still inactive, so the hook saw fewer than three waits: the network frame ran without
    // waiting for the focus.
    EXPECT_FALSE(GameInFocus);
    Frame_Sleep = ClockSleep;
    GameInFocus = true;
}

TEST_F(MainLoopWorld, AnEndFlagEndsTheFrameWithoutAdvancingIt)
{
    const int32_t frame = GameFrame;
    PlayerWins = true;
    // A true result means the game is over. The counter must not move on such a frame.
    EXPECT_TRUE(Main_Loop());
    EXPECT_EQ(GameFrame, frame);
    // The early return must clear the mark as well, because the dialogs' Main_Loop runs no frame
    // while it is set.
    EXPECT_FALSE(Main_Loop_Active());
    PlayerWins = false;
    EXPECT_FALSE(Main_Loop());
    EXPECT_EQ(GameFrame, frame + 1);
    GameActive = false;
    EXPECT_TRUE(Main_Loop());
    EXPECT_EQ(GameFrame, frame + 1);
    // TearDown does not restore this flag, and while it is false Main_Loop returns without running
    // a frame.
    GameActive = true;
}

TEST_F(MainLoopWorld, DialogsRunAFrameOnlyOutsideOne)
{
    Install_Game_Loop_Rows();
    const int32_t frame = GameFrame;
    EXPECT_FALSE(DialogRows.Main_Loop());
    EXPECT_EQ(GameFrame, frame + 1);
    // Sets by hand the mark that a running frame carries, as if the dialog had been opened from
    // inside one. The nested call then answers false, meaning go on, without advancing the
    // counter.
    Set_Main_Loop_Active();
    EXPECT_FALSE(DialogRows.Main_Loop());
    EXPECT_EQ(GameFrame, frame + 1);
    Clear_Main_Loop_Active();
}

TEST_F(MainLoopWorld, InputUnlocksOnTheFrameAfterTheUnlockFrame)
{
    Scen->Lock_Input();
    // With the counter at F the unlock frame is F + 2. Two frames bring the counter there with the
    // lock still on; the third, which starts at F + 2, takes it off and sets InputUnlockFrame back
    // to 0.
    InputUnlockFrame = GameFrame + 2;
    World.Frame(2);
    EXPECT_TRUE(Scen->InputLocked);
    World.Frame();
    EXPECT_FALSE(Scen->InputLocked);
    EXPECT_EQ(InputUnlockFrame, 0);
}

TEST_F(MainLoopWorld, TheFrameRateIsSampledEvery60Ticks)
{
    // Up to the next sample.
    const uint32_t samples = FramesPerSecondSamples;
    // Runs to the moment a sample is taken, so that the count below starts on a period boundary.
    // The limit of 300 frames keeps a sampler that never fires from hanging the test.
    for (int32_t i = 0; i < 300 && FramesPerSecondSamples == samples; ++i) {
        World.Frame();
    }
    ASSERT_NE(FramesPerSecondSamples, samples);
    FramesPerSecondSum = 0;
    FramesPerSecondSamples = 0;
    // 30 frames of 32 ms are exactly one 960-ms period.
    World.Frame(90);
    // 90 frames of 32 ms are 2880 ms, which is three periods of 60 x 16 = 960 ms. Each sample is
    // 30, so the sum is 90.
    EXPECT_EQ(FramesPerSecondSamples, 3u);
    EXPECT_EQ(LastFramesPerSecond, 30);
    EXPECT_EQ(FramesPerSecondSum, 90u);
}

TEST_F(MainLoopWorld, TheFirstSinglePlayerFrameAutosavesOnce)
{
    // Static because the lambda below captures nothing and could not reach an ordinary local. It
    // keeps its contents between runs of the test, hence the clear.
    static std::vector<std::string> saves;
    saves.clear();
    MainLoopRows.Save_Game = [](const char* file, const char16_t*) {
        saves.push_back(file);
        return true;
    };
    // Makes the next frame eligible to save. Three frames follow, and the single entry shows that
    // the first one set the flag again.
    AutosaveDone = false;
    World.Frame(3);
    EXPECT_EQ(saves, (std::vector<std::string>{"autosave.sav"}));
    // A loaded game (or a skirmish) does not.
    saves.clear();
    AutosaveDone = false;
    Session.Type = GAME_SKIRMISH;
    World.Frame();
    EXPECT_TRUE(saves.empty());
    EXPECT_FALSE(AutosaveDone);
    AutosaveDone = true;
}

TEST_F(MainLoopWorld, AScriptedPauseHoldsTheFrameCounterAndTheLogic)
{
    static int32_t logic_steps = 0;
    logic_steps = 0;
    MainLoopRows.Flush_Planned_Orders = [] { ++logic_steps; };
    const int32_t frame = GameFrame;
    Scen->Start_Countdown(0);
    // Passing frames do not lift the pause: the counter holds through all three, and it takes
    // Lock_Input_AI below to let the next frame run.
    World.Frame(3);
    EXPECT_EQ(GameFrame, frame);
    EXPECT_EQ(logic_steps, 0);
    Scen->Lock_Input_AI();
    World.Frame();
    EXPECT_EQ(GameFrame, frame + 1);
    // One frame calls the callback twice, so 2 stands for a single frame of logic.
    EXPECT_EQ(logic_steps, 2);
}

TEST_F(MainLoopWorld, TheDebugPageShowsNineLinesInNetworkGamesOnly)
{
    static std::vector<std::pair<int32_t, std::string>> lines;
    lines.clear();
    MainLoopRows.Print_Text = [](const char* text, int32_t, int32_t y, const char*) { lines.push_back({y, text}); };
    MultiplayerDebugPage = true;
    NetworkTiming = 1500;
    // The timing line is printed in any game type: 1500 / 1000 with two decimals is "1.50" at y 0.
    Draw_Network_Debug();
    EXPECT_EQ(lines, (std::vector<std::pair<int32_t, std::string>>{{0, "1.50"}})) << "single player";
    lines.clear();
    Session.Type = GAME_IPX;
    Session.MaxAhead = 12;
    // Response times are 16-ms ticks; the router's report is in sixtieths.
    MainLoopRows.Response_Time = [] { return int32_t(10); };
    MainLoopRows.Router_Response_Time = [] { return int32_t(6); };
    Draw_Network_Debug();
    MainLoopRows.Response_Time = nullptr;
    MainLoopRows.Router_Response_Time = nullptr;
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[1], (std::pair<int32_t, std::string>{302, "Frame : " + std::to_string(GameFrame)}));
    EXPECT_EQ(lines[3], (std::pair<int32_t, std::string>{322, "MaxAhead : 12"}));
    // 10 ticks x 16 ms = 160 ms; for the router's line, 6 x 1000 / 60 = 100.
    EXPECT_EQ(lines[4], (std::pair<int32_t, std::string>{332, "Resp Time : 160 ms"}));
    EXPECT_EQ(lines[7], (std::pair<int32_t, std::string>{362, "Rout resp: 100"}));
    EXPECT_EQ(lines[9].first, 382);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the value open.
    EXPECT_EQ(lines[9].second.rfind("PLNFT : ", 0), 0u);
    MultiplayerDebugPage = false;
    NetworkTiming = -1;
}

TEST_F(MainLoopWorld, TheStateDigestFollowsTheGeneratorAndTheHousesAndNotTheClock)
{
    const uint32_t start = World.State_Digest();
    // A second reading must agree, which shows that taking the digest does not itself disturb the
    // state.
    EXPECT_EQ(World.State_Digest(), start);
    // Wall-clock time is no part of it.
    Scen->ElapsedTimer.Start();
    Virtual_Wait(5000);
    EXPECT_EQ(World.State_Digest(), start);
    Scen->RandomNumber();
    const uint32_t drawn = World.State_Digest();
    EXPECT_NE(drawn, start);
    World.House("Azure")->IsAlerted = !World.House("Azure")->IsAlerted;
    EXPECT_NE(World.State_Digest(), drawn);
    World.House("Azure")->IsAlerted = !World.House("Azure")->IsAlerted;
    // Undoing the toggle leads back to the digest after the draw, not to the first one, because
    // the generator stays advanced.
    EXPECT_EQ(World.State_Digest(), drawn);
}

// A playback frame of a protocol-2 network game waits for nothing.
TEST_F(MainLoopWorld, APlayedBackNetworkFrameIsNotPaced)
{
    // Zero bytes read as blocks with a count of 0, which the reader accepts, so play back goes on
    // and GameActive stays true. Without play back, rate 15 would make each frame 66 ms.
    std::vector<uint8_t> bytes(4096);
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    file.Open(FILE_READ);
    Session.Type = GAME_IPX;
    Session.CommProtocol = 2;
    Session.DesiredFrameRate = 15;
    Session.RecordFile = &file;
    Session.DebugFlags = SessionData::RECORD_PLAYBACK;
    Frame_Length();
    EXPECT_EQ(Frame_Length(), 0u);
    EXPECT_TRUE(GameActive);
}

// The block of two selected objects at view centre (1200, 600), by hand.
std::vector<uint8_t> Block(int32_t count, uint32_t checksum, const std::vector<uint32_t>& targets)
{
    // View X and Y, the count and the checksum take 16 bytes, each target 4, and the two reserved
    // words at the end 8, left at zero.
    std::vector<uint8_t> bytes(16 + 4 * targets.size() + 8);
    Write_LE32(bytes.data(), 1200);
    Write_LE32(bytes.data() + 4, 600);
    // The count is given apart from the targets so that a test can write one that does not match
    // them.
    Write_LE32(bytes.data() + 8, uint32_t(count));
    Write_LE32(bytes.data() + 12, checksum);
    for (size_t i = 0; i < targets.size(); ++i) {
        Write_LE32(bytes.data() + 16 + 4 * i, targets[i]);
    }
    return bytes;
}

// Two of the player's tanks, selectable, and a recording of frame blocks.
class FrameBlock : public MainLoopWorld {
protected:
    void SetUp() override
    {
        MainLoopWorld::SetUp();
        Register_Class_Factories();
        World.Set_Player(Azure);
        First = World.Make_Unit(Tank, Azure, 4, 5);
        Second = World.Make_Unit(Tank, Azure, 6, 5);
        First->Create_ID();
        Second->Create_ID();
        // A block names objects by ID, so a tank missing from this index could not be found again
        // when the block is played.
        TargetIndex.Add_Index(First->Fetch_ID(), First.get());
        TargetIndex.Add_Index(Second->Fetch_ID(), Second.get());
    }
    void TearDown() override
    {
        // The selection holds plain pointers to the two tanks, so it has to be emptied before they
        // are destroyed with the fixture.
        Unselect_All();
        MainLoopWorld::TearDown();
    }
    // The block Play_Frame_Block reads from these bytes; the reader's result.
    bool Play(const std::vector<uint8_t>& bytes)
    {
        std::vector<uint8_t> copy = bytes;
        RAMFileClass file(copy.data(), int32_t(copy.size()));
        file.Open(FILE_READ);
        return Play_Frame_Block(file);
    }
    std::vector<ObjectClass*> Selected() const
    {
        return std::vector<ObjectClass*>(&CurrentObjects[0], &CurrentObjects[0] + CurrentObjects.Count());
    }

    // World belongs to the base class, so it is built before these members and destroyed after
    // them: the lookups here find a loaded world, and the tanks go while it still exists.
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* Azure = World.House("Azure");
    std::unique_ptr<UnitClass> First;
    std::unique_ptr<UnitClass> Second;
};

TEST_F(FrameBlock, WritesTheViewTheSelectionItsChecksumAndTwoReservedWords)
{
    ASSERT_TRUE(Second->Select());
    ASSERT_TRUE(First->Select());
    const std::vector<ObjectClass*> selection = Selected();
    // A target is 52 in the top byte and the low 24 bits of the ID; ID 5 gives 0x34000005.
    const uint32_t first = (52u << 24) | (uint32_t(selection[0]->Fetch_ID()) & 0xFFFFFF);
    const uint32_t second = (52u << 24) | (uint32_t(selection[1]->Fetch_ID()) & 0xFFFFFF);
    EXPECT_EQ(Pack_Target_Of(selection[1]), second);
    EXPECT_EQ(Pack_Target_Of(nullptr), 0xFFFFFFFFu);
    RAMFileClass file(nullptr, 64);
    file.Open(FILE_WRITE);
    Write_Frame_Block(file);
    // 16 + 2 x 4 + 8 = 32 bytes.
    ASSERT_EQ(file.Length, 32);
    const Point2D centre = TacticalMap != nullptr ? TacticalMap->Get_Tactical_Centre() : Point2D();
    // The checksum is the plain 32-bit sum of the targets. Block's fixed view is then overwritten
    // with the real centre.
    std::vector<uint8_t> expected = Block(2, first + second, {first, second});
    Write_LE32(expected.data(), uint32_t(centre.X));
    Write_LE32(expected.data() + 4, uint32_t(centre.Y));
    EXPECT_EQ(std::vector<uint8_t>(file.Buffer, file.Buffer + file.Length), expected);

    // Played back over the same selection nothing changes; over another the
    // stored one comes back (selected in its order).
    EXPECT_TRUE(Play(expected));
    EXPECT_EQ(Selected(), selection);
    Unselect_All();
    ASSERT_TRUE(First->Select());
    EXPECT_TRUE(Play(expected));
    std::vector<ObjectClass*> restored = Selected();
    // Selecting again may leave the objects in another order, so both lists are sorted and
    // compared as sets.
    std::sort(restored.begin(), restored.end());
    std::vector<ObjectClass*> stored = selection;
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(restored, stored);
    EXPECT_TRUE(SelectionVoice);
}

TEST_F(FrameBlock, ShortFieldsAreSkippedAndACorruptCountStopsPlayBack)
{
    const uint32_t first = Pack_Target_Of(First.get());
    // One target makes 16 + 4 + 8 = 28 bytes with the target ending at byte 20, so a cut at 22
    // keeps it whole and a cut at 18 does not.
    std::vector<uint8_t> bytes = Block(1, first, {first});
    // Cut inside the reserved words, the target, the checksum, the count,
    // the view: each still plays, selecting what came whole.
    const struct {
        size_t Length;
        bool Selects;
    } cuts[] = {{22, true}, {18, false}, {14, false}, {10, false}, {5, false}, {0, false}};
    for (const auto& cut : cuts) {
        // Empties the selection each round, or the tank selected by an earlier cut would be
        // counted again.
        Unselect_All();
        EXPECT_TRUE(Play(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut.Length))) << cut.Length;
        EXPECT_EQ(Selected().size(), cut.Selects ? 1u : 0u) << cut.Length;
    }
    Unselect_All();
    EXPECT_TRUE(Play(bytes));
    EXPECT_EQ(Selected(), (std::vector<ObjectClass*>{First.get()}));
    // An unknown target or no target selects nothing.
    Unselect_All();
    // The checksum 1 is not the sum of these targets, and the block still plays: a mismatch is no
    // reason to stop.
    EXPECT_TRUE(Play(Block(2, 1, {0xFFFFFFFF, (52u << 24) | 0xFFFFFF})));
    EXPECT_TRUE(Selected().empty());
    // More than the objects of the game, or a negative count.
    EXPECT_FALSE(Play(Block(Objects.Count() + 1, 0, {})));
    EXPECT_FALSE(Play(Block(-1, 0, {})));
    EXPECT_FALSE(Play(Block(100000, 0, {})));
}

TEST_F(FrameBlock, ACorruptBlockInPlayBackEndsTheGame)
{
    std::vector<uint8_t> bytes = Block(Objects.Count() + 1, 0, {});
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    file.Open(FILE_READ);
    Session.RecordFile = &file;
    Session.DebugFlags = SessionData::RECORD_PLAYBACK;
    // The count is one more than the objects that exist, so Play_Frame_Block refuses the block and
    // the frame loop answers by clearing GameActive.
    World.Frame();
    EXPECT_FALSE(GameActive);
    GameActive = true;
}

}  // namespace
