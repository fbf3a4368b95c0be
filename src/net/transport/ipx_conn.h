#pragma once
#include <cstdint>

#include "foundation/wide_char.h"
#include "net/transport/connection.h"
#include "net/transport/ipx_address.h"

// A private connection to one player over the datagram transport
// (PacketTransport). Through the packet router a packet goes to the router
// stamped with the receiving player's router bit.
class IPXConnClass : public ConnectionClass {
public:
    // No address: broadcast. RetryDelta 2, no retry limit and a time-out of
    // 60 until the manager sets its own.
    IPXConnClass(int32_t numsend, int32_t numreceive, int32_t maxlen, uint16_t magicnum,
                 const IPXAddressClass* address, int32_t id, const WideChar* name, int32_t extralen = 0);
    ~IPXConnClass() override;

    void Init() override;
    // To this connection's Address; the extra data is not used.
    bool Send(const void* buf, int32_t buflen, const void* extrabuf, int32_t extralen,
              bool via_router_channel) override;
    // A network override replaces the address's network number. False when
    // a router game has no router bit for the receiver (dropped).
    virtual bool Send_To(const void* buf, int32_t buflen, const IPXAddressClass& address, const uint8_t* network,
                         bool via_router_channel);

    // Class-wide: the socket number and network card that Start_Listening
    // opens.
    static void Configure(uint16_t socket, int32_t network_card);
    static bool Start_Listening();
    static bool Stop_Listening();

    IPXAddressClass Address;
    int32_t ID;
    WideChar Name[40] = {};

    inline static uint16_t Socket = 0;
    inline static bool Configured = false;
    inline static int32_t NetworkCard = 0;

protected:
    // Hands the packet over; the steps both classes share.
    bool Send_Via(const void* buf, int32_t buflen, const IPXAddressClass& address, const uint8_t* network,
                  bool via_router_channel, bool redirect, bool direct);
};
