/*
 * Runs the wait for other players at the end of loading, and the messages sent to them, without a
 * network or real time. SetUp swaps the clock and the function tables for lambdas that record into
 * the global vectors, and the tests then read those vectors. Tables, session and progress screen
 * are global too, so TearDown puts them back for whatever test runs next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/byte_order.h"
#include "foundation/clock.h"
#include "foundation/wide_char.h"
#include "game/chat_rows.h"
#include "net/session/connection_loss.h"
#include "net/session/load_wait.h"
#include "net/session/net_players.h"
#include "net/session/session.h"
#include "ui/progress_screen.h"
#include "world/test_world.h"

namespace {

// Every read of the clock is one tick later.
uint32_t Now = 0;
uint32_t Ticking_Clock()
{
    // 16 clock units make one tick, so the stall test divides elapsed time by 16 before comparing
    // it with LOAD_STALL_TICKS. A loop that polls the clock reaches its time limit without
    // sleeping.
    Now += 16;
    return Now;
}

std::vector<int32_t> Reports;
std::vector<int32_t> Deleted;
struct Message {
    std::vector<uint8_t> Bytes;
    bool Acknowledged;
    // Last byte of the receiver's node address, the one byte Add_Net_Players sets: 0 for Ann, 1
    // for Bo, 2 for Cy.
    int32_t To;
};
std::vector<Message> Sent;

const char* WORLD =
    "world load\nplayer Azure\n"
    "house Azure country=Azure credits=0 control=player\n"
    "house Cobalt country=Cobalt credits=0 control=computer\n"
    "house Crimson country=Crimson credits=0 control=computer\n"
    "picture\n....\n....\n";

// Ann (local), Bo and Cy load a local-network game.
class LoadWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Add_Net_Players(World, {{"Azure", u"Ann"}, {"Cobalt", u"Bo"}, {"Crimson", u"Cy"}}, 0);
        Now = 1000;
        Set_Clock_Source(Ticking_Clock);
        Reports.clear();
        Deleted.clear();
        Sent.clear();
        SessionRows.Report_Peer_Progress = [](int32_t percent) { Reports.push_back(percent); };
        ConnectionLossRows.Delete_Connection = [](int32_t id) { Deleted.push_back(id); };
        ChatRows.Send_Private = [](const uint8_t* bytes, int32_t length, bool ack, const IPXAddressClass& to) {
            // The bytes are copied so that a test can read them after the sender has returned.
            Sent.push_back({std::vector<uint8_t>(bytes, bytes + length), ack, to.NodeAddress[5]});
        };
        ProgressScreen_Init(100.0, 3, nullptr);
        // Reports go out on a change of percentage, so a value remembered from one test could
        // swallow the first report of the next.
        Reset_Peer_Progress();
    }
    void TearDown() override
    {
        Set_Clock_Source(nullptr);
        Clear_Pointer_List(Session.Players);
        // A fresh SessionData supplies the default values, so none are repeated here.
        const SessionData plain;
        Session.NumPlayers = plain.NumPlayers;
        Session.Type = plain.Type;
        SessionRows.Report_Peer_Progress = ::Report_Peer_Progress;
        ConnectionLossRows = ConnectionLossRowTable{};
        ChatRows.Send_Private = nullptr;
        ProgressScreen = ProgressScreenClass();
    }

    TestWorld World = TestWorld::From_Text(WORLD);
};

TEST_F(LoadWait, APlayerStalledForSixtySecondsIsDroppedAndTheOthersKept)
{
    ProgressScreen_Update(0, 100);
    ProgressScreen_Update(1, 100);
    // Nothing updates slot 2 during the wait, so Cy stays at 40 and counts as stalled.
    ProgressScreen_Update(2, 40);
    const uint32_t start = Now;
    EXPECT_FALSE(Wait_Network_Players());
    EXPECT_GE((Now - start) / 16, LOAD_STALL_TICKS);
    const int32_t cy = World.House("Crimson")->ID;
    EXPECT_EQ(Deleted, std::vector<int32_t>{cy});
    ASSERT_EQ(Session.Players.Count(), 2);
    EXPECT_NE(Session.Players[1]->ID, cy);
    EXPECT_TRUE(World.House("Crimson")->HasLeft);
    // Reports went out again while waiting, each with the own progress.
    EXPECT_GT(Reports.size(), 10u);
    for (const int32_t r : Reports) {
        EXPECT_EQ(r, 100);
    }
}

TEST_F(LoadWait, EveryoneLoadedEndsTheWaitWithTheFinalReport)
{
    for (int32_t i = 0; i < 3; ++i) {
        ProgressScreen_Update(i, 100);
    }
    EXPECT_TRUE(Wait_Network_Players());
    EXPECT_EQ(Reports, std::vector<int32_t>{100});
    EXPECT_TRUE(Deleted.empty());
    // Without a progress screen there is nothing to wait for.
    ProgressScreen = ProgressScreenClass();
    EXPECT_TRUE(Wait_Network_Players());
}

TEST_F(LoadWait, ProgressGoesUnacknowledgedToTheOthersWhenItChanges)
{
    Report_Peer_Progress(30);
    Report_Peer_Progress(30);
    Report_Peer_Progress(31);
    // Two receivers each for 30 and 31, while the repeated 30 sends nothing: 2 + 0 + 2 = 4.
    ASSERT_EQ(Sent.size(), 4u);
    const int32_t percents[] = {30, 30, 31, 31};
    for (size_t i = 0; i < Sent.size(); ++i) {
        const Message& m = Sent[i];
        ASSERT_EQ(m.Bytes.size(), 455u);
        EXPECT_EQ(Read_LE32(m.Bytes.data()), 15u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.Bytes.data() + 4)), "Ann");
        // The message number is at offset 0, the narrow name at 4 and the value at 47.
        EXPECT_EQ(Read_LE32(m.Bytes.data() + 47), uint32_t(percents[i]));
        EXPECT_FALSE(m.Acknowledged);
        EXPECT_EQ(m.To, int32_t(i % 2) + 1);
    }
    // The percentage is new and the players are still listed, so the game type alone keeps this
    // report from being sent.
    Session.Type = GAME_SKIRMISH;
    Report_Peer_Progress(60);
    EXPECT_EQ(Sent.size(), 4u);
}

// While a router game's frame wait waits, each other player hears that this
// machine is alive: message 39 with the local name and house, which the
// receiver checks against the sender's connection.
TEST_F(LoadWait, TheStillHereMessageNamesTheLocalPlayerAndHouse)
{
    ASSERT_NE(PlayerPtr, nullptr);
    Send_Still_Here();
    ASSERT_EQ(Sent.size(), 2u);
    for (size_t i = 0; i < Sent.size(); ++i) {
        const Message& m = Sent[i];
        ASSERT_EQ(m.Bytes.size(), 455u);
        EXPECT_EQ(Read_LE32(m.Bytes.data()), 39u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.Bytes.data() + 4)), "Ann");
        // Offset 47, which holds the percentage in a progress message, holds the house ID here.
        EXPECT_EQ(Read_LE32(m.Bytes.data() + 47), uint32_t(PlayerPtr->ID));
        EXPECT_FALSE(m.Acknowledged);
        EXPECT_EQ(m.To, int32_t(i) + 1);
    }
}

}  // namespace
