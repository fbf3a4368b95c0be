#pragma once
#include <cstdint>

// One send slot. The three flags are the low bits of one 32-bit word.
struct SendQueueType {
    uint32_t IsActive : 1;  // the slot holds a packet
    // Needs no further sending: acknowledged, or sent once without needing it.
    uint32_t IsACK : 1;
    // Outlived its connection's retry count or time-out.
    uint32_t IsFailed : 1;
    // Ticks of the first and the latest transmission (0 until sent).
    uint32_t FirstTime;
    uint32_t LastTime;
    uint32_t SendCount;  // transmissions so far
    int32_t BufLen;
    uint8_t* Buffer;
    int32_t ExtraLen;
    uint8_t* ExtraBuffer;  // null when the queue keeps no extra data
};

// One receive slot.
struct ReceiveQueueType {
    uint32_t IsActive : 1;
    uint32_t IsRead : 1;  // handed to the reader
    uint32_t IsFailed : 1;
    int32_t BufLen;
    uint8_t* Buffer;
    int32_t ExtraLen;
    uint8_t* ExtraBuffer;
};

// The send and receive queues of one connection: fixed slots allocated once,
// each with a packet buffer and an optional extra buffer for side data (the
// global channel keeps the peer's address there). Pure bookkeeping: nothing
// here sends or receives. A queue position counts from the oldest packet (0).
class CommBufferClass {
public:
    // extralen 0: the slots keep no extra data.
    CommBufferClass(int32_t numsend, int32_t numreceive, int32_t maxlen, int32_t extralen = 0);
    virtual ~CommBufferClass();

    CommBufferClass(const CommBufferClass&) = delete;
    CommBufferClass& operator=(const CommBufferClass&) = delete;

    // Both queues empty, statistics and debug settings cleared (the debug
    // name table's first value stays).
    void Init();
    // The send queue only; SendTotal, the receive queue and the statistics
    // stay.
    void Init_Send_Queue();

    // Appends a copy of the packet. False, and nothing changed, when the queue
    // is full or the length is negative or above MaxPacketSize. Extra data
    // that does not fit MaxExtraSize is dropped and the packet kept.
    bool Queue_Send(const void* buf, int32_t buflen, const void* extrabuf = nullptr, int32_t extralen = 0);
    bool Queue_Receive(const void* buf, int32_t buflen, const void* extrabuf = nullptr, int32_t extralen = 0);

    // Removes the packet at a queue position; later packets keep their order.
    // A non-null buf receives the packet (buf_size bytes at most) and buflen
    // its length; extrabuf with extralen likewise the extra data. A packet or
    // extra data larger than its buffer refuses the removal: false, and the
    // packet stays queued.
    bool UnQueue_Send(void* buf, int32_t buf_size, int32_t* buflen, int32_t index, void* extrabuf = nullptr,
                      int32_t extra_size = 0, int32_t* extralen = nullptr);
    bool UnQueue_Receive(void* buf, int32_t buf_size, int32_t* buflen, int32_t index, void* extrabuf = nullptr,
                         int32_t extra_size = 0, int32_t* extralen = nullptr);

    // The slot at a queue position; null outside 0 .. count - 1. Valid until
    // the slot is removed.
    SendQueueType* Get_Send(int32_t index);
    ReceiveQueueType* Get_Receive(int32_t index);

    // One response time in ticks: a plain mean of up to 256 samples, then a
    // moving average over 256.
    void Add_Delay(uint32_t delay);
    uint32_t Avg_Response_Time() const { return MeanDelay; }
    uint32_t Max_Response_Time() const { return MaxDelay; }
    // full: all statistics 0; else the mean stays as the one sample held.
    void Reset_Response_Time(bool full);

    // How the debug dump names a value inside the payload: the signed value
    // of `size` bytes (1, 2, else 4) at `offset` of the packet, shown as
    // names[value - namebase] when that index lies in 0 .. maxnames - 1.
    void Configure_Debug(int32_t offset, int32_t size, const char* const* names, int32_t namebase,
                         int32_t maxnames);
    // Both queues on the current debug page; refresh clears the page and
    // draws the headings first.
    void Mono_Debug_Print(bool refresh);

    int32_t MaxSend;
    int32_t MaxReceive;
    int32_t MaxPacketSize;
    int32_t MaxExtraSize;
    uint32_t DelaySum = 0;
    uint32_t NumDelay = 0;
    uint32_t MeanDelay = 0;
    uint32_t MaxDelay = 0;
    SendQueueType* SendQueue;
    int32_t SendCount = 0;
    uint32_t SendTotal = 0;
    int32_t* SendIndex;
    ReceiveQueueType* ReceiveQueue;
    int32_t ReceiveCount = 0;
    uint32_t ReceiveTotal = 0;
    int32_t* ReceiveIndex;
    int32_t DebugOffset = 0;
    int32_t DebugSize = 0;
    const char* const* DebugNames = nullptr;
    int32_t DebugNameBase = 0;
    int32_t DebugMaxNames = 0;

private:
    void Mono_Debug_Print_Slots();
    void Mono_Debug_Print_Dense();
    // The dump's decoding of a packet: its ID, and its command name with the
    // configured value and that value's name as text.
    void Debug_Fields(const uint8_t* packet, int32_t length, uint32_t& id, char* text, int32_t size) const;
};
