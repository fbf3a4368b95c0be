// Shape frames of 64×64 drawn through Draw_Shape_Frame into a 16-bit page,
// raw and zero-run packed, transparent and 50 % translucent, against memcpy
// of the same destination bytes row by row. "shapes/s" is our drawing rate,
// "speed_vs_memcpy" our speed over memcpy's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../tests/graphics/convert_helpers.h"
#include "graphics/surface/bsurface.h"
#include "graphics/blit/convert.h"
#include "graphics/surface/dsurface.h"
#include "graphics/color/palette.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/shape_writer.h"

namespace {

// One routine, registered four times with different packing and flags, builds a single-frame shape
// and times two loops per pass. The first draws the frame at a fixed series of positions on the
// page; the second copies the same rectangles back out of that page. Both loops compute positions
// with the same formula, so a change to one must be made in the other.
constexpr int Side = 64;
constexpr int PageWidth = 640;
constexpr int PageHeight = 400;
constexpr int Repeats = 32;

using Clock = std::chrono::steady_clock;

void Draw(benchmark::State& state, bool packed, uint32_t flags)
{
    Use_565();
    BSurface page(PageWidth, PageHeight, 2);
    const PaletteClass art = Random_Palette(5);
    ConvertClass converter(art, art, page, 1, false);
    std::vector<uint8_t> image;
    if (!Build_Shape_Image(Side, Side, {ShapeFrameImage{0, 0, Side, Side, Random_Sprite(Side, 17), packed}}, image)) {
        state.SkipWithError("no shape");
        return;
    }
    const ShapeFile shape(image.data(), int32_t(image.size()));
    const TRect<int> window(0, 0, PageWidth, PageHeight);
    // Room for one frame at two bytes a pixel, 64 * 64 * 2 = 8192 bytes; every copy overwrites the
    // one before.
    std::vector<uint8_t> reference(size_t(Side) * Side * 2);
    const int pitch = page.Get_Pitch();
    const size_t row_bytes = size_t(Side) * 2;

    Clock::duration ours_time{}, reference_time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int r = 0; r < Repeats; ++r) {
            // The remainders keep x at most 575 and y at most 335, so the 64-pixel frame ends
            // inside the 640 by 400 page and is never clipped. For r = 16, 592 and 368 wrap to
            // (16, 32).
            const Point2D at((r * 37) % (PageWidth - Side), (r * 23) % (PageHeight - Side));
            Draw_Shape_Frame(&page, &converter, &shape, 0, &at, &window, ShapeFlags(flags), nullptr, 0, 0, 1000,
                          nullptr, 0, 0, 0);
        }
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        for (int r = 0; r < Repeats; ++r) {
            const int x = (r * 37) % (PageWidth - Side);
            const int y = (r * 23) % (PageHeight - Side);
            const auto* from = static_cast<const uint8_t*>(page.Buffer.Data) + intptr_t(y) * pitch + x * 2;
            for (int row = 0; row < Side; ++row) {
                std::memcpy(reference.data() + row * row_bytes, from + intptr_t(row) * pitch, row_bytes);
            }
            // This stands inside the loop because each copy overwrites the same buffer; without it
            // the compiler could drop the earlier copies as dead writes.
            benchmark::ClobberMemory();
        }
        const auto t2 = Clock::now();
        ours_time += t1 - t0;
        reference_time += t2 - t1;
    }
    const double seconds = std::chrono::duration<double>(ours_time).count();
    if (seconds > 0) {
        // The rate uses the time of the draw loop alone, as the benchmark's own timer also covers
        // the copies.
        state.counters["shapes/s"] = double(state.iterations()) * Repeats / seconds;
    }
    if (ours_time.count() > 0) {
        // Reference time over ours, so higher is better: 0.25 means drawing took four times as
        // long as copying.
        state.counters["speed_vs_memcpy"] = double(reference_time.count()) / double(ours_time.count());
    }
}

BENCHMARK_CAPTURE(Draw, RawTrans, false, 0u);
BENCHMARK_CAPTURE(Draw, RawLucent50, false, uint32_t(SHAPE_LUCENT50));
BENCHMARK_CAPTURE(Draw, PackedTrans, true, 0u);
BENCHMARK_CAPTURE(Draw, PackedLucent50, true, uint32_t(SHAPE_LUCENT50));

}  // namespace
