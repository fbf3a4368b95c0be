/*
 * Runs the packet router as a separate process and talks to it over the manager's router channel.
 * Build_Player_List makes the records in Connections that the other methods read: they supply the
 * list sent to the router, the mask bit of an address and the candidates for a new host.
 * Start_Router sets RouterRunning once the router says hello, and the methods that send to the
 * router do nothing on the wire until then. Messages to the router have one fixed size with their
 * kind in byte 0, and each send waits a limited time for the channel to drain.
 */
#include "net/transport/owner_talk.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/clock.h"
#include "game/event.h"
#include "game/queue.h"
#include "net/session/session.h"
#include "net/transport/ipx_manager.h"
#include "net/transport/winsock_interface.h"

OwnerTalkClass OwnerTalk;

OwnerTalkClass::OwnerTalkClass()
{
    Connections.Set_Growth_Step(10);
}

namespace {

// One turn of a wait loop. The manager has to be serviced while waiting, or queued messages would
// neither leave nor arrive.
void Wait_Step()
{
    if (OwnerTalk.Wait_Service != nullptr) {
        OwnerTalk.Wait_Service();
    } else {
        IPXManager.Service();
    }
}

}  // namespace

OwnerTalkClass::~OwnerTalkClass()
{
    Clear_Pointer_List(Connections);
}

void OwnerTalkClass::Clear()
{
    Clear_Pointer_List(Connections);
    // With the flag down, Send_Player_List, Remove_Player and Shutdown_Router send nothing until
    // another router has said hello.
    RouterRunning = false;
    // A router left running belongs to this game only.
    RouterProcess.Terminate(500);
}

// Makes one record for each human house still in play, up to ROUTER_LIST_MAX. Houses and players
// are matched by the house's index, so a player ID of 3 belongs to Houses[3]; a house without such
// a player keeps an all-zero address.
void OwnerTalkClass::Build_Player_List()
{
    Clear_Pointer_List(Connections);
    for (int32_t i = 0; i < Houses.Count() && Connections.Count() < ROUTER_LIST_MAX; ++i) {
        const HouseClass* house = Houses[i];
        if (house == nullptr || !house->IsHuman || house->IsDefeated) {
            continue;
        }
        auto* record = new ConnectionListStruct{};
        record->HouseIndex = int8_t(i);
        std::strncpy(record->Name, house->UIName, 20);
        for (int32_t p = 0; p < Session.Players.Count(); ++p) {
            const NodeNameType* player = Session.Players[p];
            if (player != nullptr && player->ID == i) {
                std::memcpy(record->IPAddress, player->Address.NodeAddress, 4);
                break;
            }
        }
        record->IsActive = 1;
        record->IsHost = house->ID == Session.HostHouseID ? 1 : 0;
        // One bit for each of the first eight houses: house 3 gets 0x08. Later houses get 0, as a
        // larger shift would not fit the byte.
        record->RouterBit = i < 8 ? uint8_t(1u << i) : 0;
        // A record the list did not take has no other owner, so it is freed here.
        if (!Connections.Add(record)) {
            delete record;
        }
    }
}

// The result says whether the manager accepted the message, not whether the router got it; Flush
// may run out of time with the message still queued.
bool OwnerTalkClass::Send_Message(const uint8_t* message)
{
    const bool sent = IPXManager.Send_Router_Message(message, ROUTER_MESSAGE_SIZE, true);
    Flush();
    return sent;
}

void OwnerTalkClass::Flush()
{
    const uint32_t start = Get_Tick_Count();
    // The unsigned difference stays right when the tick counter wraps around. SEND_TICKS bounds
    // the wait, so a silent router cannot hold the game here forever.
    while (IPXManager.Router_Num_Send() > 0 && Get_Tick_Count() - start < SEND_TICKS) {
        Wait_Step();
    }
}

// The message is the kind in byte 0, the number of records in byte 1, then the records one after
// another from byte 2.
bool OwnerTalkClass::Send_Player_List()
{
    if (!RouterRunning) {
        return false;
    }
    uint8_t message[ROUTER_MESSAGE_SIZE] = {};
    message[0] = TALK_PLAYER_LIST;
    const int32_t local = PlayerPtr != nullptr ? PlayerPtr->ID : -1;
    int32_t n = 0;
    for (int32_t i = 0; i < Connections.Count() && n < ROUTER_LIST_MAX; ++i) {
        // A copy is changed, so a house without a connection goes out as inactive while its stored
        // record keeps its marks. The local house is exempt because it has no connection to
        // itself.
        ConnectionListStruct record = *Connections[i];
        if (IPXManager.Connection_Index(record.HouseIndex) < 0 && record.HouseIndex != local) {
            record.IsActive = 0;
            record.IsHost = 0;
        }
        std::memcpy(message + 2 + n * int32_t(sizeof(record)), &record, sizeof(record));
        ++n;
    }
    message[1] = uint8_t(n);
    Send_Message(message);
    return true;
}

// A null or broadcast address means everyone, all eight bits. Otherwise only the four address
// bytes are compared, the first matching record gives its bit, and an unknown address gives 0.
uint8_t OwnerTalkClass::Router_Mask_Of(const IPXAddressClass* address) const
{
    if (address == nullptr || address->Is_Broadcast()) {
        return 0xFF;
    }
    for (int32_t i = 0; i < Connections.Count(); ++i) {
        if (std::memcmp(Connections[i]->IPAddress, address->NodeAddress, 4) == 0) {
            return Connections[i]->RouterBit;
        }
    }
    return 0;
}

// A set ProgramFolder comes first; otherwise the folder is taken from the path of the running
// program, so /opt/game/run leads to /opt/game/packet_router. An empty result means that path
// could not be read.
std::string OwnerTalkClass::Router_Program() const
{
    std::string folder = ProgramFolder;
    if (folder.empty()) {
        char path[PATH_MAX + 1] = {};
        const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
        // readlink adds no terminator and cuts a long path without an error, so a result that
        // fills the buffer is refused and the length is passed on explicitly.
        if (length <= 0 || length >= PATH_MAX) {
            return {};
        }
        folder.assign(path, size_t(length));
        folder.erase(folder.rfind('/'));
    }
    return folder + "/packet_router";
}

// Starts the router on the given address, or for null on that of the first session player, or
// failing that on the transport's first local address. Where there is a first player,
// LocalRouterAddress is set from that entry before the process starts. Returns true only after the
// router's hello.
bool OwnerTalkClass::Start_Router(const uint8_t* address)
{
    if (PacketTransport == nullptr || PacketTransport->Num_Local_Addresses() <= 0) {
        return false;
    }
    uint8_t ip[4] = {};
    const NodeNameType* first = Session.Players.Count() > 0 ? Session.Players[0] : nullptr;
    if (address != nullptr) {
        std::memcpy(ip, address, 4);
        if (first != nullptr) {
            Session.LocalRouterAddress = first->Address;
            std::memcpy(Session.LocalRouterAddress.NodeAddress, address, 4);
        }
    } else if (first == nullptr) {
        const uint8_t* local = PacketTransport->Local_Address(0);
        if (local == nullptr) {
            return false;
        }
        std::memcpy(ip, local, 4);
    } else {
        std::memcpy(ip, first->Address.NodeAddress, 4);
        Session.LocalRouterAddress = first->Address;
    }
    // Only the program installed beside this one, never one found on a
    // search path or in the current folder.
    const std::string program = Router_Program();
    if (!Is_Safe_Program(program)) {
        return false;
    }
    char dotted[16];
    std::snprintf(dotted, sizeof(dotted), "%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]);
    if (!RouterProcess.Start({program, dotted})) {
        return false;
    }
    const uint32_t start = Get_Tick_Count();
    uint8_t message[ROUTER_MESSAGE_SIZE];
    while (Get_Tick_Count() - start < HELLO_TICKS) {
        Wait_Step();
        int32_t length = 0;
        IPXAddressClass from;
        uint16_t product = 0;
        // Everything waiting is read, and anything but a hello is dropped. The queue is read
        // before the process is checked, so a hello already received still counts.
        while (IPXManager.Get_Router_Message(message, int32_t(sizeof(message)), &length, &from, &product)) {
            if (length >= 1 && message[0] == TALK_HELLO) {
                RouterRunning = true;
                return true;
            }
        }
        if (!RouterProcess.Running()) {
            break;
        }
    }
    // A router that never answered is no use to anyone; it is not left
    // holding its ports.
    RouterProcess.Terminate(500);
    return false;
}

// The active record of a house, or null; the list keeps ownership.
ConnectionListStruct* OwnerTalkClass::Active_Record(int32_t house) const
{
    for (int32_t i = 0; i < Connections.Count(); ++i) {
        if (Connections[i]->HouseIndex == house && Connections[i]->IsActive != 0) {
            return Connections[i];
        }
    }
    return nullptr;
}

void OwnerTalkClass::Service_Router_Link()
{
    // Before the first frame nothing is read, so messages stay queued in the channel.
    if (GameFrame <= 0) {
        return;
    }
    uint8_t message[ROUTER_MESSAGE_SIZE];
    int32_t length = 0;
    IPXAddressClass from;
    uint16_t product = 0;
    while (IPXManager.Get_Router_Message(message, int32_t(sizeof(message)), &length, &from, &product)) {
        // An address change needs six bytes: the kind, the house and four address bytes. With 3 in
        // byte 1 and 10, 0, 0, 7 after it, house 3 has moved to 10.0.0.7. Other messages are read
        // and dropped.
        if (length < 6 || message[0] != TALK_ADDRESS_CHANGE) {
            continue;
        }
        // Read as signed, so 0xFF becomes -1 and is turned away by the range test.
        const int32_t house = int8_t(message[1]);
        if (house < 0 || house >= ROUTER_LIST_MAX || Active_Record(house) == nullptr || PlayerPtr == nullptr) {
            continue;
        }
        IPXAddressClass moved = IPXAddressClass::Zero();
        std::memcpy(moved.NodeAddress, message + 2, 4);
        // The move is queued as an event and not applied to the list here. With 128 events already
        // waiting it is dropped.
        if (OutList.Count < 128) {
            OutList.Add(EventClass(PlayerPtr->ID, moved, house));
        }
    }
}

void OwnerTalkClass::Set_Player_Address(const IPXAddressClass* address, int32_t house)
{
    if (address == nullptr) {
        return;
    }
    for (int32_t i = 0; i < Connections.Count(); ++i) {
        if (Connections[i]->HouseIndex == house) {
            std::memcpy(Connections[i]->IPAddress, address->NodeAddress, 4);
        }
    }
}

// Gives the house chosen as the new router host, or -1 when Session.RouterHouseID is not -1 or no
// active record lacks the host mark.
int32_t OwnerTalkClass::Choose_Router_Host()
{
    int32_t choice = -1;
    if (Session.RouterHouseID == -1) {
        for (int32_t i = 0; i < Connections.Count(); ++i) {
            ConnectionListStruct& record = *Connections[i];
            if (record.IsActive != 0 && record.IsHost == 0) {
                record.IsHost = 1;
                choice = record.HouseIndex;
            }
        }
    }
    if (Session.Is_Host_House()) {
        return choice;
    }
    // Only the chosen machine starts a router, on its own address from the session, and only with
    // more than two players in the list. The choice is returned whether or not the start succeeds.
    if (PlayerPtr != nullptr && choice == PlayerPtr->ID && Session.Players.Count() > 2) {
        for (int32_t p = 0; p < Session.Players.Count(); ++p) {
            const NodeNameType* player = Session.Players[p];
            if (player != nullptr && player->ID == PlayerPtr->ID) {
                Start_Router(player->Address.NodeAddress);
                break;
            }
        }
    }
    return choice;
}

// The record stays in the list but is marked inactive, so Choose_Router_Host passes it over and
// Service_Router_Link ignores address changes for it. This happens on every machine; the message
// goes out only from the one whose router is running.
void OwnerTalkClass::Remove_Player(int32_t house)
{
    for (int32_t i = 0; i < Connections.Count(); ++i) {
        if (Connections[i]->HouseIndex == house) {
            Connections[i]->IsActive = 0;
            Connections[i]->IsHost = 0;
        }
    }
    if (RouterRunning) {
        uint8_t message[ROUTER_MESSAGE_SIZE] = {};
        message[0] = TALK_REMOVE_PLAYER;
        message[1] = uint8_t(house);
        Send_Message(message);
    }
}

// Only asks the router to end; Wait_For_Router_Shutdown waits for the process, and RouterRunning
// stays set until Clear.
void OwnerTalkClass::Shutdown_Router()
{
    if (RouterRunning) {
        uint8_t message[ROUTER_MESSAGE_SIZE] = {};
        message[0] = TALK_SHUTDOWN;
        Send_Message(message);
    }
}

// Gives the router the stated time to end by itself before terminating it; false means that the
// termination failed too.
bool OwnerTalkClass::Wait_For_Router_Shutdown(uint32_t msec)
{
    if (RouterProcess.Wait(msec)) {
        return true;
    }
    return RouterProcess.Terminate(500);
}
