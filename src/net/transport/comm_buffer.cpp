/*
 * Stores packets in fixed slots and keeps their sequence in a separate array of slot numbers, so
 * removing one shifts integers, not payload bytes. Each queue call builds a short-lived QueueView
 * over the send or receive fields, and one shared template does the work for both. Slot buffers
 * are allocated in the constructor, reused through every clear and freed only in the destructor.
 * Response-time averaging and the decoding of packets for the debug dump work beside the queues
 * without changing them.
 */
#include "net/transport/comm_buffer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/byte_order.h"
#include "net/transport/connection.h"

namespace {

// Buffer and ExtraBuffer are left alone because the slot keeps them for reuse; old bytes remain,
// hidden by the zero lengths.
void Clear_Slot(SendQueueType& slot)
{
    slot.IsActive = 0;
    slot.IsACK = 0;
    slot.IsFailed = 0;
    slot.FirstTime = 0;
    slot.LastTime = 0;
    slot.SendCount = 0;
    slot.BufLen = 0;
    slot.ExtraLen = 0;
}

void Clear_Slot(ReceiveQueueType& slot)
{
    slot.IsActive = 0;
    slot.IsRead = 0;
    slot.IsFailed = 0;
    slot.BufLen = 0;
    slot.ExtraLen = 0;
}

template <class Slot>
void Allocate_Slots(Slot* slots, int32_t count, int32_t maxlen, int32_t extralen)
{
    for (int32_t i = 0; i < count; ++i) {
        slots[i].Buffer = new uint8_t[size_t(maxlen)]();
        slots[i].ExtraBuffer = extralen > 0 ? new uint8_t[size_t(extralen)]() : nullptr;
    }
}

template <class Slot>
void Free_Slots(Slot* slots, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        delete[] slots[i].Buffer;
        // Without extra data this pointer is null, which delete[] accepts.
        delete[] slots[i].ExtraBuffer;
    }
    delete[] slots;
}

template <class Slot>
void Empty_Queue(Slot* slots, int32_t* order, int32_t max, int32_t& count)
{
    for (int32_t i = 0; i < max; ++i) {
        Clear_Slot(slots[i]);
        order[i] = 0;
    }
    count = 0;
}

// One queue of a CommBufferClass, by reference to its fields.
template <class Slot>
struct QueueView {
    Slot* Slots;
    int32_t* Order;
    int32_t Max;
    // References, so that the const methods below still update the owner's own counters.
    int32_t& Count;
    uint32_t& Total;
    int32_t MaxPacket;
    int32_t MaxExtra;

    Slot* At(int32_t index) const
    {
        if (index < 0 || index >= Count) {
            return nullptr;
        }
        // Positions and slot numbers differ: with Order {2, 0}, position 0 is Slots[2].
        Slot* slot = &Slots[Order[index]];
        return slot->IsActive ? slot : nullptr;
    }

    bool Queue(const void* buf, int32_t buflen, const void* extrabuf, int32_t extralen) const
    {
        // Everything is checked before the first write, so a refused packet changes nothing. A
        // null buf is accepted only with length 0.
        if (Count >= Max || buflen < 0 || buflen > MaxPacket || (buf == nullptr && buflen > 0)) {
            return false;
        }
        // Removals leave holes, so Count cannot serve as the next slot number. With slots 0, 1 and
        // 2 filled, removing position 0 leaves Order {1, 2}; the next packet takes slot 0 and
        // Order becomes {1, 2, 0}.
        int32_t free = 0;
        while (free < Max && Slots[free].IsActive) {
            ++free;
        }
        if (free == Max) {
            return false;
        }
        Slot& slot = Slots[free];
        Clear_Slot(slot);
        slot.IsActive = 1;
        if (buflen > 0) {
            std::memcpy(slot.Buffer, buf, size_t(buflen));
        }
        slot.BufLen = buflen;
        // The size test also keeps the copy away from a null ExtraBuffer when MaxExtra is 0. If it
        // fails, ExtraLen stays 0 from Clear_Slot.
        if (extrabuf != nullptr && extralen > 0 && extralen <= MaxExtra) {
            std::memcpy(slot.ExtraBuffer, extrabuf, size_t(extralen));
            slot.ExtraLen = extralen;
        }
        Order[Count++] = free;
        // Counts accepted packets; UnQueue does not lower it.
        ++Total;
        return true;
    }

    bool UnQueue(void* buf, int32_t buf_size, int32_t* buflen, int32_t index, void* extrabuf, int32_t extra_size,
                 int32_t* extralen) const
    {
        Slot* slot = At(index);
        if (slot == nullptr) {
            return false;
        }
        // A null buf discards the packet, and buflen is then not written.
        const bool copy = buf != nullptr;
        const bool copy_extra = extrabuf != nullptr && extralen != nullptr;
        // Both sizes are tested before either copy, so a refusal leaves the caller's buffers
        // untouched as well as the queue.
        if ((copy && slot->BufLen > buf_size) || (copy_extra && slot->ExtraLen > extra_size)) {
            return false;
        }
        if (copy) {
            if (slot->BufLen > 0) {
                std::memcpy(buf, slot->Buffer, size_t(slot->BufLen));
            }
            if (buflen != nullptr) {
                *buflen = slot->BufLen;
            }
        }
        if (copy_extra) {
            if (slot->ExtraLen > 0) {
                std::memcpy(extrabuf, slot->ExtraBuffer, size_t(slot->ExtraLen));
            }
            *extralen = slot->ExtraLen;
        }
        // Must follow the copies, which still need the lengths; clearing IsActive lets Queue reuse
        // the slot.
        Clear_Slot(*slot);
        // Closes the gap; the forward copy may overlap because it moves entries down. Order {4, 7,
        // 2} with index 1 becomes {4, 2, 2}, then the line below makes it {4, 2, 0} with Count 2.
        std::copy(Order + index + 1, Order + Count, Order + index);
        Order[--Count] = 0;
        return true;
    }
};

}  // namespace

// The array sizes read MaxSend and MaxReceive, so those members must stay declared before the
// arrays in the class. Negative arguments become 0, giving a queue that refuses every packet.
CommBufferClass::CommBufferClass(int32_t numsend, int32_t numreceive, int32_t maxlen, int32_t extralen)
    : MaxSend(std::max(numsend, 0))
    , MaxReceive(std::max(numreceive, 0))
    , MaxPacketSize(std::max(maxlen, 0))
    , MaxExtraSize(std::max(extralen, 0))
    , SendQueue(new SendQueueType[size_t(MaxSend)]())
    , SendIndex(new int32_t[size_t(MaxSend)]())
    , ReceiveQueue(new ReceiveQueueType[size_t(MaxReceive)]())
    , ReceiveIndex(new int32_t[size_t(MaxReceive)]())
{
    Allocate_Slots(SendQueue, MaxSend, MaxPacketSize, MaxExtraSize);
    Allocate_Slots(ReceiveQueue, MaxReceive, MaxPacketSize, MaxExtraSize);
    Init();
}

CommBufferClass::~CommBufferClass()
{
    // Relies on MaxSend still holding its constructor value, since it sets how many slot buffers
    // are freed.
    Free_Slots(SendQueue, MaxSend);
    Free_Slots(ReceiveQueue, MaxReceive);
    delete[] SendIndex;
    delete[] ReceiveIndex;
}

void CommBufferClass::Init()
{
    Empty_Queue(SendQueue, SendIndex, MaxSend, SendCount);
    Empty_Queue(ReceiveQueue, ReceiveIndex, MaxReceive, ReceiveCount);
    SendTotal = 0;
    ReceiveTotal = 0;
    DelaySum = 0;
    NumDelay = 0;
    MeanDelay = 0;
    MaxDelay = 0;
    DebugOffset = 0;
    DebugSize = 0;
    DebugNames = nullptr;
    DebugMaxNames = 0;
}

void CommBufferClass::Init_Send_Queue()
{
    Empty_Queue(SendQueue, SendIndex, MaxSend, SendCount);
}

bool CommBufferClass::Queue_Send(const void* buf, int32_t buflen, const void* extrabuf, int32_t extralen)
{
    const QueueView<SendQueueType> queue{SendQueue, SendIndex, MaxSend, SendCount, SendTotal, MaxPacketSize,
                                         MaxExtraSize};
    return queue.Queue(buf, buflen, extrabuf, extralen);
}

bool CommBufferClass::Queue_Receive(const void* buf, int32_t buflen, const void* extrabuf, int32_t extralen)
{
    const QueueView<ReceiveQueueType> queue{ReceiveQueue, ReceiveIndex, MaxReceive, ReceiveCount, ReceiveTotal,
                                            MaxPacketSize, MaxExtraSize};
    return queue.Queue(buf, buflen, extrabuf, extralen);
}

bool CommBufferClass::UnQueue_Send(void* buf, int32_t buf_size, int32_t* buflen, int32_t index, void* extrabuf,
                                   int32_t extra_size, int32_t* extralen)
{
    const QueueView<SendQueueType> queue{SendQueue, SendIndex, MaxSend, SendCount, SendTotal, MaxPacketSize,
                                         MaxExtraSize};
    return queue.UnQueue(buf, buf_size, buflen, index, extrabuf, extra_size, extralen);
}

bool CommBufferClass::UnQueue_Receive(void* buf, int32_t buf_size, int32_t* buflen, int32_t index, void* extrabuf,
                                      int32_t extra_size, int32_t* extralen)
{
    const QueueView<ReceiveQueueType> queue{ReceiveQueue, ReceiveIndex, MaxReceive, ReceiveCount, ReceiveTotal,
                                            MaxPacketSize, MaxExtraSize};
    return queue.UnQueue(buf, buf_size, buflen, index, extrabuf, extra_size, extralen);
}

SendQueueType* CommBufferClass::Get_Send(int32_t index)
{
    const QueueView<SendQueueType> queue{SendQueue, SendIndex, MaxSend, SendCount, SendTotal, MaxPacketSize,
                                         MaxExtraSize};
    return queue.At(index);
}

ReceiveQueueType* CommBufferClass::Get_Receive(int32_t index)
{
    const QueueView<ReceiveQueueType> queue{ReceiveQueue, ReceiveIndex, MaxReceive, ReceiveCount, ReceiveTotal,
                                            MaxPacketSize, MaxExtraSize};
    return queue.At(index);
}

void CommBufferClass::Add_Delay(uint32_t delay)
{
    // Tied to the shift by 8 and the 0xFF mask below, which divide by 256; change them together.
    constexpr uint32_t SAMPLES = 256;
    if (NumDelay < SAMPLES) {
        ++NumDelay;
        DelaySum += delay;
        MeanDelay = DelaySum / NumDelay;
    } else {
        // No sample history is kept, so the current mean is taken out in place of the oldest
        // sample. With sum 25600 and mean 100, a delay of 300 gives 25800; the shift yields 100,
        // and the remainder 200 rounds it up to 101.
        DelaySum = DelaySum + delay - MeanDelay;
        MeanDelay = (DelaySum >> 8) + ((DelaySum & 0xFF) > 127 ? 1 : 0);
    }
    MaxDelay = std::max(MaxDelay, delay);
}

void CommBufferClass::Reset_Response_Time(bool full)
{
    if (full) {
        DelaySum = 0;
        NumDelay = 0;
        MeanDelay = 0;
        MaxDelay = 0;
    } else {
        // The old mean counts as one sample, so new delays soon outweigh it: mean 40 followed by a
        // delay of 60 gives 100 / 2 = 50.
        DelaySum = MeanDelay;
        NumDelay = 1;
        MaxDelay = MeanDelay;
    }
}

void CommBufferClass::Configure_Debug(int32_t offset, int32_t size, const char* const* names, int32_t namebase,
                                      int32_t maxnames)
{
    DebugOffset = offset;
    DebugSize = size;
    DebugNames = names;
    DebugNameBase = namebase;
    DebugMaxNames = maxnames;
}

void CommBufferClass::Debug_Fields(const uint8_t* packet, int32_t length, uint32_t& id, char* text,
                                   int32_t size) const
{
    // Set first, so a packet shorter than the header yields ID 0 and empty text.
    id = 0;
    std::snprintf(text, size_t(size), "%s", "");
    if (length < CommHeaderType::SIZE) {
        return;
    }
    const CommHeaderType header = CommHeaderType::Read(packet);
    id = header.PacketID;
    const char* command = Command_Name(header.Code);
    const int32_t width = (DebugSize == 1 || DebugSize == 2) ? DebugSize : 4;
    // The sum is 64-bit so a huge offset cannot overflow. Offset 20 with width 4 needs a length of
    // at least 24; otherwise only the command is shown.
    if (DebugOffset < 0 || int64_t(DebugOffset) + width > length) {
        std::snprintf(text, size_t(size), "%-5s", command != nullptr ? command : "?");
        return;
    }
    const uint8_t* at = packet + DebugOffset;
    // The narrow casts extend the sign: a single byte 0xFF reads as -1, not 255.
    const int32_t value = width == 1   ? int32_t(int8_t(*at))
                          : width == 2 ? int32_t(int16_t(Read_LE16(at)))
                                       : int32_t(Read_LE32(at));
    // Also 64-bit, so extreme values cannot wrap into the table's range. Value 103 with base 100
    // picks entry 3.
    const int64_t name = int64_t(value) - DebugNameBase;
    const char* label = "";
    if (DebugNames != nullptr && DebugMaxNames > 0 && name >= 0 && name < DebugMaxNames && DebugNames[name] != nullptr) {
        label = DebugNames[name];
    }
    // The label is padded or cut to ten characters, which keeps the dump's columns aligned.
    std::snprintf(text, size_t(size), "%-5s %6d %-10.10s", command != nullptr ? command : "?", value, label);
}
