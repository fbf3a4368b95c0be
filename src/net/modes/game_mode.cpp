/*
 * Gives a multiplayer mode its construction, its lookups and the plain behaviour that derived
 * modes override. The constructor loads the mode's INI, while the teams are built only when
 * Find_Team first needs them. Modes live in one shared list, which the lookups here read and the
 * registry code fills in order of ID. Most of the base slots return a fixed answer or do nothing;
 * the map and team list slots pass the call on through GameModeRows when a function is set there.
 */
#include "net/modes/game_mode.h"

#include <new>

#include "io/file/game_file.h"
#include "io/text/game_ini.h"
#include "net/modes/mode_rows.h"
#include "net/modes/mp_team.h"
#include "net/session/session.h"
#include "scenario/scenario.h"

namespace {

// Null comes back only when the object can't be allocated. An empty name, a missing file or a
// failed load still gives an INI object, so callers can query it and get their defaults. The
// caller owns the result.
GameINIClass* Load_Mode_INI(const Kstring& name)
{
    GameINIClass* const ini = new (std::nothrow) GameINIClass;
    if (ini == nullptr) {
        return nullptr;
    }
    if (!name.Is_Empty()) {
        GameFileClass file(name.Peek());
        if (file.Is_Available()) {
            ini->Load(file, false, false);
        }
    }
    return ini;
}

}  // namespace

MultiplayerGameMode::MultiplayerGameMode(const WideString& name, const WideString& description,
                                         const Kstring& ini_name, const Kstring& map_filter, bool random_maps,
                                         int32_t id)
    : Name(name)
    , Description(description)
    , ID(id)
    , ININame(ini_name)
    , MapFilter(map_filter)
    , RandomMapsAllowed(random_maps)
{
    Teams.Set_Growth_Step(10);
    INI = Load_Mode_INI(ININame);
    if (INI != nullptr && INI->Find_Section("MultiplayerDialogSettings") != nullptr) {
        // The current value is passed as the default, so a section without this key keeps the
        // initial 1.
        KxonlineTournamentAllowed =
            INI->Get_Int("MultiplayerDialogSettings", "KxonlineTournamentAllowed", KxonlineTournamentAllowed);
    }
}

MultiplayerGameMode::~MultiplayerGameMode()
{
    Clear_Pointer_List(Teams);
    delete INI;
}

DynamicVectorClass<MultiplayerGameMode*>& MultiplayerGameMode::Mode_List()
{
    // A local static is constructed at the first call, so the list is ready even when another
    // static initializer asks for it.
    static DynamicVectorClass<MultiplayerGameMode*> modes;
    return modes;
}

int32_t MultiplayerGameMode::Mode_Count()
{
    return Mode_List().Count();
}

MultiplayerGameMode* MultiplayerGameMode::First_Mode()
{
    // The registry is kept in ascending order of ID.
    DynamicVectorClass<MultiplayerGameMode*>& modes = Mode_List();
    return modes.Count() > 0 ? modes[0] : nullptr;
}

// When several modes share an ID, the one read first is found, because insertion keeps equal IDs
// in reading order.
MultiplayerGameMode* MultiplayerGameMode::Find_Mode(int32_t id)
{
    DynamicVectorClass<MultiplayerGameMode*>& modes = Mode_List();
    for (int32_t i = 0; i < modes.Count(); ++i) {
        if (modes[i]->ID == id) {
            return modes[i];
        }
    }
    return nullptr;
}

GameINIClass* MultiplayerGameMode::Get_INI()
{
    // The constructor has already tried this load, so this is a second attempt for a mode whose
    // INI is still null. It can fail again, so the result may be null.
    if (INI == nullptr) {
        INI = Load_Mode_INI(ININame);
    }
    return INI;
}

// Building waits until here because a virtual call from the base constructor would reach the base
// Build_Teams and not the mode's override. A mode whose Build_Teams leaves fewer than three teams
// has its list rebuilt on every call.
MultiplayerTeam* MultiplayerGameMode::Find_Team(int32_t team_id)
{
    // Fewer than three teams means they were never built for this game.
    if (Teams.Count() < 3) {
        // Build_Teams appends, so leftovers must go first or they would stay in front of the new
        // teams.
        Clear_Pointer_List(Teams);
        Build_Teams(Teams);
    }
    for (int32_t i = 0; i < Teams.Count(); ++i) {
        if (Teams[i]->ID == team_id) {
            return Teams[i];
        }
    }
    return nullptr;
}

// Session.GameMode is null once Delete_Modes has run, and then the outcome is dropped.
void Tell_Game_Mode_Outcome(bool won)
{
    if (Session.GameMode != nullptr) {
        Session.GameMode->End_Of_Game(won);
    }
}

// ---- Base behaviour of the slots ----

bool MultiplayerGameMode::Is_Cooperative() { return false; }
bool MultiplayerGameMode::Is_Campaign_Linked() { return false; }
bool MultiplayerGameMode::Can_Select(WideString&) { return true; }
bool MultiplayerGameMode::Select()
{
    // Every player on a team of his own.
    for (int32_t i = 0; i < Session.Players.Count(); ++i) {
        // The team is the player's index, so numbering starts at 0: three players get teams 0, 1
        // and 2.
        Session.Players[i]->Team = i;
    }
    return true;
}
bool MultiplayerGameMode::Validate_Teams(WideString&) { return true; }
bool MultiplayerGameMode::Prepare_Teams() { return true; }
bool MultiplayerGameMode::Is_Country_Allowed(int32_t) { return true; }
void MultiplayerGameMode::Activate() {}
void MultiplayerGameMode::Options_Changed() {}
int32_t MultiplayerGameMode::Default_Country() { return CHOICE_RANDOM; }
bool MultiplayerGameMode::Random_Maps_Allowed() { return RandomMapsAllowed; }
bool MultiplayerGameMode::Skirmish_Allowed() { return false; }
// With no function set in the row table the control is left untouched; the same holds for the next
// two slots.
void MultiplayerGameMode::Fill_Map_Combo(HWND combo, DynamicVectorClass<MultiMission*>& maps, MultiMission* selected)
{
    if (GameModeRows.Fill_Map_Combo != nullptr) {
        GameModeRows.Fill_Map_Combo(*this, combo, maps, selected);
    }
}
void MultiplayerGameMode::Fill_Map_List(HWND list, DynamicVectorClass<MultiMission*>& maps, MultiMission* selected)
{
    if (GameModeRows.Fill_Map_List != nullptr) {
        GameModeRows.Fill_Map_List(*this, list, maps, selected);
    }
}
void MultiplayerGameMode::Fill_Team_Combo(HWND combo, int32_t player)
{
    if (GameModeRows.Fill_Team_Combo != nullptr) {
        GameModeRows.Fill_Team_Combo(*this, combo, player);
    }
}
// Neither this slot nor the campaign choice below touches the passed list; false is the whole
// answer.
bool MultiplayerGameMode::Receive_Option_List(int32_t, DynamicVectorClass<int32_t>&) { return false; }
bool MultiplayerGameMode::Receive_Campaign_Choice(int32_t, DynamicVectorClass<int32_t>&, const char*, const char*)
{
    return false;
}
bool MultiplayerGameMode::Receive_Campaign_Record(int32_t, int32_t, int32_t) { return true; }
bool MultiplayerGameMode::Send_Mode_Options() { return true; }
bool MultiplayerGameMode::Send_AI_Settings() { return true; }
bool MultiplayerGameMode::Add_AI_Players() { return true; }
int32_t MultiplayerGameMode::Choose_Player_House() { return Random_Multiplayer_Country(); }
// Goes through the virtual call, so a mode that overrides only Choose_Player_House changes the
// choice for AI players too.
int32_t MultiplayerGameMode::Choose_AI_House() { return Choose_Player_House(); }
void MultiplayerGameMode::Receive_AI_Settings(int32_t, const char*) {}
// Clears the flag at scenario read so that a value left set doesn't carry into this game. Without
// a scenario object there is nothing to clear, and the result is still true.
bool MultiplayerGameMode::Scenario_Read()
{
    // The bit the session sets when it has allied the online squads.
    if (Scen != nullptr) {
        Scen->Special.IsFixedAlliance = 0;
    }
    return true;
}
bool MultiplayerGameMode::Make_Alliances() { return true; }
bool MultiplayerGameMode::Game_Started() { return true; }
void MultiplayerGameMode::Map_Chosen() {}
void MultiplayerGameMode::Map_Selection_Changed() {}
int32_t MultiplayerGameMode::Required_Humans() { return -1; }
void MultiplayerGameMode::Deactivate() {}
void MultiplayerGameMode::End_Of_Game(bool) {}
void MultiplayerGameMode::Record_Scores(bool) {}
bool MultiplayerGameMode::Scores_Shown() { return false; }
void MultiplayerGameMode::After_Scores() {}
void MultiplayerGameMode::Restore_Players() {}
bool MultiplayerGameMode::Receive_Saved_State(DynamicVectorClass<int32_t>&, int32_t&) { return false; }
// The observer team goes in first, then one battle team for each number from 1 up to and including
// MaxPlayers: with 8 players, numbers 1 to 8 follow the observer. Teams are added to whatever the
// list already holds, so the caller empties it.
void MultiplayerGameMode::Build_Teams(DynamicVectorClass<MultiplayerTeam*>& teams)
{
    Add_Team(teams, new MultiplayerObserverTeam);
    for (int32_t number = 1; number <= Session.MaxPlayers; ++number) {
        Add_Team(teams, MultiplayerBattleTeam::Create(number));
    }
}
