#pragma once
#include <cstdint>
#include <vector>

#include "foundation/countdown.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/core/mission_type.h"
#include "objects/core/target.h"

// The event queue's frame work: player orders go into OutList, are stamped
// with the frame on which every player runs them, wait in DoList and are
// executed house by house on that frame; each frame's game-state checksum
// goes into CRCHistory; a game's events can be recorded and played back.
//
// In games without network (types 0 and 5) an order runs on the frame on
// which it was queued. The checksum is computed on every frame of every
// game, recorded, watched or played back alike, because each computation
// draws from the synchronised generator: a recording replays with the same
// draws as the game it was made from.
//
// Recording, per frame: u32 count, then that many 111-byte records (the
// DoList records of the frame not yet executed, in DoList order).
//   01 00 00 00  | 16 00 02 05 01 00 00 34 12 00 00 34 00 .. 00
//   one record:    SELL of house 2 on frame 261

// Frames between which a lengthened delay moves waiting events (set by a
// TIMING event); both 0 when no move is pending.
struct MoveWindowStruct {
    int32_t From = 0;
    int32_t To = 0;
};
extern MoveWindowStruct MoveWindow;
// The frames inside which a leaving host's EXIT is moved; House -1 when none.
struct ExitWindowStruct {
    int32_t From = 0;
    int32_t To = 0;
    int32_t House = -1;
};
extern ExitWindowStruct ExitWindow;

// While it runs, frame checksums are not compared.
extern FrameCountdown CRCCheckDelay;
// Events this player has sent.
extern uint16_t CommandsSent;
// Milliseconds from queueing to execution of the last event executed; -1
// at start.
extern int32_t ResponseTime;

// The length of CRCCheckDelay after a start or a load, whatever the frame.
constexpr int32_t CRC_CHECK_DELAY = 256;
void Start_CRC_Check_Delay();

// The frame stamped on an event leaving OutList at `frame` in a network
// game: frame + MaxAhead, rounded up to a multiple of FrameSendRate under
// protocol 2.
int32_t Execution_Frame(int32_t frame);
// The frame of Queue_Event_Next_Frame: the next one, or under protocol 2
// the next multiple of FrameSendRate above `frame`.
int32_t Next_Execution_Frame(int32_t frame);

// The local player's orders into OutList; false when it is full (the order
// is lost) or, for options and paging, when the house is out of the game.
bool Queue_Mission(TargetClass whom, MissionType mission, TargetClass target, TargetClass destination,
                   TargetClass aux = TargetClass());
bool Queue_Options_Event();
bool Queue_Page_User_Event();
bool Queue_Exit_Event();
bool Queue_Planned_Event(EventClass record);
// Puts the record before everything in DoList, stamped with the next
// execution frame, so that it runs first on its frame. With DoList full in
// a network game the game ends ("TXT_QUEUE_FULL").
void Queue_Event_Next_Frame(const EventClass& record);

// Once per frame: play back, or (types 0 and 5) checksum, move OutList into
// DoList, record, execute and clean. Types 1 to 4 run the network frame,
// which the connection manager brings (Network_Frame).
void Queue_AI();
extern void (*Network_Frame)();

// Executes what is due this frame, house by house; false only when the
// player chose to stop after an out-of-sync check. `network` marks a frame
// of a network game (late events are skipped); a null `crc_delay` checks
// every frame record.
bool Execute_DoList(bool network, const FrameCountdown* crc_delay);
// Removes executed and outdated records from the head of DoList.
void Clean_DoList();
// Appends this frame's records to Session.RecordFile.
void Queue_Record();
// One frame of play back from Session.RecordFile; false when play back
// stopped (GameActive is cleared).
bool Playback_Frame();

// What happens when another player's EXIT is executed: that player leaves
// the network game. Null until the connection manager lands.
extern void (*Remove_Exiting_Player)(int32_t house);

// The queue's work for later owners, listed while still empty.
std::vector<RowOwner> Missing_Queue_Rows();
