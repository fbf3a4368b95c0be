#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "net/session/session_data.h"

// The kind of game being played and the players taking part.
class SessionClass : public SessionData {
public:
    // Play mode on, at the start of a game and after every menu and end
    // routine: the speed option is kept and, in single player, forced to 2;
    // input is locked and unlocks by itself 3 frames on; the cursor is
    // confined to the window. The speed kept is the one of the first call
    // of a stretch of play: a second call before End_Play keeps it.
    void Begin_Play();
    // Play mode off: the speed option comes back; sounds, speech and taunts
    // stop; the cursor is released and hidden.
    void End_Play();
    bool Is_Playing() const { return InPlay; }

private:
    bool InPlay = false;
    int32_t SavedGameSpeed = 0;
};

extern SessionClass Session;

// Work of the session that later owners carry out; a null entry is skipped.
struct SessionRowTable {
    // The rest of play mode on and off.
    void (*Begin_Play_Rest)() = nullptr;
    void (*End_Play_Rest)() = nullptr;
    // The game mode object learns the outcome (local network and internet).
    void (*Game_Mode_Notice)(bool won) = nullptr;
    // The multiplayer settings into the settings file (types 1 to 4).
    void (*Write_MultiPlayer_Settings)() = nullptr;
    // Play mode off stops these.
    void (*Stop_Sound_Effects)() = nullptr;
    void (*Stop_Speech)() = nullptr;
    void (*Stop_Taunts)() = nullptr;
};
extern SessionRowTable SessionRows;
std::vector<RowOwner> Session_Missing_Rows();
