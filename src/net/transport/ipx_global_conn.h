#pragma once
#include <cstdint>
#include <vector>

#include "net/transport/ipx_conn.h"

// The connectionless global channel of lobby traffic and broadcasts: every
// packet names its peer. A packet is a connection header and the product ID:
//
//   0 u16 magic   2 u8 code (0 ack wanted, 1 none, 2 an acknowledgement)
//   3 u8 router mask   4 u32 packet ID   8 u16 product ID   10 payload
//
// One packet ID sequence counts every queued packet. Duplicates are known by
// a ring of the last (sender, ID) pairs; packets reach the reader first in,
// first out; a broadcast or address-less packet is never acknowledged. Each
// queue slot keeps the peer's address as its extra data.
class IPXGlobalConnClass : public IPXConnClass {
public:
    static constexpr int32_t HEADER = 10;

    IPXGlobalConnClass(int32_t numsend, int32_t numreceive, int32_t maxlen, uint16_t product_id,
                       uint16_t magicnum);
    ~IPXGlobalConnClass() override;

    bool Send_Packet(const void* buf, int32_t buflen, bool ack_req, uint8_t router_mask = 0) override;
    bool Receive_Packet(const void* buf, int32_t buflen) override;
    bool Get_Packet(void* buf, int32_t buf_size, int32_t* buflen) override;
    int32_t Discard_Failed_Packets() override;
    bool Service_Receive_Queue() override;
    // extrabuf is the destination address.
    bool Send(const void* buf, int32_t buflen, const void* extrabuf, int32_t extralen,
              bool via_router_channel) override;
    bool Send_To(const void* buf, int32_t buflen, const IPXAddressClass& address, const uint8_t* network,
                 bool via_router_channel) override;

    // No address: broadcast (never acknowledged). False when the queue is
    // full or the packet too long.
    virtual bool Send_Packet(const void* buf, int32_t buflen, const IPXAddressClass* address, bool ack_req);
    // A datagram from address. False for a foreign magic number or a packet
    // shorter than the header.
    virtual bool Receive_Packet(const void* buf, int32_t buflen, const IPXAddressClass& address);
    // The oldest packet if not read yet: its payload (buf_size bytes of
    // room), sender and product ID. False when it was read, none waits or it
    // does not fit.
    virtual bool Get_Packet(void* buf, int32_t buf_size, int32_t* buflen, IPXAddressClass* address,
                            uint16_t* product_id);

    // Has no effect: packets always go straight to their address.
    void Set_Bridge(const uint8_t*) {}

    uint16_t ProductID;
    bool RouterRedirect = true;
    std::vector<IPXAddressClass> LastAddress;
    std::vector<uint32_t> LastPacketID;
    int32_t NumSlots;
    int32_t NextSlot = 0;

private:
    // Packets that asked for acknowledgement received so far (the ring holds
    // at most NumSlots of them).
    uint32_t Recorded = 0;
};
