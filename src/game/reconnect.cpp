/*
 * Runs the wait for a silent peer: it opens and refreshes the reconnect dialog, gathers kick votes
 * and removes players who are voted out or time out. Received proposals wait in PendingKicks until
 * an update of the open dialog counts them into KickVotes, and removal by vote or by timeout ends
 * in Kick_Player_Now. Opening the dialog resets votes, lines and the leave flag, so it has to come
 * before the updates. The screen itself and the results are reached through ReconnectRows, whose
 * entries are tested for null before each call. The state is global, so there is one wait at a
 * time.
 */
#include "game/reconnect.h"

#include <algorithm>
#include <cstring>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/byte_order.h"
#include "foundation/clock.h"
#include "foundation/debug.h"
#include "game/chat_rows.h"
#include "game/frame_sync.h"
#include "io/text/string_table.h"
#include "net/session/connection_loss.h"
#include "net/session/session.h"
#include "net/transport/conn_man.h"

KickVoteTable KickVotes;
std::vector<std::u16string> ReconnectLines;
int32_t ReconnectSecondsShown = -1;
bool ReconnectLeave = false;
ReconnectRowTable ReconnectRows;

namespace {

constexpr const char* CONNECTIONS = "Connection manager, packet router, connection loss, kick voting";
constexpr const char* RESULTS = "Tournament state, campaign, conflicts, results report, net-utility events";
constexpr const char* SERIAL = "Serial lobby packets, connection dialogs, modem lobbies";

// Bars: ticks of silence for a full fall, the colour steps, the length
// floor, and the still-here stamp that makes a red bar blue.
constexpr int32_t BAR_SPAN = 1200;
constexpr int32_t BAR_YELLOW = 240;
constexpr int32_t BAR_RED = 480;
constexpr int32_t BAR_STAMPED = 420;
constexpr int32_t BAR_MINIMUM = 6;
constexpr uint8_t BAR_LEVEL = 200;

// A vote that has passed the checks of Store_Kick_Message but is not yet in KickVotes.
// Count_Kick_Votes moves it there.
struct PendingKick {
    int32_t Voter;
    int32_t Proposed;
};
std::vector<PendingKick> PendingKicks;

// The peer table and the wait's elapsed ticks as the dialog opened.
PeerTiming Snapshot[PEER_RECORDS];
uint32_t SnapshotElapsed = 0;

bool Linked_Game()
{
    return Session.Type == GAME_IPX || Session.Type == GAME_INTERNET;
}

std::u16string Text(const char* label)
{
    return std::u16string(StringTable_Fetch(label, __FILE__, __LINE__));
}

// The text of `label` with each "%s" or "%ls" in turn taking a name.
std::u16string Format_Names(const char* label, std::initializer_list<const WideChar*> names)
{
    // Placeholders are filled from left to right. One left over when the names run out is copied
    // as it stands, and a null name becomes empty text. The loop's own ++p passes the last
    // character of a placeholder, hence the skip of 1 for "%s" and 2 for "%ls".
    std::u16string out;
    auto name = names.begin();
    for (const WideChar* p = StringTable_Fetch(label, __FILE__, __LINE__); *p != 0; ++p) {
        const bool wide = p[0] == u'%' && p[1] == u'l' && p[2] == u's';
        if (p[0] == u'%' && (p[1] == u's' || wide) && name != names.end()) {
            out += *name != nullptr ? *name : u"";
            ++name;
            p += wide ? 2 : 1;
        } else {
            out += *p;
        }
    }
    return out;
}

const WideChar* Name_Of_House(int32_t id)
{
    const HouseClass* house = HouseClass::Find_By_ID(id);
    return house != nullptr ? house->WideUIName : u"";
}

// One byte comes out for each 16-bit unit, with '?' for anything outside ASCII, so the cut to 20
// characters in Propose_Kick_Player is also a cut to 20 bytes. Null gives an empty string.
std::string Narrow(const WideChar* text)
{
    std::string out;
    for (; text != nullptr && *text != 0; ++text) {
        out += *text < 0x80 ? char(*text) : '?';
    }
    return out;
}

// Indexes the tables unchecked: `house` must be 0 to KICK_HOUSES - 1. Only the first Count entries
// of a Voters row are meaningful; the -1 fill marks the rest as nobody.
void Clear_Vote_Entry(int32_t house)
{
    KickVotes.Count[house] = 0;
    std::fill(std::begin(KickVotes.Voters[house]), std::end(KickVotes.Voters[house]), -1);
}

}  // namespace

void Clear_Kick_Votes()
{
    for (int32_t h = 0; h < KICK_HOUSES; ++h) {
        Clear_Vote_Entry(h);
    }
}

// The sender is looked up by address from slot 1 on, because slot 0 is the local player. The first
// match settles the message, whether its vote is kept or refused; a message from an unknown
// address leaves no trace.
void Store_Kick_Message(const uint8_t* message, const IPXAddressClass& sender)
{
    const int32_t proposed = static_cast<int32_t>(Read_LE32(message + KICK_PROPOSED));
    const uint32_t proposer = Read_LE32(message + KICK_PROPOSER);
    // The vote is the sending player's, whatever a message says of itself.
    for (int32_t i = 1; i < Session.Players.Count(); ++i) {
        const NodeNameType* player = Session.Players[i];
        if (player->Address != sender) {
            continue;
        }
        // Nobody votes against itself: that would stand in for another's vote.
        if (uint32_t(player->ID) == proposer && player->ID >= 0 && player->ID < KICK_HOUSES && proposed >= 0 &&
            proposed < KICK_HOUSES && proposed != player->ID) {
            PendingKicks.push_back({player->ID, proposed});
        }
        return;
    }
}

int32_t Pending_Kick_Messages()
{
    return static_cast<int32_t>(PendingKicks.size());
}

void Clear_Kick_Messages()
{
    PendingKicks.clear();
}

// The search covers just the `count` voters recorded so far. The test against KICK_HOUSES keeps
// the write below inside the row.
bool Register_Kick_Vote(int32_t voter, int32_t proposed)
{
    if (voter < 0 || voter >= KICK_HOUSES || proposed < 0 || proposed >= KICK_HOUSES) {
        return false;
    }
    int32_t& count = KickVotes.Count[proposed];
    int32_t* voters = KickVotes.Voters[proposed];
    if (std::find(voters, voters + count, voter) != voters + count || count >= KICK_HOUSES) {
        return false;
    }
    voters[count++] = voter;
    Mono_Printf("Player %s votes to kick player %s from the game\n", Narrow(Name_Of_House(voter)).c_str(),
                Narrow(Name_Of_House(proposed)).c_str());
    if (Linked_Game()) {
        Add_Reconnect_Line(
            Format_Names("TXT_RECONNECT_KICK_RECEIVED", {Name_Of_House(voter), Name_Of_House(proposed)}));
    }
    return true;
}

void Propose_Kick_Player(int32_t slot)
{
    if (slot < 0 || slot >= Session.Players.Count()) {
        return;
    }
    // From here on slot 0 and the tournament case are refused with a line in the dialog, before
    // anything is sent.
    const NodeNameType& player = *Session.Players[slot];
    const int32_t local = PlayerPtr != nullptr ? PlayerPtr->ID : -1;
    Mono_Printf("Propose_Kick_Player %d - %s. Local id is %d\n", slot, Narrow(player.Name).c_str(), local);
    if (slot == 0) {
        Add_Reconnect_Line(Text("TXT_RECONNECT_KICK_SELF"));
        return;
    }
    if (Session.Type == GAME_INTERNET && ReconnectRows.Tournament_Game != nullptr && ReconnectRows.Tournament_Game()) {
        Add_Reconnect_Line(Text("TXT_CANT_KICK"));
        return;
    }
    uint8_t message[KICK_MESSAGE_SIZE] = {};
    Write_LE32(message, 28);
    const std::string name = Narrow(PlayerPtr != nullptr ? PlayerPtr->WideUIName : nullptr).substr(0, 20);
    // The buffer starts zeroed and the name takes at most bytes 4 to 23, so it keeps a terminating
    // zero and stays clear of the house field at 47.
    std::memcpy(message + KICK_NAME, name.data(), name.size());
    Write_LE32(message + KICK_PROPOSED, uint32_t(player.ID));
    Write_LE32(message + KICK_PROPOSER, uint32_t(local));
    for (int32_t i = 1; i < Session.Players.Count(); ++i) {
        Mono_Printf("Sending kick proposal to %s\n", Narrow(Session.Players[i]->Name).c_str());
        if (ChatRows.Send_Private != nullptr) {
            ChatRows.Send_Private(message, KICK_MESSAGE_SIZE, true, Session.Players[i]->Address);
        }
    }
    // The local vote goes straight into the table instead of through PendingKicks. Without a
    // PlayerPtr the voter is -1 and the vote is refused.
    Register_Kick_Vote(local, player.ID);
}

void Count_Kick_Votes(ConnManClass& manager, PeerTiming* peers)
{
    for (const PendingKick& kick : PendingKicks) {
        Register_Kick_Vote(kick.Voter, kick.Proposed);
    }
    PendingKicks.clear();
    // Everybody but the accused has to agree: with 4 players, 3 votes are needed. Below 2 players
    // nobody can be voted out, though the pending votes have been used up by then.
    const int32_t needed = Session.NumPlayers - 1;
    if (needed < 1) {
        return;
    }
    for (int32_t i = 0; i < Session.Players.Count(); ++i) {
        const NodeNameType& player = *Session.Players[i];
        if (player.ID < 0 || player.ID >= KICK_HOUSES || KickVotes.Count[player.ID] < needed) {
            continue;
        }
        Mono_Printf("Kicking player %s from the game due to %d votes\n", Narrow(player.Name).c_str(),
                    KickVotes.Count[player.ID]);
        if (i == 0) {
            Mono_Printf("Outvoted player is me!\n");
            // Counts down because each removal closes the gap in the peer records: taking out the
            // last one leaves the lower indices pointing at the same peers.
            for (int32_t c = manager.Num_Connections() - 1; c >= 0; --c) {
                Kick_Player_Now(manager, c, peers, false);
            }
        } else {
            Kick_Player_Now(manager, manager.Connection_Index(player.ID), peers, true);
        }
        // The player list changed under the loop.
        return;
    }
}

bool Kick_Player_By_House(int32_t house_id, bool flag)
{
    HouseClass* const house = HouseClass::Find_By_ID(house_id);
    if (house == nullptr) {
        return false;
    }
    house->IsDisconnected = true;
    // Counted after the house is marked, so that the count can take the mark into account. Without
    // the row the game is treated as still having two sides, which keeps results from being sent.
    const int32_t sides = ReconnectRows.Count_Alliance_Groups != nullptr ? ReconnectRows.Count_Alliance_Groups() : 2;
    if (sides <= 1) {
        if (Session.Type == GAME_INTERNET) {
            for (int32_t i = 0; i < Houses.Count(); ++i) {
                HouseClass* other = Houses[i];
                if (other->IsHuman && !other->IsDefeated && !other->HasLeft) {
                    other->IsDisconnected = true;
                }
            }
            if (ReconnectRows.Send_Game_Results != nullptr) {
                ReconnectRows.Send_Game_Results(!flag);
            }
        }
    } else if (!flag) {
        house->HasQuit = true;
    }
    return true;
}

void Kick_Player_Now(ConnManClass& manager, int32_t index, PeerTiming* peers, bool flag)
{
    Mono_Printf("Kicking player %d from the game - Frame is %d\n", index, GameFrame);
    // The house ID is read while the connection still exists, since everything below needs it and
    // the connection is destroyed last. An index out of range, or an ID without a house, returns
    // before the peer records or votes are touched.
    const int32_t id = index >= 0 && index < PEER_RECORDS ? manager.Connection_ID(index) : -1;
    if (id < 0 || !Kick_Player_By_House(id, flag)) {
        Mono_Printf("Kick_Player_Now bailing - bad house ID\n");
        return;
    }
    if (peers != nullptr) {
        // Closes the gap so that record i keeps describing connection i. Removing index 1 moves
        // record 2 to 1, 3 to 2 and so on, and the last record is then blanked; for the last index
        // the move is empty.
        std::move(peers + index + 1, peers + PEER_RECORDS, peers + index);
        peers[PEER_RECORDS - 1] = PeerTiming();
    }
    if (id < KICK_HOUSES) {
        Clear_Vote_Entry(id);
    }
    Destroy_Connection(id, CONNECTION_DROPPED);
}

// False means there is nobody to remove or, in serial games, that the link chose to stop or has no
// row to ask.
bool Handle_Wait_Timeout(ConnManClass& manager, PeerTiming* peers, int32_t behind_index)
{
    if (Session.Type == GAME_MODEM || Session.Type == GAME_NULL_MODEM) {
        return ReconnectRows.Reconnect_Serial != nullptr && ReconnectRows.Reconnect_Serial();
    }
    if (!Linked_Game() || behind_index < 0 || manager.Connection_ID(behind_index) < 0) {
        return false;
    }
    Kick_Player_Now(manager, behind_index, peers, true);
    return true;
}

void Add_Reconnect_Line(const std::u16string& line)
{
    ReconnectLines.push_back(line);
    if (int32_t(ReconnectLines.size()) > RECONNECT_LINES) {
        ReconnectLines.erase(ReconnectLines.begin());
    }
}

// At width 200, 300 silent ticks give yellow and 100 - 25 = 75 percent, so 150 pixels. 600 ticks
// give red and 100 pixels, but with a stamp 120 old the bar turns blue and is measured from the
// stamp: 90 percent, 180 pixels. Past 1200 ticks the percentage is held at 0 and the floor of 6
// pixels remains, even where `width` is smaller. A negative `unstamped` never turns the bar blue.
ReconnectBar Reconnect_Bar(int32_t width, int32_t silent, int32_t unstamped)
{
    int32_t t = std::max(silent, 0);
    ReconnectBar bar{0, 0, BAR_LEVEL, 0};
    if (t > BAR_RED) {
        bar = {0, BAR_LEVEL, 0, 0};
        if (unstamped >= 0 && unstamped < BAR_STAMPED) {
            t = unstamped;
            bar = {0, 0, 0, BAR_LEVEL};
        }
    } else if (t > BAR_YELLOW) {
        bar = {0, BAR_LEVEL, BAR_LEVEL, 0};
    }
    const int32_t percent = std::max(100 - t * 100 / BAR_SPAN, 0);
    bar.Length = std::max(width * percent / 100, BAR_MINIMUM);
    return bar;
}

bool Open_Reconnect_Dialog(uint32_t elapsed)
{
    // Proposals that arrived before the dialog opened are dropped together with the old votes, so
    // each wait starts its count at zero.
    PendingKicks.clear();
    Clear_Kick_Votes();
    ReconnectLines.clear();
    ReconnectSecondsShown = -1;
    ReconnectLeave = false;
    std::copy(PeerTable, PeerTable + PEER_RECORDS, Snapshot);
    SnapshotElapsed = elapsed;
    if (ReconnectRows.Show_Dialog != nullptr) {
        ReconnectRows.Show_Dialog();
    }
    // At the start of a game or after a load the wait is for everyone to connect, so no single
    // peer is named and no kick help is shown.
    if (GameFrame == 0 || Session.LoadGame != 0) {
        Add_Reconnect_Line(Text("TXT_WAITING_FOR_CONNECTIONS"));
        return true;
    }
    ConnManClass* manager = Network_Manager != nullptr ? Network_Manager() : nullptr;
    // Held to PEER_RECORDS because the loop uses the connection index on PeerTable as well.
    const int32_t connections = manager != nullptr ? std::min(manager->Num_Connections(), PEER_RECORDS) : 0;
    int32_t behind = -1;
    for (int32_t i = 0; i < connections; ++i) {
        // The strict comparison keeps the lowest index when several peers are equally far behind.
        if (behind < 0 || PeerTable[i].TheirFrame < PeerTable[behind].TheirFrame) {
            behind = i;
        }
    }
    const int32_t id = behind >= 0 ? manager->Connection_ID(behind) : -1;
    const NodeNameType* waited = nullptr;
    for (int32_t i = 1; i < Session.Players.Count(); ++i) {
        // Outside IPX and Internet games the first other player is taken, whatever its ID.
        if (Session.Players[i]->ID == id || (Session.Type != GAME_IPX && Session.Type != GAME_INTERNET)) {
            waited = Session.Players[i];
            break;
        }
    }
    Add_Reconnect_Line(Format_Names("TXT_RECONNECTING_TO", {waited != nullptr ? waited->Name : u""}));
    const std::u16string blank = u" ";
    if (Session.Type == GAME_INTERNET) {
        Add_Reconnect_Line(Text("TXT_RECONNECT_HELP3") + blank + Text("TXT_RECONNECT_HELP3B") + blank +
                           Text("TXT_RECONNECT_HELP3C"));
    }
    if (Linked_Game()) {
        Add_Reconnect_Line(Text("TXT_RECONNECT_HELP2") + blank +
                           Text(Session.Type == GAME_INTERNET ? "TXT_RECONNECT_HELP2B" : "TXT_RECONNECT_HELP4"));
    }
    Add_Reconnect_Line(Text("TXT_RECONNECT_HELP5"));
    Add_Reconnect_Line(Text("TXT_RECONNECT_HELP1"));
    return true;
}

bool Update_Reconnect_Dialog(int32_t, uint32_t remaining)
{
    // `remaining` is in sixtieths of a second: 630 gives 10 and repaints, 590 gives 9 and does
    // not. The repaint therefore comes on even seconds only, once for each.
    const int32_t seconds = static_cast<int32_t>(remaining / 60);
    if (seconds != ReconnectSecondsShown) {
        ReconnectSecondsShown = seconds;
        if (seconds % 2 == 0 && ReconnectRows.Repaint_Dialog != nullptr) {
            ReconnectRows.Repaint_Dialog();
        }
    }
    if (ConnManClass* manager = Network_Manager != nullptr ? Network_Manager() : nullptr) {
        Count_Kick_Votes(*manager, PeerTable);
    }
    return ReconnectLeave;
}

void Close_Reconnect_Dialog()
{
    if (ReconnectRows.Hide_Dialog != nullptr) {
        ReconnectRows.Hide_Dialog();
    }
}

bool Wait_Timeout_Row(ConnManClass& manager, int32_t behind_index)
{
    return Handle_Wait_Timeout(manager, PeerTable, behind_index);
}

std::vector<RowOwner> Reconnect_Missing_Rows()
{
    std::vector<RowOwner> missing;
#define RECONNECT_ROW(name, owner) LIST_MISSING_ROW(missing, ReconnectRows, name, owner)
    RECONNECT_ROW(Count_Alliance_Groups, CONNECTIONS)
    RECONNECT_ROW(Send_Game_Results, RESULTS)
    RECONNECT_ROW(Tournament_Game, RESULTS)
    RECONNECT_ROW(Reconnect_Serial, SERIAL)
    RECONNECT_ROW(Show_Dialog, CONNECTIONS)
    RECONNECT_ROW(Repaint_Dialog, CONNECTIONS)
    RECONNECT_ROW(Hide_Dialog, CONNECTIONS)
#undef RECONNECT_ROW
    return missing;
}
