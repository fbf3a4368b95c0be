/*
 * Builds the teams a lobby player can join and carries out the joining. Join asks the virtual
 * Can_Join first and then writes ID into the shared Session.Players entry, so a subclass can
 * tighten admission without a Join of its own. The siege defender does so by scanning the other
 * players' team numbers.
 */
#include "net/modes/mp_team.h"

#include "io/text/string_table.h"
#include "net/modes/mode_rows.h"
#include "net/session/session.h"

namespace {

constexpr int32_t DEFENDER = 1;
constexpr int32_t ATTACKER = 2;
constexpr int32_t OBSERVER = -1;

WideString Text_Of(const char* label)
{
    return WideString(StringTable_Fetch(label, __FILE__, __LINE__));
}

}  // namespace

MultiplayerTeam::MultiplayerTeam(const WideString& name, int32_t id) : Name(name), ID(id) {}

MultiplayerTeam::~MultiplayerTeam() = default;

bool MultiplayerTeam::Can_Join(int32_t player)
{
    return player >= 0 && player < Session.Players.Count();
}

bool MultiplayerTeam::Join(int32_t player)
{
    if (!Can_Join(player)) {
        return false;
    }
    Session.Players[player]->Team = ID;
    return true;
}

int32_t MultiplayerTeam::Add_To_Combo(HWND combo)
{
    return GameModeRows.Add_To_Combo != nullptr ? GameModeRows.Add_To_Combo(*this, combo) : -1;
}

MultiplayerBattleTeam* MultiplayerBattleTeam::Create(int32_t number)
{
    WideString name;
    name.From_Int(number);
    return new MultiplayerBattleTeam(name, number);
}

MultiplayerObserverTeam::MultiplayerObserverTeam() : MultiplayerTeam(Text_Of("MP:ObserverTeam"), OBSERVER) {}

MultiplayerSiegeDefenderTeam::MultiplayerSiegeDefenderTeam()
    : MultiplayerTeam(Text_Of("MP:DefenderTeam"), DEFENDER)
{
}

bool MultiplayerSiegeDefenderTeam::Can_Join(int32_t player)
{
    // One defender: a player may join again, no one else may.
    if (!MultiplayerTeam::Can_Join(player)) {
        return false;
    }
    // The player's own entry is skipped: with teams 1, 2 player 0 may join again, while player 1
    // is refused because of player 0.
    for (int32_t i = 0; i < Session.Players.Count(); ++i) {
        if (i != player && Session.Players[i]->Team == DEFENDER) {
            return false;
        }
    }
    return true;
}

MultiplayerSiegeAttackerTeam::MultiplayerSiegeAttackerTeam()
    : MultiplayerTeam(Text_Of("MP:AttackerTeam"), ATTACKER)
{
}

void Add_Team(DynamicVectorClass<MultiplayerTeam*>& teams, MultiplayerTeam* team)
{
    // A refused Add deletes the team, so the caller must not use its pointer afterwards without
    // finding it in the list.
    if (team != nullptr && !teams.Add(team)) {
        delete team;
    }
}
