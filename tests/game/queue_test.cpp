// The event rings, frame stamping, DoList execution house by house, the
// frame checksum check, and recording and play back on the tiny world.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/byte_order.h"
#include "game/event.h"
#include "game/event_rows.h"
#include "game/game_loop.h"
#include "game/game_crc.h"
#include "game/queue.h"
#include "game/queue_ai.h"
#include "io/file/ram_file.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "platform/win32/message_box.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// Four slots make each wrap visible. After Add(1), Add(2) and Add_Head(0) the values sit in slots
// 0, 1 and 3, and Add(3) takes slot 2. Indexing counts from Head, so ring[0] reads slot 3 and the
// loop sees 0, 1, 2, 3 in queue order, not slot order.
TEST(QueueRing, AddsAtTheTailPutsBeforeTheHeadAndRefusesWhenFull)
{
    QueueClass<int32_t, 4> ring;
    EXPECT_TRUE(ring.Add(1));
    EXPECT_TRUE(ring.Add(2));
    // Before the oldest: the head wraps from 0 to the last slot.
    EXPECT_TRUE(ring.Add_Head(0));
    EXPECT_EQ(ring.Head, 3);
    EXPECT_TRUE(ring.Add(3));
    // A full ring refuses at either end and keeps its contents, which the loop below confirms.
    EXPECT_FALSE(ring.Add(4));
    EXPECT_FALSE(ring.Add_Head(-1));
    ASSERT_EQ(ring.Count, 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ring[i], i);
    }
    // Next drops the oldest entry and returns how many remain. The slot it frees is 3, so Add(4)
    // lands there and Tail wraps to 0.
    EXPECT_EQ(ring.Next(), 3);
    EXPECT_EQ(ring.First(), 1);
    EXPECT_TRUE(ring.Add(4));
    EXPECT_EQ(ring[3], 4);
    EXPECT_EQ(ring.Tail, 0);
}

// Puts back the session values the tests change.
class SessionScope {
public:
    // The values come from a freshly built SessionData, so the fields go back to their defaults
    // and not to what they held before the test. As a destructor it also runs when a fatal
    // assertion leaves the test early. A test that changes a field not named here must put it back
    // itself.
    ~SessionScope()
    {
        const SessionData plain;
        Session.Type = plain.Type;
        Session.CommProtocol = plain.CommProtocol;
        Session.MaxAhead = plain.MaxAhead;
        Session.FrameSendRate = plain.FrameSendRate;
        Session.DesiredFrameRate = plain.DesiredFrameRate;
        Session.MaxMaxAhead = plain.MaxMaxAhead;
        Session.DebugFlags = plain.DebugFlags;
        Session.RecordFile = plain.RecordFile;
        Session.PrintCRCFrame = plain.PrintCRCFrame;
    }
};

TEST(QueueStamp, NetworkFramesFollowTheProtocolAndTheSendRate)
{
    SessionScope keep;
    Session.MaxAhead = 15;
    Session.FrameSendRate = 5;
    // Protocols 0 and 1 add MaxAhead for the stamp and 1 for the next frame. Protocol 2 then
    // rounds up to a multiple of FrameSendRate: 101 + 15 = 116 gives 120, while 100 + 15 = 115
    // already is one and stays. Its next frame lies strictly ahead, so 100 gives 105 and not 100.
    const struct {
        int32_t Protocol;
        int32_t Frame;
        int32_t Stamp;
        int32_t Next;
    } cases[] = {
        {0, 101, 116, 102}, {1, 101, 116, 102}, {2, 101, 120, 105}, {2, 100, 115, 105}, {2, 104, 120, 105},
    };
    for (const auto& c : cases) {
        Session.CommProtocol = c.Protocol;
        EXPECT_EQ(Execution_Frame(c.Frame), c.Stamp) << c.Protocol << " " << c.Frame;
        EXPECT_EQ(Next_Execution_Frame(c.Frame), c.Next) << c.Protocol << " " << c.Frame;
    }
}

// SetUp does not reset this one, so a test that depends on the answer sets it before running the
// list.
int32_t Reply = IDYES;
int32_t Boxes = 0;
// Answers at once with Reply, so no test waits for a person, and counts the calls so that a test
// can tell whether a box was raised at all.
int32_t Answer_Box(HWND, const char*, const char*, uint32_t)
{
    ++Boxes;
    return Reply;
}

class QueueWorld : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        ASSERT_NE(Azure, nullptr);
        ASSERT_NE(Crimson, nullptr);
        ASSERT_EQ(PlayerPtr, Azure);
        // Execute_DoList passes over the records of computer houses, so Crimson must count as a
        // person's house for its events to run.
        Crimson->IsHuman = true;
        Set_Message_Box_Handler(Answer_Box);
        Boxes = 0;
        // The windows, the countdown and the checksum history are globals; values left by an
        // earlier test would shift or compare this test's events.
        MoveWindow = MoveWindowStruct();
        ExitWindow = ExitWindowStruct();
        CRCCheckDelay = FrameCountdown();
        std::fill(std::begin(CRCHistory), std::end(CRCHistory), 0u);
    }
    void TearDown() override { Set_Message_Box_Handler(nullptr); }

    // The frame is given explicitly so that a test can make a record late, due or early against
    // GameFrame.
    EventClass At(HouseClass* house, EventType type, int32_t frame)
    {
        EventClass record(house->ID, type);
        record.Set_Frame(frame);
        return record;
    }

    // Members are destroyed in reverse order, so Keep, declared before World, resets the session
    // once the world is gone.
    SessionScope Keep;
    TestWorld World{"tiny"};
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
};

TEST_F(QueueWorld, NextFrameEventsGoFirstAndKeepTheirListsOrder)
{
    GameFrame = 40;
    DoList.Add(At(Azure, EventType::ALLY, 41));
    const EventType list[] = {EventType::PLANCONNECT, EventType::PLANCOMMIT, EventType::PLANNODEDELETE};
    // Each event goes in before the head, so the one queued last comes out first. Going through
    // the list backwards leaves it in its own order, ahead of the ALLY that was already waiting.
    // The frame 0 passed in is replaced by 41, the frame after GameFrame.
    for (int32_t i = 2; i >= 0; --i) {
        Queue_Event_Next_Frame(At(Azure, list[i], 0));
    }
    ASSERT_EQ(DoList.Count, 4);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(DoList[i].Type(), list[i]);
        EXPECT_EQ(DoList[i].Frame(), 41);
    }
    EXPECT_EQ(DoList[3].Type(), EventType::ALLY);
}

TEST_F(QueueWorld, OnlyDueRecordsOfPeoplesHousesRunAndLateOnesAreSkippedInNetworkGames)
{
    HouseClass* const neutral = World.House("Neutral");
    ASSERT_NE(neutral, nullptr);
    GameFrame = 10;
    // The order matters as well as the values: the cleaning checks below count on the first two
    // records being done and the third, the computer house's, being left. The two columns differ
    // in one row, Azure's record for frame 9, which is late at frame 10. FRAMEINFO is just as late
    // but runs in a network game too.
    const struct {
        HouseClass* House;
        EventType Type;
        int32_t Frame;
        bool Local;    // executed in a game without network
        bool Network;  // executed in a network game
    } cases[] = {
        {Azure, EventType::EMPTY, 10, true, true},
        {Crimson, EventType::EMPTY, 10, true, true},
        {neutral, EventType::EMPTY, 10, false, false},
        {Azure, EventType::EMPTY, 11, false, false},
        {Azure, EventType::EMPTY, 9, true, false},
        {Crimson, EventType::FRAMEINFO, 9, true, true},
        // Another player's EXIT, OPTIONS and PAGEUSER are only marked.
        {Crimson, EventType::OPTIONS, 10, true, true},
    };
    for (const bool network : {false, true}) {
        DoList.Clear();
        for (const auto& c : cases) {
            DoList.Add(At(c.House, c.Type, c.Frame));
        }
        EXPECT_TRUE(Execute_DoList(network, nullptr));
        for (int32_t i = 0; i < DoList.Count; ++i) {
            EXPECT_EQ(DoList[i].Is_Executed(), network ? cases[i].Network : cases[i].Local)
                << "record " << i << (network ? " network" : " local");
        }
        // Cleaning stops at the head's first record that is neither done
        // nor past: the computer house's, until its frame has gone by.
        Clean_DoList();
        EXPECT_EQ(DoList.Count, 5);
        // At frame 11 the neutral record for frame 10 is past and goes. Azure's record for 11 is
        // then at the head, neither done nor past, so cleaning stops there and the three behind it
        // stay, done or not: 7 - 2 - 1 = 4.
        GameFrame = 11;
        Clean_DoList();
        ASSERT_EQ(DoList.Count, 4);
        EXPECT_EQ(DoList[0].Frame(), 11);
        // Back to 10, or the second pass would find the records for frame 10 late.
        GameFrame = 10;
    }
    DoList.Clear();
}

TEST_F(QueueWorld, TheMoveAndExitWindowsShiftWaitingEvents)
{
    GameFrame = 20;
    MoveWindow = {20, 30};
    ExitWindow = {20, 40, Crimson->ID};
    // The first window moves Azure's ALLY from 21 to 30 and leaves the one at 30, its end.
    // FRAMEINFO at 25 lies inside and is not moved. The second window names Crimson, so that
    // house's EXIT events go from 25 and 35 to 40, while Azure's EXIT at 35 stays.
    const struct {
        HouseClass* House;
        EventType Type;
        int32_t Frame;
        int32_t After;
    } cases[] = {
        {Azure, EventType::ALLY, 21, 30},     {Azure, EventType::ALLY, 20, 20},
        {Azure, EventType::ALLY, 30, 30},     {Azure, EventType::FRAMEINFO, 25, 25},
        {Crimson, EventType::EXIT, 25, 40},   {Crimson, EventType::EXIT, 35, 40},
        {Azure, EventType::EXIT, 35, 35},
    };
    DoList.Clear();
    for (const auto& c : cases) {
        DoList.Add(At(c.House, c.Type, c.Frame));
    }
    // A record already done keeps its frame, so record 1 must still read 20 afterwards.
    DoList[1].Set_Executed(true);
    Execute_DoList(false, nullptr);
    for (int32_t i = 0; i < DoList.Count; ++i) {
        EXPECT_EQ(DoList[i].Frame(), cases[i].After) << "record " << i;
    }
    EXPECT_EQ(ExitWindow.House, Crimson->ID);
    // One frame past the window's end at 40, its house reads -1, which marks the window as empty.
    GameFrame = 41;
    Execute_DoList(false, nullptr);
    EXPECT_EQ(ExitWindow.House, -1);
    DoList.Clear();
}

TEST_F(QueueWorld, ALengthenedDelayMovesTheEventsInItsGapToItsFirstFrame)
{
    Session.MaxAhead = 10;
    Session.FrameSendRate = 5;
    GameFrame = 100;
    EventClass timing = At(Azure, EventType::TIMING, 100);
    timing.Put_U16(EventClass::Timing::FRAME_RATE, 30);
    timing.Put_U16(EventClass::Timing::MAX_AHEAD, 20);
    timing.Put_U8(EventClass::Timing::SEND_RATE, 5);
    DoList.Add(timing);
    // The gap runs from 101 up to 120. The events at 101 and 110 fall in it and move to 120; those
    // at 120 and 121 are outside and keep their frames.
    DoList.Add(At(Azure, EventType::ALLY, 101));
    DoList.Add(At(Crimson, EventType::ALLY, 110));
    DoList.Add(At(Azure, EventType::ALLY, 120));
    DoList.Add(At(Azure, EventType::ALLY, 121));
    Execute_DoList(false, nullptr);
    EXPECT_EQ(Session.MaxAhead, 20);
    // The next frames' events wait for (20 + 100 - 1 + 5) / 5 * 5 = 120.
    GameFrame = 101;
    // The record stamped 101 would be due now, yet it must not run: events are moved before the
    // due ones are picked.
    Execute_DoList(false, nullptr);
    const int32_t after[] = {100, 120, 120, 120, 121};
    for (int32_t i = 0; i < DoList.Count; ++i) {
        EXPECT_EQ(DoList[i].Frame(), after[i]) << "record " << i;
        EXPECT_EQ(DoList[i].Is_Executed(), i == 0) << "record " << i;
    }
    DoList.Clear();
}

TEST_F(QueueWorld, HousesTakeTheirTurnsInHouseOrderAndOwnOrdersStayLocal)
{
    std::vector<int32_t> order;
    // EventRows.Destruct is a plain function pointer, so the lambda put there can capture nothing.
    // It reaches the local vector through this static pointer instead.
    static std::vector<int32_t>* seen = nullptr;
    seen = &order;
    auto* const saved = EventRows.Destruct;
    EventRows.Destruct = [](HouseClass& house) { seen->push_back(house.ID); };
    GameFrame = 7;
    // Crimson's record is added first, yet Azure's runs first, because the outer order is by
    // house. The record for frame 6 is late but still runs, as this is not a network game.
    DoList.Add(At(Crimson, EventType::DESTRUCT, 7));
    DoList.Add(At(Azure, EventType::DESTRUCT, 7));
    DoList.Add(At(Crimson, EventType::DESTRUCT, 6));
    MenuRequest = 0;
    DoList.Add(At(Crimson, EventType::OPTIONS, 7));
    Execute_DoList(false, nullptr);
    EXPECT_EQ(order, (std::vector<int32_t>{Azure->ID, Crimson->ID, Crimson->ID}));
    // Crimson's OPTIONS leaves the menu alone; the same event from Azure, the local player, opens
    // the request below.
    EXPECT_EQ(MenuRequest, 0);
    DoList.Add(At(Azure, EventType::OPTIONS, 7));
    Execute_DoList(false, nullptr);
    EXPECT_NE(MenuRequest, 0);
    MenuRequest = 0;
    // The row must go back before the test ends: the lambda writes to a vector that dies with this
    // function.
    EventRows.Destruct = saved;
    DoList.Clear();
}

TEST_F(QueueWorld, OrdersAreRefusedWhenTheListIsFullOrTheHouseIsOut)
{
    OutList.Clear();
    EXPECT_TRUE(Queue_Options_Event());
    EXPECT_TRUE(Queue_Page_User_Event());
    EXPECT_TRUE(Queue_Exit_Event());
    EXPECT_TRUE(Queue_Planned_Event(EventClass(Azure->ID, EventType::PLANCOMMIT)));
    ASSERT_EQ(OutList.Count, 4);
    EXPECT_EQ(OutList[0].Type(), EventType::OPTIONS);
    EXPECT_EQ(OutList[2].Type(), EventType::EXIT);
    EXPECT_EQ(OutList[2].ID(), Azure->ID);
    Azure->IsDefeated = true;
    EXPECT_FALSE(Queue_Options_Event());
    EXPECT_FALSE(Queue_Page_User_Event());
    // Cleared again, so that the refusals further down can come only from the full list.
    Azure->IsDefeated = false;
    while (OutList.Count < 128) {
        // A fatal assertion is needed here: a refused order leaves Count unchanged, and the loop
        // would not end. It adds 124 orders to the 4 already there.
        ASSERT_TRUE(Queue_Mission(TargetClass(), MISSION_MOVE, TargetClass(), TargetClass()));
    }
    EXPECT_EQ(OutList[127].Type(), EventType::MEGAMISSION);
    EXPECT_FALSE(Queue_Mission(TargetClass(), MISSION_MOVE, TargetClass(), TargetClass()));
    EXPECT_FALSE(Queue_Options_Event());
    OutList.Clear();
}

TEST_F(QueueWorld, FrameChecksumsAreComparedOnceTheDelayHasRunItsLength)
{
    // A game loaded late: the delay is 256 frames wherever it starts.
    GameFrame = 5000;
    Start_CRC_Check_Delay();
    // At 5100 just 100 of the 256 frames have passed, so differing checksums raise no box. At 5256
    // all 256 have, and the same difference does.
    for (const auto& [frame, compared] : {std::pair{5100, false}, std::pair{5256, true}}) {
        GameFrame = frame;
        // The history is a ring of 256 entries indexed by the low byte of the frame: 5256 & 255 =
        // 136.
        CRCHistory[frame & 255] = 0x1234;
        DoList.Clear();
        EventClass record = At(Crimson, EventType::FRAMEINFO, frame);
        record.Put_U32(EventClass::FrameInfo::CRC, 0x4321);
        DoList.Add(record);
        Boxes = 0;
        Reply = IDNO;
        // IDNO makes Execute_DoList return false, which ends the game. The record is marked as
        // executed in either case.
        EXPECT_EQ(Execute_DoList(true, &CRCCheckDelay), !compared) << frame;
        EXPECT_EQ(Boxes, compared ? 1 : 0) << frame;
        EXPECT_TRUE(DoList[0].Is_Executed());
    }
    // Equal checksums, or Continue: the game goes on.
    DoList.Clear();
    EventClass same = At(Crimson, EventType::FRAMEINFO, GameFrame);
    same.Put_U32(EventClass::FrameInfo::CRC, 0x1234);
    DoList.Add(same);
    // Its checksum is not set to 0x1234, so this second record alone raises the one box expected
    // below.
    EventClass other = At(Crimson, EventType::FRAMEINFO, GameFrame);
    DoList.Add(other);
    Reply = IDYES;
    Boxes = 0;
    EXPECT_TRUE(Execute_DoList(true, &CRCCheckDelay));
    EXPECT_EQ(Boxes, 1);
    DoList.Clear();
}

// A recording in memory, played back from its start.
class Recording {
public:
    // The size is the room in bytes, one mebibyte; what was really written is told by File.Length.
    Recording() : File(nullptr, 1 << 20) { File.Open(FILE_WRITE); }
    // Must be called between recording and playing back: it turns the file from writing to reading
    // and starts again at the first frame's count.
    void Rewind()
    {
        File.Close();
        File.Open(FILE_READ);
        File.Seek(0, FILE_SEEK_START);
    }
    RAMFileClass File;
};

struct RunResult {
    std::vector<uint32_t> Trail;
    // Numbers drawn after the last frame. They show a run that used up more or fewer random
    // numbers even where the checksums agree.
    std::vector<uint32_t> Draws;
};

// The orders of the run: on some frames the local player toggles an
// alliance and asks for the options.
void Queue_Orders(int32_t frame, HouseClass* other)
{
    // The first condition holds on frames 3, 10, 17 and so on to 59, the second on 5, 16, 27, 38
    // and 49. On frame 38 both do, so one frame carries two records.
    if (frame % 7 == 3) {
        OutList.Add(EventClass(PlayerPtr->ID, EventType::ALLY, static_cast<uint32_t>(other->ID)));
    }
    if (frame % 11 == 5) {
        OutList.Add(EventClass(PlayerPtr->ID, EventType::EMPTY));
    }
}

RunResult Play(GameType type, uint32_t flags, Recording* recording)
{
    // A new world and the fixed seed below give each run the same start, so a difference in the
    // results comes from how the orders were fed in.
    TestWorld world("tiny");
    EXPECT_TRUE(world.Loaded()) << world.Error();
    Session.Type = type;
    Session.DebugFlags = flags;
    Session.RecordFile = recording != nullptr ? &recording->File : nullptr;
    Scen->RandomNumber = R250RandomClass(12345);
    HouseClass* const other = world.House("Crimson");
    for (int32_t frame = 0; frame < 60; ++frame) {
        // When playing back, the orders have to come from the recording; queueing them here too
        // would hide a record that was lost.
        if ((flags & SessionData::RECORD_PLAYBACK) == 0) {
            Queue_Orders(frame, other);
        }
        world.Logic_Step(1);
    }
    RunResult run;
    run.Trail = world.Crc_Trail();
    for (int32_t i = 0; i < 4; ++i) {
        run.Draws.push_back(Scen->RandomNumber());
    }
    // The file belongs to the caller and may be gone by the next run, so the session must not keep
    // its address.
    Session.DebugFlags = 0;
    Session.RecordFile = nullptr;
    return run;
}

TEST(QueueRecording, LiveRecordedAndPlayedBackRunsDrawAndChecksumAlike)
{
    SessionScope keep;
    for (const GameType type : {GAME_NORMAL, GAME_SKIRMISH}) {
        SCOPED_TRACE(type);
        const RunResult live = Play(type, 0, nullptr);
        Recording recording;
        const RunResult recorded = Play(type, SessionData::RECORD_ON, &recording);
        recording.Rewind();
        const RunResult played = Play(type, SessionData::RECORD_PLAYBACK, &recording);
        // Without this length check two empty trails would pass as equal.
        ASSERT_EQ(live.Trail.size(), 60u);
        EXPECT_EQ(recorded.Trail, live.Trail);
        EXPECT_EQ(played.Trail, live.Trail);
        EXPECT_EQ(recorded.Draws, live.Draws);
        EXPECT_EQ(played.Draws, live.Draws);
    }
}

TEST(QueueRecording, RecordsHoldTheFramesCountAndRecordsByteForByte)
{
    SessionScope keep;
    TestWorld world("tiny");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    Recording recording;
    Session.RecordFile = &recording.File;
    Session.DebugFlags = SessionData::RECORD_ON;
    GameFrame = 0x0105;
    OutList.Add(EventClass(2, EventType::SELL, TargetClass()));
    world.Logic_Step(1);
    Session.DebugFlags = 0;
    Session.RecordFile = nullptr;
    ASSERT_EQ(recording.File.Length, 4 + EventClass::SIZE);
    const uint8_t* bytes = recording.File.Buffer;
    // The first four bytes are the count of records, 1, low byte first. In the record after it the
    // 2 is the house, and the last four bytes are the frame 0x0105, again low byte first: 05 01 00
    // 00.
    const uint8_t head[] = {1, 0, 0, 0, 22, 0, 2, 0x05, 0x01, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sizeof(head)), std::vector<uint8_t>(head, head + sizeof(head)));
}

TEST(QueueRecording, PlayBackStopsAtACountBeyondTheFreeRoomOrAShortRecord)
{
    SessionScope keep;
    TestWorld world("tiny");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    const int32_t computer = world.House("Neutral")->ID;
    // Two whole records of a computer house, for a later frame.
    std::vector<uint8_t> two = {2, 0, 0, 0};
    for (int32_t i = 0; i < 2; ++i) {
        EventClass record(computer, EventType::EMPTY);
        record.Set_Frame(1000);
        two.insert(two.end(), record.Bytes(), record.Bytes() + EventClass::SIZE);
    }
    // Free is the most room left in DoList before playing back. The second row's data is complete,
    // but 2 records do not fit into 1 place. The third promises two records and holds one byte;
    // the last breaks off inside the count.
    const struct {
        std::vector<uint8_t> Bytes;
        int32_t Free;
        const char* Name;
    } cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF}, 16383, "huge count"},
        {two, 1, "two records, room for one"},
        {{0x02, 0x00, 0x00, 0x00, 0x16}, 16383, "short record"},
        {{0x00, 0x00}, 16383, "short count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> bytes = c.Bytes;
        RAMFileClass file(bytes.data(), static_cast<int32_t>(bytes.size()));
        file.Open(FILE_READ);
        Session.RecordFile = &file;
        Session.DebugFlags = SessionData::RECORD_PLAYBACK;
        // Set to true for each case, so the false checked below is Playback_Frame's doing.
        GameActive = true;
        DoList.Clear();
        EventClass waiting(computer, EventType::EMPTY);
        waiting.Set_Frame(1000);
        while (DoList.Free() > c.Free) {
            DoList.Add(waiting);
        }
        const int32_t before = DoList.Count;
        EXPECT_FALSE(Playback_Frame());
        EXPECT_FALSE(GameActive);
        // Nothing is taken in part: even the first of the two whole records must not stay in the
        // list when the second has no room.
        EXPECT_EQ(DoList.Count, before);
    }
    Session.RecordFile = nullptr;
    Session.DebugFlags = 0;
    DoList.Clear();
}

TEST(QueueRecordingDeathTest, ThePrintFrameWritesTheDumpAndEndsWithZero)
{
    // The process number keeps test programs running side by side out of each other's folders.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("xe_print_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The statement runs in a child process, so the changed environment and session do not reach
    // this one. Playback_Frame has to end that child with code 0; if it returns, std::exit(5)
    // makes the test fail.
    EXPECT_EXIT(
        {
#if defined(__SANITIZE_ADDRESS__)
            // The program ends with the world loaded, as a play back does.
            __lsan_disable();
#endif
            setenv("XDG_DATA_HOME", folder.c_str(), 1);
            TestWorld world("tiny");
            Session.DebugFlags = SessionData::RECORD_PLAYBACK;
            Session.PrintCRCFrame = 3;
            GameFrame = 3;
            Playback_Frame();
            std::exit(5);
        },
        testing::ExitedWithCode(0), "");
    // The dump outlives the child and is looked for from here, in the folder the child was given
    // as its data home.
    EXPECT_TRUE(std::filesystem::exists(folder / "xengine" / "SYNC0.TXT"));
    std::filesystem::remove_all(folder);
}

TEST(QueueRows, TheNetworkFrameAndAnotherPlayersExitAreTheConnectionManagers)
{
    std::vector<std::string> rows;
    // Each row becomes a readable line, so a failure prints which row is missing and who owns it.
    for (const RowOwner& row : Missing_Queue_Rows()) {
        rows.push_back(std::string(row.Row) + " -> " + row.Owner);
    }
    EXPECT_EQ(rows, std::vector<std::string>{});
}

}  // namespace
