/*
 * Gives a connection its datagram path: the base class's queue servicing calls Send, which passes
 * through Send_To to Send_Via, where the packet may be turned towards the packet router before
 * PacketTransport gets it. The socket number and network card are shared by the whole class, so
 * Configure comes before Start_Listening.
 */
#include "net/transport/ipx_conn.h"

#include <cstring>

#include "game/chat_rows.h"
#include "net/session/session.h"
#include "net/transport/winsock_interface.h"

IPXConnClass::IPXConnClass(int32_t numsend, int32_t numreceive, int32_t maxlen, uint16_t magicnum,
                           const IPXAddressClass* address, int32_t id, const WideChar* name, int32_t extralen)
    : ConnectionClass(numsend, numreceive, maxlen, magicnum, 2, NO_LIMIT, 60, extralen)
    , ID(id)
{
    if (address != nullptr) {
        Address = *address;
    }
    if (name != nullptr) {
        // Stops at 39 characters, so the last element of the zeroed Name remains the terminator.
        for (int32_t i = 0; i < 39 && name[i] != 0; ++i) {
            Name[i] = name[i];
        }
    }
}

IPXConnClass::~IPXConnClass() = default;

void IPXConnClass::Init()
{
    ConnectionClass::Init();
}

bool IPXConnClass::Send(const void* buf, int32_t buflen, const void*, int32_t, bool via_router_channel)
{
    return Send_To(buf, buflen, Address, nullptr, via_router_channel);
}

bool IPXConnClass::Send_To(const void* buf, int32_t buflen, const IPXAddressClass& address, const uint8_t* network,
                           bool via_router_channel)
{
    return Send_Via(buf, buflen, address, network, via_router_channel, true, false);
}

// False means the packet was refused here; true does not mean it was delivered, as the transport's
// answer is not passed on and a missing transport also gives true.
bool IPXConnClass::Send_Via(const void* buf, int32_t buflen, const IPXAddressClass& address, const uint8_t* network,
                            bool via_router_channel, bool redirect, bool direct)
{
    if (buf == nullptr || buflen < 0 || buflen > WinsockInterfaceClass::MAX_PACKET) {
        return false;
    }
    IPXAddressClass destination = address;
    if (network != nullptr) {
        std::memcpy(destination.NetworkNumber, network, 4);
    }
    // Works on a copy, so the router bit never gets into the caller's buffer, which may be a
    // queued packet that is sent again later.
    uint8_t packet[WinsockInterfaceClass::MAX_PACKET];
    std::memcpy(packet, buf, size_t(buflen));
    // The router bit sits in header byte 3, hence the minimum of 4 bytes. A mask already stamped
    // by Send_Packet is kept; a 0 is looked up from the receiver's address, and the packet is
    // dropped if there is none.
    if (!via_router_channel && redirect && Session.ViaPacketRouter && buflen >= 4) {
        if (packet[3] == 0) {
            const uint8_t mask = ChatRows.Router_Mask_Of != nullptr ? ChatRows.Router_Mask_Of(address) : 0;
            if (mask == 0) {
                return false;
            }
            packet[3] = mask;
        }
        // From here on only the mask tells the router who the receiver is.
        destination = Session.RouterAddress;
    }
    if (PacketTransport != nullptr) {
        PacketTransport->Write(packet, buflen, &destination, int32_t(sizeof(destination)), via_router_channel,
                               direct);
    }
    return true;
}

void IPXConnClass::Configure(uint16_t socket, int32_t network_card)
{
    Socket = socket;
    NetworkCard = network_card;
    Configured = true;
}

// The card is chosen before the socket is opened. If asynchronous operation cannot be started, the
// socket is closed again, so a failure at that step leaves none open.
bool IPXConnClass::Start_Listening()
{
    if (PacketTransport == nullptr) {
        return false;
    }
    PacketTransport->Set_Network_Card(NetworkCard);
    if (!PacketTransport->Open_Socket(Socket)) {
        return false;
    }
    if (!PacketTransport->Set_Socket_Async()) {
        PacketTransport->Close();
        return false;
    }
    return true;
}

bool IPXConnClass::Stop_Listening()
{
    // Ends asynchronous operation only; no Close is issued here.
    if (PacketTransport != nullptr) {
        PacketTransport->Stop_Socket_Async();
    }
    return true;
}
