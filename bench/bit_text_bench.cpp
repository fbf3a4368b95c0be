// Text printing in an 8 × 16 font onto a 16-bit memory surface against
// memcpy of the same pixel bytes (every glyph cell copied whole).
// "time_ratio" is our time over the reference's; items are glyphs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "graphics/surface/bsurface.h"
#include "bench_font.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Columns = 70;  // glyphs per line
constexpr int Lines = 28;

void BM_Print_vs_memcpy(benchmark::State& state)
{
    BitFont font;
    Load_Bench_Font(font);
    font.Reset_Clip(false);
    font.Spacing = 0;
    std::u16string text;
    for (int line = 0; line < Lines; ++line) {
        for (int i = 0; i < Columns; ++i) {
            text.push_back(char16_t(33 + (line * 7 + i * 13) % 94));
        }
        text.push_back(u'\n');
    }
    BSurface screen(640, 480, 2);
    BitText printer;
    const size_t cell_row = size_t(Columns) * 8 * 2;
    std::vector<uint8_t> glyph_pixels(cell_row * 16 * Lines, 0x5A);
    std::vector<uint8_t> reference(glyph_pixels.size());

    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        printer.Print(&font, &screen, text.c_str(), 0, 0);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memcpy(reference.data(), glyph_pixels.data(), reference.size());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Columns * Lines);
    if (theirs.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
    }
}

BENCHMARK(BM_Print_vs_memcpy);

}  // namespace
