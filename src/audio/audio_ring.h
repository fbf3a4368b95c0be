#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "audio/audio_list.h"

class FileClass;
struct AudioRing;

// The two sides of a ring.
enum : int32_t {
    AUDIO_ACCESS_WRITE = 0,
    AUDIO_ACCESS_READ = 1,
};

// AudioAccess flags: the pointer has gone once round the whole ring since
// the last commit.
constexpr uint32_t AUDIO_ACCESS_LAPPED = 0x1;

// A side's place in one block: where its committed bytes end, and how many
// of the block are left after that.
struct AudioRingPlace {
    uint8_t* Pointer;
    int32_t Left;
};

struct AudioRingBlock {
    AudioNode Node;
    // As allocated; Data is Memory rounded up to a multiple of 2^Shift.
    uint8_t* Memory;
    int32_t Shift;
    uint8_t* Data;
    int32_t Length;
    // One place for each side, touched only by that side.
    AudioRingPlace Places[2];
    AudioRing* Owner;
    // Place in the list, given by AudioRing_Reset.
    int32_t Number;
};

// One side of a ring. The bytes it may still process are InCount − OutCount
// (less what it has advanced over without committing). A commit adds to its
// own OutCount and to the other side's InCount; the counts only grow and
// only their differences are used. The other side's InCount is published
// with a release store after the bytes are in place, and read with an
// acquire load before they are touched. Each side has a cache line of its
// own, so that the two threads do not slow each other down.
struct alignas(64) AudioAccess {
    AudioRing* Ring;
    uint8_t* Pointer;
    // Contiguous bytes at the pointer, set by every advance.
    int32_t Span;
    AudioRingBlock* Current;
    uint32_t Flags;
    int32_t Kind;
    // 0: every advance commits at once.
    int32_t ManualCommit;
    int32_t Held;
    // AUDIO_ERROR_DRIVER (audio_engine.h) after a failed file transfer.
    int32_t Error;
    // The block where the uncommitted bytes begin.
    AudioRingBlock* StartBlock;
    int32_t Uncommitted;
    // Byte offset in the ring.
    uint32_t Position;
    std::atomic<uint32_t> InCount;
    std::atomic<uint32_t> OutCount;
};

// A ring over a chain of blocks with one writing and one reading side, for
// one writer thread and one reader thread without a lock. Operations on the
// whole ring (reset, clear, adding or removing blocks, acquiring) are made
// only while neither side works.
struct AudioRing {
    int32_t BlockCount;
    AudioList Blocks;
    uint32_t Flags;
    int32_t Size;
    AudioAccess Accesses[2];
    int32_t HeldCount;
};

// An empty ring: no blocks, both sides free.
AudioRing* AudioRing_Create();
void AudioRing_Destroy(AudioRing* ring);
// Frees every block and resets both sides; the ring stays.
void AudioRing_Clear(AudioRing* ring);
// Up to count blocks of that length aligned to 2^shift, each put at the
// front; how many were made.
int32_t AudioRing_Add_Blocks(AudioRing* ring, int32_t count, int32_t length, int32_t shift);
// Null for a length below 1, a shift outside 0..16 or no memory.
AudioRingBlock* AudioRingBlock_Create(int32_t length, int32_t shift);
void AudioRing_Add_Block(AudioRing* ring, AudioRingBlock* block);
void AudioRingBlock_Remove(AudioRingBlock* block);
void AudioRingBlock_Destroy(AudioRingBlock* block);
// The next block, wrapping from the last to the first; null when the ring
// has no other block.
AudioRingBlock* AudioRingBlock_Next(AudioRingBlock* block);
// Numbers the blocks, puts both sides on the first with nothing
// uncommitted, and lets the writer fill the whole ring.
void AudioRing_Reset(AudioRing* ring);
// Null, with a log line, when that side is held already; the first side
// taken resets the ring.
AudioAccess* AudioRing_Acquire(AudioRing* ring, int32_t kind);
void AudioAccess_Release(AudioAccess* access);
int32_t AudioRing_Size(const AudioRing* ring);
int32_t AudioRing_Readable(const AudioRing* ring);
int32_t AudioRing_Writable(const AudioRing* ring);
bool AudioRing_Is_Full(const AudioRing* ring);

// Marks up to n bytes as processed; how many were.
int32_t AudioAccess_Advance(AudioAccess* access, int32_t n);
// Hands the advanced bytes to the other side; how many.
int32_t AudioAccess_Commit(AudioAccess* access);
// Forgets the bytes advanced over since the last commit.
void AudioAccess_Rewind(AudioAccess* access);
int32_t AudioAccess_Span(AudioAccess* access);
// Advances past the span; answers AUDIO_ERROR_DRIVER.
int32_t AudioAccess_Skip(AudioAccess* access);
int32_t AudioAccess_Bytes_Available(const AudioAccess* access);
uint32_t AudioAccess_Position(const AudioAccess* access);
int32_t AudioAccess_Kind(const AudioAccess* access);
int32_t AudioAccess_Error(const AudioAccess* access);
void AudioAccess_Set_Manual_Commit(AudioAccess* access, int32_t manual);
int32_t AudioAccess_Manual_Commit(const AudioAccess* access);
AudioAccess* AudioAccess_Other(AudioAccess* access);
// Copies up to n bytes from memory into the ring (write side) or from the
// ring into memory (read side); how many.
int32_t AudioAccess_Copy(AudioAccess* access, void* memory, int32_t n);
// Moves up to n bytes between a file and the ring: 1 when n were moved or
// the ring has no more room (data), 2 at the file's end (or when it takes
// nothing), 0 on a file error (the access's error is set). moved receives
// the count.
int32_t AudioAccess_File_Transfer(AudioAccess* access, FileClass* file, int32_t n, int32_t* moved);
int32_t AudioAccess_Stdio_Transfer(AudioAccess* access, std::FILE* file, int32_t n, int32_t* moved);
