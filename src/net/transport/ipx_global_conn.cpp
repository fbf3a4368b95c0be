/*
 * Runs one channel shared by many peers: each queued packet carries its own address as the slot's
 * extra data, and a product ID follows the common header. Outgoing packets pass through the base
 * class's send servicing to Send, which reads the address back and either broadcasts or sends to
 * that peer. Incoming ACK data is checked against a ring of recent sender and ID pairs instead of
 * a sequence, so packets are delivered in arrival order. Reading and servicing alternate, because
 * Get_Packet looks only at the front of the queue and Service_Receive_Queue clears what was read.
 */
#include "net/transport/ipx_global_conn.h"

#include <algorithm>
#include <cstring>

#include "foundation/byte_order.h"
#include "foundation/debug.h"
#include "net/transport/comm_buffer.h"
#include "net/transport/winsock_interface.h"

// The 2 extra bytes make room for the product ID, so a maxlen of 100 gives a MaxPacketLen of 110.
// Each queue slot also gets room for one address, and the duplicate ring has as many entries as
// the receive queue has slots.
IPXGlobalConnClass::IPXGlobalConnClass(int32_t numsend, int32_t numreceive, int32_t maxlen, uint16_t product_id,
                                       uint16_t magicnum)
    : IPXConnClass(numsend, numreceive, maxlen + 2, magicnum, nullptr, 0, nullptr, int32_t(sizeof(IPXAddressClass)))
    , ProductID(product_id)
    , LastAddress(size_t(std::max(numreceive, 0)))
    , LastPacketID(size_t(std::max(numreceive, 0)), 0xFFFFFFFF)
    , NumSlots(std::max(numreceive, 0))
{
}

IPXGlobalConnClass::~IPXGlobalConnClass() = default;

// The forms without an address keep the base class's behaviour: its 8-byte header, with no product
// ID.
bool IPXGlobalConnClass::Send_Packet(const void* buf, int32_t buflen, bool ack_req, uint8_t router_mask)
{
    return ConnectionClass::Send_Packet(buf, buflen, ack_req, router_mask);
}

bool IPXGlobalConnClass::Receive_Packet(const void* buf, int32_t buflen)
{
    return ConnectionClass::Receive_Packet(buf, buflen);
}

bool IPXGlobalConnClass::Get_Packet(void* buf, int32_t buf_size, int32_t* buflen)
{
    return ConnectionClass::Get_Packet(buf, buf_size, buflen);
}

// A null address means broadcast. Such a packet goes out as NOACK even when ack_req is set, as
// there is no single receiver whose acknowledgement could settle it.
bool IPXGlobalConnClass::Send_Packet(const void* buf, int32_t buflen, const IPXAddressClass* address, bool ack_req)
{
    if (buflen < 0 || buflen + HEADER > MaxPacketLen || (buf == nullptr && buflen > 0)) {
        return false;
    }
    uint8_t* packet = PacketBuf;
    Write_LE16(packet, MagicNum);
    packet[2] = (ack_req && address != nullptr) ? PACKET_DATA_ACK : PACKET_DATA_NOACK;
    packet[3] = 0;
    // Unlike the base class, both data codes take their ID from the same place, the queue's
    // SendTotal.
    Write_LE32(packet + 4, Queue->SendTotal);
    Write_LE16(packet + 8, ProductID);
    if (buflen > 0) {
        std::memcpy(packet + HEADER, buf, size_t(buflen));
    }
    const IPXAddressClass destination = address != nullptr ? *address : IPXAddressClass();
    return Queue->Queue_Send(packet, buflen + HEADER, &destination, int32_t(sizeof(destination)));
}

// The result tells whether the packet belongs to this channel, not whether it was stored: a full
// queue or an unknown code still gives true.
bool IPXGlobalConnClass::Receive_Packet(const void* buf, int32_t buflen, const IPXAddressClass& address)
{
    // Shorter than the header: nothing to read, and Get_Packet would have a
    // negative payload.
    if (buf == nullptr || buflen < HEADER) {
        ++NumBadMagic;
        return false;
    }
    const auto* packet = static_cast<const uint8_t*>(buf);
    if (Read_LE16(packet) != MagicNum) {
        ++NumBadMagic;
        return false;
    }
    const uint8_t code = packet[2];
    const uint32_t id = Read_LE32(packet + 4);
    switch (code) {
    case PACKET_ACK:
        for (int32_t i = 0; i < Queue->SendCount; ++i) {
            SendQueueType* slot = Queue->Get_Send(i);
            if (slot != nullptr && slot->BufLen >= HEADER && slot->Buffer[2] == PACKET_DATA_ACK &&
                Read_LE32(slot->Buffer + 4) == id) {
                slot->IsACK = 1;
                break;
            }
        }
        return true;
    case PACKET_DATA_NOACK:
        if (Queue->Queue_Receive(packet, buflen, &address, int32_t(sizeof(address)))) {
            ++NumRecNoAck;
        } else {
            ++NumOverflow;
        }
        return true;
    case PACKET_DATA_ACK: {
        // Limits the search to entries that have been filled: with 8 slots, 3 recorded packets
        // search 3 entries and 11 search all 8.
        const int32_t held = int32_t(std::min<uint32_t>(Recorded, uint32_t(NumSlots)));
        bool duplicate = false;
        for (int32_t i = 0; i < held; ++i) {
            // Each sender counts its own IDs, so the address is part of the match. Same_Bytes is
            // used because operator== would let a zero network number match another sender with
            // the same node.
            if (LastPacketID[size_t(i)] == id && LastAddress[size_t(i)].Same_Bytes(address)) {
                duplicate = true;
                break;
            }
        }
        if (!duplicate) {
            // Leaving before the ring is updated and before the acknowledgement matters: the
            // sender will try again, and that copy must not pass for a duplicate.
            if (!Queue->Queue_Receive(packet, buflen, &address, int32_t(sizeof(address)))) {
                ++NumOverflow;
                return true;
            }
            ++NumRecAck;
            // With no receive slots the ring is empty, and the modulo below would divide by 0.
            // Otherwise the oldest entry is overwritten: with 4 slots, NextSlot runs 0, 1, 2, 3,
            // 0.
            if (NumSlots > 0) {
                LastAddress[size_t(NextSlot)] = address;
                LastPacketID[size_t(NextSlot)] = id;
                NextSlot = (NextSlot + 1) % NumSlots;
                ++Recorded;
            }
        }
        // Duplicates get here too, since their earlier acknowledgement may have been lost. It is
        // sent straight to the packet's sender, without passing through the send queue.
        uint8_t ack[HEADER];
        Write_LE16(ack, MagicNum);
        ack[2] = PACKET_ACK;
        ack[3] = 0;
        Write_LE32(ack + 4, id);
        Write_LE16(ack + 8, ProductID);
        const bool router = ConnectionRows.Is_Router_Channel != nullptr && ConnectionRows.Is_Router_Channel(*this);
        if (!Send(ack, HEADER, &address, int32_t(sizeof(address)), router)) {
            Mono_Printf("Global channel: acknowledgement not sent\n");
        }
        return true;
    }
    default:
        return true;
    }
}

// Looks at the front packet only. Once that has been read, further calls return false until
// Service_Receive_Queue removes it, even if more packets wait behind it.
bool IPXGlobalConnClass::Get_Packet(void* buf, int32_t buf_size, int32_t* buflen, IPXAddressClass* address,
                                    uint16_t* product_id)
{
    ReceiveQueueType* slot = Queue->Get_Receive(0);
    if (slot == nullptr || slot->IsRead || slot->BufLen < HEADER) {
        return false;
    }
    const int32_t length = slot->BufLen - HEADER;
    // A packet that does not fit stays unread at the front, where it blocks the channel until a
    // large enough buffer is passed.
    if (length > 0 && (buf == nullptr || length > buf_size)) {
        return false;
    }
    slot->IsRead = 1;
    if (length > 0) {
        std::memcpy(buf, slot->Buffer + HEADER, size_t(length));
    }
    if (buflen != nullptr) {
        *buflen = length;
    }
    // A slot without a stored address leaves the caller's address as it was.
    if (address != nullptr && slot->ExtraBuffer != nullptr && slot->ExtraLen >= int32_t(sizeof(IPXAddressClass))) {
        std::memcpy(address, slot->ExtraBuffer, sizeof(IPXAddressClass));
    }
    if (product_id != nullptr) {
        *product_id = Read_LE16(slot->Buffer + 8);
    }
    return true;
}

// Every read packet can go, whatever its code, because duplicates are recognised by the ring and
// not by packets still held.
bool IPXGlobalConnClass::Service_Receive_Queue()
{
    for (int32_t i = 0; i < Queue->ReceiveCount;) {
        const ReceiveQueueType* slot = Queue->Get_Receive(i);
        if (slot != nullptr && slot->IsRead) {
            Queue->UnQueue_Receive(nullptr, 0, nullptr, i);
        } else {
            ++i;
        }
    }
    return true;
}

int32_t IPXGlobalConnClass::Discard_Failed_Packets()
{
    int32_t removed = 0;
    for (int32_t i = 0; i < Queue->SendCount;) {
        const SendQueueType* slot = Queue->Get_Send(i);
        // A packet that failed but was acknowledged after all is left for Service_Send_Queue,
        // which still takes its delay sample.
        if (slot != nullptr && slot->IsFailed && !slot->IsACK) {
            Queue->UnQueue_Send(nullptr, 0, nullptr, i);
            ++removed;
        } else {
            ++i;
        }
    }
    return removed;
}

bool IPXGlobalConnClass::Send(const void* buf, int32_t buflen, const void* extrabuf, int32_t extralen,
                              bool via_router_channel)
{
    // Starts as the broadcast address, so extra data that is missing or too short for an address
    // leads to a broadcast.
    IPXAddressClass destination;
    if (extrabuf != nullptr && extralen >= int32_t(sizeof(IPXAddressClass))) {
        std::memcpy(&destination, extrabuf, sizeof(destination));
    }
    // Handled before Send_Via, so a broadcast is neither redirected to the router nor given a
    // router bit.
    if (destination.Is_Broadcast()) {
        if (PacketTransport != nullptr && buf != nullptr && buflen >= 0) {
            PacketTransport->Broadcast(buf, buflen, false);
        }
        return true;
    }
    return Send_To(buf, buflen, destination, nullptr, via_router_channel);
}

bool IPXGlobalConnClass::Send_To(const void* buf, int32_t buflen, const IPXAddressClass& address,
                                 const uint8_t* network, bool via_router_channel)
{
    // RouterRedirect drives two opposite flags: set, the packet may be turned to the router;
    // clear, it keeps its own destination and the transport is told that it is direct.
    return Send_Via(buf, buflen, address, network, via_router_channel, RouterRedirect, !RouterRedirect);
}
