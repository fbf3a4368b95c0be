#pragma once
#include <netinet/in.h>
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "net/transport/owner_talk.h"

// The packet router: takes the game's router channel on the loopback and
// the players' private packets on its public address, and passes each
// private packet on to the listed players its router mask names.
class PacketRouter {
public:
    struct Ports {
        uint16_t Game = 1234;         // every player's primary socket
        uint16_t Local = 1235;        // the router channel, on 127.0.0.1
        uint16_t Alternate = 1236;    // the game's end of the router channel
        uint16_t Public = 1237;       // private packets to pass on
    };

    PacketRouter(const uint8_t address[4], const Ports& ports);
    ~PacketRouter();
    PacketRouter(const PacketRouter&) = delete;
    PacketRouter& operator=(const PacketRouter&) = delete;

    // False (with a message) when a port cannot be bound.
    bool Open();
    // Runs until the game asks it to stop (true) or the parent ends
    // (false).
    bool Run(pid_t parent);

private:
    void Send_Hello();
    void Read_Local();
    void Read_Public(int fd, bool loopback);
    void Handle_Message(const uint8_t* payload, int32_t length);
    void Send_Datagram(int fd, const uint8_t* packet, int32_t length, const sockaddr_in& to);
    // The active record of the player at that IPv4 address, null when none.
    const ConnectionListStruct* Player_At(const uint8_t ip[4]) const;

    std::array<uint8_t, 4> Address;
    Ports Port;
    int LocalFd = -1;
    int PublicFd = -1;
    // Where this machine's own game sends its private packets (127.0.0.1)
    // when the public address is another.
    int LoopbackFd = -1;
    sockaddr_in Game{};
    bool HelloAcknowledged = false;
    uint32_t NextID = 0;
    std::set<uint32_t> Seen;
    std::vector<ConnectionListStruct> Players;
    bool Stop = false;
};
