/*
 * Checks how modes and teams write the Team number of the session's players, and which line-ups
 * they refuse. The modes work directly on the global Session, so the fixture's Players fills its
 * list from plain numbers and Teams reads them back for comparison. The fixture also loads the
 * texts for team names and siege messages, and its destructor resets the session state that these
 * tests change. The Megawealth test needs a real map and local player, so it loads a test world
 * instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "io/temp_folder.h"
#include "io/text/string_file_writer.h"
#include "io/text/string_table.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "net/modes/game_mode.h"
#include "net/modes/mp_team.h"
#include "net/session/session.h"
#include "world/test_world.h"

namespace {

template <typename Mode>
std::unique_ptr<Mode> Make_Mode(bool random_maps = true)
{
    return std::make_unique<Mode>(WideString(u"m"), WideString(u"d"), Kstring(), Kstring("standard"), random_maps, 1);
}

// Session.Players with these team numbers, and the texts of the teams and
// the siege messages.
class ModeTest : public ::testing::Test {
protected:
    ModeTest()
    {
        Write_Bytes(Folder / "game.csf", Write_CSF_Image({
                                             {"MP:ObserverTeam", {{u"Observer", ""}}},
                                             {"MP:DefenderTeam", {{u"Defender", ""}}},
                                             {"MP:AttackerTeam", {{u"Attacker", ""}}},
                                             {"MP:IllegalTeam", {{u"illegal", ""}}},
                                             {"MP:OnlyOneBeseiged", {{u"only one", ""}}},
                                             {"MP:NoDefender", {{u"no defender", ""}}},
                                             {"MP:NoAttackers", {{u"no attackers", ""}}},
                                         }));
        StringTable_Load((Folder / "game.str").c_str());
    }
    ~ModeTest() override
    {
        // Session outlives the test. The options go back to fixed values, bases on and 8 players,
        // not to whatever they were before, so a test that changes another option has to restore
        // it itself.
        Clear_Pointer_List(Session.Players);
        Session.Options.Bases = true;
        Session.MaxPlayers = 8;
        StringTable_Shutdown();
    }

    // The previous line-up is cleared first, so repeated calls do not pile up players, and
    // position i in teams is player i in the session.
    static void Players(const std::vector<int32_t>& teams)
    {
        Clear_Pointer_List(Session.Players);
        for (const int32_t team : teams) {
            auto* player = new NodeNameType;
            player->Team = team;
            Session.Players.Add(player);
        }
    }
    static std::vector<int32_t> Teams()
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < Session.Players.Count(); ++i) {
            out.push_back(Session.Players[i]->Team);
        }
        return out;
    }
    static std::vector<int32_t> IDs(const DynamicVectorClass<MultiplayerTeam*>& teams)
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < teams.Count(); ++i) {
            out.push_back(teams[i]->ID);
        }
        return out;
    }

    TempFolder Folder;
};

// A battle team writes the number it was created with, the observer team -1, the defender team 1
// and the attacker team 2. A player index below zero or at the count is refused.
TEST_F(ModeTest, JoiningATeamWritesItsNumberForAPlayerItAdmits)
{
    // Create returns a raw pointer, which the test deletes at its end; the other three teams are
    // locals.
    MultiplayerBattleTeam* const battle = MultiplayerBattleTeam::Create(3);
    MultiplayerObserverTeam observer;
    MultiplayerSiegeDefenderTeam defender;
    MultiplayerSiegeAttackerTeam attacker;
    EXPECT_TRUE(battle->Name == u"3");
    EXPECT_TRUE(observer.Name == u"Observer");
    EXPECT_TRUE(defender.Name == u"Defender");
    EXPECT_TRUE(attacker.Name == u"Attacker");

    // Three players; the second defends.
    const struct {
        const char* Name;
        MultiplayerTeam* Team;
        int32_t Player;
        bool Joins;
        // The whole line-up is compared, so a refused join must also leave every number alone.
        // Player 0 may not defend while player 1 does, yet player 1 may join the defenders again.
        std::vector<int32_t> After;
    } cases[] = {
        {"battle team", battle, 2, true, {0, 1, 3}},
        {"index at the count", battle, 3, false, {0, 1, 0}},
        {"negative index", &observer, -1, false, {0, 1, 0}},
        {"observer", &observer, 0, true, {-1, 1, 0}},
        {"attacker", &attacker, 1, true, {0, 2, 0}},
        {"a second defender", &defender, 0, false, {0, 1, 0}},
        {"the defender again", &defender, 1, true, {0, 1, 0}},
        {"defender past the count", &defender, 3, false, {0, 1, 0}},
        {"defender at -1", &defender, -1, false, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A successful join changes the shared list, so each case starts again from the same three
        // players.
        Players({0, 1, 0});
        EXPECT_EQ(c.Team->Join(c.Player), c.Joins);
        EXPECT_EQ(Teams(), c.After);
    }
    // With nobody defending, anyone may.
    Players({2, 2});
    EXPECT_TRUE(defender.Can_Join(0));
    delete battle;
}

TEST_F(ModeTest, TheModesOfferTheirTeamsAndFindTeamBuildsThemWhenTooFew)
{
    // The player limit sets how many numbered battle teams are built: 3 gives teams 1, 2 and 3
    // after the observer. Siege has its fixed three whatever the limit.
    Session.MaxPlayers = 3;
    auto battle = Make_Mode<MultiplayerBattle>();
    auto siege = Make_Mode<MultiplayerSiege>();
    DynamicVectorClass<MultiplayerTeam*> teams;
    battle->Build_Teams(teams);
    EXPECT_EQ(IDs(teams), (std::vector<int32_t>{-1, 1, 2, 3}));
    Clear_Pointer_List(teams);
    siege->Build_Teams(teams);
    EXPECT_EQ(IDs(teams), (std::vector<int32_t>{-1, 1, 2}));
    Clear_Pointer_List(teams);

    // Two teams held (not built for this game): rebuilt before the search.
    Add_Team(battle->Teams, MultiplayerBattleTeam::Create(40));
    Add_Team(battle->Teams, MultiplayerBattleTeam::Create(41));
    // Team 40 is in the list when the search starts but is not found, because two teams are too
    // few and the list is replaced first.
    EXPECT_EQ(battle->Find_Team(40), nullptr);
    ASSERT_NE(battle->Find_Team(2), nullptr);
    EXPECT_TRUE(battle->Find_Team(2)->Name == u"2");
    EXPECT_EQ(IDs(battle->Teams), (std::vector<int32_t>{-1, 1, 2, 3}));
    // Three or more are kept as they are.
    MultiplayerTeam* const observer = battle->Find_Team(-1);
    // A rebuild with this limit would produce a team 5. That 5 is not found, and the observer is
    // the same object, shows that the four teams held were left alone.
    Session.MaxPlayers = 8;
    EXPECT_EQ(battle->Find_Team(-1), observer);
    EXPECT_EQ(battle->Find_Team(5), nullptr);
    EXPECT_EQ(siege->Find_Team(1)->ID, 1);
}

TEST_F(ModeTest, SelectingAModeSetsItsTeams)
{
    auto battle = Make_Mode<MultiplayerBattle>();
    auto siege = Make_Mode<MultiplayerSiege>();
    auto ffa = Make_Mode<FreeForAll>();
    auto unholy = Make_Mode<UnholyAlliance>();

    // Battle and free-for-all give each player his list index, even the observer. Siege makes the
    // first player the defender and the others attackers, again whatever they had chosen.
    Players({-1, 5, 5, 2});
    EXPECT_TRUE(battle->Select());
    EXPECT_EQ(Teams(), (std::vector<int32_t>{0, 1, 2, 3}));
    Players({-1, 5, 5, 2});
    EXPECT_TRUE(ffa->Select());
    EXPECT_EQ(Teams(), (std::vector<int32_t>{0, 1, 2, 3}));
    Players({-1, 5, 5, 2});
    EXPECT_TRUE(siege->Select());
    EXPECT_EQ(Teams(), (std::vector<int32_t>{1, 2, 2, 2}));

    // The alliance leaves the teams and turns bases on.
    Players({-1, 5, 5, 2});
    // Turned off beforehand, so the check below passes only if Select turns bases on.
    Session.Options.Bases = false;
    EXPECT_TRUE(unholy->Select());
    EXPECT_EQ(Teams(), (std::vector<int32_t>{-1, 5, 5, 2}));
    EXPECT_TRUE(Session.Options.Bases);
}

TEST_F(ModeTest, SiegeTeamsNeedOneDefenderAndAnAttackerAndTheFirstFaultWins)
{
    auto siege = Make_Mode<MultiplayerSiege>();
    // Players are examined in list order and the first fault ends the check: 1, 1, 5 stops at the
    // second defender, while 5, 1, 1 stops at the illegal 5. A missing side is reported after
    // that, the defender before the attackers, hence "no defender" for an empty list. Team 0 is
    // legal but fills neither side, so 1, 0 lacks attackers; an observer's -1 is illegal.
    const struct {
        std::vector<int32_t> Teams;
        const char16_t* Message;  // null: valid
    } cases[] = {
        {{}, u"no defender"},
        {{1, 2}, nullptr},
        {{0, 2, 1, 0, 2}, nullptr},
        {{2, 2}, u"no defender"},
        {{1, 0}, u"no attackers"},
        {{1, 1, 5}, u"only one"},
        {{5, 1, 1}, u"illegal"},
        {{1, -1, 2}, u"illegal"},
        {{1, 2, 3}, u"illegal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Teams));
        Players(c.Teams);
        // The marker text shows that a valid line-up leaves the message as it was.
        WideString message(u"untouched");
        EXPECT_EQ(siege->Validate_Teams(message), c.Message == nullptr);
        EXPECT_TRUE(message == (c.Message != nullptr ? c.Message : u"untouched"));
    }
}

TEST_F(ModeTest, FreeForAllGivesEveryoneButObserversHisOwnTeam)
{
    auto ffa = Make_Mode<FreeForAll>();
    WideString message;
    // Validating also renumbers. The new number is the player's index, not a running count: the
    // observer at index 1 keeps -1 and the next player gets 2.
    Players({3, -1, 3, 1});
    EXPECT_TRUE(ffa->Validate_Teams(message));
    EXPECT_EQ(Teams(), (std::vector<int32_t>{0, -1, 2, 3}));
    Players({-1, 7});
    EXPECT_TRUE(ffa->Prepare_Teams());
    EXPECT_EQ(Teams(), (std::vector<int32_t>{-1, 1}));
}

TEST_F(ModeTest, AnAllianceIsValidOnlyWithBases)
{
    auto unholy = Make_Mode<UnholyAlliance>();
    WideString message(u"untouched");
    Players({0, 0});
    Session.Options.Bases = false;
    EXPECT_FALSE(unholy->Validate_Teams(message));
    // This refusal writes no message, so the false result is all that the caller gets.
    EXPECT_TRUE(message == u"untouched");
    // Preparing turns bases on, after which the same two players pass.
    EXPECT_TRUE(unholy->Prepare_Teams());
    EXPECT_TRUE(Session.Options.Bases);
    EXPECT_TRUE(unholy->Validate_Teams(message));
}

TEST_F(ModeTest, OnlyBattleIsOfferedInSkirmishAndSiegeNeverTakesRandomMaps)
{
    EXPECT_TRUE(Make_Mode<MultiplayerBattle>()->Skirmish_Allowed());
    EXPECT_FALSE(Make_Mode<MultiplayerManBattle>()->Skirmish_Allowed());
    EXPECT_FALSE(Make_Mode<FreeForAll>()->Skirmish_Allowed());
    // Siege answers false even when built with the switch on, whereas the mode on the next line
    // passes its switch through.
    EXPECT_FALSE(Make_Mode<MultiplayerSiege>(true)->Random_Maps_Allowed());
    EXPECT_TRUE(Make_Mode<MultiplayerManBattle>(true)->Random_Maps_Allowed());
}

TEST(Megawealth, TheStartRevealsTheWholeMapToTheLocalPlayer)
{
    TestWorld world("tiny");
    // The lines below use PlayerPtr and the map, so a failed load has to stop the test here.
    ASSERT_TRUE(world.Loaded()) << world.Error();
    // The shroud is restored and checked first; otherwise a map that was already revealed would
    // pass without the mode doing anything.
    TheMap.Reshroud_Map();
    ASSERT_FALSE(PlayerPtr->IsMapRevealed);
    ASSERT_EQ(world.Cell(5, 5).Flags & CELL_MAPPED, 0u);
    Megawealth mode(WideString(u"m"), WideString(u"d"), Kstring(), Kstring("standard"), true, 9);
    EXPECT_TRUE(mode.Game_Started());
    // The player's flag and the cell's bit are separate state, and both must change. One cell is
    // sampled for the whole map.
    EXPECT_TRUE(PlayerPtr->IsMapRevealed);
    EXPECT_NE(world.Cell(5, 5).Flags & CELL_MAPPED, 0u);
}

}  // namespace
