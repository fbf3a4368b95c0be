/*
 * Passes bytes from a writing side to a reading side through a chain of blocks, with two atomic
 * counts on each side in place of a lock. A side asks for its span, works on the bytes at its
 * pointer and advances; a commit then adds them to the other side's InCount, so that written bytes
 * become readable and read bytes become room again. AudioAccess_Copy and the two file transfers
 * are loops over that same cycle. The blocks have to be in place before a side is acquired,
 * because the first acquire resets the ring over them.
 */
#include "audio/audio_ring.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "audio/audio_engine.h"
#include "io/file/file.h"

namespace {

// Where both sides' counts start after a reset: near the 32-bit wrap, so
// that only differences of them can ever be used.
constexpr uint32_t COUNT_START = 0xFFFFF000u;

AudioRingBlock* First_Block(AudioRing* ring)
{
    AudioNode* node = AudioList_First(&ring->Blocks);
    return node != nullptr ? Audio_Record<AudioRingBlock>(node) : nullptr;
}

// The block after this one in a lap: itself in a ring of one block.
AudioRingBlock* Lap_Next(AudioRingBlock* block)
{
    AudioRingBlock* next = AudioRingBlock_Next(block);
    return next != nullptr ? next : block;
}

void Restore_Places(AudioRingBlock* block)
{
    for (AudioRingPlace& place : block->Places) {
        place = AudioRingPlace{block->Data, block->Length};
    }
}

// Bytes that may be advanced over: available less the uncommitted.
int32_t Advanceable(const AudioAccess* access)
{
    return AudioAccess_Bytes_Available(access) - access->Uncommitted;
}

// Moves the ring's bytes to or from a file through io (pointer, count) →
// bytes moved, negative on an error.
template <class Io>
int32_t Transfer(AudioAccess* access, int32_t n, int32_t* moved, Io io)
{
    *moved = 0;
    // Advancing by 0 moves nothing but works out the span afresh, taking in what the other side
    // has committed since.
    AudioAccess_Advance(access, 0);
    for (;;) {
        const int32_t chunk = std::min(access->Span, n);
        if (chunk <= 0) {
            return 1;
        }
        const int32_t result = io(access->Pointer, chunk);
        if (result < 0) {
            access->Error = AUDIO_ERROR_DRIVER;
            return 0;
        }
        if (result == 0) {
            return 2;
        }
        AudioAccess_Advance(access, result);
        n -= result;
        *moved += result;
        if (n == 0) {
            return 1;
        }
    }
}

}  // namespace

AudioRing* AudioRing_Create()
{
    auto* ring = new AudioRing{};
    AudioList_Init(&ring->Blocks);
    // The kinds 0 and 1 double as indexes into Accesses, which AudioAccess_Other relies on when it
    // takes 1 - Kind.
    for (int32_t kind : {AUDIO_ACCESS_WRITE, AUDIO_ACCESS_READ}) {
        ring->Accesses[kind].Ring = ring;
        ring->Accesses[kind].Kind = kind;
    }
    return ring;
}

void AudioRing_Destroy(AudioRing* ring)
{
    if (ring != nullptr) {
        AudioRing_Clear(ring);
        delete ring;
    }
}

void AudioRing_Clear(AudioRing* ring)
{
    while (AudioRingBlock* block = First_Block(ring)) {
        AudioRingBlock_Remove(block);
        AudioRingBlock_Destroy(block);
    }
    // With no blocks left the reset sets Current to null, so later advances answer 0 instead of
    // reaching into freed memory.
    AudioRing_Reset(ring);
}

int32_t AudioRing_Add_Blocks(AudioRing* ring, int32_t count, int32_t length, int32_t shift)
{
    int32_t made = 0;
    for (; made < count; ++made) {
        AudioRingBlock* block = AudioRingBlock_Create(length, shift);
        if (block == nullptr) {
            break;
        }
        AudioRing_Add_Block(ring, block);
    }
    return made;
}

AudioRingBlock* AudioRingBlock_Create(int32_t length, int32_t shift)
{
    if (length < 1 || shift < 0 || shift > 16) {
        return nullptr;
    }
    const uintptr_t align = uintptr_t{1} << shift;
    auto* memory = static_cast<uint8_t*>(std::malloc(size_t(length) + align - 1));
    if (memory == nullptr) {
        return nullptr;
    }
    auto* block = new AudioRingBlock{};
    AudioNode_Init(&block->Node);
    block->Memory = memory;
    block->Shift = shift;
    // With a shift of 4 and memory at an address that leaves 8 modulo 16, Data starts 8 bytes in.
    // At a multiple of 16 the outer modulo turns the 16 into 0.
    block->Data = memory + ((align - reinterpret_cast<uintptr_t>(memory) % align) % align);
    block->Length = length;
    Restore_Places(block);
    return block;
}

void AudioRing_Add_Block(AudioRing* ring, AudioRingBlock* block)
{
    // Only the list and the totals change here; the writer's room and both sides' pointers follow
    // with the next AudioRing_Reset.
    AudioList_Add_Head(&ring->Blocks, &block->Node);
    ++ring->BlockCount;
    ring->Size += block->Length;
    block->Owner = ring;
}

void AudioRingBlock_Remove(AudioRingBlock* block)
{
    if (block->Owner == nullptr) {
        return;
    }
    AudioNode_Remove(&block->Node);
    --block->Owner->BlockCount;
    block->Owner->Size -= block->Length;
    block->Owner = nullptr;
}

// Does not unlink: a block that is in a ring has to go through AudioRingBlock_Remove first.
void AudioRingBlock_Destroy(AudioRingBlock* block)
{
    if (block != nullptr) {
        std::free(block->Memory);
        delete block;
    }
}

AudioRingBlock* AudioRingBlock_Next(AudioRingBlock* block)
{
    if (block->Owner == nullptr) {
        return nullptr;
    }
    AudioNode* next = AudioNode_Next_Wrap(&block->Node);
    return next != nullptr && next != &block->Node ? Audio_Record<AudioRingBlock>(next) : nullptr;
}

void AudioRing_Reset(AudioRing* ring)
{
    int32_t number = 0;
    for (AudioNode* node = AudioList_First(&ring->Blocks); node != nullptr; node = AudioList_Next(node)) {
        AudioRingBlock* block = Audio_Record<AudioRingBlock>(node);
        block->Number = number++;
        Restore_Places(block);
    }
    AudioRingBlock* first = First_Block(ring);
    for (AudioAccess& access : ring->Accesses) {
        access.Current = first;
        access.StartBlock = first;
        access.Pointer = first != nullptr ? first->Data : nullptr;
        access.Span = 0;
        access.Uncommitted = 0;
        access.Position = 0;
        access.Flags &= ~AUDIO_ACCESS_LAPPED;
        access.InCount.store(COUNT_START);
        access.OutCount.store(COUNT_START);
    }
    // The whole ring is room at first. With a Size of 8192 this InCount wraps to 0x00001000, and
    // less the OutCount of 0xFFFFF000 it gives 0x2000, which is 8192 again. The reader's two
    // counts stay equal, so it has nothing to read.
    ring->Accesses[AUDIO_ACCESS_WRITE].InCount.store(COUNT_START + uint32_t(ring->Size));
}

AudioAccess* AudioRing_Acquire(AudioRing* ring, int32_t kind)
{
    if (kind != AUDIO_ACCESS_WRITE && kind != AUDIO_ACCESS_READ) {
        return nullptr;
    }
    AudioAccess* access = &ring->Accesses[kind];
    if (access->Held != 0) {
        Audio_Log(kind == AUDIO_ACCESS_READ ? "Read access to stream failed. Access already acquired."
                                            : "Write access to stream failed. Access already acquired.");
        return nullptr;
    }
    // Taking the second side must not reset, or bytes the first side has already moved would be
    // lost.
    if (ring->HeldCount == 0) {
        AudioRing_Reset(ring);
    }
    access->Held = 1;
    ++ring->HeldCount;
    return access;
}

void AudioAccess_Release(AudioAccess* access)
{
    if (access->Held > 0) {
        --access->Held;
    }
    if (access->Ring->HeldCount > 0) {
        --access->Ring->HeldCount;
    }
}

int32_t AudioRing_Size(const AudioRing* ring)
{
    return ring->Size;
}

int32_t AudioRing_Readable(const AudioRing* ring)
{
    return AudioAccess_Bytes_Available(&ring->Accesses[AUDIO_ACCESS_READ]);
}

int32_t AudioRing_Writable(const AudioRing* ring)
{
    return AudioAccess_Bytes_Available(&ring->Accesses[AUDIO_ACCESS_WRITE]);
}

// Bytes the writer has advanced over without a commit still count as room, so the ring is full
// only once they are committed.
bool AudioRing_Is_Full(const AudioRing* ring)
{
    return AudioRing_Writable(ring) == 0;
}

// Moves the pointer over n bytes, block by block, then leaves Span fresh for what follows. Take
// one block of 100 bytes with the pointer at 80, 50 bytes available and n at 30: the first round
// has a span of 20, reaches the block's end, comes back to the start block and sets the lapped
// flag; the second moves 10 more; the third finds n at 0 and stops with a span of 20. The blocks'
// places stay untouched until a commit, so that a rewind can return to them.
int32_t AudioAccess_Advance(AudioAccess* access, int32_t n)
{
    int32_t avail = Advanceable(access);
    if (avail <= 0 || access->Current == nullptr) {
        access->Span = 0;
        return 0;
    }
    n = std::clamp(n, 0, avail);
    int32_t total = 0;
    for (;;) {
        AudioRingBlock* block = access->Current;
        const bool lapped = (access->Flags & AUDIO_ACCESS_LAPPED) != 0;
        const int32_t left = int32_t(block->Data + block->Length - access->Pointer);
        // After a lap what is left lies before the start block's place.
        access->Span = lapped ? avail : std::min(avail, left);
        if (n == 0) {
            break;
        }
        const int32_t moved = std::min(n, access->Span);
        if (lapped || moved < left) {
            access->Pointer += moved;
        } else {
            AudioRingBlock* next = Lap_Next(block);
            access->Current = next;
            if (next == access->StartBlock) {
                access->Flags |= AUDIO_ACCESS_LAPPED;
                access->Pointer = next->Data;
            } else {
                access->Pointer = next->Places[access->Kind].Pointer;
            }
        }
        n -= moved;
        avail -= moved;
        total += moved;
    }
    access->Uncommitted += total;
    access->Position = uint32_t((uint64_t(access->Position) + uint32_t(total)) % uint32_t(access->Ring->Size));
    // Uncommitted is tested rather than total, so bytes left from a time of manual commits go out
    // here too. The commit advances by 0 in its turn, but with Uncommitted at 0 it goes no deeper.
    if (access->Uncommitted != 0 && access->ManualCommit == 0) {
        AudioAccess_Commit(access);
    }
    return total;
}

int32_t AudioAccess_Commit(AudioAccess* access)
{
    const int32_t committed = access->Uncommitted;
    if (committed == 0) {
        return 0;
    }
    // Only this side changes its OutCount while the ring is in use, so a relaxed load and store
    // will do.
    access->OutCount.store(access->OutCount.load(std::memory_order_relaxed) + uint32_t(committed),
                           std::memory_order_relaxed);
    // The release pairs with the acquire load in AudioAccess_Bytes_Available: a side that sees the
    // new count also sees the bytes written before it.
    AudioAccess_Other(access)->InCount.fetch_add(uint32_t(committed), std::memory_order_release);
    int32_t n = committed;
    AudioRingBlock* block = access->StartBlock;
    // Carries the places forward over the committed bytes. With 20 of 100 left in a single block
    // and 30 committed, the 20 are used up, the place goes back to the whole block, and the other
    // 10 leave it at Data + 10 with 90 left. An exact fit moves on to the next block, so the start
    // block is never one with nothing left.
    for (;;) {
        AudioRingPlace& place = block->Places[access->Kind];
        if (n < place.Left) {
            place.Pointer += n;
            place.Left -= n;
            break;
        }
        n -= place.Left;
        place = AudioRingPlace{block->Data, block->Length};
        block = Lap_Next(block);
    }
    access->StartBlock = block;
    access->Current = block;
    access->Pointer = block->Places[access->Kind].Pointer;
    access->Uncommitted = 0;
    access->Span = 0;
    access->Flags &= ~AUDIO_ACCESS_LAPPED;
    AudioAccess_Advance(access, 0);
    return committed;
}

// Goes back only as far as the last commit; while every advance commits at once there is nothing
// to undo.
void AudioAccess_Rewind(AudioAccess* access)
{
    if (access->StartBlock != nullptr) {
        access->Current = access->StartBlock;
        access->Pointer = access->StartBlock->Places[access->Kind].Pointer;
    }
    access->Uncommitted = 0;
    access->Flags &= ~AUDIO_ACCESS_LAPPED;
    AudioAccess_Advance(access, 0);
}

int32_t AudioAccess_Span(AudioAccess* access)
{
    AudioAccess_Advance(access, 0);
    return access->Span;
}

int32_t AudioAccess_Skip(AudioAccess* access)
{
    AudioAccess_Advance(access, 0);
    if (access->Span != 0) {
        AudioAccess_Advance(access, access->Span);
    }
    return AUDIO_ERROR_DRIVER;
}

int32_t AudioAccess_Bytes_Available(const AudioAccess* access)
{
    // The difference is taken unsigned, so it stays right after either count has wrapped.
    return int32_t(access->InCount.load(std::memory_order_acquire) - access->OutCount.load(std::memory_order_relaxed));
}

uint32_t AudioAccess_Position(const AudioAccess* access)
{
    return access->Position;
}

int32_t AudioAccess_Kind(const AudioAccess* access)
{
    return access->Kind;
}

int32_t AudioAccess_Error(const AudioAccess* access)
{
    return access->Error;
}

void AudioAccess_Set_Manual_Commit(AudioAccess* access, int32_t manual)
{
    // Going back to automatic commits hands over nothing by itself; the next advance that finds
    // bytes available does.
    access->ManualCommit = manual;
}

int32_t AudioAccess_Manual_Commit(const AudioAccess* access)
{
    return access->ManualCommit;
}

AudioAccess* AudioAccess_Other(AudioAccess* access)
{
    return &access->Ring->Accesses[1 - access->Kind];
}

int32_t AudioAccess_Copy(AudioAccess* access, void* memory, int32_t n)
{
    auto* bytes = static_cast<uint8_t*>(memory);
    int32_t copied = 0;
    AudioAccess_Advance(access, 0);
    for (;;) {
        const int32_t chunk = std::min(access->Span, n - copied);
        if (chunk <= 0) {
            return copied;
        }
        if (access->Kind == AUDIO_ACCESS_WRITE) {
            std::memcpy(access->Pointer, bytes + copied, size_t(chunk));
        } else {
            std::memcpy(bytes + copied, access->Pointer, size_t(chunk));
        }
        AudioAccess_Advance(access, chunk);
        copied += chunk;
    }
}

int32_t AudioAccess_File_Transfer(AudioAccess* access, FileClass* file, int32_t n, int32_t* moved)
{
    // The write side fills the ring and therefore reads from the file; the read side empties the
    // ring into it.
    const bool writing = access->Kind == AUDIO_ACCESS_WRITE;
    return Transfer(access, n, moved, [&](uint8_t* pointer, int32_t chunk) {
        return writing ? file->Read(pointer, chunk) : file->Write(pointer, chunk);
    });
}

int32_t AudioAccess_Stdio_Transfer(AudioAccess* access, std::FILE* file, int32_t n, int32_t* moved)
{
    const bool writing = access->Kind == AUDIO_ACCESS_WRITE;
    return Transfer(access, n, moved, [&](uint8_t* pointer, int32_t chunk) {
        const size_t done = writing ? std::fread(pointer, 1, size_t(chunk), file)
                                    : std::fwrite(pointer, 1, size_t(chunk), file);
        // A stream error with nothing moved counts as a failed read or write.
        return done == 0 && std::ferror(file) ? -1 : int32_t(done);
    });
}
