#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "game/event.h"
#include "game/frame_sync.h"
#include "game/net_frame.h"
#include "game/queue.h"
#include "game/queue_ai.h"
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
            player->ProcessTime = 0;
            Session.Players.Add(player);
        }
        Session.Type = GAME_IPX;
        OutList.Clear();
        DoList.Clear();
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
    const struct {
        GameType Type;
        int32_t Slowest;  // ms a frame of the slowest player
        int32_t Speed;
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
    EXPECT_TRUE(OutList.Count == 0);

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
    for (const int32_t frame : {127, 128, 129}) {
        GameFrame = frame;
        Network_Frame_With(Manager, PeerTable);
    }
    int32_t reports = 0;
    for (int32_t i = 0; i < DoList.Count; ++i) {
        if (DoList[i].Type() == EventType::PROCESS_TIME) {
            ++reports;
            EXPECT_EQ(DoList[i].U16(0), 22);
            EXPECT_EQ(DoList[i].Frame(), 128 + Session.MaxAhead);
        }
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Session.ProcessTimeSum, 0);
    EXPECT_EQ(Session.ProcessTimeCount, 0);
    // R 12 at latency 2 is 24: retry 34, no limit, time-out 8R + 15.
    EXPECT_EQ(Manager.Timings, (std::vector<std::vector<uint32_t>>{{34, 0xFFFFFFFFu, 207}}));
}

}  // namespace
