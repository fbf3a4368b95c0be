// Any bytes as a movie for the player: byte 0 picks the options, byte 1 the
// draw flags and frame buffers, the rest is the movie. Opens it, plays with
// a clock that moves by the input, seeks, sets loops and drains the sound
// ring as a sound handler would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "graphics/movie/vqa/vqa_player.h"
#include "graphics/movie/vqa/vqa_result.h"

namespace {

// What the handlers share during one input. They reach it through TheWorld.
struct World {
    const uint8_t* Movie = nullptr;
    int64_t Size = 0;
    int64_t Position = 0;
    uint32_t Ticks = 0;
    int64_t Used = 0;
    // Size of each live block by address, since a free request passes no size that Memory could
    // take off Used.
    std::map<void*, int64_t> Blocks;
    VQASoundStream Stream{};
    bool HasStream = false;
    const void* Last = nullptr;
};

// Must be set before VQA_Open and stay set until VQA_Close returns: the handlers use it without a
// null check.
World* TheWorld = nullptr;

intptr_t Stream(VQAPlayer*, int32_t op, intptr_t a1, intptr_t a2)
{
    World& w = *TheWorld;
    switch (op) {
    case VQA_STREAM_OPEN:
        w.Position = 0;
        return 0;
    case VQA_STREAM_CLOSE:
        return 0;
    case VQA_STREAM_READ:
        // A read is all or nothing. With Size 100 and Position 90, asking for 20 bytes copies
        // none, moves Position to 100 and fails.
        if (a2 < 0 || w.Position + a2 > w.Size) {
            w.Position = w.Size;
            return 1;
        }
        for (intptr_t i = 0; i < a2; ++i) {
            reinterpret_cast<uint8_t*>(a1)[i] = w.Movie[w.Position + i];
        }
        w.Position += a2;
        return 0;
    case VQA_STREAM_SEEK:
    case VQA_STREAM_TOUCH: {
        // An a1 of 0 counts from the start, any other value from the current position: at 40, an
        // a2 of -10 leads to 30. The end itself is a valid target, and a refused seek leaves
        // Position alone.
        const int64_t target = (a1 == 0 ? 0 : w.Position) + a2;
        if (target < 0 || target > w.Size) {
            return 1;
        }
        w.Position = target;
        return 0;
    }
    case VQA_STREAM_SIZE:
        *reinterpret_cast<int64_t*>(a1) = w.Size;
        return 0;
    default:
        return 1;
    }
}

// Refuses the huge buffers that a forged header asks for.
intptr_t Memory(VQAPlayer*, int32_t op, intptr_t a1, intptr_t a2)
{
    World& w = *TheWorld;
    switch (op) {
    case VQA_MEMORY_ALLOC: {
        // Frees lower Used again, so the 64 MB limit is on live blocks, not on the run's total.
        if (a2 <= 0 || a2 > (8 << 20) || w.Used + a2 > (64 << 20)) {
            return 0;
        }
        // Zeroed memory keeps a run repeatable even if the player reads bytes that the movie never
        // filled.
        void* block = std::calloc(static_cast<size_t>(a2), 1);
        if (block != nullptr) {
            w.Blocks[block] = a2;
            w.Used += a2;
        }
        return reinterpret_cast<intptr_t>(block);
    }
    case VQA_MEMORY_FREE: {
        auto* block = reinterpret_cast<void*>(a1);
        const auto it = w.Blocks.find(block);
        // A null or unknown address is not in the map, so Used stays right; free then accepts null
        // as a no-op.
        if (it != w.Blocks.end()) {
            w.Used -= it->second;
            w.Blocks.erase(it);
        }
        std::free(block);
        return 0;
    }
    case VQA_MEMORY_AVAILABLE:
        *reinterpret_cast<int64_t*>(a1) = 1 << 20;
        return 0;
    default:
        return a1;
    }
}

// Time stands still within a call to the player; only the main loop moves Ticks, so the same input
// plays the same way.
uint32_t Clock(VQAPlayer*)
{
    return TheWorld->Ticks;
}

intptr_t Sound(VQAPlayer*, int32_t op, intptr_t a1, intptr_t)
{
    World& w = *TheWorld;
    if (op == VQA_SOUND_OPEN) {
        // Copied, because the main loop calls through it long after this handler has returned.
        w.Stream = *reinterpret_cast<const VQASoundStream*>(a1);
        w.HasStream = true;
    } else if (op == VQA_SOUND_BLOCK) {
        // Kept so that the main loop can hand the latest block back through Block_Done.
        w.Last = reinterpret_cast<const void*>(a1);
    }
    return -1;
}

int32_t Hook(VQAPlayer*, int32_t)
{
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 2 || size > (1 << 20)) {
        return 0;
    }
    World world;
    world.Movie = data + 2;
    world.Size = static_cast<int64_t>(size - 2);
    TheWorld = &world;

    const uint8_t options = data[0];
    const uint8_t draw = data[1];
    VQASettings settings;
    VQA_DefaultConfig(&settings);
    settings.StreamHandler = Stream;
    settings.MemoryHandler = Memory;
    settings.ClockReader = Clock;
    settings.ClockRate = 60;
    settings.SoundHandler = Sound;
    settings.FrameHook = Hook;
    settings.Options = (options & 1 ? VQAOPT_SOUND : 0u) | (options & 2 ? VQAOPT_NO_TIMING : 0u) |
                       (options & 4 ? VQAOPT_LOOPS : 0u) | (options & 8 ? VQAOPT_LOOP_CACHE : 0u) |
                       (options & 16 ? VQAOPT_SOUND_SYNC : 0u) | (options & 32 ? VQAOPT_ALT_SOUND : 0u);
    settings.DrawFlags = (draw & 1 ? VQADRAW_AT_ONCE : 0u) | (draw & 2 ? VQADRAW_NO_DROP : 0u) |
                         (draw & 4 ? VQADRAW_HALF : 0u) | (draw & 8 ? VQADRAW_OPAQUE : 0u);
    // Gives 1 to 8 buffers from bits 4 to 6; a draw byte of 0xF0 gives 15 % 8 + 1 = 8.
    settings.FrameBuffers = 1 + (draw >> 4) % 8;
    settings.CodebookBuffers = options & 64 ? -1 : 3;
    settings.SoundBlockSize = 256;
    settings.StartLoop = options & 128 ? 0 : -1;
    settings.StartLoopCount = -1;

    VQAPlayer* player = nullptr;
    if (VQA_Open("fuzz.vqa", &settings, &player) != VQAERR_NONE) {
        return 0;
    }
    const int32_t frames = static_cast<int32_t>(player->FrameCount);
    const size_t pixel = player->ColorMode == 0 ? 1 : 2;
    std::vector<uint8_t> picture;
    // A picture of more than 4M pixels gets no draw buffer, but the movie is still played.
    if (size_t{player->ImageWidth} * player->ImageHeight <= (4 << 20)) {
        picture.resize(size_t{player->ImageWidth} * player->ImageHeight * pixel);
        VQA_SetDrawBuffer(player, picture.data(), player->ImageWidth, player->ImageHeight, -1, -1);
    }
    for (int32_t step = 0; step < 300; ++step) {
        // Steps through the input seven bytes at a time and wraps round, option bytes included:
        // with size 10, step 2 reads byte 6.
        const uint8_t b = data[(2 + step * 7) % size];
        world.Ticks += b % 9;
        const int32_t mode = step % 17 == 16 ? 2 : 1;
        const int32_t result = VQA_Play(player, mode, b >> 6);
        // Draining on every third step only lets sound blocks pile up in between.
        if (world.HasStream && step % 3 == 0) {
            if (world.Stream.Get_Block(player) > 0) {
                world.Stream.Block_Done(player, world.Last);
            }
        }
        // The first seek comes at step 36, the first loop range at 52 and the first loop play at
        // 70. The tests on frames also keep b % frames from dividing by zero.
        if (frames > 0 && step % 37 == 36) {
            VQA_SeekFrame(player, b % frames);
        } else if (frames > 1 && step % 53 == 52) {
            VQA_SetLoopRange(player, b % frames, frames - 1, (b & 1) ? -1 : 1, b % 3);
        } else if (step % 71 == 70) {
            VQA_PlayLoop(player, b % 3, -1, b % 3);
        }
        // An end before step 201 does not stop the run, so seeks and loops are also tried on a
        // movie that has finished.
        if (result == VQAERR_EOF && step > 200) {
            break;
        }
    }
    // Closing comes before TheWorld is cleared, as the player may still call its handlers to free
    // memory and close the stream.
    VQA_Close(player);
    TheWorld = nullptr;
    return 0;
}
