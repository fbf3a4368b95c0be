/*
 * Drives Destroy_Connection through its outcomes when a player drops out of a network game: the
 * message shown, the connection closed, the removal event queued or held back, and the host role
 * passed on. The fixture puts recording lambdas into HouseRows and ConnectionLossRows, so calls
 * that would reach the screen or the network end up as strings in file-level lists. A test then
 * compares those lists, OutList and Session with what it expects. Session, OutList, GameFrame and
 * the row tables are globals, so SetUp and TearDown must stay in step; the table-driven tests call
 * both again for each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "foundation/wide_char.h"
#include "game/event.h"
#include "game/queue.h"
#include "io/temp_folder.h"
#include "io/text/string_file_writer.h"
#include "io/text/string_table.h"
#include "net/modes/game_mode.h"
#include "net/session/connection_loss.h"
#include "net/session/net_players.h"
#include "net/session/session.h"
#include "world/test_world.h"

namespace {

std::vector<std::string> Shown;
std::vector<std::string> Calls;
// What the stubbed router answers when asked for a new host: a house ID, or -1 for none.
int32_t NewHost = -1;

// Keeps the low byte of each character, which is enough for the ASCII names and messages used
// here.
std::string Narrow(const WideChar* text)
{
    std::string out;
    for (; *text != 0; ++text) {
        out += char(*text);
    }
    return out;
}

const char* WORLD =
    "world loss\nplayer Azure\n"
    "house Azure country=Azure credits=0 control=player\n"
    "house Cobalt country=Cobalt credits=0 control=computer\n"
    "house Crimson country=Crimson credits=0 control=computer\n"
    "house Neutral country=Neutral credits=0 control=computer\n"
    "picture\n....\n....\n";

// A local-network game of Ann (Azure, the local player), Bo (Cobalt) and
// Cy (Crimson); Neutral is a computer house.
class ConnectionLoss : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        // The %s in the first two texts takes the player's name, so losing Cobalt shows "Lost Bo".
        Write_Bytes(Folder / "game.csf", Write_CSF_Image({{"TXT_CONNECTION_LOST", {{u"Lost %s", ""}}},
                                                          {"TXT_LEFT_GAME", {{u"%s left", ""}}},
                                                          {"TXT_JUST_YOU_AND_ME", {{u"Alone", ""}}}}));
        // The load is given the .str name although the folder holds just game.csf, so these tests
        // depend on the table being found that way.
        StringTable_Load((Folder / "game.str").c_str());
        Shown.clear();
        Calls.clear();
        NewHost = -1;
        HouseRows.Add_Message = [](const char*, int32_t, const WideChar* text, int32_t, uint32_t, int32_t, bool) {
            Shown.push_back(Narrow(text));
        };
        ConnectionLossRows.Delete_Connection = [](int32_t id) { Calls.push_back("delete " + std::to_string(id)); };
        ConnectionLossRows.Router_Remove_Player = [](int32_t id) { Calls.push_back("router " + std::to_string(id)); };
        ConnectionLossRows.Router_New_Host = [] { return NewHost; };
        // The last byte of the node address is enough to tell players apart: the host test expects
        // 1 for Azure and 3 for Crimson, their places in the player list.
        ConnectionLossRows.Set_Router_Address = [](const IPXAddressClass& a) {
            Calls.push_back("address " + std::to_string(a.NodeAddress[5]));
        };
        ConnectionLossRows.Send_Router_Player_List = [] { Calls.push_back("list"); };
        Add_Net_Players(World, {{"Azure", u"Ann"}, {"Cobalt", u"Bo"}, {"Crimson", u"Cy"}}, 1);
        // A frame other than 0 means play has begun, so a lost player is removed through an event.
        GameFrame = 40;
        OutList.Clear();
    }
    void TearDown() override
    {
        Clear_Pointer_List(Session.Players);
        // A default-constructed session supplies the starting values to put back.
        const SessionData plain;
        Session.NumPlayers = plain.NumPlayers;
        Session.Type = plain.Type;
        Session.ViaPacketRouter = false;
        Session.HostHouseID = -1;
        Session.HostName[0] = 0;
        Session.RouterAddress = IPXAddressClass::Zero();
        Session.GameMode = nullptr;
        HouseRows.Add_Message = nullptr;
        ConnectionLossRows = ConnectionLossRowTable{};
        // Removals still waiting for room in OutList are kept outside the fixture and would
        // otherwise be queued in a later test.
        Clear_Pending_Removals();
        HostChanged = false;
        OutList.Clear();
        GameFrame = 0;
        StringTable_Shutdown();
    }
    HouseClass* House(const char* name) const { return World.House(name); }

    TempFolder Folder;
    // Built once per test object, not by SetUp, so houses and their flags survive the TearDown and
    // SetUp pairs inside the loops.
    TestWorld World = TestWorld::From_Text(WORLD);
};

TEST_F(ConnectionLoss, EachReasonTellsRemovesAndQueuesAsItShould)
{
    const struct {
        int32_t Reason;
        int32_t Frame;
        const char* Message;  // empty: none
        bool Left;
        bool Queued;
    } cases[] = {
        {CONNECTION_LOST, 40, "Lost Bo", false, true},
        // Before play began nothing is queued: the house is flagged instead.
        {CONNECTION_LOST, 0, "Lost Bo", true, false},
        {CONNECTION_LEFT, 40, "Bo left", false, false},
        // Any other reason: silent, and the lost path.
        {CONNECTION_DROPPED, 40, "", false, true},
        {7, 0, "", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        // The framework has already run SetUp, so each case first undoes the previous setup; the
        // framework's own TearDown matches the last one.
        TearDown();
        SetUp();
        HouseClass* const bo = House("Cobalt");
        // The world is not rebuilt between cases, so a flag set by the second case would still be
        // there in the third.
        bo->HasLeft = false;
        GameFrame = c.Frame;
        Destroy_Connection(bo->ID, c.Reason);
        EXPECT_EQ(Shown, c.Message[0] != 0 ? std::vector<std::string>{c.Message} : std::vector<std::string>{});
        EXPECT_EQ(Calls, std::vector<std::string>{"delete " + std::to_string(bo->ID)});
        EXPECT_EQ(bo->HasLeft, c.Left);
        ASSERT_EQ(OutList.Count, c.Queued ? 1 : 0);
        if (c.Queued) {
            EXPECT_EQ(OutList[0].Type(), EventType::REMOVEPLAYER);
            // The event carries the local house as its sender and the departed house as its value.
            EXPECT_EQ(OutList[0].ID(), House("Azure")->ID);
            EXPECT_EQ(OutList[0].Value(), uint32_t(bo->ID));
        }
        ASSERT_EQ(Session.Players.Count(), 2);
        EXPECT_EQ(Session.NumPlayers, 2);
        for (int32_t i = 0; i < Session.Players.Count(); ++i) {
            EXPECT_NE(Session.Players[i]->ID, bo->ID);
        }
    }
    // A computer house or no house: nothing at all.
    for (const int32_t id : {House("Neutral")->ID, 99}) {
        // Neutral is a real house without a player and 99 is no house; the count stays at the 2
        // left by the last case.
        Shown.clear();
        Calls.clear();
        Destroy_Connection(id, CONNECTION_LOST);
        EXPECT_TRUE(Shown.empty());
        EXPECT_TRUE(Calls.empty());
        EXPECT_EQ(Session.NumPlayers, 2);
    }
}

TEST_F(ConnectionLoss, TheLastOtherPlayerGoneSaysJustYouAndMeWhereTheModeAllowsSkirmish)
{
    // No mode at all counts as allowing skirmish, and so does battle; the plain base mode does
    // not.
    MultiplayerBattle battle(WideString(u"Battle"), WideString(), Kstring("B.INI"), Kstring(), true, 1);
    MultiplayerGameMode plain(WideString(u"Plain"), WideString(), Kstring("P.INI"), Kstring(), true, 2);
    const struct {
        MultiplayerGameMode* Mode;
        bool Alone;
    } cases[] = {{nullptr, true}, {&battle, true}, {&plain, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        TearDown();
        SetUp();
        // Set after SetUp, because TearDown clears the mode.
        Session.GameMode = c.Mode;
        Destroy_Connection(House("Cobalt")->ID, CONNECTION_LOST);
        // Three players become two, then one; the extra line is due only after this second loss,
        // behind its own message.
        Destroy_Connection(House("Crimson")->ID, CONNECTION_LOST);
        std::vector<std::string> expected{"Lost Bo", "Lost Cy"};
        if (c.Alone) {
            expected.push_back("Alone");
        }
        EXPECT_EQ(Shown, expected);
    }
}

TEST_F(ConnectionLoss, ARemovalFindingOutListFullIsQueuedOnALaterFrame)
{
    while (!OutList.Is_Full()) {
        OutList.Add(EventClass(House("Azure")->ID, EventType::IDLE));
    }
    Destroy_Connection(House("Cobalt")->ID, CONNECTION_LOST);
    Destroy_Connection(House("Crimson")->ID, CONNECTION_DROPPED);
    EXPECT_EQ(Pending_Removals(), 2);
    // With the list still full, a retry must neither lose nor duplicate a waiting removal.
    Queue_Pending_Removals();
    EXPECT_EQ(Pending_Removals(), 2);
    // One slot frees: the older removal goes first, the other waits.
    OutList.Next();
    Queue_Pending_Removals();
    EXPECT_EQ(Pending_Removals(), 1);
    EXPECT_EQ(OutList[OutList.Count - 1].Type(), EventType::REMOVEPLAYER);
    EXPECT_EQ(OutList[OutList.Count - 1].Value(), uint32_t(House("Cobalt")->ID));
    // Also drops Cobalt's removal, so the single event found below must be Crimson's.
    OutList.Clear();
    Queue_Pending_Removals();
    EXPECT_EQ(Pending_Removals(), 0);
    ASSERT_EQ(OutList.Count, 1);
    EXPECT_EQ(OutList[0].Value(), uint32_t(House("Crimson")->ID));
}

TEST_F(ConnectionLoss, TheRouterHostGoneHandsTheHostRoleOn)
{
    Session.Type = GAME_INTERNET;
    Session.ViaPacketRouter = true;
    // Stays valid across the loop's TearDown and SetUp, since the world is kept.
    HouseClass* const bo = House("Cobalt");
    Session.HostHouseID = bo->ID;
    const struct {
        const char* NewHost;  // null: the router names none
        bool LocalHosts;
        std::vector<std::string> Calls;
    } cases[] = {
        {"Crimson", false, {"delete B", "address 3", "router B"}},
        {"Azure", true, {"delete B", "address 1", "list", "router B"}},
        {nullptr, false, {"delete B", "router B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        TearDown();
        SetUp();
        Session.Type = GAME_INTERNET;
        Session.ViaPacketRouter = true;
        Session.HostHouseID = bo->ID;
        NewHost = c.NewHost != nullptr ? House(c.NewHost)->ID : -1;
        Destroy_Connection(bo->ID, CONNECTION_LOST);
        std::vector<std::string> expected;
        for (std::string call : c.Calls) {
            // A trailing B stands for the lost house's ID: with ID 1, "delete B" becomes "delete
            // 1". The other entries end in a digit or a t and pass unchanged.
            if (call.back() == 'B') {
                call = call.substr(0, call.size() - 1) + std::to_string(bo->ID);
            }
            expected.push_back(call);
        }
        // Order counts: the new host's address is set before the router is told to drop the old
        // player.
        EXPECT_EQ(Calls, expected);
        // Raised even when the router names no successor; TearDown lowers it again for the next
        // case.
        EXPECT_TRUE(HostChanged);
        if (c.NewHost != nullptr) {
            EXPECT_EQ(Session.HostHouseID, House(c.NewHost)->ID);
            EXPECT_EQ(Narrow(Session.HostName), Narrow(House(c.NewHost)->WideUIName));
        } else {
            // Without a successor the departed house's ID stays in place, so the local player does
            // not take itself for the host.
            EXPECT_EQ(Session.HostHouseID, bo->ID);
        }
        EXPECT_EQ(Session.Is_Host_House(), c.LocalHosts);
    }
}

}  // namespace
