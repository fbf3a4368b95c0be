/*
 * Drives the handling of lagging players with kick votes, checking who is removed and what is left
 * behind. Votes enter as raw messages from a player's address, are stored, and take effect when
 * Count_Kick_Votes runs; the local player's own vote comes from Propose_Kick_Player. A removal
 * touches several shared tables at once: the connections, the peer records kept in the same order,
 * the session's players and OutList. Function rows replaced in SetUp lead deletions and sends into
 * the globals Manager and Sent. The last test stands apart and checks the bar that shows a
 * player's silence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/byte_order.h"
#include "foundation/wide_char.h"
#include "game/chat_rows.h"
#include "game/event.h"
#include "game/frame_sync.h"
#include "game/queue.h"
#include "game/reconnect.h"
#include "io/temp_folder.h"
#include "io/text/string_file_writer.h"
#include "io/text/string_table.h"
#include "net/session/connection_loss.h"
#include "net/session/session.h"
#include "net/transport/conn_man.h"
#include "world/test_world.h"

namespace {

// Connections by index, each holding a house ID.
class FakeManager : public ConnManClass {
public:
    int32_t Num_Connections() override { return int32_t(Ids.size()); }
    // An index without a connection gives -1, which is no house ID, so callers can probe past the
    // end.
    int32_t Connection_ID(int32_t index) override
    {
        return index >= 0 && index < Num_Connections() ? Ids[size_t(index)] : -1;
    }
    int32_t Connection_Index(int32_t id) override
    {
        const auto at = std::find(Ids.begin(), Ids.end(), id);
        return at != Ids.end() ? int32_t(at - Ids.begin()) : -1;
    }
    // Erasing an entry moves the later ones down. An index is therefore good only until the next
    // removal, while a house ID stays valid.
    std::vector<int32_t> Ids;
};
// A global, like Sent below, because the lambdas set in SetUp capture nothing.
FakeManager Manager;

struct SentKick {
    int32_t To;
    int32_t Proposed, Proposer;
    bool Acknowledged;
};
std::vector<SentKick> Sent;

// Addresses differ in their last node byte alone, so that byte is enough to tell in Sent who was
// written to.
IPXAddressClass Address(uint8_t node)
{
    IPXAddressClass address = IPXAddressClass::Zero();
    address.NodeAddress[5] = node;
    return address;
}

// The IDs are unsigned so that a test can also write values no house has, such as 0xFFFFFFFF.
std::vector<uint8_t> Kick(uint32_t proposed, uint32_t proposer)
{
    std::vector<uint8_t> message(KICK_MESSAGE_SIZE, 0);
    Write_LE32(message.data(), 28);
    Write_LE32(message.data() + KICK_PROPOSED, proposed);
    Write_LE32(message.data() + KICK_PROPOSER, proposer);
    return message;
}

// Only Azure is a person's house in this text; SetUp turns the other three into players.
const char* WORLD =
    "world votes\nplayer Azure\n"
    "house Azure country=Azure credits=0 control=player\n"
    "house Cobalt country=Cobalt credits=0 control=computer\n"
    "house Crimson country=Crimson credits=0 control=computer\n"
    "house Neutral country=Neutral credits=0 control=computer\n"
    "picture\n....\n....\n";

// A four-player local-network game: Ann (Azure, local, slot 0), Bo, Cy and
// Ned at nodes 1..3 on connections 0..2.
class Votes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        // The lines come from a table with known texts, so the tests can compare them whole. The
        // first %s is the voter, the second the player voted against.
        Write_Bytes(Folder / "game.csf",
                    Write_CSF_Image({{"TXT_RECONNECT_KICK_SELF", {{u"Not yourself", ""}}},
                                     {"TXT_RECONNECT_KICK_RECEIVED", {{u"%s votes against %s", ""}}}}));
        StringTable_Load((Folder / "game.str").c_str());
        const char* houses[] = {"Azure", "Cobalt", "Crimson", "Neutral"};
        const char16_t* names[] = {u"Ann", u"Bo", u"Cy", u"Ned"};
        Manager.Ids.clear();
        for (int32_t i = 0; i < 4; ++i) {
            HouseClass* house = World.House(houses[i]);
            house->IsHuman = true;
            Wide_Copy(house->WideUIName, names[i], HouseClass::WIDE_NAME_LENGTH + 1);
            Id[i] = house->ID;
            NodeNameType* player = new NodeNameType;
            Wide_Copy(player->Name, names[i], 20);
            player->ID = house->ID;
            player->Address = Address(uint8_t(i));
            Session.Players.Add(player);
            // The local player has no connection, so connection index is slot minus 1: Cy in slot
            // 2 is on connection 1.
            if (i > 0) {
                Manager.Ids.push_back(house->ID);
            }
        }
        Session.NumPlayers = 4;
        Session.Type = GAME_IPX;
        GameFrame = 30;
        OutList.Clear();
        Reset_Peer_Table(PeerTable);
        Sent.clear();
        ReconnectLines.clear();
        Clear_Kick_Votes();
        Clear_Kick_Messages();
        // Without this the connections would stay the same after a kick, and the peer records
        // could not be checked against them.
        ConnectionLossRows.Delete_Connection = [](int32_t id) {
            Manager.Ids.erase(std::remove(Manager.Ids.begin(), Manager.Ids.end(), id), Manager.Ids.end());
        };
        ChatRows.Send_Private = [](const uint8_t* bytes, int32_t length, bool ack, const IPXAddressClass& to) {
            ASSERT_EQ(length, KICK_MESSAGE_SIZE);
            Sent.push_back({to.NodeAddress[5], int32_t(Read_LE32(bytes + KICK_PROPOSED)),
                            int32_t(Read_LE32(bytes + KICK_PROPOSER)), ack});
        };
    }
    // The session, the rows and the lists are shared with other tests in the program, so what
    // SetUp changed is undone here.
    void TearDown() override
    {
        Clear_Pointer_List(Session.Players);
        const SessionData plain;
        Session.NumPlayers = plain.NumPlayers;
        Session.Type = plain.Type;
        ConnectionLossRows = ConnectionLossRowTable{};
        ChatRows.Send_Private = nullptr;
        ReconnectRows = ReconnectRowTable{};
        Clear_Kick_Messages();
        Clear_Pending_Removals();
        OutList.Clear();
        GameFrame = 0;
        StringTable_Shutdown();
    }
    // Proposer and node are separate so that a message can claim to be from someone other than its
    // sender.
    void Receive(uint32_t proposed, uint32_t proposer, uint8_t node)
    {
        const std::vector<uint8_t> message = Kick(proposed, proposer);
        Store_Kick_Message(message.data(), Address(node));
    }
    HouseClass* House(int32_t slot) const { return HouseClass::Find_By_ID(Id[slot]); }

    TempFolder Folder;
    TestWorld World = TestWorld::From_Text(WORLD);
    int32_t Id[4] = {};
};

TEST_F(Votes, EveryOtherPlayersVoteRemovesAPlayerAndARepeatCountsOnce)
{
    Receive(uint32_t(Id[2]), uint32_t(Id[1]), 1);
    Receive(uint32_t(Id[2]), uint32_t(Id[1]), 1);
    Receive(uint32_t(Id[2]), uint32_t(Id[3]), 3);
    PeerTable[0].TheirFrame = 10;
    PeerTable[1].TheirFrame = 20;
    PeerTable[2].TheirFrame = 40;
    Count_Kick_Votes(Manager, PeerTable);
    // Bo voted twice and Ned once, which makes 2. With four players it takes 4 - 1 = 3 votes, so
    // Cy stays for now.
    EXPECT_EQ(KickVotes.Count[Id[2]], 2);
    EXPECT_FALSE(House(2)->IsDisconnected);

    Propose_Kick_Player(2);
    // The proposal goes to each remote player, including the one it is about.
    ASSERT_EQ(Sent.size(), 3u);
    for (size_t i = 0; i < Sent.size(); ++i) {
        EXPECT_EQ(Sent[i].To, int32_t(i) + 1);
        EXPECT_EQ(Sent[i].Proposed, Id[2]);
        EXPECT_EQ(Sent[i].Proposer, Id[0]);
        EXPECT_TRUE(Sent[i].Acknowledged);
    }
    // The third vote is in, but nobody is removed yet: that waits for the next Count_Kick_Votes.
    EXPECT_EQ(KickVotes.Count[Id[2]], 3);
    Count_Kick_Votes(Manager, PeerTable);
    EXPECT_TRUE(House(2)->IsDisconnected);
    EXPECT_FALSE(House(2)->HasQuit);
    EXPECT_EQ(Manager.Ids, (std::vector<int32_t>{Id[1], Id[3]}));
    EXPECT_EQ(Session.Players.Count(), 3);
    // The votes are wiped with the removal, so the player is not removed again on the next count.
    EXPECT_EQ(KickVotes.Count[Id[2]], 0);
    // Ned's record moved down into Cy's place.
    EXPECT_EQ(PeerTable[0].TheirFrame, 10);
    EXPECT_EQ(PeerTable[1].TheirFrame, 40);
    EXPECT_EQ(PeerTable[2].TheirFrame, -1);
    ASSERT_EQ(OutList.Count, 1);
    EXPECT_EQ(OutList[0].Type(), EventType::REMOVEPLAYER);
    EXPECT_EQ(OutList[0].Value(), uint32_t(Id[2]));
    // Each vote was reported in the list, the repeat not.
    EXPECT_EQ(ReconnectLines, (std::vector<std::u16string>{u"Bo votes against Cy", u"Ned votes against Cy",
                                                            u"Ann votes against Cy"}));
}

TEST_F(Votes, OnlyASessionPlayersOwnVoteForAHouseOfTheGameIsKept)
{
    const struct {
        uint32_t Proposed, Proposer;
        uint8_t Node;
        bool Kept;
    } cases[] = {
        {2, 1, 1, true},
        // Bo's message naming Ned as the proposer: forged.
        {2, 3, 1, false},
        // From an address no player holds.
        {2, 1, 9, false},
        // The local player's own address is no connection.
        {2, 0, 0, false},
        // A vote against oneself would stand in for another's.
        {1, 1, 1, false},
        // Houses outside 0..7.
        {8, 1, 1, false},
        {0xFFFFFFFF, 1, 1, false},
        {0x80000000, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        Clear_Kick_Messages();
        // Values below 4 are slots and are turned into house IDs; larger ones go into the message
        // as they are.
        const uint32_t proposed = c.Proposed < 4 ? uint32_t(Id[c.Proposed]) : c.Proposed;
        Receive(proposed, uint32_t(Id[c.Proposer]), c.Node);
        EXPECT_EQ(Pending_Kick_Messages(), c.Kept ? 1 : 0);
    }
    // The same limits hold when a vote is registered directly, for either of the two houses.
    EXPECT_FALSE(Register_Kick_Vote(8, Id[1]));
    EXPECT_FALSE(Register_Kick_Vote(Id[1], -1));
}

TEST_F(Votes, AnOutvotedLocalPlayerRemovesEveryoneElse)
{
    // Three votes against the local player are the full number, as for anyone else, but the result
    // is turned round: the local player stays and the three voters go. They are also marked as
    // having quit, which a player voted out in the ordinary way is not.
    for (int32_t voter = 1; voter < 4; ++voter) {
        Receive(uint32_t(Id[0]), uint32_t(Id[voter]), uint8_t(voter));
    }
    Count_Kick_Votes(Manager, PeerTable);
    EXPECT_TRUE(Manager.Ids.empty());
    EXPECT_EQ(Session.Players.Count(), 1);
    for (int32_t slot = 1; slot < 4; ++slot) {
        EXPECT_TRUE(House(slot)->IsDisconnected);
        EXPECT_TRUE(House(slot)->HasQuit);
    }
    EXPECT_FALSE(House(0)->IsDisconnected);
}

TEST_F(Votes, ProposingTheLocalPlayerOnlySaysSo)
{
    // The one effect is a line in the list: nothing is sent and no vote is counted.
    Propose_Kick_Player(0);
    EXPECT_TRUE(Sent.empty());
    EXPECT_EQ(KickVotes.Count[Id[0]], 0);
    EXPECT_EQ(ReconnectLines, std::vector<std::u16string>{u"Not yourself"});
}

TEST_F(Votes, TheListKeepsItsLastFiftyLines)
{
    // With room for 50 lines, 52 are added, so the two oldest, A0 and B0, drop out. The last has i
    // = 51: 51 % 26 = 25 gives Z and 51 / 26 = 1 gives the digit.
    for (int32_t i = 0; i < RECONNECT_LINES + 2; ++i) {
        Add_Reconnect_Line(u"line " + std::u16string(1, char16_t(u'A' + i % 26)) + char16_t(u'0' + i / 26));
    }
    ASSERT_EQ(ReconnectLines.size(), size_t(RECONNECT_LINES));
    EXPECT_EQ(ReconnectLines.front(), u"line C0");
    EXPECT_EQ(ReconnectLines.back(), u"line Z1");
}

TEST_F(Votes, TheGiveUpTimeDropsTheOneFurthestBehindAndAnIndexWithoutConnectionNothing)
{
    PeerTable[0].TheirFrame = 25;
    PeerTable[1].TheirFrame = 12;
    PeerTable[2].TheirFrame = 30;
    // Connection 1 is Cy, at frame 12 the lowest of 25, 12 and 30. Once Cy is gone, Ned's 30 moves
    // down into record 1.
    EXPECT_TRUE(Wait_Timeout_Row(Manager, 1));
    EXPECT_TRUE(House(2)->IsDisconnected);
    EXPECT_EQ(Manager.Ids, (std::vector<int32_t>{Id[1], Id[3]}));
    EXPECT_EQ(PeerTable[1].TheirFrame, 30);

    // Two connections remain, so 2 is the first index past the end. Each of these must leave
    // connections and peer records untouched.
    for (const int32_t index : {2, 6, 7, -1}) {
        EXPECT_FALSE(Handle_Wait_Timeout(Manager, PeerTable, index)) << index;
        Kick_Player_Now(Manager, index, PeerTable, true);
        EXPECT_EQ(Manager.Ids.size(), 2u) << index;
        EXPECT_EQ(PeerTable[0].TheirFrame, 25) << index;
        EXPECT_EQ(PeerTable[1].TheirFrame, 30) << index;
    }
}

TEST(ReconnectBars, LengthAndColourFollowTheSilence)
{
    // The lengths fit a loss in whole percents of 1200: a silence of 241 gives 20 percent, so 200
    // - 40 = 160, and a stamp 419 old gives 34 percent, so 200 - 68 = 132. Green reaches 240 and
    // yellow starts at 241. A recent stamp turns a red bar blue but does not touch a green one, as
    // the first row shows.
    const struct {
        int32_t Silent, Unstamped;
        int32_t Length;
        uint8_t R, G, B;
    } cases[] = {
        {0, 0, 200, 0, 200, 0},
        {240, 9999, 160, 0, 200, 0},
        {241, 9999, 160, 200, 200, 0},
        {480, 9999, 120, 200, 200, 0},
        {600, 420, 100, 200, 0, 0},
        // Stamped within 420: blue, its length from the stamp.
        {600, 419, 132, 0, 0, 200},
        {600, 60, 190, 0, 0, 200},
        // Long silent: the floor.
        {5000, 9999, 6, 200, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        const ReconnectBar bar = Reconnect_Bar(200, c.Silent, c.Unstamped);
        EXPECT_EQ(bar.Length, c.Length);
        EXPECT_EQ(bar.Red, c.R);
        EXPECT_EQ(bar.Green, c.G);
        EXPECT_EQ(bar.Blue, c.B);
    }
}

}  // namespace
