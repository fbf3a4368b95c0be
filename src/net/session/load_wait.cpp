/*
 * Shares loading progress between the machines of a network game and holds the start until the
 * mean is complete. Wait_Network_Players polls, watches the mean for change, and sends the local
 * percent through the SessionRows row; Report_Peer_Progress turns a percent into a global message
 * for the other players. LastReported is the state between them: it holds back a repeated percent
 * until Reset_Peer_Progress clears it. Row 0 of Session.Players and of ProgressScreen.Progress is
 * the local player, so loops over peers start at 1.
 */
#include "net/session/load_wait.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ai/house.h"
#include "foundation/byte_order.h"
#include "foundation/clock.h"
#include "foundation/debug.h"
#include "game/chat_rows.h"
#include "game/game_loop.h"
#include "game/global_channel.h"
#include "net/session/connection_loss.h"
#include "net/session/session.h"
#include "net/transport/winsock_interface.h"
#include "scenario/scenario_start.h"
#include "ui/progress_screen.h"

namespace GM = GlobalMessage;

namespace {

// The first repeat of the local percent comes 300 ticks into the wait, later ones 60 ticks apart.
constexpr uint32_t FIRST_REPORT_TICKS = 300;
constexpr uint32_t REPORT_TICKS = 60;
constexpr double ALL_LOADED = 0.9995;
constexpr double PLAYER_LOADED = 0.999;

// -1 equals no real percent, so the first report after a reset passes the duplicate test.
int32_t LastReported = -1;

// Each wide unit gives one byte, with '?' from 0x80 up, so `most` bounds units and bytes alike. A
// null text gives an empty string.
std::string Narrow(const WideChar* text, size_t most)
{
    std::string out;
    for (; text != nullptr && *text != 0 && out.size() < most; ++text) {
        out += *text < 0x80 ? char(*text) : '?';
    }
    return out;
}

int32_t Own_Percent()
{
    const ProgressScreenClass& screen = ProgressScreen;
    // Truncates: 199 of a Total of 200 is 99.5 and reports 99. The test on Total also keeps the
    // division from zero.
    return screen.Total > 0.0 ? static_cast<int32_t>(screen.Progress[0] * 100.0 / screen.Total) : 0;
}

void Report_Own()
{
    if (SessionRows.Report_Peer_Progress != nullptr) {
        SessionRows.Report_Peer_Progress(Own_Percent());
    }
}

// Everyone below the mark is dropped, the local player (row 0) aside.
void Drop_Stalled_Players()
{
    // The IDs are gathered first because Destroy_Connection removes rows from Session.Players,
    // which would shift the later players against their Progress entries.
    std::vector<int32_t> stalled;
    for (int32_t i = 1; i < Session.Players.Count() && i < ProgressScreen.PlayerCount; ++i) {
        if (ProgressScreen.Progress[i] < PLAYER_LOADED * ProgressScreen.Total) {
            const std::string name = Narrow(Session.Players[i]->Name, 20);
            Mono_Printf("Player %s failed to make it into the game. Dropping %s\n", name.c_str(), name.c_str());
            stalled.push_back(Session.Players[i]->ID);
        }
    }
    for (const int32_t id : stalled) {
        Destroy_Connection(id, CONNECTION_LOST);
    }
}

// A global message of the local player's name at 4 and one word at 47, sent
// unacknowledged to every other player.
void Send_To_Other_Players(int32_t type, uint32_t word)
{
    if (ChatRows.Send_Private == nullptr || Session.Players.Count() == 0) {
        return;
    }
    // The zero fill supplies the terminator that the copy of the name leaves out.
    uint8_t message[GM::SIZE] = {};
    Write_LE32(message, uint32_t(type));
    const std::string name = Narrow(Session.Players[0]->Name, GM::NAME_SIZE - 1);
    std::memcpy(message + GM::NAME, name.data(), name.size());
    Write_LE32(message + GM::FIELDS, word);
    for (int32_t i = 1; i < Session.Players.Count(); ++i) {
        ChatRows.Send_Private(message, GM::SIZE, false, Session.Players[i]->Address);
    }
}

}  // namespace

void Report_Peer_Progress(int32_t percent)
{
    if ((Session.Type != GAME_IPX && Session.Type != GAME_INTERNET) || percent == LastReported ||
        ChatRows.Send_Private == nullptr || Session.Players.Count() == 0) {
        return;
    }
    // Set only after the guards, so a percent that could not go out is not remembered as sent.
    LastReported = percent;
    Send_To_Other_Players(GM::LOADING_PROGRESS, uint32_t(percent));
}

void Send_Still_Here()
{
    if (PlayerPtr != nullptr) {
        Send_To_Other_Players(GM::STILL_HERE, uint32_t(PlayerPtr->ID));
    }
}

void Reset_Peer_Progress()
{
    LastReported = -1;
}

bool Wait_Network_Players()
{
    // Without a progress screen nobody's loading is measured: nothing to
    // wait for.
    if (!ProgressScreen.Active || ProgressScreen.Total <= 0.0) {
        return true;
    }
    // Two clocks run: any change of the mean restarts stall_from, only a report restarts
    // report_from. Unsigned subtraction keeps both right when the tick count wraps.
    uint32_t stall_from = Get_Tick_Count();
    uint32_t report_from = stall_from;
    uint32_t report_ticks = FIRST_REPORT_TICKS;
    double seen = ProgressScreen_Average();
    for (;;) {
        Call_Back();
        const uint32_t now = Get_Tick_Count();
        if (ScenarioStartRows.Carrier_Lost != nullptr && Session.Type == GAME_MODEM &&
            ScenarioStartRows.Carrier_Lost()) {
            Mono_Printf("Carrier Detect is false. Aborting load wait\n");
            return false;
        }
        if (now - stall_from >= LOAD_STALL_TICKS) {
            Drop_Stalled_Players();
            return false;
        }
        const double progress = ProgressScreen_Average();
        if (progress >= ALL_LOADED) {
            Report_Own();
            return true;
        }
        // Any difference counts as life, a falling mean included.
        if (progress != seen) {
            seen = progress;
            stall_from = now;
        }
        if (now - report_from >= report_ticks) {
            report_from = now;
            report_ticks = REPORT_TICKS;
            // A report may have been lost: it goes out again.
            Reset_Peer_Progress();
            Report_Own();
        }
    }
}

void Add_Broadcast_Addresses()
{
    if (PacketTransport == nullptr) {
        return;
    }
    for (int32_t i = 1; i < Session.Players.Count(); ++i) {
        const uint8_t* node = Session.Players[i]->Address.NodeAddress;
        // Four three-digit numbers and three dots make 15 characters, plus the terminator.
        char text[16];
        std::snprintf(text, sizeof(text), "%d.%d.%d.%d", node[0], node[1], node[2], node[3]);
        Mono_Printf("Adding broadcast address %s\n", text);
        PacketTransport->Add_Broadcast_Address(text);
    }
}
