#pragma once
#include <atomic>
#include <cstdint>

// Sound flags.
enum : uint32_t {
    VQASND_UNDERRUN = 128,  // silence was handed out for want of sound
    VQASND_ENDED = 256,     // no more sound will come
    VQASND_FINISHED = 512,  // the last sound has been handed out
    VQASND_DRY = 1024,      // the block after the play block was empty (sound sync)
};

// Decoded movie sound in a ring of equal blocks, shared without a lock
// between the frame loader (which fills blocks) and the sound handler's
// thread (which takes them with Get_Block and returns them with
// Block_Done). A block's full flag says who owns it: the loader writes only
// into empty blocks and sets the flag (release) when a block is complete; the
// handler reads only full blocks (acquire) and clears the flag (release)
// when it has played one. Everything else on the handler's side (play
// position, outstanding block, silence counts) is touched by that thread
// only, and the loader's state by the loader only; Clear and Reset_Play are
// for a stopped stream.
class VQASoundRing {
public:
    // Hands a block to the sound handler (from inside Get_Block).
    using Deliver = void (*)(void* context, const uint8_t* data, int32_t bytes);

    VQASoundRing() = default;
    VQASoundRing(const VQASoundRing&) = delete;
    VQASoundRing& operator=(const VQASoundRing&) = delete;

    // Bytes of bookkeeping memory for a ring of blocks blocks and a pending
    // buffer of pending_size bytes (slack for in-place decoding included).
    static int64_t Extra_Bytes(int32_t blocks, int32_t block_size, int32_t pending_size);
    // Lays the ring over data (blocks × block_size bytes) and extra
    // (Extra_Bytes, zero-filled).
    void Attach(uint8_t* data, int32_t blocks, int32_t block_size, uint8_t* extra, int32_t pending_size);
    void Detach();
    bool Attached() const { return Data != nullptr; }

    void Set_Deliver(Deliver deliver, void* context)
    {
        DeliverTo = deliver;
        DeliverContext = context;
    }
    // With sound sync the handler's side reports a ring about to run dry.
    void Set_Sync(bool sync) { Sync = sync; }

    // Sound handler's side.
    int32_t Get_Block();
    int32_t Block_Done(const void* data);

    // Loader's side. Decoded sound waits in the pending buffer (at most
    // Pending_Size bytes, decoded in place from the buffer's tail within
    // Pending_Room) until Flush moves it into the ring: VQAERR_NONE,
    // VQAERR_SLEEPING (no room yet) or VQAERR_READ (the sound can never
    // fit).
    uint8_t* Pending_Area() const { return Pending; }
    int32_t Pending_Size() const { return PendingSize; }
    int32_t Pending_Room() const { return PendingRoom; }
    int32_t Pending_Length() const { return PendingLength; }
    void Set_Pending(int32_t bytes) { PendingLength = bytes; }
    void Drop_Pending() { PendingLength = 0; }
    int32_t Flush();
    // Sound that goes into the empty ring directly, decoded at its start:
    // Can_Place_Direct says whether the ring is idle and empty, and
    // Commit_Direct takes the decoded bytes in (less the bytes to skip).
    bool Can_Place_Direct() const;
    void Commit_Direct(int32_t bytes);
    // Bytes of coming sound to discard.
    void Set_Skip(int64_t bytes) { SkipBytes = bytes; }
    // No more sound: after the last partial block the handler's side
    // reports the end.
    void End() { Flags.fetch_or(VQASND_ENDED, std::memory_order_release); }

    // Stopped stream only: every block empty and zeroed, nothing pending,
    // nothing to skip, both positions at the start.
    void Clear();
    // Stopped stream only: back to the first block, nothing outstanding,
    // underruns and the underrun, ended, finished and dry flags cleared.
    void Reset_Play();
    // Stopped stream only: bytes of silence (at most the ring) lead the
    // sound; the blocks they fill are full.
    void Lead_Silence(int32_t bytes);

    // Takes the dry report.
    bool Take_Dry() { return (Flags.fetch_and(~VQASND_DRY, std::memory_order_acq_rel) & VQASND_DRY) != 0; }
    uint32_t Sound_Flags() const { return Flags.load(std::memory_order_acquire); }
    bool Block_Full(int32_t block) const;
    uint32_t Underruns() const { return UnderrunCount.load(std::memory_order_relaxed); }
    uint32_t Waits() const { return WaitCount; }
    int32_t Blocks() const { return BlockCount; }
    int32_t Block_Size() const { return BlockSize; }
    int32_t Size() const { return RingSize; }
    const uint8_t* Data_Start() const { return Data; }
    const uint8_t* Silence_Block() const { return SilenceBlock; }
    int32_t Write_Position() const { return WritePos.load(std::memory_order_relaxed); }

private:
    void Mark_Full(int32_t first, int32_t count);

    uint8_t* Data = nullptr;
    int32_t RingSize = 0;
    int32_t BlockSize = 0;
    int32_t BlockCount = 0;
    std::atomic<uint8_t>* Full = nullptr;
    uint16_t* Silence = nullptr;  // silence blocks queued behind each block
    uint8_t* Pending = nullptr;
    int32_t PendingSize = 0;
    int32_t PendingRoom = 0;
    int32_t PendingLength = 0;
    int64_t SkipBytes = 0;
    uint8_t* SilenceBlock = nullptr;
    std::atomic<int32_t> WritePos{0};
    uint32_t WaitCount = 0;
    bool Sync = false;

    // Sound handler's side.
    int32_t PlayBlock = 0;
    int32_t PlayOffset = 0;
    int32_t Outstanding = -1;  // oldest block handed out and not yet done
    int32_t OutstandingOffset = 0;

    std::atomic<uint32_t> Flags{0};
    std::atomic<uint32_t> UnderrunCount{0};
    Deliver DeliverTo = nullptr;
    void* DeliverContext = nullptr;
};
