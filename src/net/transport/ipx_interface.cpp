/*
 * Carries IPX-style records over one UDP socket, driven by window messages. Open_Socket picks a
 * card and binds a port; after that Message_Handler turns socket events into Handle_Write, which
 * drains OutBuffers from the front, or Handle_Read, which appends to InBuffers. The ten address
 * bytes of a record are four of network number and six of node, and the node packs an IPv4 address
 * and a port, so a received sender address also works as a reply address. Card, BoundPort and
 * LocalNetwork, set while opening, are what sending and receiving later rely on.
 */
#include "net/transport/ipx_interface.h"

#include <cstdio>
#include <cstring>

#include "foundation/debug.h"

namespace {

// The port goes in high byte first: port 1234 is 0x04D2 and becomes the bytes 4 and 210.
// Node_Endpoint reverses exactly this layout, so the two must change together.
void Put_Node(uint8_t node[6], const uint8_t address[4], uint16_t port)
{
    std::memcpy(node, address, 4);
    node[4] = uint8_t(port >> 8);
    node[5] = uint8_t(port);
}

Ipv4Endpoint Node_Endpoint(const uint8_t node[6])
{
    return Ipv4(node[0], node[1], node[2], node[3], uint16_t(node[4] << 8 | node[5]));
}

}  // namespace

IPXInterfaceClass::IPXInterfaceClass() : IPXInterfaceClass(Test_Hooks()) {}

IPXInterfaceClass::IPXInterfaceClass(const TestHooksType& hooks) : Hooks(hooks)
{
    std::memset(LocalNetwork, 0xFF, sizeof(LocalNetwork));
    std::memset(BroadcastNode, 0xFF, sizeof(BroadcastNode));
    std::memset(LocalNode, 0xFF, sizeof(LocalNode));
}

IPXInterfaceClass::~IPXInterfaceClass()
{
    Shutdown();
}

int32_t IPXInterfaceClass::Get_Message_Number(SOCKET)
{
    return int32_t(IPX_SOCKET_MESSAGE);
}

// Socket number 1000 gives 1000 + 49152 = 50152. Number 65530 would need ports up to 65537, so it
// is pulled back to 65528, whose range ends at 65535.
uint16_t IPXInterfaceClass::First_Port(uint16_t socket_number)
{
    uint32_t port = socket_number;
    if (port < 1024) {
        port += 49152;
    }
    if (port + PORT_RANGE - 1 > 65535) {
        port = 65536 - PORT_RANGE;
    }
    return uint16_t(port);
}

std::vector<IPXInterfaceClass::CardType> IPXInterfaceClass::Cards() const
{
    std::vector<CardType> cards;
    // With a bind address from the hooks the real interfaces are not listed at all. The full mask
    // makes the whole address the network number, and the broadcast address is the card itself.
    if (Hooks.HasNetBind) {
        CardType card{};
        card.Name = "bound";
        std::memcpy(card.Address, Hooks.NetBind.data(), 4);
        const uint8_t mask[4] = {255, 255, 255, 255};
        std::memcpy(card.Mask, mask, 4);
        std::memcpy(card.Broadcast, card.Address, 4);
        cards.push_back(card);
        return cards;
    }
    const std::vector<winsock::LocalInterface> list = winsock::Local_Interfaces();
    const winsock::LocalInterface* loopback = nullptr;
    for (const winsock::LocalInterface& i : list) {
        if (!i.Up) {
            continue;
        }
        if (i.Loopback) {
            // Only the first loopback interface that is up is kept. The pointer refers into list,
            // which must stay alive and unchanged until the card is built after the loop.
            if (loopback == nullptr) {
                loopback = &i;
            }
            continue;
        }
        if (!i.Can_Broadcast) {
            continue;
        }
        CardType card{};
        card.Name = i.Name;
        std::memcpy(card.Address, i.Address, 4);
        std::memcpy(card.Mask, i.Mask, 4);
        std::memcpy(card.Broadcast, i.Broadcast, 4);
        cards.push_back(card);
    }
    if (loopback != nullptr) {
        CardType card{};
        card.Name = loopback->Name;
        std::memcpy(card.Address, loopback->Address, 4);
        std::memcpy(card.Mask, loopback->Mask, 4);
        // The loopback interface cannot broadcast; 127.0.0.1 is reached below.
        std::memcpy(card.Broadcast, loopback->Address, 4);
        cards.push_back(card);
    }
    return cards;
}

// An address byte of 37 under a mask byte of 240 gives a network byte of 32. Besides answering the
// caller, a successful call stores the network number in LocalNetwork, which Handle_Read writes
// into the address of each record it queues.
bool IPXInterfaceClass::Get_Network_Card_Address(int32_t card, uint8_t network[4], uint8_t node[6])
{
    const std::vector<CardType> cards = Cards();
    if (card < 0 || card >= int32_t(cards.size())) {
        return false;
    }
    const CardType& c = cards[size_t(card)];
    for (int32_t i = 0; i < 4; ++i) {
        network[i] = c.Address[i] & c.Mask[i];
    }
    std::memcpy(LocalNetwork, network, 4);
    Put_Node(node, c.Address, Socket != INVALID_SOCKET ? BoundPort : First_Port(uint16_t(SocketNumber)));
    return true;
}

bool IPXInterfaceClass::Get_Network_Card_Address_String(int32_t card, char* buffer, int32_t size)
{
    uint8_t network[4];
    uint8_t node[6];
    if (!Initialised || buffer == nullptr || !Get_Network_Card_Address(card, network, node)) {
        return false;
    }
    char text[40];
    const int32_t n = std::snprintf(text, sizeof(text), "%02x %02x %02x %02x : %02x %02x %02x %02x %02x %02x",
                                    network[0], network[1], network[2], network[3], node[0], node[1], node[2],
                                    node[3], node[4], node[5]);
    // The text is 31 characters long, so size must be at least 32 to leave room for the
    // terminating zero. A smaller buffer is left untouched.
    if (n >= size) {
        return false;
    }
    std::memcpy(buffer, text, size_t(n) + 1);
    return true;
}

bool IPXInterfaceClass::Open_Socket(uint16_t socket_number)
{
    if (!Init() || Socket != INVALID_SOCKET) {
        return false;
    }
    SocketNumber = socket_number;
    const std::vector<CardType> cards = Cards();
    if (NetworkCard < 0 || NetworkCard >= int32_t(cards.size())) {
        Mono_Printf("No network card %d\n", NetworkCard);
        return false;
    }
    Card = cards[size_t(NetworkCard)];
    const SOCKET s = winsock::Open_Datagram();
    if (s == INVALID_SOCKET) {
        return false;
    }
    const uint8_t any[4] = {};
    // Without a bind address from the hooks the socket listens on all interfaces, and the chosen
    // card then only decides the broadcast address and the local node.
    const uint8_t* bind_address = Hooks.HasNetBind ? Card.Address : any;
    const uint16_t first = First_Port(socket_number);
    BoundPort = 0;
    for (uint16_t port = first; port < first + PORT_RANGE; ++port) {
        if (winsock::Bind(s, Ipv4(bind_address[0], bind_address[1], bind_address[2], bind_address[3], port)) == 0) {
            BoundPort = port;
            break;
        }
    }
    if (BoundPort == 0) {
        Mono_Printf("No free port from %u\n", first);
        closesocket(s);
        return false;
    }
    // Socket has to be set before the next call: Get_Network_Card_Address puts BoundPort into the
    // node only when the socket is open, and otherwise uses the first port of the range.
    Socket = s;
    uint8_t network[4];
    Get_Network_Card_Address(NetworkCard, network, LocalNode);
    Set_Buffer_Sizes(Socket);
    return true;
}

bool IPXInterfaceClass::Is_Own(const Ipv4Endpoint& from) const
{
    // The port is compared first because several copies on one machine share the address and
    // differ only in port; their packets must get through.
    if (from.Port != BoundPort) {
        return false;
    }
    if (std::memcmp(from.Address, Card.Address, 4) == 0) {
        return true;
    }
    // A socket bound to all interfaces also hears its own broadcast from a 127.x address. With a
    // bind address from the hooks only an exact match with the card counts, so another loopback
    // address on the same port remains a separate peer.
    return !Hooks.HasNetBind && from.Address[0] == 127;
}

void IPXInterfaceClass::Handle_Write()
{
    uint8_t datagram[RECEIVE_SIZE];
    while (OutBuffers.Count() > 0) {
        WinsockBufferType* record = OutBuffers[0];
        const int32_t length = Frame_Datagram(*record, datagram);
        int32_t sent = 0;
        int32_t tried = 0;
        const uint16_t first = First_Port(uint16_t(SocketNumber));
        auto send = [&](const Ipv4Endpoint& to) {
            ++tried;
            // A send that would block counts as sent, so the record is dropped from the queue
            // instead of holding up those behind it.
            if (winsock::Send_To(Socket, datagram, length, to) != SOCKET_ERROR ||
                WSAGetLastError() == WSAEWOULDBLOCK) {
                ++sent;
            }
        };
        if (record->IsBroadcast) {
            std::vector<std::array<uint8_t, 4>> targets = Hooks.NetPeers;
            if (targets.empty()) {
                targets.push_back({Card.Broadcast[0], Card.Broadcast[1], Card.Broadcast[2], Card.Broadcast[3]});
                if (Card.Broadcast[0] != 127 || Card.Broadcast[3] != 1 || Card.Broadcast[1] != 0 ||
                    Card.Broadcast[2] != 0) {
                    targets.push_back({127, 0, 0, 1});
                }
            }
            for (const auto& t : targets) {
                for (uint16_t port = first; port < first + PORT_RANGE; ++port) {
                    send(Ipv4(t[0], t[1], t[2], t[3], port));
                }
            }
        } else {
            // The node of the record's address (bytes 4..9).
            send(Node_Endpoint(record->Address + 4));
        }
        // A broadcast has gone when any destination took it.
        if (tried > 0 && sent == 0) {
            // The record stays at the front of OutBuffers, so the next write event tries it again
            // and the order is kept.
            ++Stats.SendFailed;
            Clear_Socket_Error(Socket);
            return;
        }
        OutBuffers.Delete(0);
        Release_Record(record);
    }
}

void IPXInterfaceClass::Handle_Read()
{
    Ipv4Endpoint from;
    const int32_t got = Receive_Datagram(Socket, from);
    if (got <= 0) {
        return;
    }
    if (Is_Own(from)) {
        ++Stats.Own;
        return;
    }
    WinsockBufferType* record = Accept_Datagram(got, false);
    if (record == nullptr) {
        return;
    }
    // The sender's network number is not taken from the datagram; the local one stands in for it.
    // The node holds the real source address and port.
    std::memcpy(record->Address, LocalNetwork, 4);
    Put_Node(record->Address + 4, from.Address, from.Port);
    InBuffers.Add(record);
}

LRESULT IPXInterfaceClass::Message_Handler(HWND, uint32_t message, WPARAM, LPARAM lparam)
{
    // The result 1 tells the caller that the message was not for this transport; 0 means that it
    // was dealt with, even when nothing could be done.
    if (message != IPX_SOCKET_MESSAGE) {
        return 1;
    }
    if (WSAGETSELECTERROR(lparam) != 0) {
        Clear_Socket_Error(Socket);
        return 0;
    }
    // A message posted before the socket was closed can still arrive afterwards.
    if (Socket == INVALID_SOCKET) {
        return 0;
    }
    switch (WSAGETSELECTEVENT(lparam)) {
    case FD_WRITE:
        Handle_Write();
        break;
    case FD_READ:
        Handle_Read();
        break;
    default:
        break;
    }
    return 0;
}
