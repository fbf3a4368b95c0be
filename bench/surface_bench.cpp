// Memory-surface fills and copies on a 1280×1024 16-bit surface against
// memset/memcpy/memmove of the same bytes, and the ring scroll against moving
// the whole buffer. "time_ratio" is our time over the reference's (goal for
// opaque copies: at most 2, i.e. at least half memcpy's speed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/surface/bsurface.h"
#include "graphics/surface/ring_buffer.h"

namespace {

// Pairs surface operations with a single C library call on about the same number of bytes. Compare
// runs both sides in turn within an iteration and adds up their times, so a slow spell on the
// machine tends to fall on both. Surfaces and reference buffers are made once, before the timing,
// and the copies read pixels laid down by Paint. ClobberMemory after an operation keeps the
// compiler from dropping writes that nothing reads.
constexpr int Width = 1280;
constexpr int Height = 1024;
constexpr size_t Bytes = size_t(Width) * Height * 2;

using Clock = std::chrono::steady_clock;

// Writes Width × Height pixels in one run, so the rows have to lie end to end with no padding.
// With holes, the generator's top bit turns about half the pixels into 0; the | 1 keeps the others
// from being 0 by chance.
void Paint(BSurface& surface, bool with_holes)
{
    auto* pixels = static_cast<uint16_t*>(surface.Buffer.Data);
    uint32_t x = 0x12345678u;
    for (int i = 0; i < Width * Height; ++i) {
        x = x * 1664525u + 1013904223u;
        pixels[i] = (with_holes && (x >> 31) != 0) ? 0 : uint16_t(x >> 8 | 1);
    }
}

template <typename Ours, typename Reference>
void Compare(benchmark::State& state, Ours&& ours, Reference&& reference, size_t bytes)
{
    Clock::duration ours_time{}, reference_time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        reference();
        const auto t2 = Clock::now();
        ours_time += t1 - t0;
        reference_time += t2 - t1;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    if (reference_time.count() > 0) {
        state.counters["time_ratio"] = double(ours_time.count()) / double(reference_time.count());
    }
}

void BM_Fill_Rect_vs_memset(benchmark::State& state)
{
    BSurface surface(Width, Height, 2);
    std::vector<uint8_t> reference(Bytes);
    const TRect<int> whole(0, 0, Width, Height);
    Compare(
        state,
        [&] {
            // Both bytes of the pixel are 0x5A, so a bytewise memset writes the same pattern.
            surface.Fill_Rect(whole, 0x5A5A);
            benchmark::ClobberMemory();
        },
        [&] {
            std::memset(reference.data(), 0x5A, Bytes);
            benchmark::ClobberMemory();
        },
        Bytes);
}

void Copy_Benchmark(benchmark::State& state, bool transparent)
{
    BSurface source(Width, Height, 2);
    // One flag drives both steps: the transparent copy gets a source with holes, the opaque copy
    // one without.
    Paint(source, transparent);
    BSurface dest(Width, Height, 2);
    std::vector<uint8_t> reference(Bytes);
    const TRect<int> whole(0, 0, Width, Height);
    Compare(
        state,
        [&] {
            dest.Copy_From_Rect(whole, source, whole, transparent, false);
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(reference.data(), source.Buffer.Data, Bytes);
            benchmark::ClobberMemory();
        },
        Bytes);
}

void BM_Copy_Opaque_vs_memcpy(benchmark::State& state)
{
    Copy_Benchmark(state, false);
}

void BM_Copy_Transparent_vs_memcpy(benchmark::State& state)
{
    Copy_Benchmark(state, true);
}

// The whole surface less one row and column, moved one pixel down and right
// within itself.
void BM_Copy_Overlapped_vs_memmove(benchmark::State& state)
{
    BSurface surface(Width, Height, 2);
    Paint(surface, false);
    std::vector<uint8_t> reference(Bytes);
    // One row and one pixel, 1281 × 2 = 2562 bytes, is the same move as one down and one right.
    // Source and destination overlap, which rules out memcpy.
    const size_t shift = size_t(Width + 1) * 2;
    Compare(
        state,
        [&] {
            surface.Copy_From_Rect(TRect<int>(1, 1, Width - 1, Height - 1), surface,
                                   TRect<int>(0, 0, Width - 1, Height - 1), false, false);
            benchmark::ClobberMemory();
        },
        [&] {
            std::memmove(reference.data() + shift, reference.data(), Bytes - shift);
            benchmark::ClobberMemory();
        },
        Bytes);
}

// A view scroll of a few pixels against moving the whole depth buffer.
void BM_Ring_Scroll_vs_memmove(benchmark::State& state)
{
    ZBufferClass ring(0, 0, Width, Height);
    std::vector<uint8_t> reference(Bytes);
    int direction = 1;
    // Two rows and three pixels, 2563 × 2 = 5126 bytes, is the same distance as the scroll by 3
    // and 2.
    const size_t shift = size_t(Width * 2 + 3) * 2;
    Compare(
        state,
        [&] {
            ring.Scroll(3 * direction, 2 * direction, 65535);
            // Turning round after each scroll brings the ring back every second run, so its
            // position doesn't drift however long the benchmark goes on.
            direction = -direction;
            benchmark::ClobberMemory();
        },
        [&] {
            std::memmove(reference.data(), reference.data() + shift, Bytes - shift);
            benchmark::ClobberMemory();
        },
        Bytes);
}

BENCHMARK(BM_Fill_Rect_vs_memset);
BENCHMARK(BM_Copy_Opaque_vs_memcpy);
BENCHMARK(BM_Copy_Transparent_vs_memcpy);
BENCHMARK(BM_Copy_Overlapped_vs_memmove);
BENCHMARK(BM_Ring_Scroll_vs_memmove);

}  // namespace
