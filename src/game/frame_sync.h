#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"

class ConnManClass;
class EventClass;

// The game packets that carry every player's orders to the others, and the
// waits that hold a frame until every peer has caught up.
//
// A packet starts with a 14-byte frame record (little-endian):
//   0 u8 type (28 FRAMEINFO with events, 25 FRAMESYNC alone)  1 u8 flags
//   2 s8 sender's house   3 u32 frame the events run on
//   7 u32 CRC (game state; a frame-sync packet: the scenario check value)
//   11 u16 commands sent so far   13 u8 MaxAhead of the sender
// Compressed events follow (protocols 1 and 2), each taking the record's
// house and frame:
//   other types      u8 type, the first L payload bytes (Event_Length_Table)
//   RESPONSE_TIME    u8 27, the payload byte at offset 6
//   ADDPLAYER        u8 31, u32 length N, N bytes of attached data
//   MEGAMISSION run  u8 4, u8 count K, 23-byte payload, K - 1 Whom targets
//                    of 5 bytes; every unit gets the first one's orders
//   by unit list     u8 4, u8 0, 23-byte payload whose list slot names a
//                    unit list the same sender stored earlier
// Protocol 0 sends whole 111-byte records instead, an ADDPLAYER record
// followed by its attached data.
//
// Example: house 1 orders units 0x10 and 0x11 (kind 2) to mission 3 on frame
// 40: 1C 00 01 28 00 00 00 <crc> <count> <delay> | 04 02 10 00 00 00 02 03
// <slot> <target 5> <dest 5> <aux 5> 00 | 11 00 00 00 02.
//
// A received packet is decoded whole before anything changes: a packet that
// is malformed anywhere, or whose sender house is not that of the connection
// it came on, changes neither DoList, nor the peer table, nor the unit lists.

constexpr int32_t FRAME_RECORD_SIZE = 14;
constexpr int32_t UNIT_LIST_SLOTS = 8;
constexpr int32_t UNIT_LIST_MAX = 128;
constexpr int32_t ADDPLAYER_MAX = 4096;

// One record of the per-peer table, index = the connection's index.
struct PeerTiming {
    // The highest frame reached (Frame - Delay); -1 before the first packet.
    int32_t TheirFrame = -1;
    uint32_t TheirCommandCount = 0;
    uint32_t CommandsReceived = 0;
    // Ticks from the start of the wait to the peer's last frame-sync packet.
    int32_t SyncTime = 0;
    // The packet router's response time for the peer, in sixtieths.
    uint32_t RouterResponse = 20;
    // Milliseconds of the wait's start, or of the peer's still-here message.
    uint32_t LastHeard = 0;
};
constexpr int32_t PEER_RECORDS = 7;
extern PeerTiming PeerTable[PEER_RECORDS];

// Resets every record (TheirFrame -1, counts 0, RouterResponse 20).
void Reset_Peer_Table(PeerTiming* peers);
// The still-here message of connection `index` arrived at `time`.
void Stamp_Peer_Heard(int32_t index, uint32_t time);

// The scenario check value that frame-sync packets carry.
extern uint32_t ScenarioCheckValue;
// The packet router's response time for this machine, the largest it
// reported for anyone, and the house last named fallback host.
extern uint32_t LocalRouterResponse;
extern uint32_t MaxRouterResponse;

// The unit lists of both sides: the sender's eight, each with the frame it
// was last used on, and eight per sender house on the receiving side.
struct UnitListSlot {
    int32_t Count = 0;
    int32_t Frame = 0;
    uint8_t Whom[UNIT_LIST_MAX * 5] = {};
};
extern UnitListSlot SentUnitLists[UNIT_LIST_SLOTS];
extern UnitListSlot ReceivedUnitLists[8][UNIT_LIST_SLOTS];
// Frame 0 and after a load.
void Clear_Unit_Lists();

// The slot holding exactly these units: found (the run may be sent by slot)
// or, with commit and two units or more, stored in the first empty slot or
// else the one used longest ago; -1 when neither. `found` tells which.
int32_t Save_Unit_List(const uint8_t* whom, int32_t count, bool commit, bool& found);

// Encodes OutList's oldest events from `offset` while `most` allow and they
// fit; the bytes used (offset included) and, in `taken`, the events
// encoded. OutList is not changed.
int32_t Build_Send_Packet(int32_t max_ahead, uint8_t* buffer, int32_t size, int32_t offset, int32_t most,
                          int32_t& taken);

// What decoding a packet refused.
constexpr int32_t BREAKUP_MALFORMED = -2;
// Decodes a compressed packet into DoList: the events added (the frame
// record among them), -1 when DoList filled up, BREAKUP_MALFORMED when the
// packet was refused whole.
int32_t Breakup_Receive_Packet(const uint8_t* packet, int32_t length);

// Sends OutList's events for frame + MaxAhead to every connection, moving
// them into DoList; the events sent.
int32_t Send_Packets(ConnManClass& manager, uint8_t* buffer, int32_t size, int32_t max_ahead,
                     uint16_t& commands_sent);
// The 14-byte frame-sync packet to every connection, unacknowledged.
void Send_FrameSync(ConnManClass& manager, uint16_t commands_sent);

// Results of Process_Receive_Packet.
enum : int32_t {
    RECEIVE_NORMAL = 0,
    RECEIVE_READY = 1,       // the first packet of a player
    RECEIVE_MISMATCH = 2,    // the scenarios do not match
    RECEIVE_DOLIST_FULL = 3,
    RECEIVE_REFUSED = 4,     // malformed or not from the sender's connection
};
// A packet that arrived on connection `from_id`; wait_start is the tick the
// current wait began.
int32_t Process_Receive_Packet(ConnManClass& manager, const uint8_t* packet, int32_t length, int32_t from_id,
                               PeerTiming* peers, uint32_t wait_start);

// Results of Wait_For_Players besides RECEIVE_MISMATCH and
// RECEIVE_DOLIST_FULL.
enum : int32_t {
    WAIT_DONE = 0,
    WAIT_GAVE_UP = 7,
    WAIT_CANCELLED = 8,
};
// Holds the frame until the peers have caught up (first wait: until every
// connection has answered). Timings in ticks.
int32_t Wait_For_Players(bool first, ConnManClass& manager, uint32_t resend_ticks, uint32_t dialog_ticks,
                         uint32_t give_up_ticks, uint8_t* buffer, int32_t size, uint16_t& commands_sent,
                         PeerTiming* peers);
// At a network game's end: sends what is left and waits until everyone has
// finished (600 ticks at most).
void Wait_For_Game_Exit();

// The connection manager of the game being played (the serial or the
// network one); null: no network game.
extern ConnManClass* (*Network_Manager)();

// The reconnect dialog and the kick votes (game/reconnect.cpp).
bool Open_Reconnect_Dialog(uint32_t elapsed);
bool Update_Reconnect_Dialog(int32_t behind_index, uint32_t remaining);
void Close_Reconnect_Dialog();
bool Wait_Timeout_Row(ConnManClass& manager, int32_t behind_index);

// Work of later parts that the waits call. While an entry is null the wait
// answers as it does without that part.
struct FrameSyncRowTable {
    // The reconnect dialog: opened once the dialog delay has passed (true
    // while it is up; `elapsed` ticks of the wait), updated each pass with
    // the ticks left to the give-up time; Close ends it. Null: no dialog.
    bool (*Open_Reconnect_Dialog)(uint32_t elapsed) = ::Open_Reconnect_Dialog;
    // True when the player closed it (the wait answers 8).
    bool (*Update_Reconnect_Dialog)(int32_t behind_index, uint32_t remaining) = ::Update_Reconnect_Dialog;
    void (*Close_Reconnect_Dialog)() = ::Close_Reconnect_Dialog;
    // Give-up handling of a per-frame wait: drops the player furthest
    // behind; true when one was dropped and the wait goes on. Null: 7.
    bool (*Handle_Wait_Timeout)(ConnManClass& manager, int32_t behind_index) = ::Wait_Timeout_Row;
    // Internet games: the router channel's redirection off while frame-sync
    // packets go, on again at every exit.
    void (*Global_Router_Redirect_Off)() = nullptr;
    void (*Global_Router_Redirect_On)() = nullptr;
    // Router games: a still-here message to every other player, and the
    // first wait's progress report (value 100 or 200).
    void (*Send_Still_Here)() = nullptr;
    void (*Progress_Report)(int32_t value) = nullptr;
    // Serial games: the link's end of the other side, and a chat line from
    // it; and their progress reports.
    void (*Serial_End_Link)() = nullptr;
    void (*Serial_Chat_Line)(const uint8_t* message, int32_t length) = nullptr;
    void (*Serial_Progress_Report)(int32_t value) = nullptr;
    // The end of a network game's end routines.
    void (*Game_Exit_Begin)() = nullptr;
    void (*Game_Exit_End)() = nullptr;
};
extern FrameSyncRowTable FrameSyncRows;
std::vector<RowOwner> Frame_Sync_Missing_Rows();

// The serial message check of game types 1 and 2: 0 a game packet of
// another house, 4 ignored (and countdowns restarted), 5 the other side is
// gone, 6 a game packet with the local house's ID.
int32_t Serial_Message_Check(const uint8_t* message, int32_t length, int32_t players_left);
