/*
 * Services background work during long waits and gives that service to the lower layers. Call_Back
 * picks its work from Session.Type and from the entries set in CallBackRows.
 * Install_Game_Loop_Rows hands it to the sound engine and the archive cache, while dialogs get a
 * guarded Main_Loop.
 */
#include "game/game_loop.h"

#include <ctime>

#include "audio/audio_engine.h"
#include "display/tactical.h"
#include "game/global_channel.h"
#include "game/main_loop.h"
#include "io/file/mix_file.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "ui/dialogs/dialog_rows.h"

CallBackRowTable CallBackRows;

namespace {

time_t LastOnlinePump = 0;

}  // namespace

void Enter_Chosen_Game()
{
    GameActive = true;
    PlayerWins = PlayerLoses = PlayerRestarts = PlayerAborts = false;
    Session.ProcessTimeSum = 0;
    Session.ProcessTimeCount = 0;
    Session.DialogNesting = 0;
}

void Call_Back()
{
    Audio_Service();
    const GameType type = Session.Type;
    if (type == GAME_IPX || type == GAME_INTERNET) {
        Service_Global_Channel();
    }
    // A null-modem game counts as serial at once; a modem game does so only while Serial_Link_Up
    // is set and answers true, so a null entry leaves it unserviced.
    const bool serial = type == GAME_NULL_MODEM ||
                        (type == GAME_MODEM && CallBackRows.Serial_Link_Up != nullptr && CallBackRows.Serial_Link_Up());
    if (serial && CallBackRows.Serial_Service != nullptr) {
        CallBackRows.Serial_Service();
    }
    // A null Online_Lost counts as a connection still up.
    if (type == GAME_INTERNET && CallBackRows.Online_Pump != nullptr &&
        (CallBackRows.Online_Lost == nullptr || !CallBackRows.Online_Lost())) {
        const time_t now = time(nullptr);
        // Testing for a different second, not a later one, keeps the pump going after the clock is
        // set back.
        if (now != LastOnlinePump) {
            CallBackRows.Online_Pump();
            LastOnlinePump = now;
        }
    }
}

bool Call_Back_Hook()
{
    Call_Back();
    return false;
}

std::vector<RowOwner> Call_Back_Missing_Rows()
{
    constexpr const char* SERIAL = "Serial port, modem settings, phone book, null-modem link";
    constexpr const char* ONLINE = "Online service stand-in, API, containers, sinks, client core, options, persona file";
    std::vector<RowOwner> missing;
    LIST_MISSING_ROW(missing, CallBackRows, Serial_Service, SERIAL)
    LIST_MISSING_ROW(missing, CallBackRows, Serial_Link_Up, SERIAL)
    LIST_MISSING_ROW(missing, CallBackRows, Online_Pump, ONLINE)
    LIST_MISSING_ROW(missing, CallBackRows, Online_Lost, ONLINE)
    return missing;
}

void Install_Game_Loop_Rows()
{
    AudioRows.Call_Back = Call_Back;
    MixCacheCallBack = Call_Back;
    TacticalRows.Playback_Active = [] { return (Session.DebugFlags & SessionData::RECORD_PLAYBACK) != 0; };
    // While Main_Loop is already active this answers false without calling it, so a dialog opened
    // inside a frame does not start a nested one.
    DialogRows.Main_Loop = [] { return !Main_Loop_Active() && Main_Loop(); };
    DialogRows.Game_Frames_Held = [] { return Session.GameStarting || Session.WaitCount != 0; };
}
