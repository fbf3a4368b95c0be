/*
 * Runs a movie player entirely in memory. PlayerHarness installs its own stream, memory, event,
 * frame, clock and sound handlers in the settings, and each finds its harness again through the
 * player's UserData. The handlers answer from plain fields that a test sets beforehand and record
 * what they receive for it to compare afterwards. SolidMovie writes the small movies that feed it,
 * with frames that can be told apart by their color and sound.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "graphics/movie/vqa/movie_helpers.h"
#include "graphics/movie/vqa/vqa_player.h"
#include "graphics/movie/vqa/vqa_result.h"

// A player's outside world for tests: the movie in memory, a clock moved by
// hand, an event handler, a frame hook and a sound handler that record what
// they receive, and a memory handler that counts what is taken.

// Blocks taken through the counting memory handler and not yet returned.
inline std::map<void*, intptr_t>& Live_Blocks()
{
    // A static inside an inline function is one object for the whole program, so every source file
    // that includes this sees the same map.
    static std::map<void*, intptr_t> blocks;
    return blocks;
}
// The allocation (counted from 1) that fails; 0 none.
inline int32_t& Failing_Allocation()
{
    static int32_t at = 0;
    return at;
}
// Nothing here sets the count back, so a test that picks a failing allocation has to zero it
// first.
inline int32_t& Allocation_Count()
{
    static int32_t count = 0;
    return count;
}

inline intptr_t Counting_Memory(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2)
{
    if (op == VQA_MEMORY_ALLOC) {
        // The count starts at 1, so a setting of 0 never matches. Exactly one allocation fails:
        // with 3, the third returns null and the fourth goes through again.
        if (++Allocation_Count() == Failing_Allocation()) {
            return 0;
        }
        const intptr_t block = VQA_Heap_Memory(player, op, a1, a2);
        Live_Blocks()[reinterpret_cast<void*>(block)] = a2;
        return block;
    }
    // Whatever is still in the map after the player closes has not been returned.
    if (op == VQA_MEMORY_FREE) {
        Live_Blocks().erase(reinterpret_cast<void*>(a1));
    }
    return VQA_Heap_Memory(player, op, a1, a2);
}

// Set the fields that steer the handlers before calling Open. The settings hold this object's
// address, so it cannot be copied and must stay where it is.
struct PlayerHarness {
    Bytes Movie;
    int64_t Position = 0;
    bool FileOpen = false;
    bool FailOpen = false;
    std::vector<int64_t> Seeks;  // absolute seek targets
    int32_t Reads = 0;

    uint32_t Ticks = 0;  // 60 a second

    std::vector<Bytes> Palettes;
    std::vector<Bytes> Codebooks;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> Notices;  // op, frame, loop
    std::vector<std::pair<uint32_t, Bytes>> Customs;
    uint8_t* LockBuffer = nullptr;

    std::vector<int32_t> Hooked;
    // Frame numbers start at 0, so -1 lets the movie run without a stop.
    int32_t StopAt = -1;

    std::vector<int32_t> SoundOps;
    intptr_t SoundOpenResult = -1;
    bool InstallClock = false;
    VQASoundStream Stream{};
    std::vector<Bytes> Blocks;
    std::vector<const void*> BlockPointers;

    VQASettings Settings;
    VQAPlayer* Player = nullptr;

    explicit PlayerHarness(Bytes movie = {}) : Movie(std::move(movie))
    {
        // The defaults come first, since they would overwrite the handlers set below.
        VQA_DefaultConfig(&Settings);
        Settings.StreamHandler = Stream_Handler;
        Settings.MemoryHandler = Counting_Memory;
        Settings.EventHandler = Event_Handler;
        Settings.FrameHook = Frame_Hook;
        Settings.ClockReader = Clock;
        Settings.ClockRate = 60;
        Settings.SoundHandler = Sound_Handler;
        Settings.Options = 0;
        Settings.SoundBlockSize = 64;
        Settings.UserData = this;
    }
    PlayerHarness(const PlayerHarness&) = delete;
    PlayerHarness& operator=(const PlayerHarness&) = delete;
    // The handlers still run during the close. That works because the members are destroyed only
    // after this body ends.
    ~PlayerHarness() { VQA_Close(Player); }

    // The name is not used to find anything: Stream_Handler serves the bytes in Movie.
    int32_t Open() { return VQA_Open("movies/test.vqa", &Settings, &Player); }

    static PlayerHarness& Of(VQAPlayer* player) { return *static_cast<PlayerHarness*>(player->Config.UserData); }

    static uint32_t Clock(VQAPlayer* player) { return Of(player).Ticks; }

    static intptr_t Stream_Handler(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2)
    {
        PlayerHarness& h = Of(player);
        const auto size = static_cast<int64_t>(h.Movie.size());
        switch (op) {
        case VQA_STREAM_OPEN:
            h.FileOpen = !h.FailOpen;
            h.Position = 0;
            return h.FileOpen ? 0 : 1;
        case VQA_STREAM_CLOSE:
            h.FileOpen = false;
            return 0;
        case VQA_STREAM_READ:
            ++h.Reads;
            // A read past the end fails as a whole: nothing is copied and the position moves to
            // the end. With 10 bytes left, a request for 12 returns 1.
            if (a2 < 0 || h.Position + a2 > size) {
                h.Position = size;
                return 1;
            }
            std::memcpy(reinterpret_cast<void*>(a1), h.Movie.data() + h.Position, static_cast<size_t>(a2));
            h.Position += a2;
            return 0;
        case VQA_STREAM_SEEK:
        case VQA_STREAM_TOUCH: {
            // An a1 of 0 counts from the start of the movie, any other value from the current
            // position. The end itself is a valid target; one byte further fails and leaves the
            // position alone.
            const int64_t target = (a1 == 0 ? 0 : h.Position) + a2;
            if (target < 0 || target > size) {
                return 1;
            }
            // Relative moves are left out, so Seeks shows the jumps to fixed places and not the
            // skipping over data.
            if (a1 == 0) {
                h.Seeks.push_back(target);
            }
            h.Position = target;
            return 0;
        }
        // The size is 64 bits wide and goes out through the pointer in a1; the return value only
        // reports success.
        case VQA_STREAM_SIZE:
            *reinterpret_cast<int64_t*>(a1) = size;
            return 0;
        default:
            return 1;
        }
    }

    static intptr_t Event_Handler(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2)
    {
        PlayerHarness& h = Of(player);
        const auto* data = reinterpret_cast<const uint8_t*>(a1);
        switch (op) {
        case VQA_EVENT_PALETTE:
            // The bytes are copied, because the pointer belongs to the player, which may reuse the
            // memory after the event.
            h.Palettes.emplace_back(data, data + a2);
            return 0;
        case VQA_EVENT_CODEBOOK:
            h.Codebooks.emplace_back(data, data + a2);
            return 0;
        case VQA_EVENT_LOOPED:
        case VQA_EVENT_QUEUED:
            h.Notices.emplace_back(op, static_cast<int32_t>(a1), static_cast<int32_t>(a2));
            return 0;
        case VQA_EVENT_LOCK:
            return reinterpret_cast<intptr_t>(h.LockBuffer);
        case VQA_EVENT_UNLOCK:
            return 0;
        default:
            // An op that is none of the known events is kept as a number of its own, together with
            // its a2 bytes of data.
            h.Customs.emplace_back(static_cast<uint32_t>(op), Bytes(data, data + a2));
            return 0;
        }
    }

    static int32_t Frame_Hook(VQAPlayer* player, int32_t frame)
    {
        PlayerHarness& h = Of(player);
        // Noted before the check, so the frame that stops the movie is in the list as well.
        h.Hooked.push_back(frame);
        return frame == h.StopAt ? 1 : 0;
    }

    // A fixed time, which a test can tell from the harness's own Ticks.
    static uint32_t Handler_Clock(VQAPlayer*) { return 1234; }

    static intptr_t Sound_Handler(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2)
    {
        PlayerHarness& h = Of(player);
        h.SoundOps.push_back(op);
        switch (op) {
        case VQA_SOUND_NONE:
            if (h.InstallClock) {
                player->Config.ClockReader = Handler_Clock;
                player->Config.ClockRate = 60;
            }
            return -1;
        case VQA_SOUND_OPEN:
            // The record is read only if the size agrees; otherwise Stream keeps its null
            // callbacks and Pull_Block must not be used.
            if (a2 == sizeof(VQASoundStream)) {
                h.Stream = *reinterpret_cast<const VQASoundStream*>(a1);
            }
            return h.SoundOpenResult;
        case VQA_SOUND_BLOCK: {
            const auto* data = reinterpret_cast<const uint8_t*>(a1);
            // The copy keeps the contents for comparison, the pointer is what Block_Done needs
            // later.
            h.Blocks.emplace_back(data, data + a2);
            h.BlockPointers.push_back(data);
            return -1;
        }
        default:
            return -1;
        }
    }

    // The sound handler's thread: takes a block and reports it played.
    int32_t Pull_Block()
    {
        // Get_Block calls back into Sound_Handler, which adds the block's address to
        // BlockPointers; the last one there is therefore the block just received. With no bytes
        // delivered nothing is reported as played.
        const int32_t bytes = Stream.Get_Block(Player);
        if (bytes > 0) {
            Stream.Block_Done(Player, BlockPointers.back());
        }
        return bytes;
    }

    // Sound operations from the given position on, open and blocks left out.
    std::vector<int32_t> Controls(size_t from = 0) const
    {
        std::vector<int32_t> ops;
        for (size_t i = from; i < SoundOps.size(); ++i) {
            if (SoundOps[i] != VQA_SOUND_BLOCK) {
                ops.push_back(SoundOps[i]);
            }
        }
        return ops;
    }
};

// Movies of 8 x 4 pixels in four 4 x 2 blocks, every frame one solid color
// (its frame number + 1, through the 8-bit fill pointers), so that the
// picture tells which frame was drawn. Frame 0 carries a codebook and may
// carry a palette; frames listed in keys are key frames.
struct SolidMovie {
    uint16_t Frames = 6;
    uint8_t FrameRate = 15;
    std::vector<int32_t> Keys;
    bool Palette = false;
    std::vector<int32_t> PaletteFrames;  // further frames with a palette
    // Sound: raw 8-bit mono at Rate, SoundBytes a frame of the frame's
    // number + 1.
    uint16_t Rate = 0;
    int32_t SoundBytes = 0;
    uint16_t SoundFlags = 0;
    uint32_t Preload = 0;
    std::vector<VQALoopDeclaration> Loops;
    uint16_t LoopFlags = 0;

    static Bytes Palette_Of(int32_t frame)
    {
        // 256 colors of 3 bytes, with values below 64. The start moves by 7 a frame: frame 0
        // begins 0, 1, 2 and frame 1 begins 7, 8, 9, so neighbouring palettes differ.
        Bytes palette(768);
        for (size_t i = 0; i < palette.size(); ++i) {
            palette[i] = static_cast<uint8_t>((i + static_cast<size_t>(frame) * 7) % 64);
        }
        return palette;
    }

    // Returns the writer rather than the bytes, so a test can change the header or the chunks
    // before writing.
    VQAWriter Writer() const
    {
        VQAWriter writer;
        VQAHeader& h = writer.Header;
        h = Movie_Header(VQA_COLOUR_8BIT, 2, 8, 4);
        // 8 / 4 = 2 blocks across and 4 / 2 = 2 down make 4.
        h.MaxBlocks = 4;
        h.FrameRate = FrameRate;
        // The header's sound fields depend on Rate and the sound chunks on SoundBytes, so a movie
        // with sound needs both.
        if (Rate != 0) {
            h.Flags |= VQAHD_SOUND | SoundFlags;
            h.SoundRate = Rate;
            h.SoundChannels = 1;
            h.SoundBits = 8;
            h.SoundPreload = Preload;
        }
        for (int32_t f = 0; f < Frames; ++f) {
            std::vector<VQAChunk> chunks;
            if (SoundBytes > 0) {
                chunks.push_back({VQA_TAG_SND0, Bytes(static_cast<size_t>(SoundBytes), static_cast<uint8_t>(f + 1))});
            }
            if (f == 0) {
                // A block of 4 x 2 pixels takes 8 bytes, so 32 bytes hold four codebook blocks.
                chunks.push_back({VQA_TAG_CBF0, Bytes(32, 0x33)});
            }
            if ((f == 0 && Palette) || std::find(PaletteFrames.begin(), PaletteFrames.end(), f) != PaletteFrames.end()) {
                chunks.push_back({VQA_TAG_CPL0, Palette_Of(f)});
            }
            const bool key = std::find(Keys.begin(), Keys.end(), f) != Keys.end();
            const auto color = static_cast<uint8_t>(f + 1);
            // The four low bytes of the pointers come first, then the four high bytes. Frame 2
            // gives 3 with a high byte of 0xFF for each block, which fills the picture with color
            // 3.
            chunks.push_back({key ? VQA_TAG_VPTK : VQA_TAG_VPT0, {color, color, color, color, 0xFF, 0xFF, 0xFF, 0xFF}});
            writer.Frames.push_back(chunks);
        }
        if (!Loops.empty()) {
            writer.Add_Loop_Table(LoopFlags, Loops);
        }
        return writer;
    }

    Bytes Bytes_Of() const { return Writer().Write(); }
};
