/*
 * Carries packets over a datagram path that may lose, repeat or reorder them. Send_Packet stamps a
 * header in PacketBuf and queues the result; Service_Send_Queue transmits it, repeats it while it
 * is unacknowledged and drops it once its IsACK flag is set. Receive_Packet sets that flag when an
 * acknowledgement comes in and queues arriving data, which Get_Packet copies out and marks read
 * and Service_Receive_Queue later frees. LastSeqID follows what has arrived without a gap,
 * LastReadID what the reader has taken. Init has to run before traffic, and Service regularly
 * after it.
 */
#include "net/transport/connection.h"

#include <algorithm>
#include <cstring>

#include "foundation/byte_order.h"
#include "foundation/clock.h"
#include "net/session/session.h"
#include "net/transport/comm_buffer.h"

ConnectionRowTable ConnectionRows;

namespace {

bool Via_Router_Channel(const ConnectionClass& connection)
{
    return ConnectionRows.Is_Router_Channel != nullptr && ConnectionRows.Is_Router_Channel(connection);
}

}  // namespace

// Fields are read byte by byte in little-endian order, so the packet layout does not depend on the
// machine's byte order or on the alignment of from, which must have 8 readable bytes.
CommHeaderType CommHeaderType::Read(const uint8_t* from)
{
    CommHeaderType header;
    header.MagicNumber = Read_LE16(from);
    header.Code = from[2];
    header.RouterMask = from[3];
    header.PacketID = Read_LE32(from + 4);
    return header;
}

void CommHeaderType::Write(uint8_t* to) const
{
    Write_LE16(to, MagicNumber);
    to[2] = Code;
    to[3] = RouterMask;
    Write_LE32(to + 4, PacketID);
}

const char* Command_Name(int32_t code)
{
    switch (code) {
    case PACKET_DATA_ACK:
        return "ADATA";
    case PACKET_DATA_NOACK:
        return "NDATA";
    case PACKET_ACK:
        return "ACK";
    default:
        return nullptr;
    }
}

// A negative maxlen counts as 0. MaxPacketLen includes the header, so a maxlen of 100 gives 108,
// and both the queue's slots and PacketBuf are sized by it.
ConnectionClass::ConnectionClass(int32_t numsend, int32_t numreceive, int32_t maxlen, uint16_t magicnum,
                                 uint32_t retry_delta, uint32_t max_retries, uint32_t timeout, int32_t extralen)
    : MaxPacketLen(std::max(maxlen, 0) + CommHeaderType::SIZE)
    , MagicNum(magicnum)
    , RetryDelta(retry_delta)
    , MaxRetries(max_retries)
    , Timeout(timeout)
{
    Queue = new CommBufferClass(numsend, numreceive, MaxPacketLen, extralen);
    PacketBuf = new uint8_t[size_t(MaxPacketLen)]();
}

ConnectionClass::~ConnectionClass()
{
    delete[] PacketBuf;
    delete Queue;
}

void ConnectionClass::Init()
{
    NumResends = 0;
    NumLost = 0;
    PercentLost = 0;
    NumOverflow = 0;
    NumBadMagic = 0;
    NumRecNoAck = 0;
    NumRecAck = 0;
    NumSendNoAck = 0;
    NumSendAck = 0;
    // NO_LIMIT stands for "none yet" here: adding 1 wraps it to 0, the first ID a sender uses, so
    // the next expected ID is LastSeqID + 1 (or LastReadID + 1) from the start.
    LastSeqID = NO_LIMIT;
    LastReadID = NO_LIMIT;
    Queue->Init();
}

bool ConnectionClass::Send_Packet(const void* buf, int32_t buflen, bool ack_req, uint8_t router_mask)
{
    if (buflen < 0 || buflen > MaxPacketLen - CommHeaderType::SIZE || (buf == nullptr && buflen > 0)) {
        return false;
    }
    CommHeaderType header;
    header.MagicNumber = MagicNum;
    header.Code = ack_req ? PACKET_DATA_ACK : PACKET_DATA_NOACK;
    header.RouterMask = (Session.Type == GAME_INTERNET && Session.ViaPacketRouter) ? router_mask : 0;
    header.PacketID = ack_req ? NumSendAck : NumSendNoAck;
    header.Write(PacketBuf);
    if (buflen > 0) {
        std::memcpy(PacketBuf + CommHeaderType::SIZE, buf, size_t(buflen));
    }
    if (!Queue->Queue_Send(PacketBuf, buflen + CommHeaderType::SIZE)) {
        return false;
    }
    // The ID is used up only once the queue has taken the packet. Advancing it for a refused
    // packet would leave a gap in the ACK sequence, and the receiver would hold back everything
    // after it.
    ++(ack_req ? NumSendAck : NumSendNoAck);
    return true;
}

bool ConnectionClass::Receive_Packet(const void* buf, int32_t buflen)
{
    // Too short to hold a header: as good as foreign.
    if (buf == nullptr || buflen < CommHeaderType::SIZE) {
        ++NumBadMagic;
        return false;
    }
    const auto* packet = static_cast<const uint8_t*>(buf);
    const CommHeaderType header = CommHeaderType::Read(packet);
    if (header.MagicNumber != MagicNum) {
        ++NumBadMagic;
        return false;
    }
    switch (header.Code) {
    case PACKET_ACK:
        // The slot is only flagged here; Service_Send_Queue removes it and takes the delay. The
        // code is compared as well as the ID because the two data codes count separately, so a
        // NOACK packet may carry the same number. An acknowledgement that matches nothing, such as
        // a repeated one, is still accepted.
        for (int32_t i = 0; i < Queue->SendCount; ++i) {
            SendQueueType* slot = Queue->Get_Send(i);
            if (slot == nullptr || slot->BufLen < CommHeaderType::SIZE) {
                continue;
            }
            const CommHeaderType sent = CommHeaderType::Read(slot->Buffer);
            if (sent.Code == PACKET_DATA_ACK && sent.PacketID == header.PacketID) {
                slot->IsACK = 1;
                break;
            }
        }
        return true;

    case PACKET_DATA_NOACK:
        // The last free slot is kept for the ACK packet that closes a gap.
        if (Queue->MaxReceive - Queue->ReceiveCount <= 1 || !Queue->Queue_Receive(packet, buflen)) {
            ++NumOverflow;
            return false;
        }
        ++NumRecNoAck;
        Count_NoAck(header.PacketID);
        return true;

    case PACKET_DATA_ACK:
        return Receive_Data_Ack(packet, buflen, header);

    default:
        return false;
    }
}

// Estimates the loss from the ID just received. With ID 9 as the eighth packet, highest is 10,
// NumLost 2 and PercentLost 100 - 80 = 20. If ID 3 then comes in late as the ninth, highest is 4
// and both values clamp to 0 until a higher ID arrives. ID 0 leaves PercentLost as it was.
void ConnectionClass::Count_NoAck(uint32_t id)
{
    // In 64 bits: duplicates and late packets make the received count pass
    // the highest ID, and an ID of 0xFFFFFFFF must not wrap to a divisor of 0.
    const int64_t received = NumRecNoAck;
    const int64_t highest = int64_t(id) + 1;
    NumLost = int32_t(std::clamp<int64_t>(highest - received, 0, INT32_MAX));
    if (id > 0) {
        PercentLost = int32_t(std::clamp<int64_t>(100 - received * 100 / highest, 0, 100));
    }
}

// Read packets count too while they are still in the queue. Receive_Data_Ack uses this both to
// spot duplicates ahead of the sequence and to close gaps.
bool ConnectionClass::Holds_Data_Ack(uint32_t id)
{
    for (int32_t i = 0; i < Queue->ReceiveCount; ++i) {
        const ReceiveQueueType* slot = Queue->Get_Receive(i);
        if (slot != nullptr && slot->BufLen >= CommHeaderType::SIZE) {
            const CommHeaderType held = CommHeaderType::Read(slot->Buffer);
            if (held.Code == PACKET_DATA_ACK && held.PacketID == id) {
                return true;
            }
        }
    }
    return false;
}

// True when the packet is held or was received before, and in both cases it is acknowledged. False
// means it was dropped without an acknowledgement, so the peer keeps it and sends it again.
bool ConnectionClass::Receive_Data_Ack(const uint8_t* packet, int32_t length, const CommHeaderType& header)
{
    const uint32_t id = header.PacketID;
    const uint32_t next = LastSeqID + 1;  // 0 before the first
    const bool had = (LastSeqID != NO_LIMIT && id <= LastSeqID) || Holds_Data_Ack(id);
    // The distance test below is unsigned and relies on older IDs having been caught as duplicates
    // above. With next at 5 and 8 receive slots, IDs 5 to 12 pass and 13 is dropped.
    if (!had) {
        // Further ahead than the receive queue could ever bridge: it would
        // hold its slot for ever. Dropped unacknowledged; the peer resends.
        if (id - next >= uint32_t(Queue->MaxReceive)) {
            return false;
        }
        if (Queue->MaxReceive - Queue->ReceiveCount <= 1 && id != next) {
            return false;
        }
        if (!Queue->Queue_Receive(packet, length)) {
            return false;
        }
        ++NumRecAck;
        // Closing a gap may release packets that came early: with LastSeqID 4 and IDs 6 and 7
        // held, the arrival of 5 moves LastSeqID to 5, then 6, then 7.
        if (id == next) {
            LastSeqID = id;
            while (Holds_Data_Ack(LastSeqID + 1)) {
                ++LastSeqID;
            }
        }
    }
    CommHeaderType ack;
    ack.MagicNumber = MagicNum;
    ack.Code = PACKET_ACK;
    ack.RouterMask = 0;
    ack.PacketID = id;
    uint8_t bytes[CommHeaderType::SIZE];
    ack.Write(bytes);
    // The acknowledgement bypasses the send queue and is not repeated on a timer. If it is lost,
    // the peer resends the data, which is then recognised as a duplicate and acknowledged again.
    Send(bytes, CommHeaderType::SIZE, nullptr, 0, Via_Router_Channel(*this));
    return true;
}

// Takes the first unread packet in queue order that is due. NOACK data is due at once, ACK data
// only when its ID follows LastReadID, so an early arrival is passed over until its predecessors
// are read. The slot is only marked; Service_Receive_Queue frees it.
bool ConnectionClass::Get_Packet(void* buf, int32_t buf_size, int32_t* buflen)
{
    for (int32_t i = 0; i < Queue->ReceiveCount; ++i) {
        ReceiveQueueType* slot = Queue->Get_Receive(i);
        if (slot == nullptr || slot->IsRead || slot->BufLen < CommHeaderType::SIZE) {
            continue;
        }
        const CommHeaderType header = CommHeaderType::Read(slot->Buffer);
        if (header.Code == PACKET_DATA_ACK && header.PacketID != LastReadID + 1) {
            continue;
        }
        const int32_t length = slot->BufLen - CommHeaderType::SIZE;
        // Tested before LastReadID and IsRead change, so the same packet is offered again on the
        // next call. Until the caller brings enough room, it also holds up the packets behind it.
        if (length > 0 && (buf == nullptr || length > buf_size)) {
            return false;
        }
        if (header.Code == PACKET_DATA_ACK) {
            LastReadID = header.PacketID;
        }
        slot->IsRead = 1;
        if (length > 0) {
            std::memcpy(buf, slot->Buffer + CommHeaderType::SIZE, size_t(length));
        }
        if (buflen != nullptr) {
            *buflen = std::max(length, 0);
        }
        return true;
    }
    return false;
}

bool ConnectionClass::Service()
{
    return Service_Send_Queue() && Service_Receive_Queue();
}

int32_t ConnectionClass::Discard_Failed_Packets()
{
    return 0;
}

bool ConnectionClass::Service_Send_Queue()
{
    const uint32_t now = Get_Tick_Count();

    // Finished packets go first. The index stays put after a removal, because the next entry then
    // takes the removed one's place.
    for (int32_t i = 0; i < Queue->SendCount;) {
        SendQueueType* slot = Queue->Get_Send(i);
        if (slot == nullptr || !slot->IsACK) {
            ++i;
            continue;
        }
        // Only ACK data yields a delay sample; a NOACK slot set its own flag when it was
        // transmitted, so its time says nothing about the peer.
        if (slot->BufLen >= CommHeaderType::SIZE && CommHeaderType::Read(slot->Buffer).Code == PACKET_DATA_ACK) {
            Queue->Add_Delay(now - slot->FirstTime);
        }
        Queue->UnQueue_Send(nullptr, 0, nullptr, i);
    }

    const bool router = Via_Router_Channel(*this);
    bool good = true;
    const int32_t count = Queue->SendCount;
    for (int32_t i = 0; i < count; ++i) {
        SendQueueType* slot = Queue->Get_Send(i);
        // The wait must exceed RetryDelta: with 2, a packet last sent two ticks ago waits and one
        // sent three ticks ago goes out.
        if (slot == nullptr || slot->IsACK || now - slot->LastTime <= RetryDelta) {
            continue;
        }
        // The result is not looked at: a packet the transport refuses still counts as a
        // transmission, and ACK data gets another turn after RetryDelta.
        Send(slot->Buffer, slot->BufLen, slot->ExtraBuffer, slot->ExtraLen, router);
        slot->LastTime = now;
        if (slot->SendCount == 0) {
            // The timeout and the delay sample run from the first transmission, not from the time
            // of queueing.
            slot->FirstTime = now;
            if (slot->BufLen >= CommHeaderType::SIZE &&
                CommHeaderType::Read(slot->Buffer).Code == PACKET_DATA_NOACK) {
                // One transmission is all NOACK data gets; the flag lets the next call remove it.
                slot->IsACK = 1;
            }
        } else {
            ++NumResends;
        }
        ++slot->SendCount;
        // SendCount already includes this transmission, so a MaxRetries of 3 fails on the fourth.
        // The failed packet stays queued and is still resent; an acknowledgement or a derived
        // class's Discard_Failed_Packets takes it out.
        if ((MaxRetries != NO_LIMIT && slot->SendCount > MaxRetries) ||
            (Timeout != NO_LIMIT && slot->LastTime - slot->FirstTime > Timeout)) {
            slot->IsFailed = 1;
            good = false;
        }
    }
    return good;
}

// With LastSeqID at 7, a read packet 6 is freed, since the ID comparison alone now identifies its
// duplicates, while 7 stays until 8 has arrived.
bool ConnectionClass::Service_Receive_Queue()
{
    for (int32_t i = 0; i < Queue->ReceiveCount;) {
        const ReceiveQueueType* slot = Queue->Get_Receive(i);
        bool remove = false;
        if (slot != nullptr && slot->IsRead && slot->BufLen >= CommHeaderType::SIZE) {
            const CommHeaderType header = CommHeaderType::Read(slot->Buffer);
            // The newest in-sequence packet stays, so that its duplicates
            // are still known.
            remove = header.Code == PACKET_DATA_NOACK ||
                     (header.Code == PACKET_DATA_ACK && header.PacketID < LastSeqID);
        }
        if (remove) {
            Queue->UnQueue_Receive(nullptr, 0, nullptr, i);
        } else {
            ++i;
        }
    }
    return true;
}

bool ConnectionClass::Send(const void* /*buf*/, int32_t /*buflen*/, const void* /*extrabuf*/, int32_t /*extralen*/,
                           bool /*via_router_channel*/)
{
    return false;
}

namespace {

constexpr const char* SERIAL = "Serial port, modem settings, phone book, null-modem link";

}  // namespace

std::vector<ConnectionRowOwner> Missing_Connection_Rows()
{
    std::vector<ConnectionRowOwner> missing = {
        {"NullModemConnClass::Send (serial frames)", SERIAL},
    };
    return missing;
}
