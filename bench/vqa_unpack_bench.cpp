// Frames unpacked per second: a 640 x 400 8-bit movie frame in 4 x 4 blocks
// with run-length pointers, against memcpy of the same 256,000-byte picture in
// the same run. "time_ratio_memcpy" is the unpack time over the copy's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/movie/vqa/vqa_encoder.h"
#include "graphics/movie/vqa/vqa_unpack.h"

namespace {

using Clock = std::chrono::steady_clock;

// Flat areas (fills and runs), stripes (repeated entries) and noise.
std::vector<uint8_t> Frame_Picture(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> picture;
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Tiles of 64 x 48 pixels cycle through four kinds; x = 130, y = 50 gives 2 + 1 = 3,
            // noise. Both sides are multiples of 4, so no 4 x 4 block straddles two kinds.
            const uint32_t area = (x / 64 + y / 48) % 4;
            // Stepped for every pixel, not just the noisy ones, and wraps as unsigned arithmetic.
            // The fixed seed makes the same picture on every run.
            seed = seed * 1103515245u + 12345u;
            // Kind 1 gives pairs of 40 to 43 across, kind 2 diagonal stripes of 0 to 7, and noise
            // takes the generator's top byte, since its low bits repeat quickly.
            const uint32_t v = area == 0 ? 17 : area == 1 ? (x / 2) % 4 + 40 : area == 2 ? (x + y) % 8 : seed >> 24;
            picture.push_back(static_cast<uint8_t>(v));
        }
    }
    return picture;
}

void BM_VQA_Unpack_RLE_640x400(benchmark::State& state)
{
    const uint32_t width = 640;
    const uint32_t height = 400;
    const std::vector<uint8_t> picture = Frame_Picture(width, height);
    std::vector<uint8_t> codebook;
    // Encoding happens once, ahead of the loop, so its cost stays out of both sums. The frame is
    // 640 / 4 = 160 by 400 / 4 = 100 blocks, 16,000 in all.
    const auto codes = VQA_Encode_Picture(picture.data(), width, height, 4, 1, true, codebook);
    const std::vector<uint8_t> pointers = VQA_Run_Length_Pointers(codes, 0, width / 4);
    std::vector<uint8_t> out(picture.size());

    Clock::duration ours{}, copy_time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        UnVQ_4x4_RLE_Opaque(codebook.data(), static_cast<int32_t>(codebook.size()), pointers.data(),
                            static_cast<int32_t>(pointers.size()), out.data(), width / 4, height / 4, width);
        // Makes the compiler treat the written pixels as read, so the work before the clock is not
        // dropped.
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memcpy(out.data(), picture.data(), picture.size());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        ours += t1 - t0;
        copy_time += t2 - t1;
    }
    if (out != picture) {
        state.SkipWithError("unpacked frame differs from the picture");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    // A clock that saw no time pass would make this a division by zero, so the counter is left out
    // then.
    if (copy_time.count() > 0) {
        state.counters["time_ratio_memcpy"] = double(ours.count()) / double(copy_time.count());
    }
    state.counters["pointer_bytes"] = double(pointers.size());
    // A 4 x 4 block of 8-bit pixels takes 16 bytes, so this is the number of codebook entries.
    state.counters["entries"] = double(codebook.size() / 16);
}

}  // namespace

BENCHMARK(BM_VQA_Unpack_RLE_640x400);
