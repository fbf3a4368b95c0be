// 100 dialog-art PCX pictures (64 × 48, 8-bit with runs) decoded from memory
// against memcpy of the same pixel bytes. "time_ratio" is our time over the
// reference's; items are pictures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/surface/bsurface.h"
#include "graphics/color/palette.h"
#include "graphics/picture/pcx.h"
#include "graphics/picture/pcx_encode.h"
#include "io/file/ram_file.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Pictures = 100;

// The seed alone decides the noise, so a given seed gives the same file on each run. Pixels are
// pushed row by row. Blocks of 8 x 6 pixels are noise where their column and row numbers add up to
// a multiple of three: at x = 20, y = 0 the sum is 2, so that pixel is flat, with the value 20 /
// 16 = 1.
std::vector<uint8_t> Art(uint32_t seed)
{
    PCXPicture picture;
    picture.Width = 64;
    picture.Height = 48;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The noise takes the top byte, since the low bits of such a generator repeat after
            // short periods.
            seed = seed * 1664525u + 1013904223u;
            // Flat areas with some noise, as interface art has.
            picture.Pixels.push_back((x / 8 + y / 6) % 3 == 0 ? uint8_t(seed >> 24) : uint8_t(x / 16 + y / 12));
        }
    }
    return Encode_PCX(picture);
}

void BM_Load_100_PCX_vs_memcpy(benchmark::State& state)
{
    std::vector<std::vector<uint8_t>> files;
    for (int i = 0; i < Pictures; ++i) {
        files.push_back(Art(uint32_t(i + 1)));
    }
    const size_t pixels = 64 * 48;
    std::vector<uint8_t> source(pixels * Pictures, 0x33);
    std::vector<uint8_t> reference(source.size());
    PaletteClass palette;

    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (std::vector<uint8_t>& bytes : files) {
            RAMFileClass file(bytes.data(), int32_t(bytes.size()));
            BSurface* picture = Read_PCX_File(file, &palette);
            benchmark::DoNotOptimize(picture);
            // Freed within the timed span, so our time includes making and releasing each surface,
            // while the reference writes into one buffer made beforehand.
            delete picture;
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < Pictures; ++i) {
            std::memcpy(reference.data() + size_t(i) * pixels, source.data() + size_t(i) * pixels, pixels);
        }
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Pictures);
    // Both sums run over all iterations; when no time was gathered for the copies there is nothing
    // to divide by, and the counter is left out.
    if (theirs.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
    }
}

BENCHMARK(BM_Load_100_PCX_vs_memcpy);

}  // namespace
