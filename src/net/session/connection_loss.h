#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"

class EventClass;
class HouseClass;
class IPXAddressClass;

// What happens when a player of a running network game goes away.

// Why a connection ends.
enum : int32_t {
    CONNECTION_LEFT = 0,  // the player left ("TXT_LEFT_GAME")
    CONNECTION_LOST = 1,  // it timed out ("TXT_CONNECTION_LOST")
    // Any other value: the lost path without a message.
    CONNECTION_DROPPED = -1,
};

// Tells the local player, deletes the connection of house `house_id`,
// removes the player from Session.Players (NumPlayers one less) and, once
// play has begun, queues the removal of the house (REMOVEPLAYER) from the
// local house. A router-hosted internet game hands the host role on when
// the host went. A house that is missing or not human is ignored.
void Destroy_Connection(int32_t house_id, int32_t reason);

// REMOVEPLAYER on every machine: a human house resigns (the router drops
// the player first).
void Execute_Remove_Player(const EventClass& event, HouseClass& house);

// REMOVEPLAYERs that found OutList full; each frame queues what fits.
void Queue_Pending_Removals();
int32_t Pending_Removals();
void Clear_Pending_Removals();

// The network and router work the loss handling has others do; a null
// entry is skipped.
struct ConnectionLossRowTable {
    // IPXManagerClass::Delete_Connection of house `id`'s connection.
    void (*Delete_Connection)(int32_t id) = nullptr;
    // The router link: player `id` is gone; the house that hosts now (-1
    // none); the router's new address; the player list to the router.
    void (*Router_Remove_Player)(int32_t id) = nullptr;
    int32_t (*Router_New_Host)() = nullptr;
    void (*Set_Router_Address)(const IPXAddressClass& address) = nullptr;
    void (*Send_Router_Player_List)() = nullptr;
    // The online set-up flags the houses of departed players.
    bool (*Flag_Departed_Houses)() = nullptr;
};
extern ConnectionLossRowTable ConnectionLossRows;
std::vector<RowOwner> Connection_Loss_Missing_Rows();

// Set when the host of a router game went and another took over.
extern bool HostChanged;
