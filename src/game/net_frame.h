#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"

class ConnManClass;
class EventClass;
class IPXAddressClass;
struct PeerTiming;

// The event queue's frame in a network game: send this player's orders,
// wait until every peer's orders for the frame are in, execute, and adapt
// the delay and send rate to the measured response and the slowest
// player's frame rate.

// Ticks of the waits by game type.
struct NetWaitTimes {
    uint32_t FirstResend;
    uint32_t FirstDialog;
    uint32_t DialogFloor;
    uint32_t GiveUp;
};
NetWaitTimes Net_Wait_Times(int32_t game_type);
// Resend interval of the per-frame wait, in ticks.
constexpr uint32_t FRAME_RESEND_TICKS = 180;

// A response time stretched by the latency setting (0..3: R, 1.5R, 2R, 3R).
uint32_t Scale_By_Latency(uint32_t response, int32_t setting);

// Values a host may send instead of measured ones; 0: none pending.
extern int32_t PrecalcMaxAhead;
extern int32_t PrecalcDesiredFrameRate;

// The host's TIMING event: into OutList when due (pending precalculated
// values, or a frame whose low 8 bits are 0 with five commands sent and
// every player's processing time known). False when none was made.
bool Generate_Real_Timing_Event(ConnManClass& manager, const PeerTiming* peers);

// One network frame with this manager and peer table.
void Network_Frame_With(ConnManClass& manager, PeerTiming* peers);
// Queue_AI's network frame: the session's manager and PeerTable.
void Run_Network_Frame();

// Another player's EXIT: the house has left, its peer record goes and its
// connection is destroyed.
void Remove_Player_On_Exit(int32_t house);
// After an out-of-sync check the player went on alone: every connection
// is destroyed in turn.
void Continue_Alone();

// ABOUTTOEXIT and ADDRESSCHANGE as every machine executes them.
void Execute_About_To_Exit(const EventClass& event);
void Execute_Address_Change(const EventClass& event);

// What the network frame has others do; a null entry is skipped.
struct NetFrameRowTable {
    // The router link's base response (sixtieths).
    uint32_t (*Router_Base_Response)() = nullptr;
    // A player's new address, to the manager and the router's record.
    void (*Set_Player_Address)(int32_t house, const IPXAddressClass& address) = nullptr;
    // Internet games: the game ended by a failure; its results go out.
    void (*Send_Failure_Results)() = nullptr;
    // Serial games: the link ends (another player's EXIT, or going on
    // alone after an out-of-sync check).
    void (*Serial_End_Link)() = nullptr;
};
extern NetFrameRowTable NetFrameRows;
std::vector<RowOwner> Net_Frame_Missing_Rows();
