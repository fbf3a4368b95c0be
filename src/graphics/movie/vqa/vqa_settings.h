#pragma once
#include <cstdint>

class VQAPlayer;

// Callbacks of the player. The four-argument handlers take an operation
// number and two arguments wide enough for an address, and answer with an
// address or a number.
using VQAHandler = intptr_t (*)(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2);
// (player, frame number) after a frame is shown or dropped; non-zero stops
// the movie.
using VQAFrameHook = int32_t (*)(VQAPlayer* player, int32_t frame);
// The caller's clock in ticks of the settings' clock rate.
using VQAClockReader = uint32_t (*)(VQAPlayer* player);
// A time read once per play call for the statistics.
using VQAStatClock = int32_t (*)(VQAPlayer* player);

// Stream handler operations.
enum : int32_t {
    VQA_STREAM_OPEN = 3,   // a1: file name; 0 on success
    VQA_STREAM_CLOSE = 4,
    VQA_STREAM_READ = 5,   // a1: buffer, a2: bytes; 0 when all came
    VQA_STREAM_SEEK = 7,   // a1: origin (0 start, 1 current), a2: offset; 0 on success
    VQA_STREAM_TOUCH = 8,  // as SEEK, and the byte before the target has been read
    VQA_STREAM_SIZE = 9,   // a1: int64_t* for the size; 0 on success
};

// Memory handler operations.
enum : int32_t {
    VQA_MEMORY_ALLOC = 2,      // a2: bytes; the address or 0
    VQA_MEMORY_FREE = 3,       // a1: address
    VQA_MEMORY_LOCK = 4,       // a1: address, a2: bytes
    VQA_MEMORY_UNLOCK = 5,     // a1: address, a2: bytes
    VQA_MEMORY_AVAILABLE = 6,  // a1: int64_t* for the bytes free, -1 unlimited
};

// Event handler operations; a custom chunk is announced with its tag as the
// operation (a1: data, a2: size).
enum : int32_t {
    VQA_EVENT_PALETTE = 2,   // a1: palette bytes, a2: size
    VQA_EVENT_CODEBOOK = 3,  // a1: codebook, a2: size
    VQA_EVENT_LOOPED = 4,    // a1: frame, a2: loop number
    VQA_EVENT_QUEUED = 5,    // a1: frame, a2: loop number
    VQA_EVENT_LOCK = 6,      // the picture buffer's address, or 0
    VQA_EVENT_UNLOCK = 7,
};

// Sound handler operations.
enum : int32_t {
    VQA_SOUND_NONE = 1,   // the movie plays without sound
    VQA_SOUND_OPEN = 2,   // a1: VQASoundStream*, a2: its size (16)
    VQA_SOUND_CLOSE = 3,
    VQA_SOUND_START = 4,
    VQA_SOUND_BLOCK = 5,  // a1: data, a2: bytes
    VQA_SOUND_PAUSE = 6,
    VQA_SOUND_STOP = 7,
};

// Draw flags.
enum : uint32_t {
    VQADRAW_AT_ONCE = 1,       // draw into the picture buffer when the frame is chosen
    VQADRAW_NONE = 2,          // draw nothing; frames are released untimed
    VQADRAW_NO_DROP = 4,       // never drop frames
    VQADRAW_HEADER_POS = 8,    // automatic position from the movie header
    VQADRAW_ANCHOR_LEFT = 16,  // with 32: x from the left, y from the bottom
    VQADRAW_ANCHOR_FAR = 32,   // alone: x from the right, y from the bottom
    // 64 (VQADRAW_HALF) and 128 (VQADRAW_OPAQUE) are in vqa_unpack.h.
};

// Options.
enum : uint32_t {
    VQAOPT_SOUND = 1,
    VQAOPT_NO_TIMING = 2,  // every frame in turn; the clock follows the frames
    VQAOPT_LOOPS = 32,
    VQAOPT_ALT_SOUND = 64,
    VQAOPT_LOOP_CACHE = 256,  // with VQAOPT_LOOPS: a playing loop is kept in memory
    VQAOPT_SOUND_SYNC = 512,  // a dry sound ring pauses the picture until it refills
};

// The settings record; VQA_DefaultConfig fills it and the player keeps a
// copy.
struct VQASettings {
    VQAHandler StreamHandler = nullptr;  // null: a file through the system's calls
    VQAHandler MemoryHandler = nullptr;  // null: the heap
    VQAHandler EventHandler = nullptr;
    VQAFrameHook FrameHook = nullptr;
    VQAClockReader ClockReader = nullptr;  // required
    VQAStatClock StatClock = nullptr;
    VQAHandler SoundHandler = nullptr;  // required when sound plays
    uint8_t* ImageBuffer = nullptr;
    int32_t ImageWidth = -1;  // -1 here or in the height: the movie's size
    int32_t ImageHeight = -1;
    int32_t ImageX = -1;  // -1 in both: automatic
    int32_t ImageY = -1;
    int32_t FrameRate = -1;  // -1: the header's
    int32_t DrawRate = -1;   // -1 or 0: the header's
    int32_t ClockRate = 0;   // ticks per second of ClockReader; required
    uint32_t Reserved1 = 0;
    uint32_t DrawFlags = 0;
    uint32_t Options = VQAOPT_SOUND;
    int32_t FrameBuffers = 6;
    int32_t CodebookBuffers = 3;  // 0 or less: computed
    uint32_t Reserved2 = 0;
    uint8_t* SoundBuffer = nullptr;  // null: allocated
    int32_t SoundBufferSize = -1;    // -1: one and a half seconds
    int32_t SoundBlockSize = 2048;
    // Left to the sound handler: a rate that overrides the movie's (-1
    // none), its volume word and one spare word.
    int32_t ForcedSoundRate = -1;
    uint32_t Volume = 0x7FFF7FFF;
    uint32_t Reserved3 = 0;
    void* UserData = nullptr;
    int32_t StartLoop = -1;  // needs VQAOPT_LOOPS
    int32_t StartLoopCount = 0;
    int32_t FileHandle = -1;  // the built-in stream handler's
    uint32_t Reserved4 = 0;
    uint32_t Reserved5 = 0;
    int32_t LatencyAdjust = 0;  // left to the sound handler
};

// The record a sound handler receives with VQA_SOUND_OPEN. The two
// functions run on the sound handler's thread: Get_Block hands the next
// block over through VQA_SOUND_BLOCK and returns its bytes (0 when the sound
// has finished); Block_Done reports a delivered block as played and returns
// VQAERR_NONE, or VQAERR_BLOCK_MISMATCH (not the block handed out) or
// VQAERR_NO_BLOCK_OUT (none handed out).
struct VQASoundStream {
    uint16_t Rate;
    uint8_t Channels;
    uint8_t Bits;
    uint32_t Reserved;
    int32_t (*Get_Block)(VQAPlayer* player);
    int32_t (*Block_Done)(VQAPlayer* player, const void* data);
};

void VQA_DefaultConfig(VQASettings* settings);

// The built-in handlers: the movie file through the system's file calls
// (its handle in the player's settings copy), memory from the heap.
intptr_t VQA_File_Stream(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2);
intptr_t VQA_Heap_Memory(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2);
