/*
 * Runs the session's play mode, connection set-up, host choice and loading progress against a
 * small test world, with hook functions put into the global SessionRows table. The hooks log into
 * static vectors, and the tests compare the logged calls and their order. Session, Scen,
 * SessionRows and the options are globals that outlive a test, so the SessionPlay fixture puts
 * much of that state back after each one. The tests without this fixture check the machine
 * identifier, the list of unfilled rows, the progress of a map load and the call-waiting texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/house.h"
#include "audio/audio_engine.h"
#include "audio/audio_level.h"
#include "foundation/wide_char.h"
#include "game/game_crc.h"
#include "io/temp_folder.h"
#include "io/text/string_file_writer.h"
#include "io/text/string_table.h"
#include "game/chat_rows.h"
#include "net/session/session.h"
#include "net/transport/ipx_manager.h"
#include "net/transport/udp_interface.h"
#include "scenario/scenario.h"
#include "scenario/scenario_rows.h"
#include "ui/options.h"
#include "world/test_world.h"

namespace {

// The log for the hooks. They are lambdas without captures, so a local variable of the test would
// be out of their reach. SetUp empties it before each test of the fixture.
std::vector<std::string> Calls;

void Set_Name(WideChar* name, const char16_t* text) { Wide_Copy(name, text, 20); }

// Gives each test a world in which Azure is the local player's house and Crimson another one.
// SetUp and TearDown both empty SessionRows, so a hook set by one test is not called in the next.
class SessionPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        World.Set_Player(Azure);
        Calls.clear();
        SessionRows = SessionRowTable{};
    }
    void TearDown() override
    {
        // Play is ended while the test's own hooks are still in the table and the world still
        // exists; World is a member and is destroyed after TearDown.
        if (Session.Is_Playing()) {
            Session.End_Play();
        }
        SessionRows = SessionRowTable{};
        ScenarioRows.Set_Tool_Tips = nullptr;
        Clear_Pointer_List(Session.Players);
        Session.Type = GAME_NORMAL;
        Session.HostName[0] = 0;
        Session.HostHouseID = -1;
        Session.RouterAllowed = true;
        Session.ViaPacketRouter = false;
        Scen->IsRandom = false;
    }
    // A player of the house, named as the house's player is named.
    NodeNameType* Add_Player(HouseClass* house, const char16_t* name)
    {
        NodeNameType* player = new NodeNameType;
        Set_Name(player->Name, name);
        // Create_Connections looks up the house by the node's ID and compares the names, so both
        // sides get the same name and the node gets the house's ID. A test makes one of them
        // differ to get a refusal.
        Set_Name(house->WideUIName, name);
        player->ID = house->ID;
        Session.Players.Add(player);
        return player;
    }

    TestWorld World{"tiny"};
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
};

TEST_F(SessionPlay, PlayModeTurnsOnAndOffOnce)
{
    SessionRows.Close_All_Movies = [] { Calls.push_back("movies"); };
    SessionRows.Stop_Sound_Effects = [] { Calls.push_back("sounds"); };
    SessionRows.Stop_Speech = [] { Calls.push_back("speech"); };
    SessionRows.Stop_Taunts = [] { Calls.push_back("taunts"); };
    ScenarioRows.Set_Tool_Tips = [](bool on) {
        Calls.push_back(on ? "tips on" : "tips off");
        return true;
    };
    for (const GameType type : {GAME_NORMAL, GAME_SKIRMISH, GAME_IPX}) {
        Calls.clear();
        Session.Type = type;
        ::Options.GameSpeed = 5;
        Scen->Unlock_Input();
        AudioLevel_Init(&Audio_Game_Fader->Volume, 0);
        const int32_t frame = GameFrame;
        Session.Begin_Play();
        // The second call must do nothing. If it stored the speed again, a normal game would keep
        // the 2 set by the first call, and End_Play would give back 2 in place of 5.
        Session.Begin_Play();
        EXPECT_TRUE(Session.Is_Playing());
        EXPECT_EQ(::Options.GameSpeed, type == GAME_NORMAL ? 2 : 5) << type;
        EXPECT_TRUE(Scen->InputLocked);
        EXPECT_EQ(InputUnlockFrame, frame + 3);
        EXPECT_EQ(AudioLevel_Get(&Audio_Game_Fader->Volume), 16384);
        EXPECT_TRUE(Calls.empty());

        ::Options.GameSpeed = 4;  // the speed the game ran at is not kept
        AudioLevel_Init(&Audio_Game_Fader->Volume, 0);
        Session.End_Play();
        // The second End_Play must not run the hooks again: the log below holds each of the five
        // entries once.
        Session.End_Play();
        EXPECT_FALSE(Session.Is_Playing());
        EXPECT_EQ(::Options.GameSpeed, 5) << type;
        EXPECT_EQ(InputUnlockFrame, 0);
        EXPECT_EQ(AudioLevel_Get(&Audio_Game_Fader->Volume), 16384);
        EXPECT_EQ(Calls, (std::vector<std::string>{"movies", "sounds", "speech", "taunts", "tips off"})) << type;
    }
    // Input locked before play keeps its own release.
    Scen->Lock_Input();
    InputUnlockFrame = 0;
    Session.Begin_Play();
    EXPECT_EQ(InputUnlockFrame, 0);
    Session.End_Play();
    ::Options.GameSpeed = 3;
}

// Create_Connections refuses the first four game types without calling a hook. For a network game
// it clears the transport buffers and then connects the players in list order. HostHouseID is
// found from HostName, here "BOB" for the house named "Bob".
TEST_F(SessionPlay, ConnectionsNeedANetworkGameAndEveryPlayerOnTheHouseOfItsName)
{
    SessionRows.Clear_Transport_Buffers = [] { Calls.push_back("buffers"); };
    SessionRows.Connect_Player = [](int32_t index, HouseClass*) { Calls.push_back("player " + std::to_string(index)); };
    Add_Player(Azure, u"Ann");
    Add_Player(Crimson, u"Bob");
    for (const GameType type : {GAME_NORMAL, GAME_MODEM, GAME_NULL_MODEM, GAME_SKIRMISH}) {
        Session.Type = type;
        EXPECT_FALSE(Session.Create_Connections()) << type;
    }
    EXPECT_TRUE(Calls.empty());

    Session.Type = GAME_IPX;
    Set_Name(Session.HostName, u"BOB");
    EXPECT_TRUE(Session.Create_Connections());
    EXPECT_EQ(Calls, (std::vector<std::string>{"buffers", "player 0", "player 1"}));
    EXPECT_EQ(Session.HostHouseID, Crimson->ID);

    // The name compare ignores case; a different name, or a house that is
    // not there, stops the start.
    Set_Name(Crimson->WideUIName, u"bOB");
    EXPECT_TRUE(Session.Create_Connections());
    Set_Name(Crimson->WideUIName, u"Bobby");
    EXPECT_FALSE(Session.Create_Connections());
    Set_Name(Crimson->WideUIName, u"Bob");
    Session.Players[1]->ID = 999;
    EXPECT_FALSE(Session.Create_Connections());
}

TEST_F(SessionPlay, TheManagerConnectsEveryPlayerButTheLocalOneAndTheHostDrawsTheToken)
{
    Install_Network_Manager_Rows();
    UDPInterfaceClass transport;
    PacketTransport = &transport;
    Session.Type = GAME_INTERNET;
    Session.RouterAllowed = false;
    ASSERT_TRUE(IPXManager.Init());
    struct Seat {
        HouseClass* House;
        const char16_t* Name;
        uint8_t Ip[4];
        int32_t Clan;
        uint32_t NetAddress;
    };
    // NetAddress is made of the four address bytes with the first one highest: 10, 1, 2, 3 gives
    // 0x0A010203 and 192, 168, 0, 9 gives 0xC0A80009.
    const Seat seats[] = {{Azure, u"Ann", {10, 1, 2, 3}, 7, 0x0A010203u},
                          {Crimson, u"Bob", {192, 168, 0, 9}, 4, 0xC0A80009u}};
    for (const Seat& seat : seats) {
        NodeNameType* player = Add_Player(seat.House, seat.Name);
        player->Address = IPXAddressClass::Zero();
        std::copy(seat.Ip, seat.Ip + 4, player->Address.NodeAddress);
        player->Clan = seat.Clan;
        player->ProcessTime = 50;
        seat.House->IsAddressReported = true;
    }
    struct Case {
        const char16_t* Host;
        bool Drawn;
    };
    // The local player is Ann, so the token is drawn only in the second case. The first, with Bob
    // as host, must leave it all zero.
    for (const Case& c : {Case{u"Bob", false}, Case{u"Ann", true}}) {
        // The second pass must not start with the connection made by the first; otherwise the
        // count of 1 below would say nothing about this pass.
        IPXManager.Delete_Connection(Crimson->ID);
        std::fill(std::begin(Session.GameToken), std::end(Session.GameToken), 0);
        Set_Name(Session.HostName, c.Host);
        Session.HostHouseID = -1;
        ASSERT_TRUE(Session.Create_Connections());
        // A drawn token may contain zeros of its own, so not every element has to change: fewer
        // than 8 zeros counts as drawn.
        EXPECT_EQ(std::count(std::begin(Session.GameToken), std::end(Session.GameToken), 0) < 8, c.Drawn);
        ASSERT_EQ(IPXManager.Num_Connections(), 1);
        EXPECT_EQ(IPXManager.Connection_ID(0), Crimson->ID);
        EXPECT_TRUE(IPXManager.Connection_Address(Crimson->ID)->Same_Bytes(Session.Players[1]->Address));
        for (const Seat& seat : seats) {
            EXPECT_EQ(seat.House->Clan, seat.Clan);
            EXPECT_EQ(seat.House->NetAddress, seat.NetAddress);
            EXPECT_FALSE(seat.House->IsAddressReported);
        }
        // Only the connected player's time is set to -1; the local player keeps the 50 given
        // above.
        EXPECT_EQ(Session.Players[0]->ProcessTime, 50);
        EXPECT_EQ(Session.Players[1]->ProcessTime, -1);
    }
    // The manager is shut down while its transport still exists, and the global pointer is cleared
    // before the local object goes out of scope. ChatRows is reset here because TearDown does not
    // touch it.
    IPXManager.Shutdown();
    PacketTransport = nullptr;
    ChatRows = ChatRowTable{};
}

TEST_F(SessionPlay, InternetGamesGoThroughTheRouterOnlyWhenItsLinkIsMade)
{
    static bool router_link = false;
    static std::vector<bool> hosts;
    hosts.clear();
    Add_Player(Azure, u"Ann");
    Add_Player(Crimson, u"Bob");
    Session.Type = GAME_INTERNET;
    // No router link yet: the packets go straight to the players.
    EXPECT_TRUE(Session.Create_Connections());
    EXPECT_FALSE(Session.ViaPacketRouter);

    SessionRows.Connect_Router = [](bool host) {
        hosts.push_back(host);
        return router_link;
    };
    router_link = true;
    EXPECT_TRUE(Session.Create_Connections());
    EXPECT_TRUE(Session.ViaPacketRouter);
    // A link that is not made does not stop the start: Create_Connections still returns true, and
    // the packets go straight to the players.
    router_link = false;
    EXPECT_TRUE(Session.Create_Connections());
    EXPECT_FALSE(Session.ViaPacketRouter);
    Session.RouterAllowed = false;
    // The flag is set in advance to show that it gets cleared. With the router not allowed the
    // hook is not asked either, so hosts ends with two entries for the four calls of this test.
    Session.ViaPacketRouter = true;
    EXPECT_TRUE(Session.Create_Connections());
    EXPECT_FALSE(Session.ViaPacketRouter);
    // Nobody is named host: the first human house hosts, the player's.
    EXPECT_EQ(hosts, (std::vector<bool>{true, true}));
}

TEST_F(SessionPlay, TheHostIsNamedOnlineElseTheFirstHumanHouseStillPlaying)
{
    Set_Name(Azure->WideUIName, u"Ann");
    Set_Name(Crimson->WideUIName, u"Bob");
    // HostID -2 stands for Crimson's ID, which is known only at run time. On IPX the name is
    // ignored, so Azure hosts although Bob is named; once Azure is defeated, neither house does.
    // Online a HostHouseID that is set wins over the name: in the last case Crimson hosts though
    // the name is Ann's.
    const struct {
        GameType Type;
        int32_t HostID;
        const char16_t* HostName;
        bool AzureDefeated;
        bool AzureHosts, CrimsonHosts;
    } cases[] = {
        {GAME_IPX, -1, u"Bob", false, true, false},
        {GAME_IPX, -1, u"", true, false, false},
        // While a house carries the host's name only it hosts; nobody named
        // host: the first human house.
        {GAME_INTERNET, -1, u"bob", false, false, true},
        {GAME_INTERNET, -1, u"Cid", false, true, false},
        {GAME_INTERNET, -2, u"Ann", false, false, true},
    };
    for (const auto& c : cases) {
        Session.Type = c.Type;
        Session.HostHouseID = c.HostID == -2 ? Crimson->ID : c.HostID;
        Set_Name(Session.HostName, c.HostName);
        Azure->IsDefeated = c.AzureDefeated;
        EXPECT_EQ(Session.Is_Host_House(), c.AzureHosts) << int(&c - cases);
        EXPECT_EQ(Session.Is_Host_House(Azure), c.AzureHosts) << int(&c - cases);
        EXPECT_EQ(Session.Is_Host_House(Crimson), c.CrimsonHosts) << int(&c - cases);
    }
    Azure->IsDefeated = false;
}

TEST_F(SessionPlay, ProgressIsHalvedWhileAMapIsGeneratedAndReachesThePeersInLinkedGames)
{
    static std::vector<int32_t> screen;
    static std::vector<int32_t> peers;
    screen.clear();
    peers.clear();
    SessionRows.Loading_Screen = [](int32_t percent) { screen.push_back(percent); };
    SessionRows.Report_Peer_Progress = [](int32_t percent) { peers.push_back(percent); };
    for (const GameType type : {GAME_NORMAL, GAME_MODEM, GAME_INTERNET, GAME_SKIRMISH}) {
        Session.Type = type;
        SessionClass::Loading_Callback(55);
    }
    // The type is still GAME_SKIRMISH from the loop, so this call reaches the screen but not the
    // peers. 55 is halved in whole numbers to 27.
    Scen->IsRandom = true;
    SessionClass::Loading_Callback(55);
    EXPECT_EQ(screen, (std::vector<int32_t>{55, 55, 55, 55, 27}));
    EXPECT_EQ(peers, (std::vector<int32_t>{55, 55}));
}

TEST_F(SessionPlay, SquadsAreAlliedOnlyOnline)
{
    SessionRows.Ally_Online_Squads = [] { Calls.push_back("squads"); };
    for (const GameType type : {GAME_IPX, GAME_INTERNET}) {
        Session.Type = type;
        // The mark is set for both types and must be cleared for both, but only the internet game
        // calls the hook.
        Session.SquadsAllied = true;
        Session.Ally_Squads();
        EXPECT_FALSE(Session.SquadsAllied);
    }
    EXPECT_EQ(Calls, (std::vector<std::string>{"squads"}));
}

// The first argument is the start value. The disk figure and then the characters are folded into
// it one after another, so their order counts. A null path and an empty one add nothing.
TEST(SessionIdentifier, FoldsTheDiskFigureThenEveryCharacterOfThePath)
{
    uint32_t expected = 1000;
    Add_CRC(expected, 8192);
    EXPECT_EQ(Machine_Unique_ID(1000, 8192, nullptr), expected);
    EXPECT_EQ(Machine_Unique_ID(1000, 8192, ""), expected);
    Add_CRC(expected, uint32_t('/'));
    Add_CRC(expected, 0xFFFFFFE9u);  // a byte above 127 counts as negative
    EXPECT_EQ(Machine_Unique_ID(1000, 8192, "/\xE9"), expected);
}

TEST(SessionRowsLeft, NameTheirOwners)
{
    // There is no fixture here, so the table is kept and put back at the end. The list is taken
    // from a fresh table so that rows filled earlier do not shorten it.
    const SessionRowTable kept = SessionRows;
    SessionRows = SessionRowTable{};
    std::vector<std::string> rows;
    for (const RowOwner& row : Session_Missing_Rows()) {
        rows.push_back(std::string(row.Row) + " <- " + row.Owner);
    }
    const std::string connections = "Connection manager, packet router, connection loss, kick voting";
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Stop_Sound_Effects <- Sound definitions, audio events, play lists, sound effects",
                        "Stop_Speech <- Speech, music themes, audio content",
                        "Stop_Taunts <- Speech, music themes, audio content",
                        "the game token's distribution (GameToken) <- Welcome screens, custom lobby, channel events, "
                        "create/join, set-up screens, start handshake, timing",
                        "Ally_Online_Squads <- Online service stand-in, API, containers, sinks, client core, options, "
                        "persona file",
                        "Loading_Screen <- Loading screens, campaign map select, graphic menus, score screens",
                    }));
    SessionRows = kept;
}

}  // namespace

namespace {

// Loading a map reports its progress through the session, in order.
TEST(SessionLoading, AMapLoadReportsItsProgress)
{
    static std::vector<int32_t> screen;
    screen.clear();
    // The hook must be in place before the world is built, because building it loads the map. It
    // is removed afterwards so that later loads do not write to this list.
    SessionRows.Loading_Screen = [](int32_t percent) { screen.push_back(percent); };
    {
        TestWorld world("tiny");
        ASSERT_TRUE(world.Loaded()) << world.Error();
    }
    SessionRows.Loading_Screen = nullptr;
    std::string shown;
    for (const int32_t percent : screen) {
        shown += std::to_string(percent) + " ";
    }
    // The reading's 50, the scenario's [Basic], the reading's 58 and 60,
    // then the map's sections and the reading's 70.
    EXPECT_NE(shown.find("50 55 58 60 58 60 63 69 70 "), std::string::npos) << shown;
}

}  // namespace

namespace {

// The call-waiting texts follow the string table: a table loaded again
// replaces them, so the custom string stays the fourth.
TEST(SessionTexts, CallWaitingTextsComeWithEveryStringTableLoad)
{
    TempFolder folder;
    const auto load = [&](const char16_t* custom) {
        // Only kvo.csf is written while kvo.str is the name asked for, so the loader has to find
        // the table under the other extension.
        Write_Bytes(folder / "kvo.csf", Write_CSF_Image({{"TXT_CWAIT_STAR70", {{u"*70", ""}}},
                                                         {"TXT_CWAIT_70NUM", {{u"70#", ""}}},
                                                         {"TXT_CWAIT_1170", {{u"1170", ""}}},
                                                         {"TXT_CUSTOM", {{custom, ""}}}}));
        StringTable_Shutdown();
        return StringTable_Load((folder / "kvo.str").c_str());
    };
    // Two loads with different custom texts: strings appended instead of replaced would give eight
    // entries after the second.
    for (const char16_t* custom : {u"Custom", u"Eigene"}) {
        ASSERT_NE(load(custom), 0);
        std::vector<std::u16string> texts;
        for (int32_t i = 0; i < Session.CallWaitStrings.Count(); ++i) {
            texts.emplace_back(Session.CallWaitStrings[i]);
        }
        EXPECT_EQ(texts, (std::vector<std::u16string>{u"*70", u"70#", u"1170", custom}));
    }
    StringTable_Shutdown();
}

}  // namespace
