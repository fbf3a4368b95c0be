/*
 * Checks how a network game agrees on its timing and how it lets players go. Fake connection
 * managers take the place of the network: one supplies a response time and records the timings it
 * is given, the other holds a list of house IDs that the loss handling deletes from. The timing
 * tests set up the session, call the generator or a whole network frame, and read the resulting
 * events from OutList or DoList. The exit tests replace the callback tables and follow what
 * happens to players, connections and addresses. Both event lists, the session and the frame
 * counter are global, so the fixtures empty or reset them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "game/event.h"
#include "game/frame_sync.h"
#include "game/net_frame.h"
#include "game/queue.h"
#include "game/queue_ai.h"
#include "net/session/connection_loss.h"
#include "net/session/session.h"
#include "net/transport/conn_man.h"
#include "scenario/scenario.h"
#include "ui/options.h"
#include "world/test_world.h"

namespace {

// A manager without connections whose response time is set by the test; it
// keeps the timings it is given.
class TimingManager : public ConnManClass {
public:
    uint32_t Response_Time() override { return Response; }
    void Set_Timing(uint32_t retry, uint32_t retries, uint32_t timeout, bool) override
    {
        // One row per call, so a test can check how often the manager was retimed as well as the
        // values. The last argument is not kept.
        Timings.push_back({retry, retries, timeout});
    }
    void Reset_Response_Time(bool all) override { Resets.push_back(all); }
    bool Service() override
    {
        ++Services;
        return true;
    }
    uint32_t Response = 0;
    std::vector<std::vector<uint32_t>> Timings;
    std::vector<bool> Resets;
    int32_t Services = 0;
};

struct Timing {
    int32_t Rate, Ahead, Send;
    bool operator==(const Timing&) const = default;
};

// Picks the TIMING events out of OutList in queue order and decodes them: rate and MaxAhead are
// 16-bit fields, the send rate is 8 bits. Other events are passed over.
std::vector<Timing> Timings_Queued()
{
    std::vector<Timing> out;
    for (int32_t i = 0; i < OutList.Count; ++i) {
        if (OutList[i].Type() == EventType::TIMING) {
            out.push_back({OutList[i].U16(EventClass::Timing::FRAME_RATE), OutList[i].U16(EventClass::Timing::MAX_AHEAD),
                           OutList[i].U8(EventClass::Timing::SEND_RATE)});
        }
    }
    return out;
}

class NetFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        for (int32_t i = 0; i < 2; ++i) {
            NodeNameType* player = new NodeNameType;
            // Zero counts as a known time. A value of -1 means not reported yet and holds back any
            // timing event.
            player->ProcessTime = 0;
            Session.Players.Add(player);
        }
        Session.Type = GAME_IPX;
        OutList.Clear();
        DoList.Clear();
        // Five commands sent and frame 256 together make a timing event due. With 4 commands, or
        // on frame 257, none is generated.
        CommandsSent = 5;
        GameFrame = 256;
    }
    void TearDown() override
    {
        Clear_Pointer_List(Session.Players);
        const SessionData plain;
        Session.Type = plain.Type;
        Session.MaxAhead = plain.MaxAhead;
        Session.FrameSendRate = plain.FrameSendRate;
        Session.LatencyFudge = plain.LatencyFudge;
        Session.ViaPacketRouter = false;
        Session.ProcessTimeSum = 0;
        Session.ProcessTimeCount = 0;
        Session.CommProtocol = plain.CommProtocol;
        Options.GameSpeed = OptionsClass().GameSpeed;
        Scen->Special.Set_Word(0);
        PrecalcMaxAhead = 0;
        PrecalcDesiredFrameRate = 0;
        OutList.Clear();
        DoList.Clear();
        CommandsSent = 0;
        GameFrame = 0;
    }

    TestWorld World{"tiny"};
    TimingManager Manager;
};

TEST_F(NetFrame, TheHostsTimingFollowsTheSlowestPlayerTheSpeedAndTheResponse)
{
    // MaxAhead and SendRate are the session's values before the call, and Expected is the event
    // that comes out. In the row notes S is the send rate and R the response time. A slowest
    // player of 50 ms a frame gives 1000 / 50 = 20 frames a second, and the speed option can only
    // lower the rate further.
    const struct {
        GameType Type;
        int32_t Slowest;  // ms a frame of the slowest player
        int32_t Speed;
        // A response of 60 at 60 frames a second asks for 60 x 60 / 120 = 30 frames, but from a
        // MaxAhead of 15 one step of S = 5 allows only 20. A response of 1000 asks for 500 and
        // meets the cap: (7 + 249) / 7 = 36 in whole numbers, and 36 x 7 = 252.
        uint32_t Response;
        int32_t Fudge;
        int32_t MaxAhead, SendRate;
        uint32_t Special;
        Timing Expected;
    } cases[] = {
        // No processing time: 60 frames a second; no response: the 3S floor.
        {GAME_IPX, 0, 0, 0, 0, 15, 5, 0, {60, 15, 5}},
        {GAME_IPX, 50, 0, 0, 0, 15, 5, 0, {20, 15, 5}},
        // Speed caps.
        {GAME_IPX, 0, 1, 0, 0, 15, 5, 0, {45, 15, 5}},
        {GAME_IPX, 0, 3, 0, 0, 15, 5, 0, {20, 15, 5}},
        {GAME_IPX, 1, 6, 0, 0, 15, 5, 0, {10, 15, 5}},
        // Latency 1: R 12 -> 18, 10 frames more: 18 * 60 / 120 + 10 = 19 -> 20.
        {GAME_IPX, 0, 0, 12, 1, 30, 5, 0, {60, 20, 5}},
        {GAME_IPX, 0, 0, 12, 3, 60, 5, 0, {60, 50, 5}},
        // A longer delay grows by at most S a time.
        {GAME_IPX, 0, 0, 60, 0, 15, 5, 0, {60, 20, 5}},
        // Capped at ((S + 249) / S) x S.
        {GAME_IPX, 0, 0, 1000, 0, 300, 7, 0, {60, 252, 7}},
        // Bit 12 adds 10 frames, which the receiver takes off again.
        {GAME_IPX, 0, 0, 0, 0, 15, 5, 1u << 12, {60, 25, 5}},
        // Internet: S 5 at 30 frames a second or less, else 10.
        {GAME_INTERNET, 0, 2, 0, 0, 15, 5, 0, {30, 15, 5}},
        {GAME_INTERNET, 0, 0, 0, 0, 15, 5, 0, {60, 30, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        OutList.Clear();
        Session.Type = c.Type;
        // Player 0 stays at 0 ms, so the expected rate follows only if the largest time among the
        // players decides.
        Session.Players[1]->ProcessTime = c.Slowest;
        Options.GameSpeed = c.Speed;
        Manager.Response = c.Response;
        Session.LatencyFudge = c.Fudge;
        Session.MaxAhead = c.MaxAhead;
        Session.FrameSendRate = c.SendRate;
        Scen->Special.Set_Word(c.Special);
        EXPECT_TRUE(Generate_Real_Timing_Event(Manager, PeerTable));
        EXPECT_EQ(Timings_Queued(), std::vector<Timing>{c.Expected});
    }
}

TEST_F(NetFrame, NoTimingUntilDueAndKnownAndPrecalculatedValuesGoFirst)
{
    GameFrame = 257;
    EXPECT_FALSE(Generate_Real_Timing_Event(Manager, PeerTable));
    GameFrame = 512;
    CommandsSent = 4;
    EXPECT_FALSE(Generate_Real_Timing_Event(Manager, PeerTable));
    CommandsSent = 5;
    Session.Players[1]->ProcessTime = -1;
    EXPECT_FALSE(Generate_Real_Timing_Event(Manager, PeerTable));
    // None of the refused calls may leave an event behind.
    EXPECT_TRUE(OutList.Count == 0);

    // Frame 513 is not a due frame, so the event that follows comes from the precalculated values
    // alone. Sending them sets PrecalcMaxAhead to 0, and the next call on the same frame generates
    // nothing.
    GameFrame = 513;
    PrecalcDesiredFrameRate = 40;
    PrecalcMaxAhead = 24;
    EXPECT_TRUE(Generate_Real_Timing_Event(Manager, PeerTable));
    EXPECT_EQ(Timings_Queued(), (std::vector<Timing>{{40, 24, 10}}));
    EXPECT_EQ(PrecalcMaxAhead, 0);
    EXPECT_FALSE(Generate_Real_Timing_Event(Manager, PeerTable));
}

TEST_F(NetFrame, EveryHundredAndTwentyEighthFrameReportsTheProcessingTimeAndRetimesTheManager)
{
    Manager.Response = 12;
    Session.LatencyFudge = 2;
    Session.ProcessTimeSum = 90;
    Session.ProcessTimeCount = 4;
    // One frame on each side of 128 shows that the report is tied to that frame and made once.
    for (const int32_t frame : {127, 128, 129}) {
        GameFrame = frame;
        Network_Frame_With(Manager, PeerTable);
    }
    int32_t reports = 0;
    for (int32_t i = 0; i < DoList.Count; ++i) {
        if (DoList[i].Type() == EventType::PROCESS_TIME) {
            ++reports;
            // 90 / 4 is 22 in whole numbers. The report is due MaxAhead frames after the frame
            // that made it.
            EXPECT_EQ(DoList[i].U16(0), 22);
            EXPECT_EQ(DoList[i].Frame(), 128 + Session.MaxAhead);
        }
    }
    EXPECT_EQ(reports, 1);
    // The sum and the count start again at zero, so the next report averages new frames only.
    EXPECT_EQ(Session.ProcessTimeSum, 0);
    EXPECT_EQ(Session.ProcessTimeCount, 0);
    // R 12 at latency 2 is 24: retry 34, no limit, time-out 8R + 15.
    EXPECT_EQ(Manager.Timings, (std::vector<std::vector<uint32_t>>{{34, 0xFFFFFFFFu, 207}}));
}

}  // namespace

namespace {

// Connections holding house IDs, deleted as the loss handling asks.
class ExitManager : public ConnManClass {
public:
    int32_t Num_Connections() override { return int32_t(Ids.size()); }
    int32_t Connection_ID(int32_t index) override
    {
        // An index outside the list gives -1, the same answer Connection_Index gives for an
        // unknown house.
        return index >= 0 && index < Num_Connections() ? Ids[size_t(index)] : -1;
    }
    int32_t Connection_Index(int32_t id) override
    {
        for (size_t i = 0; i < Ids.size(); ++i) {
            if (Ids[i] == id) {
                return int32_t(i);
            }
        }
        return -1;
    }
    std::vector<int32_t> Ids;
};
// Global because the callbacks installed in SetUp capture nothing and could not reach a member of
// the fixture.
ExitManager Exits;
std::vector<std::pair<int32_t, int32_t>> Moved;  // house, node byte 0

class NetExits : public NetFrame {
protected:
    void SetUp() override
    {
        NetFrame::SetUp();
        // Replaces the two plain players of the base fixture with players that carry house IDs,
        // which the exit code needs to match them to houses and connections.
        Clear_Pointer_List(Session.Players);
        int32_t node = 0;
        for (const char* name : {"Azure", "Crimson"}) {
            HouseClass* house = World.House(name);
            house->IsHuman = true;
            house->HasLeft = false;
            NodeNameType* player = new NodeNameType;
            player->ID = house->ID;
            // Azure gets 0 and Crimson 1 in the last byte, which keeps their addresses apart.
            player->Address.NodeAddress[5] = uint8_t(node++);
            Session.Players.Add(player);
        }
        Session.NumPlayers = 2;
        Exits.Ids = {World.House("Crimson")->ID};
        Network_Manager = [] { return static_cast<ConnManClass*>(&Exits); };
        ConnectionLossRows.Delete_Connection = [](int32_t id) {
            Exits.Ids.erase(std::remove(Exits.Ids.begin(), Exits.Ids.end(), id), Exits.Ids.end());
        };
        NetFrameRows.Set_Player_Address = [](int32_t house, const IPXAddressClass& a) {
            Moved.emplace_back(house, a.NodeAddress[0]);
            // The address change test sends 9 in the network number and 99 in the last node byte.
            // Both have to be cleared before the address arrives here.
            EXPECT_EQ(a.NetworkNumber[0] | a.NetworkNumber[1] | a.NetworkNumber[2] | a.NetworkNumber[3], 0);
            EXPECT_EQ(a.NodeAddress[4] | a.NodeAddress[5], 0);
        };
        Moved.clear();
    }
    void TearDown() override
    {
        Network_Manager = nullptr;
        ConnectionLossRows = ConnectionLossRowTable{};
        NetFrameRows = NetFrameRowTable{};
        Session.HostHouseID = -1;
        ExitWindow = ExitWindowStruct();
        NetFrame::TearDown();
    }
};

TEST_F(NetExits, AnotherPlayersExitTakesItsRecordAndConnection)
{
    const int32_t crimson = World.House("Crimson")->ID;
    // Slot 0 goes with connection index 0, which is Crimson's. The odd value 77 makes the reset to
    // -1 visible.
    PeerTable[0].TheirFrame = 77;
    Remove_Player_On_Exit(crimson);
    EXPECT_TRUE(World.House("Crimson")->HasLeft);
    EXPECT_TRUE(Exits.Ids.empty());
    EXPECT_EQ(PeerTable[0].TheirFrame, -1);
    EXPECT_EQ(Session.Players.Count(), 1);
}

TEST_F(NetExits, GoingOnAloneDestroysEveryConnectionAndStopsWhenOneStays)
{
    Exits.Ids = {World.House("Crimson")->ID, World.House("Azure")->ID};
    Continue_Alone();
    EXPECT_TRUE(Exits.Ids.empty());
    // A connection that deleting leaves in place ends the loop.
    Exits.Ids = {World.House("Crimson")->ID};
    // With no callback nothing is deleted. Continue_Alone has to notice that the connection is
    // still there, or its loop would never end.
    ConnectionLossRows.Delete_Connection = nullptr;
    Continue_Alone();
    EXPECT_EQ(Exits.Ids.size(), 1u);
}

TEST_F(NetExits, AnAddressChangeMovesOnlyTheSendersOwnPlayerOrComesFromTheRouterMachine)
{
    const int32_t azure = World.House("Azure")->ID;
    const int32_t crimson = World.House("Crimson")->ID;
    IPXAddressClass address = IPXAddressClass::Zero();
    address.NetworkNumber[0] = 9;
    address.NodeAddress[0] = 10;
    address.NodeAddress[5] = 99;
    // A move is accepted when the sender names itself or when the sender is the host house. In the
    // last row the host is the player being moved and not the sender, so nothing moves.
    const struct {
        int32_t Sender, Player, Host;
        bool Moves;
    } cases[] = {
        {crimson, crimson, -1, true},
        {azure, crimson, -1, false},
        {azure, crimson, azure, true},
        {azure, crimson, crimson, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        Moved.clear();
        Session.HostHouseID = c.Host;
        Execute_Address_Change(EventClass(c.Sender, address, c.Player));
        using Moves = std::vector<std::pair<int32_t, int32_t>>;
        const Moves expected = c.Moves ? Moves{{c.Player, 10}} : Moves{};
        EXPECT_EQ(Moved, expected);
    }
}

TEST_F(NetExits, TheLeavingHostQueuesItsExitInsideTheWindowTheOthersWait)
{
    const int32_t azure = World.House("Azure")->ID;
    // The window opens on the current frame. Its end, 220, lies past 203 + 15 = 218, so MaxAhead
    // alone does not give it.
    GameFrame = 203;
    Session.MaxAhead = 15;
    Session.RouterHouseID = 3;
    // The handler queues the exit for a leaving host, so the test is meaningful only if the local
    // house is the host.
    ASSERT_TRUE(Session.Is_Host_House());
    Execute_About_To_Exit(EventClass(azure, EventType::ABOUTTOEXIT));
    ASSERT_EQ(OutList.Count, 1);
    EXPECT_EQ(OutList[0].Type(), EventType::EXIT);
    EXPECT_EQ(ExitWindow.From, 203);
    EXPECT_EQ(ExitWindow.To, 220);
    EXPECT_EQ(ExitWindow.House, azure);
    EXPECT_EQ(Session.RouterHouseID, -1);
}

}  // namespace

namespace {

TEST_F(NetExits, ARouterHostOfMoreThanTwoHandsOverBeforeItsExit)
{
    // Handing over takes an Internet game, a packet router and more than two players. The first
    // row has all three, and each later row lacks exactly one and queues a plain EXIT.
    const struct {
        GameType Type;
        bool Router;
        int32_t Players;
        EventType Queued;
    } cases[] = {
        {GAME_INTERNET, true, 3, EventType::ABOUTTOEXIT},
        {GAME_INTERNET, true, 2, EventType::EXIT},
        {GAME_INTERNET, false, 3, EventType::EXIT},
        {GAME_IPX, true, 3, EventType::EXIT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        OutList.Clear();
        Session.Type = c.Type;
        Session.ViaPacketRouter = c.Router;
        Session.NumPlayers = c.Players;
        ASSERT_TRUE(Queue_Exit_Event());
        ASSERT_EQ(OutList.Count, 1);
        EXPECT_EQ(OutList[0].Type(), c.Queued);
    }
}

}  // namespace
