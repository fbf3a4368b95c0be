/*
 * Drives one network frame: orders go out, the machine waits for its peers, and the events due are
 * executed. Run_Network_Frame is the way in from the frame loop and hands the session's manager
 * and PeerTable to Network_Frame_With, which does the work in a fixed order: first wait or
 * periodic measurement, timing event, send, wait, record, execute, clean. The measurements taken
 * along the way feed Generate_Real_Timing_Event, whose result travels as an ordinary event through
 * OutList. The remaining functions carry out departures, host changes and address changes, and
 * must keep PeerTable in step with the manager's connection indices. Work that belongs to other
 * modules is reached through the NetFrameRows and ConnectionLossRows pointers, tested for null
 * before each call.
 */
#include "game/net_frame.h"

#include <algorithm>
#include <cstring>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/debug.h"
#include "game/event.h"
#include "game/frame_sync.h"
#include "game/game_crc.h"
#include "game/main_loop.h"
#include "game/queue.h"
#include "game/queue_ai.h"
#include "io/text/string_table.h"
#include "net/session/connection_loss.h"
#include "net/session/session.h"
#include "net/transport/conn_man.h"
#include "objects/core/game_flags.h"
#include "scenario/options_word.h"
#include "scenario/scenario.h"
#include "ui/message_box.h"
#include "ui/options.h"

// One nonzero value is enough to make the pair pending, and both are then sent in the same event,
// so set them together. Generate_Real_Timing_Event zeroes both once they are queued.
int32_t PrecalcMaxAhead = 0;
int32_t PrecalcDesiredFrameRate = 0;
NetFrameRowTable NetFrameRows;

namespace {

constexpr const char* CONNECTIONS = "Connection manager, packet router, connection loss, kick voting";
constexpr const char* RESULTS = "Tournament state, campaign, conflicts, results report, net-utility events";
constexpr const char* SERIAL_LOBBY = "Serial lobby packets, connection dialogs, modem lobbies";

// Frames between the response-time checks, and (internet) between resets
// of the manager's statistics; the timing event's frames.
constexpr int32_t RESPONSE_PERIOD = 128;
// Tested inside Check_Response_Time, which runs on multiples of RESPONSE_PERIOD, so it must stay a
// multiple of that: 2048 is every 16th check.
constexpr int32_t STATISTICS_PERIOD = 2048;
// A mask, not a count: the low 8 bits are zero on frames 256, 512, 768 and so on.
constexpr int32_t TIMING_PERIOD_MASK = 0xFF;
constexpr uint16_t TIMING_COMMANDS = 5;
// The extra delay of the special option bit 12, which the receiver takes off.
constexpr uint32_t SPECIAL_EXTRA_DELAY = 1u << 12;
constexpr int32_t EXTRA_DELAY = 10;
constexpr uint32_t NO_RETRY_LIMIT = 0xFFFFFFFFu;

bool Serial_Game()
{
    return Session.Type == GAME_MODEM || Session.Type == GAME_NULL_MODEM;
}

int32_t Local_House()
{
    return PlayerPtr != nullptr ? PlayerPtr->ID : -1;
}

// The manager's retry delay, retries and time-out for a response time.
void Set_Manager_Timing(ConnManClass& manager, uint32_t response)
{
    manager.Set_Timing(response + 10, NO_RETRY_LIMIT, std::max<uint32_t>(120, 8 * response + 15), false);
}

// Highest frame rate a game speed setting allows: 0 gives 60, 1 gives 45, 2 gives 30, 3 gives 20.
// Setting 1 is a case of its own because 60 / 1 would equal setting 0.
int32_t Speed_Cap(int32_t setting)
{
    if (setting <= 0) {
        return 60;
    }
    return setting == 1 ? 45 : 60 / setting;
}

// The event holds the rate and the delay in 16 bits and the send rate in 8, so callers must pass
// values that fit.
void Queue_Timing(int32_t rate, int32_t ahead, int32_t send_rate)
{
    EventClass timing(Local_House(), EventType::TIMING);
    timing.Put_U16(EventClass::Timing::FRAME_RATE, uint16_t(rate));
    timing.Put_U16(EventClass::Timing::MAX_AHEAD, uint16_t(ahead));
    timing.Put_U8(EventClass::Timing::SEND_RATE, uint8_t(send_rate));
    OutList.Add(timing);
}

// LoadGame is cleared as well, so that a failed first wait does not leave the load pending.
void End_Game_On_Failure()
{
    Session.LoadGame = 0;
    GameActive = false;
    if (Session.Type == GAME_INTERNET && NetFrameRows.Send_Failure_Results != nullptr) {
        NetFrameRows.Send_Failure_Results();
    }
}

// Results without a label are logged and end the game with no message box.
void Tell_Failure(int32_t result)
{
    const char* label = result == WAIT_GAVE_UP         ? "TXT_SYSTEM_NOT_RESPONDING"
                        : result == RECEIVE_MISMATCH   ? "TXT_SCENARIOS_DO_NOT_MATCH"
                        : result == RECEIVE_DOLIST_FULL ? "TXT_QUEUE_FULL"
                                                        : nullptr;
    Mono_Printf("Wait_For_Players returned %d\n", result);
    if (label != nullptr) {
        // Raised for as long as the box is open and lowered right after, so the two lines must
        // stay paired.
        ++Session.DialogNesting;
        Message_Box(StringTable_Fetch(label, __FILE__, __LINE__), StringTable_Fetch("TXT_OK", __FILE__, __LINE__));
        --Session.DialogNesting;
    }
    End_Game_On_Failure();
}

// Frame 0 or a loaded game: everyone starts alike and waits for everyone.
bool First_Wait(ConnManClass& manager, PeerTiming* peers)
{
    Reset_Peer_Table(peers);
    Start_CRC_Check_Delay();
    CommandsSent = 0;
    std::fill(std::begin(CRCHistory), std::end(CRCHistory), 0u);
    Clear_Unit_Lists();
    // Both sides prove their start states alike in the first wait.
    ScenarioCheckValue = GameCRC;
    // Goes out before the wait below, because the peers are waiting for this machine's frame sync
    // just as it waits for theirs.
    Send_FrameSync(manager, CommandsSent);
    const NetWaitTimes times = Net_Wait_Times(Session.Type);
    const int32_t result = Wait_For_Players(true, manager, times.FirstResend, times.FirstDialog, times.GiveUp,
                                            Session.PacketBuffer, Session.PacketBufferSize, CommandsSent, peers);
    if (result != WAIT_DONE) {
        Tell_Failure(result);
        return false;
    }
    std::fill(std::begin(LagFrames), std::end(LagFrames), 0);
    for (int32_t i = 0; i < PEER_RECORDS; ++i) {
        peers[i].TheirFrame = 0;
    }
    // The measurement starts afresh once everyone is present, so time spent waiting for slow
    // starters does not count as network delay.
    manager.Reset_Response_Time(true);
    if (Session.CommProtocol == 2 && Session.FrameSendRate > 0 && GameFrame % Session.FrameSendRate != 0) {
        manager.Service();
    }
    // Cleared once the wait has succeeded; left set, Network_Frame_With would come back here on
    // the next frame.
    Session.LoadGame = 0;
    return true;
}

void Check_Response_Time(ConnManClass& manager)
{
    const uint32_t response = Scale_By_Latency(manager.Response_Time(), Session.LatencyFudge);
    Mono_Printf("Response time = %u\n", response);
    Set_Manager_Timing(manager, response);
    // Mean processing time since the last check: a sum of 2560 over 128 samples sends 20. With no
    // samples it sends 0 rather than dividing by zero. Both totals are then cleared so that each
    // event covers its own period.
    const int32_t average = Session.ProcessTimeCount > 0 ? Session.ProcessTimeSum / Session.ProcessTimeCount : 0;
    OutList.Add(EventClass(Local_House(), EventType::PROCESS_TIME, uint32_t(average)));
    Session.ProcessTimeSum = 0;
    Session.ProcessTimeCount = 0;
    if (Session.Type == GAME_INTERNET && GameFrame % STATISTICS_PERIOD == 0) {
        manager.Reset_Response_Time(false);
    }
}

}  // namespace

NetWaitTimes Net_Wait_Times(int32_t game_type)
{
    switch (game_type) {
    case GAME_INTERNET:
        return {120, 1800, 720, 7200};
    case GAME_IPX:
        return {60, 900, 420, 2400};
    default:
        return {120, 900, 420, 3600};
    }
}

uint32_t Scale_By_Latency(uint32_t response, int32_t setting)
{
    switch (setting) {
    case 1:
        // Integer arithmetic, so the half is rounded down: 25 becomes 37.
        return response + response / 2;
    case 2:
        return response * 2;
    case 3:
        return response * 3;
    default:
        return response;
    }
}

// Precalculated values are queued as they stand, on whatever frame they are found and without the
// checks below. Otherwise the frame rate is settled first, because both the send rate and the
// delay are worked out from it.
bool Generate_Real_Timing_Event(ConnManClass& manager, const PeerTiming* peers)
{
    const bool precalculated = PrecalcMaxAhead != 0 || PrecalcDesiredFrameRate != 0;
    if (!precalculated && (GameFrame & TIMING_PERIOD_MASK) != 0) {
        return false;
    }
    Mono_Printf("Generate_Real_Timing_Event\n");
    if (precalculated) {
        Mono_Printf("Sending precalculated network timings on frame %d\n", GameFrame);
        Queue_Timing(PrecalcDesiredFrameRate, PrecalcMaxAhead, PrecalcDesiredFrameRate > 30 ? 10 : 5);
        PrecalcMaxAhead = 0;
        PrecalcDesiredFrameRate = 0;
        return true;
    }
    if (CommandsSent < TIMING_COMMANDS) {
        return false;
    }
    int32_t slowest = 0;
    for (int32_t i = 0; i < Session.Players.Count(); ++i) {
        const int32_t time = Session.Players[i]->ProcessTime;
        // A negative time means that player has not been measured yet; an event based on the
        // others alone could set a rate this player cannot keep.
        if (time < 0) {
            return false;
        }
        slowest = std::max(slowest, time);
    }
    // Milliseconds per frame turned into frames per second: 40 gives 25. A time of 0 counts as 60,
    // which avoids the division, and times above 1000 still give 1.
    const int32_t achievable = slowest == 0 ? 60 : std::max(1, 1000 / slowest);
    const int32_t desired = std::min(achievable, Speed_Cap(Options.GameSpeed));

    uint32_t response = manager.Response_Time();
    uint32_t resend = response;
    // Through the router, the delay must cover the link's base response plus the slowest peer's.
    // `resend` keeps the manager's own measurement, since that is what its retries are timed by.
    if (Session.Type == GAME_INTERNET && Session.ViaPacketRouter) {
        uint32_t largest = 0;
        const int32_t connections = std::min(manager.Num_Connections(), PEER_RECORDS);
        for (int32_t i = 0; i < connections && peers != nullptr; ++i) {
            largest = std::max(largest, peers[i].RouterResponse);
        }
        response = (NetFrameRows.Router_Base_Response != nullptr ? NetFrameRows.Router_Base_Response() : 0) + largest;
    }
    // The divisor of the rounding below, so it must not be zero; hence the floor of 1 outside
    // internet games.
    const int32_t send_rate =
        Session.Type == GAME_INTERNET ? (desired <= 30 ? 5 : 10) : std::max(Session.FrameSendRate, 1);
    int32_t extra = 0;
    if (response != 0) {
        // Clamped so that the stretch and the extra frames agree: a setting of 5 counts as 3 in
        // both, where Scale_By_Latency alone would leave the response unstretched.
        const int32_t setting = std::clamp(Session.LatencyFudge, 0, 3);
        response = Scale_By_Latency(response, setting);
        resend = Scale_By_Latency(resend, setting);
        extra = 10 * setting;
        Mono_Printf("Response time = %u\n", response);
    }
    // Half the response, in sixtieths, expressed in frames at the desired rate. A response of 45
    // at 25 frames per second gives 45 * 25 / 120 = 9, and latency setting 1 adds 10 to make 19.
    // The product is taken in 64 bits so that a large response cannot overflow it.
    int32_t ahead = int32_t(int64_t(response) * desired / 120) + extra;
    // The delay may grow by one send period per event but may shrink at once: with MaxAhead 20 and
    // a send rate of 5, a wanted 40 becomes 25.
    if (ahead > Session.MaxAhead) {
        ahead = std::min(ahead, Session.MaxAhead + send_rate);
    }
    // Rounded up to whole send periods (19 becomes 20 at a rate of 5), then held between three
    // periods and the first multiple that reaches 250. With no response measured, the lower bound
    // decides: 15 at a rate of 5.
    ahead = ((ahead + send_rate - 1) / send_rate) * send_rate;
    ahead = std::max(ahead, 3 * send_rate);
    ahead = std::min(ahead, ((send_rate + 249) / send_rate) * send_rate);
    if (Scen != nullptr && (Scen->Special.Word() & SPECIAL_EXTRA_DELAY) != 0) {
        ahead += EXTRA_DELAY;
    }
    Queue_Timing(desired, ahead, send_rate);
    Set_Manager_Timing(manager, resend);
    return true;
}

void Network_Frame_With(ConnManClass& manager, PeerTiming* peers)
{
    Record_Game_CRC();
    Queue_Pending_Removals();
    if (GameFrame == 0 || Session.LoadGame != 0) {
        if (!First_Wait(manager, peers)) {
            return;
        }
    } else if (GameFrame % RESPONSE_PERIOD == 0) {
        Check_Response_Time(manager);
    }
    // Comes before Send_Packets so that the new event is already in OutList when this frame's
    // packets are built.
    if (Session.Is_Host_House()) {
        Generate_Real_Timing_Event(manager, peers);
    }
    // With a send rate of 5, frames 101 to 104 just keep the connections serviced. No orders are
    // missed, because Execution_Frame rounds to multiples of the send rate.
    if (Session.CommProtocol == 2 && Session.FrameSendRate > 0 && GameFrame % Session.FrameSendRate != 0) {
        manager.Service();
        return;
    }
    const int32_t sent =
        Send_Packets(manager, Session.PacketBuffer, Session.PacketBufferSize, Session.MaxAhead, CommandsSent);
    // Compressed packets count their events as they go.
    if (Session.CommProtocol == 0) {
        CommandsSent = uint16_t(CommandsSent + sent);
    }
    // First_Wait has already synchronised frame 0, so there is nothing more to wait for or
    // execute. A loaded game resumes on a later frame and goes on to the regular wait.
    if (GameFrame == 0) {
        return;
    }
    const NetWaitTimes times = Net_Wait_Times(Session.Type);
    // The dialog holds off for three response times on slow links: a response of 300 gives 900,
    // above the internet floor of 720.
    const uint32_t dialog = std::max(3 * manager.Response_Time(), times.DialogFloor);
    const int32_t result = Wait_For_Players(false, manager, FRAME_RESEND_TICKS, dialog, times.GiveUp,
                                            Session.PacketBuffer, Session.PacketBufferSize, CommandsSent, peers);
    if (result != WAIT_DONE) {
        Tell_Failure(result);
        return;
    }
    // Must come before Execute_DoList, since Queue_Record skips events already marked executed.
    if ((Session.DebugFlags & SessionData::RECORD_ON) != 0) {
        Queue_Record();
    }
    if (!Execute_DoList(true, &CRCCheckDelay)) {
        Mono_Printf("Failure executing DoList\n");
        End_Game_On_Failure();
    }
    Clean_DoList();
}

void Run_Network_Frame()
{
    ConnManClass* manager = Network_Manager != nullptr ? Network_Manager() : nullptr;
    if (manager != nullptr) {
        Network_Frame_With(*manager, PeerTable);
    }
}

void Remove_Player_On_Exit(int32_t house)
{
    Mono_Printf("Processing EXIT event on frame %d\n", GameFrame);
    if (HouseClass* left = HouseClass::Find_By_ID(house)) {
        left->HasLeft = true;
    }
    if (Serial_Game()) {
        if (NetFrameRows.Serial_End_Link != nullptr) {
            NetFrameRows.Serial_End_Link();
        }
        return;
    }
    ConnManClass* manager = Network_Manager != nullptr ? Network_Manager() : nullptr;
    // Looked up while the connection still exists; Destroy_Connection comes last for that reason.
    const int32_t index = manager != nullptr ? manager->Connection_Index(house) : -1;
    if (index >= 0 && index < PEER_RECORDS) {
        // Peer records share the manager's connection indices, so the later ones move down to
        // close the gap: with index 1 gone, record 2 becomes record 1. The freed last slot is
        // reset to defaults.
        std::move(PeerTable + index + 1, PeerTable + PEER_RECORDS, PeerTable + index);
        PeerTable[PEER_RECORDS - 1] = PeerTiming();
    }
    Destroy_Connection(house, CONNECTION_LEFT);
}

void Continue_Alone()
{
    if (Serial_Game()) {
        if (NetFrameRows.Serial_End_Link != nullptr) {
            NetFrameRows.Serial_End_Link();
        }
        Session.Type = GAME_NORMAL;
        return;
    }
    ConnManClass* manager = Network_Manager != nullptr ? Network_Manager() : nullptr;
    // Each pass must take one connection away; one that stays ends the loop.
    for (int32_t left = manager != nullptr ? manager->Num_Connections() : 0; left > 0; --left) {
        const int32_t before = manager->Num_Connections();
        Destroy_Connection(manager->Connection_ID(0), CONNECTION_DROPPED);
        if (manager->Num_Connections() >= before) {
            break;
        }
    }
}

void Execute_About_To_Exit(const EventClass& event)
{
    Mono_Printf("Processing ABOUTTOEXIT event on frame %d\n", GameFrame);
    // Done before HostHouseID changes below, so it is the departing host that queues its own EXIT
    // here.
    if (Session.Is_Host_House()) {
        OutList.Add(EventClass(Local_House(), EventType::EXIT));
    }
    const int32_t id = ConnectionLossRows.Router_New_Host != nullptr ? ConnectionLossRows.Router_New_Host() : -1;
    if (HouseClass* host = id >= 0 ? HouseClass::Find_By_ID(id) : nullptr) {
        if (Session.NumPlayers > 2) {
            for (int32_t i = 0; i < Session.Players.Count(); ++i) {
                if (Session.Players[i]->ID == id) {
                    Session.HostAddress = Session.Players[i]->Address;
                    if (!Session.Is_Host_House() && ConnectionLossRows.Set_Router_Address != nullptr) {
                        ConnectionLossRows.Set_Router_Address(Session.HostAddress);
                    }
                }
            }
        }
        Wide_Copy(Session.HostName, host->WideUIName, sizeof(Session.HostName) / sizeof(Session.HostName[0]));
        Session.HostHouseID = id;
        // Asked again after HostHouseID was set, so this time it is the new host that answers and
        // sends the list.
        if (Session.Is_Host_House() && ConnectionLossRows.Send_Router_Player_List != nullptr) {
            ConnectionLossRows.Send_Router_Player_List();
        }
    }
    // The leaving host's EXIT waits until everyone knows the new host.
    ExitWindow.From = GameFrame;
    // The next multiple of 10 strictly beyond GameFrame + MaxAhead: at frame 103 with a MaxAhead
    // of 20, 123 gives 130. Execute_DoList then moves an EXIT of this house that lies inside the
    // window to frame 130.
    ExitWindow.To = ((Session.MaxAhead + 10 + GameFrame) / 10) * 10;
    ExitWindow.House = event.ID();
    Session.RouterHouseID = -1;
}

void Execute_Address_Change(const EventClass& event)
{
    const int32_t player = event.U8(EventClass::Address::PLAYER);
    Mono_Printf("Executing ADDRESSCHANGE event for player %d\n", player);
    // A player moves only itself; the router's machine may move anyone.
    if (event.ID() != player && (Session.HostHouseID < 0 || event.ID() != Session.HostHouseID)) {
        return;
    }
    // The event carries four bytes of node address; the rest of the address stays zero.
    IPXAddressClass address = IPXAddressClass::Zero();
    for (int32_t i = 0; i < 4; ++i) {
        address.NodeAddress[i] = event.U8(EventClass::Address::NETWORK + i);
    }
    if (NetFrameRows.Set_Player_Address != nullptr) {
        NetFrameRows.Set_Player_Address(player, address);
    }
}

std::vector<RowOwner> Net_Frame_Missing_Rows()
{
    std::vector<RowOwner> missing;
#define NET_ROW(name, owner) LIST_MISSING_ROW(missing, NetFrameRows, name, owner)
    NET_ROW(Router_Base_Response, CONNECTIONS)
    NET_ROW(Set_Player_Address, CONNECTIONS)
    NET_ROW(Send_Failure_Results, RESULTS)
    NET_ROW(Serial_End_Link, SERIAL_LOBBY)
#undef NET_ROW
    return missing;
}
