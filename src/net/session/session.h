#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "net/session/load_wait.h"
#include "net/session/session_data.h"

class HouseClass;
class INIClass;

// The kind of game being played, the players taking part, the agreed
// options, the map list and the remembered settings. One instance, Session,
// lives for the whole run.
class SessionClass : public SessionData {
public:
    SessionClass();
    ~SessionClass();
    SessionClass(const SessionClass&) = delete;
    SessionClass& operator=(const SessionClass&) = delete;

    // Once at start-up, after the archives are open: the map list, then
    // this machine's identifier.
    void One_Time();
    // The four call-waiting texts, once the string table is loaded.
    void Load_Call_Wait_Strings();

    // The settings file's multiplayer sections (the settings INI that
    // start-up loaded from "KVO.INI").
    void Read_MultiPlayer_Settings();
    // False when the settings file could not be written; the old file is
    // then kept. A phone-book entry whose name, number or call-waiting text
    // holds the field separator '|' is refused the same way, before
    // anything changes.
    bool Write_MultiPlayer_Settings();
    bool Write_Taunt_Settings();

    // The multiplayer map list, into Scenarios.
    void Read_Scenario_Descriptions();

    // At scenario start, once the houses exist: one connection per other
    // player. False for games other than local-network and internet ones,
    // and when a player's name differs from the name of the house given to
    // that player.
    bool Create_Connections();
    // Whether the house (the local player's when null) hosts the game.
    bool Is_Host_House(const HouseClass* house = nullptr) const;
    // At scenario start: the online squads become allies.
    void Ally_Squads();
    void Reset_AI_Slots();

    // The local player's choices: CHOICE_RANDOM while random.
    int32_t Get_Country() const { return HouseMode == CHOICE_RANDOM ? CHOICE_RANDOM : House; }
    int32_t Get_Color() const { return ColorIdxMode == CHOICE_RANDOM ? CHOICE_RANDOM : ColorIdx; }
    // CHOICE_RANDOM with pick_now draws the value at once (it stays marked
    // random); false when no country qualifies.
    bool Set_Country(int32_t country, bool pick_now);
    void Set_Color(int32_t color, bool pick_now);
    bool Is_Color_Taken(int32_t color) const;
    // Every random country and colour of the players and the computer slots
    // gets a real value, drawn from the synchronised generator so that every
    // machine reaches the same choices. False when no country qualifies.
    bool Resolve_Random_Choices();

    // The chosen map is a generated one.
    bool Is_Random_Map() const;

    // Play mode on, at the start of a game and after every menu and end
    // routine: the speed option is kept and, in single player, forced to 2;
    // input is locked and unlocks by itself 3 frames on; the cursor is
    // confined to the window; the game's audio level is full. A second call
    // before End_Play does nothing.
    void Begin_Play();
    // Play mode off: the speed option comes back; movies, audio events,
    // sounds, speech and taunts stop; the audio level is full, tool tips go
    // off; the cursor is released and hidden. Nothing outside play mode.
    void End_Play();
    bool Is_Playing() const { return InGame; }

    // In-game dialogs keep their template layout, drawn over the game.
    bool Is_Dialog_Layout_Scaled() const { return DialogLayoutScaled; }
    bool DialogLayoutScaled = false;
    // The online match being arranged (2: a quick match); 0 none.
    int32_t MatchKind = 0;

    // The one loading-progress entry point, in percent; halved while a map
    // is generated.
    static void Loading_Callback(int32_t percent);

private:
    // The speed option kept over play; -1 when none is kept.
    int32_t SavedGameSpeed = -1;
};

extern SessionClass Session;

// This machine's identifier: the milliseconds with the free disk space and
// every character of the PATH text (null for none) folded in by Add_CRC.
uint32_t Machine_Unique_ID(uint32_t msec, uint32_t disk_kilobytes, const char* path);

// Eight bytes of the system's randomness.
void Draw_Game_Token(uint8_t (&token)[8]);

// A country drawn from the synchronised generator that is offered in
// multiplayer and not passive; -1 when no country qualifies.
int32_t Random_Multiplayer_Country();
// A free colour (neither a player's nor a computer slot's) drawn from the
// synchronised generator; -1 when all eight are taken.
int32_t Random_Free_Color();

// Deletes every entry of a list of owned pointers, then empties it.
template <typename T>
void Clear_Pointer_List(DynamicVectorClass<T*>& list)
{
    for (int32_t i = 0; i < list.Count(); ++i) {
        delete list[i];
    }
    list.Clear();
}

// The current game mode, when there is one, learns the outcome.
void Tell_Game_Mode_Outcome(bool won);

// Work of the session that later owners carry out; a null entry is skipped.
struct SessionRowTable {
    // The game mode object learns the outcome (local network and internet).
    void (*Game_Mode_Notice)(bool won) = Tell_Game_Mode_Outcome;
    // The multiplayer settings into the settings file (types 1 to 4).
    void (*Write_MultiPlayer_Settings)() = [] { Session.Write_MultiPlayer_Settings(); };
    // Play mode off closes the movies (the programs that play them fill it)
    // and stops these.
    void (*Close_All_Movies)() = nullptr;
    void (*Stop_Sound_Effects)() = nullptr;
    void (*Stop_Speech)() = nullptr;
    void (*Stop_Taunts)() = nullptr;
    // Connections at game start: the transport's buffers emptied; for each
    // player (0 is the local machine) the router address handed over, the
    // clan and address copied into the house and, but for player 0, the
    // connection made; then the router connection and, on the host, the
    // router program with the player list: false when that fails, and the
    // packets go straight to the players.
    void (*Clear_Transport_Buffers)() = nullptr;
    void (*Connect_Player)(int32_t index, HouseClass* house) = nullptr;
    bool (*Connect_Router)(bool host) = nullptr;
    // The other players hear of the loading progress (types 1 to 4).
    void (*Report_Peer_Progress)(int32_t percent) = ::Report_Peer_Progress;
    // The online squads named by the service become allies.
    void (*Ally_Online_Squads)() = nullptr;
    // The loading screen shows the progress.
    void (*Loading_Screen)(int32_t percent) = nullptr;
};
extern SessionRowTable SessionRows;
std::vector<RowOwner> Session_Missing_Rows();
