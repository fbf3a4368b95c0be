/*
 * Carries game packets over UDP with two sockets, one for peers and one for the packet router on
 * this machine. Write or Broadcast puts records in the base class's queues, a write event brings
 * Message_Handler to Handle_Write, and Destination_Of picks the endpoint only then, from the
 * session's state at that moment. Read events go through Handle_Read, which drops this machine's
 * own datagrams and stamps the sender's address on the record before Read can fetch it.
 * Open_Socket must succeed first, and events arrive by themselves only after Set_Socket_Async.
 */
#include "net/transport/udp_interface.h"

#include <cstring>

#include "net/session/session.h"
#include "net/transport/ipx_address.h"

// Open_Socket binds the game and alternate ports as they are when it runs, while Destination_Of
// reads the ports at each send. A change after opening therefore moves the destinations but not
// the bound sockets.
uint16_t UDP_Game_Port = 1234;
uint16_t UDP_Router_Local_Port = 1235;
uint16_t UDP_Alternate_Port = 1236;
uint16_t UDP_Router_Port = 1237;

UDPInterfaceClass::UDPInterfaceClass() : UDPInterfaceClass(Test_Hooks()) {}

UDPInterfaceClass::UDPInterfaceClass(const TestHooksType& hooks) : Hooks(hooks) {}

// Shutdown leaves Initialised false, so the base destructor skips its socket part and only empties
// the queues.
UDPInterfaceClass::~UDPInterfaceClass()
{
    BroadcastAddresses.clear();
    LocalAddresses.clear();
    Shutdown();
}

int32_t UDPInterfaceClass::Get_Message_Number(SOCKET socket)
{
    // This test comes first, so INVALID_SOCKET gives the primary number even while AltSocket is
    // unopened and holds the same value.
    if (socket == Socket || socket == INVALID_SOCKET) {
        return int32_t(UDP_SOCKET_MESSAGE);
    }
    if (socket == AltSocket) {
        return int32_t(UDP_ALTERNATE_MESSAGE);
    }
    return 0;
}

// Duplicates are kept: an address added twice gets each broadcast twice.
void UDPInterfaceClass::Add_Broadcast_Address(const char* text)
{
    std::array<uint8_t, 4> address;
    if (Parse_Ipv4(text, address.data())) {
        BroadcastAddresses.push_back(address);
    }
}

void UDPInterfaceClass::Clear_Broadcast_Addresses()
{
    BroadcastAddresses.clear();
}

// The pointer goes into LocalAddresses, so it is good only until Open_Socket refills that list.
const uint8_t* UDPInterfaceClass::Local_Address(int32_t index)
{
    if (index < 0 || index >= int32_t(LocalAddresses.size())) {
        return nullptr;
    }
    return LocalAddresses[size_t(index)].data();
}

void UDPInterfaceClass::Write(const void* buf, int32_t length, const void* address, int32_t address_length,
                              bool alternate, bool direct)
{
    // Is_Broadcast needs a whole 10-byte address, so the length is tested before the cast. A
    // shorter or null address takes the ordinary path.
    if (address != nullptr && address_length >= 10 && static_cast<const IPXAddressClass*>(address)->Is_Broadcast()) {
        Broadcast(buf, length, alternate);
        return;
    }
    WinsockInterfaceClass::Write(buf, length, address, address_length, alternate, direct);
}

void UDPInterfaceClass::Broadcast(const void* buf, int32_t length, bool alternate)
{
    // Peers named by the hooks replace the online client's list entirely; the two are not merged.
    // With both empty nothing is sent.
    const std::vector<std::array<uint8_t, 4>>& list = Hooks.NetPeers.empty() ? BroadcastAddresses : Hooks.NetPeers;
    for (const std::array<uint8_t, 4>& entry : list) {
        // Four network bytes of zero, then the IPv4 address in the first node bytes: a peer
        // a.b.c.d becomes 0 0 0 0 a b c d 0 0. Destination_Of reads it back from byte 4.
        const uint8_t address[10] = {0, 0, 0, 0, entry[0], entry[1], entry[2], entry[3], 0, 0};
        Queue_Packet(buf, length, address, sizeof(address), alternate, true, false);
        Pump();
    }
}

bool UDPInterfaceClass::Open_One(SOCKET& socket, uint16_t port)
{
    socket = winsock::Open_Datagram();
    if (socket == INVALID_SOCKET) {
        return false;
    }
    // Without a bind address from the hooks the socket listens on all interfaces.
    const uint8_t* a = Hooks.HasNetBind ? Hooks.NetBind.data() : nullptr;
    const Ipv4Endpoint local = a != nullptr ? Ipv4(a[0], a[1], a[2], a[3], port) : Ipv4(0, 0, 0, 0, port);
    if (winsock::Bind(socket, local) != 0) {
        closesocket(socket);
        // Back to INVALID_SOCKET, so that Close does not close the same handle a second time.
        socket = INVALID_SOCKET;
        return false;
    }
    Set_Buffer_Sizes(socket);
    return true;
}

// The port argument is ignored; the ports come from the globals. Either both sockets are open on
// return or neither is.
bool UDPInterfaceClass::Open_Socket(uint16_t)
{
    if (!Init()) {
        return false;
    }
    if (!Open_One(Socket, UDP_Game_Port)) {
        return false;
    }
    // A second opening starts the list afresh instead of adding the same addresses again.
    LocalAddresses.clear();
    if (Hooks.HasNetBind) {
        LocalAddresses.push_back(Hooks.NetBind);
    } else {
        // The machine's own addresses; the loopback one is the local router's.
        for (const winsock::LocalInterface& i : winsock::Local_Interfaces()) {
            if (!i.Loopback) {
                LocalAddresses.push_back({i.Address[0], i.Address[1], i.Address[2], i.Address[3]});
            }
        }
    }
    if (!Open_One(AltSocket, UDP_Alternate_Port)) {
        // The primary socket is already open here and must not outlive the failure.
        Close();
        return false;
    }
    return true;
}

Ipv4Endpoint UDPInterfaceClass::Destination_Of(const WinsockBufferType& record, bool alternate) const
{
    if (alternate) {
        return Ipv4(127, 0, 0, 1, UDP_Router_Local_Port);
    }
    const uint8_t* node = record.Address + 4;
    // While the session plays through the router, an ordinary record goes to UDP_Router_Port; a
    // direct one, or any record without the router, goes to UDP_Game_Port.
    Ipv4Endpoint to = Ipv4(node[0], node[1], node[2], node[3],
                           Session.ViaPacketRouter && !record.IsDirect ? UDP_Router_Port : UDP_Game_Port);
    // The router running on this machine is reached on the loopback.
    const uint8_t* router = Session.LocalRouterAddress.NodeAddress;
    // Only the address is replaced, the port chosen above stays. The change applies when the
    // target is the router's address and the first player, if there is one, has that address too.
    if (std::memcmp(node, router, 4) == 0 &&
        (Session.Players.Count() == 0 ||
         std::memcmp(Session.Players[0]->Address.NodeAddress, router, 4) == 0)) {
        std::memcpy(to.Address, Ipv4(127, 0, 0, 1).Address, 4);
    }
    return to;
}

void UDPInterfaceClass::Handle_Write(bool alternate)
{
    DynamicVectorClass<WinsockBufferType*>& queue = alternate ? AltOutBuffers : OutBuffers;
    const SOCKET socket = alternate ? AltSocket : Socket;
    if (queue.Count() == 0) {
        return;
    }
    // One record leaves per write event, the oldest first. The framed datagram is at most 4 + 636
    // = 640 bytes and so fits the array.
    WinsockBufferType* record = queue[0];
    uint8_t datagram[RECEIVE_SIZE];
    if (winsock::Send_To(socket, datagram, Frame_Datagram(*record, datagram), Destination_Of(*record, alternate)) ==
            SOCKET_ERROR &&
        WSAGetLastError() != WSAEWOULDBLOCK) {
        // The record stays at the head of its queue, so the next write event for this socket tries
        // it again.
        ++Stats.SendFailed;
        Clear_Socket_Error(socket);
        return;
    }
    queue.Delete(0);
    Release_Record(record);
}

void UDPInterfaceClass::Handle_Read(bool alternate)
{
    const SOCKET socket = alternate ? AltSocket : Socket;
    Ipv4Endpoint from;
    const int32_t got = Receive_Datagram(socket, from);
    if (got <= 0) {
        return;
    }
    // A broadcast can come back to its sender, so datagrams from an own address are dropped.
    // Through the router, and on the alternate socket, this test does not apply.
    if (!alternate && !Session.ViaPacketRouter) {
        for (const std::array<uint8_t, 4>& own : LocalAddresses) {
            if (std::memcmp(own.data(), from.Address, 4) == 0) {
                ++Stats.Own;
                return;
            }
        }
    }
    WinsockBufferType* record = Accept_Datagram(got, alternate);
    if (record == nullptr) {
        return;
    }
    // Using the sender's own port on both sides makes this a test of the address alone. A loopback
    // sender is recorded under the router's session address, the reverse of the replacement in
    // Destination_Of.
    if (from == Ipv4(127, 0, 0, 1, from.Port)) {
        std::memcpy(record->Address, &Session.LocalRouterAddress, sizeof(IPXAddressClass));
    } else {
        std::memcpy(record->Address + 4, from.Address, 4);
    }
    InBuffers.Add(record);
}

LRESULT UDPInterfaceClass::Message_Handler(HWND, uint32_t message, WPARAM, LPARAM lparam)
{
    if (message != UDP_SOCKET_MESSAGE && message != UDP_ALTERNATE_MESSAGE) {
        return 1;
    }
    const bool alternate = message == UDP_ALTERNATE_MESSAGE;
    const SOCKET socket = alternate ? AltSocket : Socket;
    if (WSAGETSELECTERROR(lparam) != 0) {
        Clear_Socket_Error(socket);
        return 0;
    }
    // A message posted before the socket was closed can still arrive afterwards; it counts as
    // handled.
    if (socket == INVALID_SOCKET) {
        return 0;
    }
    switch (WSAGETSELECTEVENT(lparam)) {
    case FD_WRITE:
        Handle_Write(alternate);
        break;
    case FD_READ:
        Handle_Read(alternate);
        break;
    default:
        break;
    }
    return 0;
}
