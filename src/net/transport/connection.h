#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// What a connection packet carries.
enum : uint8_t {
    PACKET_DATA_ACK = 0,    // data that must be acknowledged
    PACKET_DATA_NOACK = 1,  // data sent once, never acknowledged
    PACKET_ACK = 2,         // an acknowledgement: a bare header
};

// The 8 bytes at the start of every connection packet, little-endian.
struct CommHeaderType {
    static constexpr int32_t SIZE = 8;

    uint16_t MagicNumber;  // packets with another value are not for this connection
    uint8_t Code;
    // Through the packet router: the receiving (outgoing) or sending
    // (incoming) player's bit, 0xFF for every player; 0 otherwise.
    uint8_t RouterMask;
    // Counted separately for the two data codes; an acknowledgement carries
    // the ID it acknowledges.
    uint32_t PacketID;

    static CommHeaderType Read(const uint8_t* from);
    void Write(uint8_t* to) const;
};
static_assert(sizeof(CommHeaderType) == CommHeaderType::SIZE);

// "ADATA", "NDATA", "ACK"; null for another code.
const char* Command_Name(int32_t code);

// A packet connection with optional acknowledgement over an unreliable
// datagram path: outgoing packets are stamped and queued, resent every
// RetryDelta ticks until acknowledged, failed after MaxRetries transmissions
// or Timeout ticks; incoming duplicates are dropped and acknowledged packets
// reach the reader exactly once, in ID order. The path is the derived class's
// Send; this class sends nothing. Ticks are Get_Tick_Count's, compared as
// unsigned differences.
class ConnectionClass {
public:
    static constexpr uint32_t NO_LIMIT = 0xFFFFFFFF;

    // maxlen: the largest payload. The counters are set by Init, which the
    // owner calls after construction.
    ConnectionClass(int32_t numsend, int32_t numreceive, int32_t maxlen, uint16_t magicnum, uint32_t retry_delta,
                    uint32_t max_retries, uint32_t timeout, int32_t extralen = 0);
    virtual ~ConnectionClass();

    ConnectionClass(const ConnectionClass&) = delete;
    ConnectionClass& operator=(const ConnectionClass&) = delete;

    virtual void Init();
    // Queues a payload of at most MaxPacketLen - 8 bytes behind a header;
    // Service transmits it. False, IDs unchanged, when it is refused.
    virtual bool Send_Packet(const void* buf, int32_t buflen, bool ack_req, uint8_t router_mask = 0);
    // One datagram known to belong to this connection.
    virtual bool Receive_Packet(const void* buf, int32_t buflen);
    // The next deliverable payload into buf (buf_size bytes; pass at least
    // MaxPacketLen - 8), its length through buflen. False when none is due or
    // it does not fit (it then stays queued).
    virtual bool Get_Packet(void* buf, int32_t buf_size, int32_t* buflen);
    // The send queue, then (when that went well) the receive queue; false
    // when a packet failed on this call.
    virtual bool Service();
    virtual int32_t Discard_Failed_Packets();
    virtual bool Service_Send_Queue();
    virtual bool Service_Receive_Queue();
    // Hands one packet to the transport; via_router_channel is true exactly
    // when this is the connection manager's router channel.
    virtual bool Send(const void* buf, int32_t buflen, const void* extrabuf, int32_t extralen,
                      bool via_router_channel);

    CommBufferClass* Queue;
    int32_t NumResends = 0;
    // NOACK packets missing (highest ID + 1 - received) and their percentage,
    // both 0 or more.
    int32_t NumLost = 0;
    int32_t PercentLost = 0;
    int32_t NumOverflow = 0;
    // Foreign magic numbers and datagrams too short for a header.
    int32_t NumBadMagic = 0;
    int32_t MaxPacketLen;
    uint8_t* PacketBuf;
    uint16_t MagicNum;
    // Written by the connection manager whenever its timing changes.
    uint32_t RetryDelta;
    uint32_t MaxRetries;
    uint32_t Timeout;
    uint32_t NumRecNoAck = 0;
    uint32_t NumRecAck = 0;
    uint32_t NumSendNoAck = 0;
    uint32_t NumSendAck = 0;
    uint32_t LastSeqID = NO_LIMIT;
    uint32_t LastReadID = NO_LIMIT;

private:
    bool Receive_Data_Ack(const uint8_t* packet, int32_t length, const CommHeaderType& header);
    void Count_NoAck(uint32_t id);
    // The receive queue holds an ACK packet with this ID.
    bool Holds_Data_Ack(uint32_t id);
};

// Steps of the connections that other parts of the network code carry out.
// While an entry is null its step answers as it does without that part.
struct ConnectionRowTable {
    // Whether a connection is the connection manager's router channel (the
    // via_router_channel of its Send). Null: there is no router channel.
    bool (*Is_Router_Channel)(const ConnectionClass& connection) = nullptr;
};
extern ConnectionRowTable ConnectionRows;

// Work of later parts that the connections wait for, and its owner. Entries
// not held in ConnectionRows are kept by hand: each owner takes its own out
// when it lands.
using ConnectionRowOwner = RowOwner;
std::vector<ConnectionRowOwner> Missing_Connection_Rows();
