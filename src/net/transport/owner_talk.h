#pragma once
#include <cstdint>
#include <string>

#include "foundation/vector.h"
#include "net/transport/ipx_address.h"
#include "platform/process/child_process.h"

// The messages between the game and the packet router, on the router
// channel. The game's are ROUTER_MESSAGE_SIZE bytes, the kind first and zero
// where unused:
//   TALK_PLAYER_LIST    1 u8 count n (at most 8), 2 n ConnectionListStruct
//   TALK_REMOVE_PLAYER  1 u8 house index
// The router's: TALK_HELLO once it runs; TALK_ADDRESS_CHANGE 1 s8 house
// index, 2 the player's new IPv4 address.
enum TalkType : uint8_t {
    TALK_PLAYER_LIST = 1,
    TALK_REMOVE_PLAYER = 2,
    TALK_SHUTDOWN = 3,
    TALK_HELLO = 4,
    TALK_ADDRESS_CHANGE = 5,
};

// One player of the router's list, sent as it is.
struct ConnectionListStruct {
    int8_t HouseIndex;
    char Name[32];       // 8-bit text, at most 20 characters, zero-filled
    uint8_t IPAddress[4];  // network order; zero for a player without a session entry
    uint8_t IsHost;
    uint8_t RouterBit;   // 1 << HouseIndex; 0 for houses 8 and above
    uint8_t IsActive;
};
static_assert(sizeof(ConnectionListStruct) == 40);

constexpr int32_t ROUTER_MESSAGE_SIZE = 322;
constexpr int32_t ROUTER_LIST_MAX = 8;
static_assert(2 + ROUTER_LIST_MAX * int32_t(sizeof(ConnectionListStruct)) == ROUTER_MESSAGE_SIZE);

// The game's side of the packet router: starts the router program on the
// host's machine, tells it who plays, turns its address notices into game
// events and gives each player's router bit.
class OwnerTalkClass {
public:
    // Ticks the router has to say hello, and the messages to leave.
    static constexpr uint32_t HELLO_TICKS = 1800;
    static constexpr uint32_t SEND_TICKS = 900;

    OwnerTalkClass();
    ~OwnerTalkClass();
    OwnerTalkClass(const OwnerTalkClass&) = delete;
    OwnerTalkClass& operator=(const OwnerTalkClass&) = delete;

    void Clear();
    // The human, undefeated houses (at most eight).
    void Build_Player_List();
    // False while the router does not run.
    bool Send_Player_List();
    // 0xFF for no address or the broadcast address; 0 for an address no
    // record has.
    uint8_t Router_Mask_Of(const IPXAddressClass* address) const;
    // Starts the router for that IPv4 address (null: this machine's); true
    // once it said hello. A router that stays silent is ended.
    bool Start_Router(const uint8_t* address);
    void Service_Router_Link();
    void Set_Player_Address(const IPXAddressClass* address, int32_t house);
    int32_t Choose_Router_Host();
    void Remove_Player(int32_t house);
    void Shutdown_Router();
    bool Wait_For_Router_Shutdown(uint32_t msec);

    // The router program: packet_router beside this program.
    std::string Router_Program() const;

    DynamicVectorClass<ConnectionListStruct*> Connections;
    bool RouterRunning = false;
    ChildProcess RouterProcess;
    // Tests name the folder the router program is taken from; empty: this
    // program's own folder.
    std::string ProgramFolder;
    // What the waits run between their looks (the game's Call_Back); null:
    // the network manager's Service alone.
    void (*Wait_Service)() = nullptr;

private:
    // Sends a message with acknowledgement and lets it leave.
    bool Send_Message(const uint8_t* message);
    void Flush();
    // The active record of a house, null when none.
    ConnectionListStruct* Active_Record(int32_t house) const;
};

extern OwnerTalkClass OwnerTalk;
