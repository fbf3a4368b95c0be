/*
 * Gives the lobby's game modes their team and option rules on top of MultiplayerGameMode. The
 * methods share one state, Session: Select and Prepare_Teams write team numbers or the Bases
 * option into it, and Validate_Teams checks it and may refuse. Siege wants one defender against at
 * least one attacker, the free-for-all renumbers players so that each stands alone, and the
 * alliance insists on bases. The team numbers used here must agree with those that the classes in
 * mp_team.cpp write on joining.
 */
#include "io/text/string_table.h"
#include "map/map.h"
#include "net/modes/game_mode.h"
#include "net/modes/mode_rows.h"
#include "net/modes/mp_team.h"
#include "net/session/session.h"

namespace {

constexpr int32_t OBSERVER = -1;
constexpr int32_t DEFENDER = 1;
constexpr int32_t ATTACKER = 2;

bool Refuse(WideString& message, const char* label)
{
    message = StringTable_Fetch(label, __FILE__, __LINE__);
    return false;
}

// Every player but the observers on a team of his own.
void Own_Teams_But_Observers()
{
    // The player's index becomes the team number, so no two can share one: teams 2, -1, 2 become
    // 0, -1, 2.
    for (int32_t i = 0; i < Session.Players.Count(); ++i) {
        if (Session.Players[i]->Team != OBSERVER) {
            Session.Players[i]->Team = i;
        }
    }
}

}  // namespace

bool MultiplayerBattle::Skirmish_Allowed() { return true; }

bool MultiplayerSiege::Select()
{
    MultiplayerGameMode::Select();
    for (int32_t i = 0; i < Session.Players.Count(); ++i) {
        // Four players get teams 1, 2, 2, 2, a split that the checks in Validate_Teams accept.
        Session.Players[i]->Team = i == 0 ? DEFENDER : ATTACKER;
    }
    return true;
}

bool MultiplayerSiege::Validate_Teams(WideString& message)
{
    // The base result is dropped, so the checks below alone decide the answer.
    MultiplayerGameMode::Validate_Teams(message);
    bool defender = false;
    bool attacker = false;
    // The first fault met wins.
    for (int32_t i = 0; i < Session.Players.Count(); ++i) {
        switch (Session.Players[i]->Team) {
        // Team 0 is let through but counts for neither side, so players who are all on 0 end at
        // MP:NoDefender.
        case 0:
            break;
        case DEFENDER:
            if (defender) {
                return Refuse(message, "MP:OnlyOneBeseiged");
            }
            defender = true;
            break;
        case ATTACKER:
            attacker = true;
            break;
        default:
            return Refuse(message, "MP:IllegalTeam");
        }
    }
    if (!defender) {
        return Refuse(message, "MP:NoDefender");
    }
    if (!attacker) {
        return Refuse(message, "MP:NoAttackers");
    }
    return true;
}

bool MultiplayerSiege::Prepare_Teams() { return MultiplayerGameMode::Prepare_Teams(); }
bool MultiplayerSiege::Random_Maps_Allowed() { return false; }
bool MultiplayerSiege::Scenario_Read() { return MultiplayerGameMode::Scenario_Read(); }

void MultiplayerSiege::Build_Teams(DynamicVectorClass<MultiplayerTeam*>& teams)
{
    Add_Team(teams, new MultiplayerObserverTeam);
    Add_Team(teams, new MultiplayerSiegeDefenderTeam);
    Add_Team(teams, new MultiplayerSiegeAttackerTeam);
}

bool UnholyAlliance::Select()
{
    Session.Options.Bases = true;
    return true;
}

bool UnholyAlliance::Validate_Teams(WideString& message)
{
    if (!Session.Options.Bases) {
        return false;
    }
    return MultiplayerGameMode::Validate_Teams(message);
}

bool UnholyAlliance::Prepare_Teams()
{
    Session.Options.Bases = true;
    return true;
}

bool FreeForAll::Select() { return MultiplayerGameMode::Select(); }

bool FreeForAll::Validate_Teams(WideString& message)
{
    MultiplayerGameMode::Validate_Teams(message);
    Own_Teams_But_Observers();
    return true;
}

bool FreeForAll::Prepare_Teams()
{
    Own_Teams_But_Observers();
    return true;
}

void FreeForAll::Fill_Team_Combo(HWND combo, int32_t player)
{
    if (GameModeRows.Fill_Free_For_All_Team_Combo != nullptr) {
        GameModeRows.Fill_Free_For_All_Team_Combo(*this, combo, player);
    }
}

bool Megawealth::Game_Started()
{
    TheMap.Reveal_Map();
    return true;
}
