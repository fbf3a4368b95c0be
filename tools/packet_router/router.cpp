/*
 * Relays private packets between the players of a game over UDP. Run greets the game on the
 * loopback and then polls the sockets. Read_Local takes the game's messages, which Handle_Message
 * turns into the player list or a stop, and Read_Public looks up a packet's source in that list
 * and sends the packet to the other active players its mask picks. Until a list has arrived,
 * private packets are dropped. Every datagram is a 4-byte checksum followed by the packet, and
 * Open must have succeeded before Run.
 */
#include "router.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/byte_order.h"
#include "net/transport/connection.h"
#include "net/transport/ipx_manager.h"
#include "net/transport/winsock_interface.h"

namespace {

constexpr int32_t HEADER = 10;  // connection header and product word
// Counts the 4 checksum bytes too, so the longest packet is 4 bytes shorter.
constexpr int32_t MAX_DATAGRAM = WinsockInterfaceClass::RECEIVE_SIZE;
constexpr size_t SEEN_MOST = 256;

// The port comes in host order, while the four address bytes are already in network order and are
// copied as they stand.
sockaddr_in Endpoint(const uint8_t ip[4], uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    std::memcpy(&a.sin_addr.s_addr, ip, 4);
    return a;
}

const uint8_t LOOPBACK[4] = {127, 0, 0, 1};

int Bound_Socket(const uint8_t ip[4], uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    const sockaddr_in a = Endpoint(ip, port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

PacketRouter::PacketRouter(const uint8_t address[4], const Ports& ports) : Port(ports)
{
    std::memcpy(Address.data(), address, 4);
    Game = Endpoint(LOOPBACK, Port.Alternate);
}

// Descriptors start at -1, so this also cleans up after an Open that bound only some of the
// sockets.
PacketRouter::~PacketRouter()
{
    for (int fd : {LocalFd, PublicFd, LoopbackFd}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

bool PacketRouter::Open()
{
    LocalFd = Bound_Socket(LOOPBACK, Port.Local);
    PublicFd = Bound_Socket(Address.data(), Port.Public);
    if (std::memcmp(Address.data(), LOOPBACK, 4) != 0) {
        LoopbackFd = Bound_Socket(LOOPBACK, Port.Public);
    }
    if (LocalFd < 0 || PublicFd < 0) {
        std::fprintf(stderr, "packet_router: cannot bind its ports (%u, %u)\n", Port.Local, Port.Public);
        return false;
    }
    return true;
}

void PacketRouter::Send_Datagram(int fd, const uint8_t* packet, int32_t length, const sockaddr_in& to)
{
    uint8_t datagram[MAX_DATAGRAM];
    if (length < 0 || length + 4 > MAX_DATAGRAM) {
        return;
    }
    // The checksum is computed afresh for each send, so callers may alter header bytes beforehand,
    // as Read_Public does with the mask.
    Write_LE32(datagram, WinsockInterfaceClass::Packet_CRC(packet, length));
    std::memcpy(datagram + 4, packet, size_t(length));
    ::sendto(fd, datagram, size_t(length) + 4, 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
}

void PacketRouter::Send_Hello()
{
    uint8_t packet[HEADER + 1] = {};
    Write_LE16(packet, IPXManagerClass::ROUTER_MAGIC);
    packet[2] = PACKET_DATA_ACK;
    Write_LE32(packet + 4, 0);
    packet[HEADER] = TALK_HELLO;
    Send_Datagram(LocalFd, packet, int32_t(sizeof(packet)), Game);
}

void PacketRouter::Handle_Message(const uint8_t* payload, int32_t length)
{
    if (length < 1) {
        return;
    }
    switch (payload[0]) {
    case TALK_PLAYER_LIST: {
        if (length < 2) {
            return;
        }
        const int32_t size = int32_t(sizeof(ConnectionListStruct));
        int32_t count = payload[1];
        // Trusts neither the sender's count nor the length alone: a count of 5 with room for 3
        // whole records reads 3. The new list replaces the old one, so a count of 0 empties it.
        count = std::min({count, ROUTER_LIST_MAX, (length - 2) / size});
        Players.clear();
        for (int32_t i = 0; i < count; ++i) {
            ConnectionListStruct record;
            // Copied out because a record in the byte buffer need not be aligned for its type.
            std::memcpy(&record, payload + 2 + i * size, sizeof(record));
            Players.push_back(record);
        }
        break;
    }
    case TALK_REMOVE_PLAYER:
        if (length >= 2) {
            for (ConnectionListStruct& record : Players) {
                if (uint8_t(record.HouseIndex) == payload[1]) {
                    // The record stays in the list, but Player_At and the forwarding loop both
                    // skip inactive ones.
                    record.IsActive = 0;
                }
            }
        }
        break;
    case TALK_SHUTDOWN:
        Stop = true;
        break;
    default:
        break;
    }
}

void PacketRouter::Read_Local()
{
    uint8_t datagram[MAX_DATAGRAM];
    sockaddr_in from{};
    socklen_t from_length = sizeof(from);
    const ssize_t got =
        ::recvfrom(LocalFd, datagram, sizeof(datagram), 0, reinterpret_cast<sockaddr*>(&from), &from_length);
    // A packet of just the header gets through, and Handle_Message then ignores its empty payload.
    if (got < 4 + HEADER || from.sin_addr.s_addr != htonl(INADDR_LOOPBACK)) {
        return;
    }
    const uint8_t* packet = datagram + 4;
    const int32_t length = int32_t(got) - 4;
    if (Read_LE32(datagram) != WinsockInterfaceClass::Packet_CRC(packet, length) ||
        Read_LE16(packet) != IPXManagerClass::ROUTER_MAGIC) {
        return;
    }
    // Later hellos go to wherever the game last spoke from, not to the port assumed at
    // construction.
    Game = from;
    const uint32_t id = Read_LE32(packet + 4);
    switch (packet[2]) {
    case PACKET_ACK:
        // The id is not compared, so any acknowledgement ends the repeated hellos.
        HelloAcknowledged = true;
        return;
    case PACKET_DATA_ACK: {
        uint8_t ack[HEADER];
        // The reply keeps the magic word and id of the packet it answers; only bytes 2 and 3
        // change.
        std::memcpy(ack, packet, HEADER);
        ack[2] = PACKET_ACK;
        ack[3] = 0;
        Send_Datagram(LocalFd, ack, HEADER, from);
        // The acknowledgement goes out before this test, so a game that missed the first one and
        // repeats its message is answered again, yet the message is not handled twice.
        if (!Seen.insert(id).second) {
            return;
        }
        if (Seen.size() > SEEN_MOST) {
            // The set is ordered by value, so the lowest id is the one dropped.
            Seen.erase(Seen.begin());
        }
        break;
    }
    case PACKET_DATA_NOACK:
        break;
    default:
        return;
    }
    Handle_Message(packet + HEADER, length - HEADER);
}

// The first match wins. The pointer is into Players and lasts only until the next player list
// arrives.
const ConnectionListStruct* PacketRouter::Player_At(const uint8_t ip[4]) const
{
    for (const ConnectionListStruct& record : Players) {
        if (record.IsActive != 0 && std::memcmp(record.IPAddress, ip, 4) == 0) {
            return &record;
        }
    }
    return nullptr;
}

void PacketRouter::Read_Public(int fd, bool loopback)
{
    uint8_t datagram[MAX_DATAGRAM];
    sockaddr_in from{};
    socklen_t from_length = sizeof(from);
    const ssize_t got =
        ::recvfrom(fd, datagram, sizeof(datagram), 0, reinterpret_cast<sockaddr*>(&from), &from_length);
    if (got < 4 + CommHeaderType::SIZE) {
        return;
    }
    uint8_t* packet = datagram + 4;
    const int32_t length = int32_t(got) - 4;
    if (Read_LE32(datagram) != WinsockInterfaceClass::Packet_CRC(packet, length)) {
        return;
    }
    // This machine's own game reaches the router on the loopback.
    uint8_t ip[4];
    std::memcpy(ip, loopback ? Address.data() : reinterpret_cast<const uint8_t*>(&from.sin_addr.s_addr), 4);
    const ConnectionListStruct* sender = Player_At(ip);
    if (sender == nullptr || sender->RouterBit == 0) {
        return;
    }
    const uint8_t mask = packet[3];
    // Receivers find the sender's bit where the mask was, except that 0xFF is passed on unchanged.
    // With sender bit 0x01 and mask 0x06, the players with bits 0x02 and 0x04 get the packet with
    // byte 3 set to 0x01. The loop below uses the saved mask, not the altered byte.
    if (mask != 0xFF) {
        packet[3] = sender->RouterBit;
    }
    for (const ConnectionListStruct& record : Players) {
        if (record.IsActive == 0 || &record == sender || (record.RouterBit & mask) == 0) {
            continue;
        }
        // Sent from PublicFd even if the packet came in on the loopback, so other machines see the
        // router's public address as its source.
        Send_Datagram(PublicFd, packet, length, Endpoint(record.IPAddress, Port.Game));
    }
}

bool PacketRouter::Run(pid_t parent)
{
    uint32_t since_hello = 0;
    Send_Hello();
    while (!Stop) {
        // When the parent ends, the system gives this process a new one. The 50 ms poll limit
        // keeps this check running when no traffic arrives.
        if (getppid() != parent) {
            return false;
        }
        pollfd fds[3] = {{LocalFd, POLLIN, 0}, {PublicFd, POLLIN, 0}, {LoopbackFd, POLLIN, 0}};
        const int ready = ::poll(fds, LoopbackFd >= 0 ? 3 : 2, 50);
        if (ready <= 0) {
            // Only polls without traffic count as time, so an unanswered hello is repeated after
            // two of them, about 100 ms.
            since_hello += 50;
        }
        if (!HelloAcknowledged && since_hello >= 100) {
            Send_Hello();
            since_hello = 0;
        }
        if (ready <= 0) {
            continue;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            Read_Local();
        }
        if ((fds[1].revents & POLLIN) != 0) {
            Read_Public(PublicFd, false);
        }
        if (LoopbackFd >= 0 && (fds[2].revents & POLLIN) != 0) {
            Read_Public(LoopbackFd, true);
        }
    }
    return true;
}
