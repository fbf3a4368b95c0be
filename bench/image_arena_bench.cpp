// ImageArenaClass::Capture of a 256 × 256 8-bit image, sparse (a quarter of
// the pixels set) and dense (every pixel set), against memcpy of the same
// rows. "time_ratio" is our time over memcpy's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/surface/bsurface.h"
#include "graphics/voxel/image_arena.h"
#include "graphics/voxel/voxel_render.h"
#include "time_ratio.h"

namespace {

// Draws a repeatable noise image into a surface, then times its capture into an arena against a
// row-by-row copy. Each capture starts from a rewound arena, and a failure is remembered and
// reported once the timing is over.
constexpr int SIDE = 256;

void BM_Capture_vs_memcpy(benchmark::State& state)
{
    const bool dense = state.range(0) != 0;
    BSurface surface(SIDE, SIDE, 1);
    auto* pixels = static_cast<uint8_t*>(surface.Buffer.Data);
    uint32_t x = 0x2468ACE1u;
    for (int i = 0; i < SIDE * SIDE; ++i) {
        x = x * 1664525u + 1013904223u;
        // The top four bits are below 4 in 4 of 16 cases, hence the quarter. Adding 1 after the
        // remainder keeps a set pixel off 0, the empty value: a top byte of 255 gives 1.
        pixels[i] = (dense || (x >> 28) < 4) ? uint8_t(1 + (x >> 24) % 255) : 0;
    }
    VoxelRenderRect image;
    image.Width = SIDE;
    image.Height = SIDE;
    ImageArenaClass arena(4 * SIDE * SIDE);
    std::vector<uint8_t> copy(size_t(SIDE) * SIDE);
    bool failed = false;

    Time_Ratio(
        state,
        [&] {
            // Without the rewind, captures would pile up until the arena's 262,144 bytes ran out.
            arena.Cursor = arena.Base;
            failed |= arena.Capture(image, surface) == nullptr;
            benchmark::ClobberMemory();
        },
        [&] {
            for (int row = 0; row < SIDE; ++row) {
                // The surface's pitch may exceed its width, so each row is copied separately.
                std::memcpy(copy.data() + row * SIDE, pixels + row * surface.Get_Pitch(), SIDE);
            }
            benchmark::ClobberMemory();
        });
    if (failed) {
        state.SkipWithError("capture failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * SIDE * SIDE);
}

BENCHMARK(BM_Capture_vs_memcpy)->Arg(0)->Arg(1)->ArgName("dense");

}  // namespace
