#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/row_owner.h"

class ConnManClass;
class IPXAddressClass;
struct PeerTiming;

// Waiting for a silent peer: the reconnect dialog's state, the kick votes
// and the removal of a player.
//
// Kick proposal (global-channel message, 455 bytes, little-endian):
//   0 u32 kind 28   4 proposer's name (narrow, up to 20 characters)
//   47 u32 house proposed   51 u32 proposer's house   the rest 0
constexpr int32_t KICK_MESSAGE_SIZE = 455;
constexpr int32_t KICK_NAME = 4;
constexpr int32_t KICK_PROPOSED = 47;
constexpr int32_t KICK_PROPOSER = 51;
constexpr int32_t KICK_HOUSES = 8;
// Lines the dialog's list keeps.
constexpr int32_t RECONNECT_LINES = 50;

// Per proposed house, who voted against it; cleared as the dialog opens.
struct KickVoteTable {
    int32_t Count[KICK_HOUSES] = {};
    int32_t Voters[KICK_HOUSES][KICK_HOUSES] = {};
};
extern KickVoteTable KickVotes;
void Clear_Kick_Votes();

// A received proposal from `sender`: kept for the wait only when the sender
// is a session player's connection, the proposer field names that player's
// house, the proposed house is another one, and both are 0..7.
void Store_Kick_Message(const uint8_t* message, const IPXAddressClass& sender);
int32_t Pending_Kick_Messages();
void Clear_Kick_Messages();

// Counts the vote once per voter; false when ignored (a repeat, or a house
// outside 0..7).
bool Register_Kick_Vote(int32_t voter, int32_t proposed);

// The local player proposes to kick the player of session slot `slot`.
void Propose_Kick_Player(int32_t slot);

// One pass of the open dialog: the pending votes counted, and a player
// with votes from every other player removed (the local player outvoted
// removes everyone else).
void Count_Kick_Votes(ConnManClass& manager, PeerTiming* peers);

// Removes the player of connection `index`: the house marked disconnected
// (flag false and others still playing: as having quit too), its peer
// record and vote entry taken out, its connection destroyed. An index
// without a connection does nothing.
void Kick_Player_Now(ConnManClass& manager, int32_t index, PeerTiming* peers, bool flag);
// The same for a house; false when no house has that ID.
bool Kick_Player_By_House(int32_t house_id, bool flag);

// The give-up time ran out: the connection furthest behind is removed;
// true to go on waiting.
bool Handle_Wait_Timeout(ConnManClass& manager, PeerTiming* peers, int32_t behind_index);

// The lines of the dialog's list, oldest first (at most RECONNECT_LINES).
extern std::vector<std::u16string> ReconnectLines;
void Add_Reconnect_Line(const std::u16string& line);

// One player's bar: its length within `width` pixels and colour.
struct ReconnectBar {
    int32_t Length;
    uint8_t Red, Green, Blue;
};
// `silent` ticks since the peer's last frame-sync packet, `unstamped`
// sixtieths since its still-here stamp.
ReconnectBar Reconnect_Bar(int32_t width, int32_t silent, int32_t unstamped);

// The dialog's rows for the wait (the session's peers and manager).
bool Open_Reconnect_Dialog(uint32_t elapsed);
bool Update_Reconnect_Dialog(int32_t behind_index, uint32_t remaining);
void Close_Reconnect_Dialog();
bool Wait_Timeout_Row(ConnManClass& manager, int32_t behind_index);

// Seconds left shown by the dialog, -1 before the first update.
extern int32_t ReconnectSecondsShown;
// Set by the dialog's leave button; the next update ends the wait.
extern bool ReconnectLeave;

// Work of others the removal and the dialog need; null entries are skipped.
struct ReconnectRowTable {
    // The sides still in play (Count_Alliance_Groups); null: more than one.
    int32_t (*Count_Alliance_Groups)() = nullptr;
    // Internet games: one side left sends the results (saw_completion as
    // the flag asks).
    void (*Send_Game_Results)(bool saw_completion) = nullptr;
    // The tournament flag of online games.
    bool (*Tournament_Game)() = nullptr;
    // Serial games: the link asks whether to go on waiting.
    bool (*Reconnect_Serial)() = nullptr;
    // The dialog on the screen: shown, repainted, taken down.
    void (*Show_Dialog)() = nullptr;
    void (*Repaint_Dialog)() = nullptr;
    void (*Hide_Dialog)() = nullptr;
};
extern ReconnectRowTable ReconnectRows;
std::vector<RowOwner> Reconnect_Missing_Rows();
