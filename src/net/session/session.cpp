#include "net/session/session.h"

#include "foundation/countdown.h"
#include "graphics/mouse/mouse_cursor.h"
#include "scenario/scenario.h"
#include "ui/options.h"

SessionRowTable SessionRows;

namespace {

// Input stays locked this many frames into play.
constexpr int32_t UNLOCK_DELAY = 3;
constexpr int32_t SINGLE_PLAYER_SPEED = 2;

void Run(void (*step)())
{
    if (step != nullptr) {
        step();
    }
}

}  // namespace

SessionClass::SessionClass() = default;

SessionClass::~SessionClass()
{
    while (InitStrings.Count() > 0) {
        delete[] InitStrings[0];
        InitStrings.Delete(0);
    }
    while (CallWaitStrings.Count() > 0) {
        delete[] CallWaitStrings[0];
        CallWaitStrings.Delete(0);
    }
    Clear_Pointer_List(PhoneBook);
    Clear_Pointer_List(Scenarios);
    LobbyPlayers.Clear();
    Games.Clear();
    Players.Clear();
}

void SessionClass::Begin_Play()
{
    if (!InGame) {
        SavedGameSpeed = ::Options.GameSpeed;
        InGame = true;
    }
    if (Type == GAME_NORMAL) {
        ::Options.GameSpeed = SINGLE_PLAYER_SPEED;
    }
    if (Scen != nullptr) {
        Scen->Lock_Input();
    }
    InputUnlockFrame = GameFrame + UNLOCK_DELAY;
    if (Mouse != nullptr) {
        Mouse->Capture_Mouse();
    }
    Run(SessionRows.Begin_Play_Rest);
}

void SessionClass::End_Play()
{
    if (InGame) {
        ::Options.GameSpeed = SavedGameSpeed;
        InGame = false;
    }
    Run(SessionRows.Stop_Sound_Effects);
    Run(SessionRows.Stop_Speech);
    Run(SessionRows.Stop_Taunts);
    if (Mouse != nullptr) {
        Mouse->Release_Mouse();
        Mouse->Hide_Mouse();
    }
    Run(SessionRows.End_Play_Rest);
}

std::vector<RowOwner> Session_Missing_Rows()
{
    constexpr const char* SESSION = "Session, game modes, teams, start points and forces, map list, settings file";
    constexpr const char* SPEECH = "Speech, music themes, audio content";
    constexpr const char* SOUNDS = "Sound definitions, audio events, play lists, sound effects";
    std::vector<RowOwner> missing;
#define SESSION_ROW(name, owner) LIST_MISSING_ROW(missing, SessionRows, name, owner)
    SESSION_ROW(Begin_Play_Rest, SESSION)
    SESSION_ROW(End_Play_Rest, SESSION)
    SESSION_ROW(Stop_Sound_Effects, SOUNDS)
    SESSION_ROW(Stop_Speech, SPEECH)
    SESSION_ROW(Stop_Taunts, SPEECH)
#undef SESSION_ROW
    return missing;
}
