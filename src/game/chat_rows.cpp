/*
 * Owns the table of function pointers that chat calls through, and lists which of the entries
 * checked here are still unfilled.
 */
#include "game/chat_rows.h"

// The initialisers are all constants, so the table is ready before any static constructor runs and
// may be filled from one.
ChatRowTable ChatRows;

namespace {

constexpr const char* CONNECTIONS = "Connection manager, packet router, connection loss, kick voting";
constexpr const char* SERIAL = "Serial port, modem settings, phone book, null-modem link";
constexpr const char* BEACONS = "Running/input/drawing plans, player list, beacons";
constexpr const char* SIDEBAR = "Power bar, sidebar, cameo clicks, sidebar drawing";
constexpr const char* SPEECH = "Speech, music themes, audio content";
constexpr const char* SESSION = "Session, game modes, teams, start points and forces, map list, settings file";

}  // namespace

std::vector<RowOwner> Chat_Missing_Rows()
{
    std::vector<RowOwner> missing;
#define CHAT_ROW(name, owner) LIST_MISSING_ROW(missing, ChatRows, name, owner)
    // An entry can be reported only if it has a line here.
    CHAT_ROW(Handle_Global_Message, SESSION)
    CHAT_ROW(Serial_Send_Packet, SERIAL)
    CHAT_ROW(Beacon_Is_Placing, BEACONS)
    CHAT_ROW(Beacon_Place, BEACONS)
    CHAT_ROW(Beacon_Remove, BEACONS)
    CHAT_ROW(Beacon_Set_Text, BEACONS)
    CHAT_ROW(Tab_Key, SIDEBAR)
    CHAT_ROW(Play_Taunt, SPEECH)
#undef CHAT_ROW
    return missing;
}
