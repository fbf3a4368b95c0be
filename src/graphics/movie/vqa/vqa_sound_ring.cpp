/*
 * Passes decoded sound from a loader to a sound handler's thread through a ring of equal blocks,
 * with an atomic full flag per block as the hand-over. Sound waits in a pending buffer until Flush
 * copies it in, or is decoded straight into an empty ring and taken in by Commit_Direct. Get_Block
 * delivers full blocks in order, or silence when the next one is empty, and Block_Done empties
 * them once played. Attach must come before any of this.
 */
#include "graphics/movie/vqa/vqa_sound_ring.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "graphics/movie/vqa/vqa_result.h"

namespace {

int64_t Aligned(int64_t bytes)
{
    // Rounds up to a multiple of 8, so 13 becomes 16 and 16 stays.
    return (bytes + 7) & ~int64_t{7};
}

// Stereo ADPCM decoded in place needs half its packed size beyond the
// decoded bytes; packed data are at most a quarter of those.
int64_t Pending_Room_For(int32_t pending_size)
{
    // Half of a quarter is an eighth: 4096 decoded bytes get 4096 + 512 + 8 = 4616 bytes.
    return int64_t{pending_size} + pending_size / 8 + 8;
}

}  // namespace

int64_t VQASoundRing::Extra_Bytes(int32_t blocks, int32_t block_size, int32_t pending_size)
{
    // The terms follow the layout in Attach: full flags, silence counts, pending buffer, silence
    // block. A change to one must be made in the other.
    return Aligned(blocks) + Aligned(int64_t{blocks} * 2) + Aligned(Pending_Room_For(pending_size)) + block_size;
}

void VQASoundRing::Attach(uint8_t* data, int32_t blocks, int32_t block_size, uint8_t* extra, int32_t pending_size)
{
    Data = data;
    BlockCount = blocks;
    BlockSize = block_size;
    RingSize = blocks * block_size;
    uint8_t* at = extra;
    Full = new (at) std::atomic<uint8_t>[static_cast<size_t>(blocks)];
    for (int32_t i = 0; i < blocks; ++i) {
        Full[i].store(0, std::memory_order_relaxed);
    }
    at += Aligned(blocks);
    Silence = reinterpret_cast<uint16_t*>(at);
    at += Aligned(int64_t{blocks} * 2);
    Pending = at;
    PendingSize = pending_size;
    PendingRoom = static_cast<int32_t>(Pending_Room_For(pending_size));
    at += Aligned(PendingRoom);
    // Nothing here writes to this block, so its silence depends on extra arriving zero-filled.
    SilenceBlock = at;
    Clear();
    Reset_Play();
}

void VQASoundRing::Detach()
{
    Data = nullptr;
    Full = nullptr;
    Silence = nullptr;
    Pending = nullptr;
    SilenceBlock = nullptr;
    RingSize = BlockSize = BlockCount = PendingSize = PendingRoom = PendingLength = 0;
}

bool VQASoundRing::Block_Full(int32_t block) const
{
    return Data != nullptr && block >= 0 && block < BlockCount && Full[block].load(std::memory_order_acquire) != 0;
}

void VQASoundRing::Mark_Full(int32_t first, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        Full[(first + i) % BlockCount].store(1, std::memory_order_release);
    }
}

int32_t VQASoundRing::Get_Block()
{
    if (Data == nullptr) {
        return 0;
    }
    // The flags are loaded before the full flag is tested: a load that sees VQASND_ENDED also sees
    // the blocks marked before End was called.
    const uint32_t flags = Flags.load(std::memory_order_acquire);
    if ((flags & VQASND_FINISHED) != 0) {
        return 0;
    }
    // Looks one block ahead, so that the dry report is raised while the play block may still have
    // sound.
    if (Sync && (flags & VQASND_ENDED) == 0 && !Block_Full((PlayBlock + 1) % BlockCount)) {
        Flags.fetch_or(VQASND_DRY, std::memory_order_acq_rel);
    }
    if (Full[PlayBlock].load(std::memory_order_acquire) != 0) {
        // Only the oldest block out is noted; blocks delivered after it are reached by Block_Done
        // stepping on from there.
        if (Outstanding < 0) {
            Outstanding = PlayBlock;
            OutstandingOffset = PlayOffset;
        }
        Silence[PlayBlock] = 0;
        const uint8_t* block = Data + PlayOffset;
        ++PlayBlock;
        PlayOffset += BlockSize;
        if (PlayBlock == BlockCount) {
            PlayBlock = 0;
            PlayOffset = 0;
        }
        if (DeliverTo != nullptr) {
            DeliverTo(DeliverContext, block, BlockSize);
        }
        return BlockSize;
    }
    if ((flags & VQASND_ENDED) == 0) {
        // Silence stands in; the block before keeps its place until the
        // silence has been played.
        Flags.fetch_or(VQASND_UNDERRUN, std::memory_order_acq_rel);
        UnderrunCount.fetch_add(1, std::memory_order_relaxed);
        ++Silence[PlayBlock == 0 ? BlockCount - 1 : PlayBlock - 1];
        if (DeliverTo != nullptr) {
            DeliverTo(DeliverContext, SilenceBlock, BlockSize);
        }
        return BlockSize;
    }
    Flags.fetch_or(VQASND_FINISHED, std::memory_order_acq_rel);
    const int32_t end = WritePos.load(std::memory_order_acquire);
    // The last, partly written block never got its full flag. With the play offset at 4096 and the
    // write position at 5000, its 904 bytes are delivered, and later calls return 0.
    if (end > PlayOffset) {
        if (DeliverTo != nullptr) {
            DeliverTo(DeliverContext, Data + PlayOffset, end - PlayOffset);
        }
        return end - PlayOffset;
    }
    return 0;
}

int32_t VQASoundRing::Block_Done(const void* data)
{
    if (Data == nullptr) {
        return VQAERR_NO_BLOCK_OUT;
    }
    const bool silence = data == SilenceBlock;
    // Silence is recognized by its address; any other block must be the oldest one out, so blocks
    // have to be reported in the order of delivery.
    if (!silence && (Outstanding < 0 || data != Data + OutstandingOffset)) {
        return VQAERR_BLOCK_MISMATCH;
    }
    if (Outstanding < 0) {
        return VQAERR_NO_BLOCK_OUT;
    }
    // With one silence behind a block, the first report uses up the count and the second empties
    // the block.
    if (Silence[Outstanding] != 0) {
        --Silence[Outstanding];
        return VQAERR_NONE;
    }
    Full[Outstanding].store(0, std::memory_order_release);
    const int32_t next = (Outstanding + 1) % BlockCount;
    // The next full block becomes the outstanding one even if it has not been handed out yet;
    // otherwise Get_Block sets it again.
    if (Full[next].load(std::memory_order_acquire) != 0) {
        Outstanding = next;
        OutstandingOffset = next * BlockSize;
    } else {
        Outstanding = -1;
    }
    return VQAERR_NONE;
}

int32_t VQASoundRing::Flush()
{
    int32_t from = 0;
    int32_t length = PendingLength;
    if (SkipBytes > 0) {
        const int32_t drop = static_cast<int32_t>(std::min<int64_t>(SkipBytes, length));
        SkipBytes -= drop;
        from = drop;
        length -= drop;
    }
    if (length <= 0) {
        PendingLength = 0;
        return VQAERR_NONE;
    }
    const int32_t at = WritePos.load(std::memory_order_relaxed);
    // The sound must end before the part of the block in progress that is
    // already written.
    if (length > RingSize - at % BlockSize) {
        return VQAERR_READ;
    }
    const int32_t first = at / BlockSize;
    const int32_t end = at + length;
    // Counts the partly filled last block too: 3000 bytes written at 3000 end at 6000 and touch
    // blocks 1 and 2.
    const int32_t touched = std::min(end / BlockSize - first + 1, BlockCount);
    for (int32_t i = 0; i < touched; ++i) {
        if (Full[(first + i) % BlockCount].load(std::memory_order_acquire) != 0) {
            ++WaitCount;
            return VQAERR_SLEEPING;
        }
    }
    // Splits sound that crosses the ring's end: 3000 bytes at 7000 in a ring of 8192 put 1192 at
    // the tail and 1808 at the start.
    const int32_t head = std::min(length, RingSize - at);
    std::memcpy(Data + at, Pending + from, static_cast<size_t>(head));
    std::memcpy(Data, Pending + from + head, static_cast<size_t>(length - head));
    WritePos.store(end % RingSize, std::memory_order_release);
    // Marking comes after the copy, so a handler that sees the flag also sees the bytes. A block
    // that is only partly filled stays unmarked.
    Mark_Full(first, end / BlockSize - first);
    PendingLength = 0;
    return VQAERR_NONE;
}

bool VQASoundRing::Can_Place_Direct() const
{
    if (Data == nullptr || PendingLength != 0 || WritePos.load(std::memory_order_relaxed) != 0) {
        return false;
    }
    for (int32_t i = 0; i < BlockCount; ++i) {
        if (Full[i].load(std::memory_order_acquire) != 0) {
            return false;
        }
    }
    return true;
}

void VQASoundRing::Commit_Direct(int32_t bytes)
{
    bytes = std::clamp(bytes, 0, RingSize);
    const int32_t drop = static_cast<int32_t>(std::min<int64_t>(SkipBytes, bytes));
    SkipBytes -= drop;
    if (drop > 0) {
        // Source and destination may overlap, which memcpy does not allow.
        std::memmove(Data, Data + drop, static_cast<size_t>(bytes - drop));
    }
    const int32_t length = bytes - drop;
    // A completely filled ring wraps the write position to 0 with every block marked full.
    WritePos.store(length % RingSize, std::memory_order_release);
    Mark_Full(0, length / BlockSize);
}

void VQASoundRing::Clear()
{
    if (Data == nullptr) {
        return;
    }
    for (int32_t i = 0; i < BlockCount; ++i) {
        Full[i].store(0, std::memory_order_relaxed);
        Silence[i] = 0;
    }
    std::memset(Data, 0, static_cast<size_t>(RingSize));
    PendingLength = 0;
    SkipBytes = 0;
    WritePos.store(0, std::memory_order_relaxed);
    Reset_Play();
}

void VQASoundRing::Reset_Play()
{
    PlayBlock = 0;
    PlayOffset = 0;
    Outstanding = -1;
    OutstandingOffset = 0;
    UnderrunCount.store(0, std::memory_order_relaxed);
    Flags.fetch_and(~(VQASND_UNDERRUN | VQASND_ENDED | VQASND_FINISHED | VQASND_DRY), std::memory_order_acq_rel);
}

void VQASoundRing::Lead_Silence(int32_t bytes)
{
    if (Data == nullptr) {
        return;
    }
    bytes = std::clamp(bytes, 0, RingSize);
    WritePos.store(bytes % RingSize, std::memory_order_relaxed);
    // No sound bytes are written here; the silence is the zeros left by Clear. For 5000 bytes and
    // blocks of 2048, two blocks are full and the sound goes on at 5000 in the third.
    Mark_Full(0, bytes / BlockSize);
}
