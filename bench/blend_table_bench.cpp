// Building the 65,536-entry colour-blend table from a random palette against
// a plain nearest-colour loop over all 256 colours for every pair.
// "time_ratio" is the build's time over the plain loop's.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "app/blend_table.h"
#include "graphics/color/palette.h"
#include "time_ratio.h"

namespace {

// Fills the global BlendTable through Build_Blend_Table and a local vector through Plain_Table, so
// both sides do a whole table per run. The palette is handed over through the global BlendPalette,
// which has to be set before timing starts and is cleared afterwards because it points into a
// local palette.
void Plain_Table(const PaletteClass& palette, std::vector<uint8_t>& table)
{
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const int red = (palette[a].Red + palette[b].Red) / 2;
            const int green = (palette[a].Green + palette[b].Green) / 2;
            const int blue = (palette[a].Blue + palette[b].Blue) / 2;
            // Starts above the largest possible squared distance, 3 * 255 * 255 = 195,075, so the
            // first colour is accepted and index names a real match.
            int best = 500000;
            int index = 0;
            for (int c = 0; c < 256; ++c) {
                const int dr = palette[c].Red - red;
                const int dg = palette[c].Green - green;
                const int db = palette[c].Blue - blue;
                const int distance = dr * dr + dg * dg + db * db;
                // The strict comparison keeps the lowest index when several colours are equally
                // near.
                if (distance < best) {
                    best = distance;
                    index = c;
                }
            }
            table[a * 256 + b] = uint8_t(index);
        }
    }
}

void BM_Build_Blend_Table_vs_plain_loop(benchmark::State& state)
{
    // The fixed seed gives the same palette on each run, so results can be compared.
    std::mt19937 random(7);
    PaletteClass palette;
    for (RGBClass& color : palette.Entries) {
        color = RGBClass(uint8_t(random()), uint8_t(random()), uint8_t(random()));
    }
    BlendPalette = palette.Entries;
    std::vector<uint8_t> table(BLEND_TABLE_SIZE);
    Time_Ratio(
        state,
        [] {
            Build_Blend_Table();
            benchmark::DoNotOptimize(BlendTable);
        },
        [&] {
            Plain_Table(palette, table);
            benchmark::DoNotOptimize(table.data());
        });
    BlendPalette = nullptr;
}
BENCHMARK(BM_Build_Blend_Table_vs_plain_loop)->Unit(benchmark::kMillisecond);

}  // namespace
