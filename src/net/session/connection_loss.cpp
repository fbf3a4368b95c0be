/*
 * Takes a human house out of a running game when its connection is lost or its player leaves.
 * Destroy_Connection does the local work: it tells the player, drops the connection, hands the
 * host role on if needed and deletes the player entry. For a reason other than leaving, the house
 * itself goes by a REMOVEPLAYER event, which Execute_Remove_Player carries out. Events that
 * OutList cannot take wait in PendingRemovals until Queue_Pending_Removals is called. Network work
 * goes through ConnectionLossRows, whose null entries are skipped.
 */
#include "net/session/connection_loss.h"

#include "ai/house.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "foundation/debug.h"
#include "game/event.h"
#include "game/event_rows.h"
#include "game/queue.h"
#include "net/modes/game_mode.h"
#include "net/session/session.h"

ConnectionLossRowTable ConnectionLossRows;
bool HostChanged = false;

namespace {

constexpr const char* CONNECTIONS = "Connection manager, packet router, connection loss, kick voting";
constexpr const char* SETUP =
    "Welcome screens, custom lobby, channel events, create/join, set-up screens, start handshake, timing";

// Houses whose REMOVEPLAYER is still to be queued, oldest first.
std::vector<int32_t> PendingRemovals;

bool Via_Router()
{
    return Session.Type == GAME_INTERNET && Session.ViaPacketRouter;
}

void Tell(const char* label, const HouseClass& house)
{
    House_Message(label, house, Message_Ticks());
    GameMap.Flag_To_Redraw(1);
}

void Router_Remove(int32_t house_id)
{
    if (Via_Router() && ConnectionLossRows.Router_Remove_Player != nullptr) {
        ConnectionLossRows.Router_Remove_Player(house_id);
    }
}

NodeNameType* Player_Of_House(int32_t house_id)
{
    for (int32_t i = 0; i < Session.Players.Count(); ++i) {
        if (Session.Players[i]->ID == house_id) {
            return Session.Players[i];
        }
    }
    return nullptr;
}

// The router link names the next host; a host it names that no player
// holds keeps the old router address.
void Hand_Host_On()
{
    // Raised before a new host is known, so true does not prove that HostName or HostHouseID
    // changed.
    HostChanged = true;
    const int32_t id = ConnectionLossRows.Router_New_Host != nullptr ? ConnectionLossRows.Router_New_Host() : -1;
    HouseClass* const host = id >= 0 ? HouseClass::Find_By_ID(id) : nullptr;
    if (host == nullptr) {
        return;
    }
    // The leaving player is still counted here, because Destroy_Connection lowers NumPlayers
    // later. More than 2 therefore means that at least two stay and still need a router address.
    if (Session.NumPlayers > 2) {
        if (const NodeNameType* player = Player_Of_House(id)) {
            Session.RouterAddress = player->Address;
            if (ConnectionLossRows.Set_Router_Address != nullptr) {
                ConnectionLossRows.Set_Router_Address(player->Address);
            }
        }
    }
    // The limit is given in characters, not bytes, which works only while HostName is an array and
    // not a pointer.
    Wide_Copy(Session.HostName, host->WideUIName, sizeof(Session.HostName) / sizeof(Session.HostName[0]));
    Session.HostHouseID = id;
    if (Session.Is_Host_House() && ConnectionLossRows.Send_Router_Player_List != nullptr) {
        ConnectionLossRows.Send_Router_Player_List();
    }
}

bool Queue_Removal(int32_t house_id)
{
    const int32_t local = PlayerPtr != nullptr ? PlayerPtr->ID : -1;
    // False means that the event was not taken, and the caller must keep the house ID for another
    // try.
    return OutList.Add(EventClass(local, EventType::REMOVEPLAYER, uint32_t(house_id)));
}

}  // namespace

void Destroy_Connection(int32_t house_id, int32_t reason)
{
    HouseClass* const house = HouseClass::Find_By_ID(house_id);
    // An unknown or computer house is left alone, so NumPlayers is not lowered for it.
    if (house == nullptr || !house->IsHuman) {
        return;
    }
    if (reason == CONNECTION_LOST) {
        Tell("TXT_CONNECTION_LOST", *house);
    } else if (reason == CONNECTION_LEFT) {
        Tell("TXT_LEFT_GAME", *house);
    }
    if (ConnectionLossRows.Delete_Connection != nullptr) {
        ConnectionLossRows.Delete_Connection(house_id);
    }
    if (reason != CONNECTION_LEFT) {
        // On frame 0 the house is marked directly, with no event queued.
        if (GameFrame == 0) {
            house->HasLeft = true;
        } else if (!Queue_Removal(house_id)) {
            // Every machine must remove the house on the same frame: a full
            // OutList only delays the order.
            PendingRemovals.push_back(house_id);
        }
    } else if (Session.Type == GAME_INTERNET) {
        if (ConnectionLossRows.Flag_Departed_Houses != nullptr && ConnectionLossRows.Flag_Departed_Houses()) {
            house->HasLeft = true;
        }
        Router_Remove(house_id);
    }
    // Must come before the player entry is deleted, since Hand_Host_On searches Session.Players
    // and relies on the old player count.
    if (Via_Router() && Session.Is_Host_House(house)) {
        Hand_Host_On();
    }
    for (int32_t i = 0; i < Session.Players.Count(); ++i) {
        if (Session.Players[i]->ID == house_id) {
            delete Session.Players[i];
            Session.Players.Delete(i);
            Router_Remove(house_id);
            // Delete shifts the later entries down, so the loop must not go on with the old index.
            break;
        }
    }
    --Session.NumPlayers;
    // A null GameMode counts as one that allows playing alone. A mode that refuses it gets no
    // notice when the count falls from 2 to 1.
    if (Session.NumPlayers == 1 && (Session.GameMode == nullptr || Session.GameMode->Skirmish_Allowed())) {
        Tell("TXT_JUST_YOU_AND_ME", *house);
    }
}

void Execute_Remove_Player(const EventClass&, HouseClass& house)
{
    Mono_Printf("Executing REMOVEPLAYER event. Frame is %d\n", GameFrame);
    // A house that is no longer human is passed over, so a repeated event for it does no second
    // removal.
    if (!house.IsHuman) {
        return;
    }
    if (Via_Router() && ConnectionLossRows.Router_Remove_Player != nullptr) {
        Mono_Printf("Sending TALK_REMOVE_PLAYER to router\n");
        ConnectionLossRows.Router_Remove_Player(house.ID);
    }
    Event_Destruct(house);
}

void Queue_Pending_Removals()
{
    size_t done = 0;
    // Stops at the first refusal so that the order is kept: with 3, 5, 7 waiting and room for two,
    // 7 stays for the next call.
    while (done < PendingRemovals.size() && Queue_Removal(PendingRemovals[done])) {
        ++done;
    }
    PendingRemovals.erase(PendingRemovals.begin(), PendingRemovals.begin() + static_cast<std::ptrdiff_t>(done));
}

int32_t Pending_Removals()
{
    return static_cast<int32_t>(PendingRemovals.size());
}

void Clear_Pending_Removals()
{
    // Removals still waiting are dropped without being queued, so a house ID from one game cannot
    // reach the next.
    PendingRemovals.clear();
}

std::vector<RowOwner> Connection_Loss_Missing_Rows()
{
    std::vector<RowOwner> missing;
#define LOSS_ROW(name, owner) LIST_MISSING_ROW(missing, ConnectionLossRows, name, owner)
    LOSS_ROW(Delete_Connection, CONNECTIONS)
    LOSS_ROW(Router_Remove_Player, CONNECTIONS)
    LOSS_ROW(Router_New_Host, CONNECTIONS)
    LOSS_ROW(Set_Router_Address, CONNECTIONS)
    LOSS_ROW(Send_Router_Player_List, CONNECTIONS)
    LOSS_ROW(Flag_Departed_Houses, SETUP)
#undef LOSS_ROW
    return missing;
}
