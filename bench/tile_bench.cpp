// A sub-tile drawn in each of the drawer's modes against memcpy of its 1,800
// bytes and against a plain lookup of its 900 pixels through the same shade
// row ("vs_memcpy" and "vs_lookup": our time over theirs); and a theater of
// 1,500 tiles set up lazily and all its files read through Report_Loaded,
// against reading the same files ("time_ratio").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../tests/graphics/convert_helpers.h"
#include "../tests/io/temp_folder.h"
#include "app/globals.h"
#include "graphics/blit/light_convert.h"
#include "graphics/surface/bsurface.h"
#include "io/file/game_file.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater_ini_writer.h"
#include "map/theater/theater_type.h"
#include "map/theater/tile_writer.h"
#include "time_ratio.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

constexpr int PageWidth = 640;
constexpr int PageHeight = 400;
// All three timed loops in Draw run this many times, so their totals compare one for one, and each
// span is long enough for the clock to measure.
constexpr int Repeats = 64;

// Builds the bytes of a tile file with one sub-tile. Pixel values stay within 1 to 255, never 0:
// with seed 3, pixel 0 is 4, pixel 19 is 251 and pixel 20 wraps round to 9.
Bytes Tile_File(uint8_t seed, bool depth)
{
    TileImage tile;
    TileSubTileImage sub;
    for (int i = 0; i < 900; ++i) {
        sub.Pixels.push_back(uint8_t(1 + (i * 13 + seed) % 255));
    }
    // Without depth the list stays empty, so the file is built from pixels alone.
    if (depth) {
        sub.Depth.assign(900, 20);
    }
    tile.SubTiles = {sub};
    Bytes out;
    Build_Tile_Image(tile, out);
    return out;
}

// Each value but NORMAL turns on exactly one flag of the Draw_SubTile call; NORMAL leaves them all
// off.
enum Mode { NORMAL, DEPTH, FILL, DEPTH_ONLY, FOG };

void Draw(benchmark::State& state, Mode mode)
{
    Use_565();
    BSurface page(PageWidth, PageHeight, 2);
    TestRings rings(PageWidth, PageHeight);
    const PaletteClass palette = Random_Palette(9);
    LightConvertClass converter(palette, palette, page, 1000, 1000, 1000, false, nullptr, 27);
    // Built with depth so that every mode can share the one file. Declared before tile, so the
    // bytes outlive it.
    const Bytes file = Tile_File(3, true);
    IsometricTileTypeClass tile(0, -9, 0, "bench01", true);
    tile.Take_Image(file.data(), int32_t(file.size()), false);
    const TRect<int> window(0, 0, PageWidth, PageHeight);
    const auto* shades = static_cast<const uint16_t*>(converter.MidShade);
    const uint8_t* pixels = tile.SubTile_Record(0) + TileFileView::IMAGE;
    // 900 pixels at the page's 2 bytes each.
    Bytes copy(1800);
    std::vector<uint16_t> lookup(900);

    Clock::duration ours{}, memcpy_time{}, lookup_time{};
    for (auto _ : state) {
        // Depth tests pass: the ring is far again before each round.
        rings.Depth->Clear(ZBufferClass::NEUTRAL);
        const auto t0 = Clock::now();
        for (int r = 0; r < Repeats; ++r) {
            // The moduli keep x below 580 and y below 370, leaving 60 x 30 pixels of page beyond
            // each position. Round 16 wraps to x = 12 and round 17 to y = 21.
            tile.Draw_SubTile(&converter, 0, &page, (r * 37) % (PageWidth - 60), (r * 23) % (PageHeight - 30), window,
                              0, 1000, mode == DEPTH, 0, mode == FILL, mode == DEPTH_ONLY, mode == FOG, 0x7BEF);
        }
        // Makes the compiler finish the page writes before the clock is read.
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        for (int r = 0; r < Repeats; ++r) {
            // The source moves on 64 bytes a round; the last copy ends at byte 5,832, well inside
            // the page's 512,000.
            std::memcpy(copy.data(), static_cast<const uint8_t*>(page.Lock(0, 0)) + r * 64, copy.size());
            benchmark::ClobberMemory();
        }
        const auto t2 = Clock::now();
        for (int r = 0; r < Repeats; ++r) {
            for (int i = 0; i < 900; ++i) {
                lookup[size_t(i)] = shades[pixels[i]];
            }
            benchmark::ClobberMemory();
        }
        const auto t3 = Clock::now();
        // Sums over all rounds, so the ratios below compare totals rather than averaging per-round
        // ratios.
        ours += t1 - t0;
        memcpy_time += t2 - t1;
        lookup_time += t3 - t2;
    }
    // A zero total would divide by zero; the counters are then left out.
    if (memcpy_time.count() > 0 && lookup_time.count() > 0) {
        state.counters["vs_memcpy"] = double(ours.count()) / double(memcpy_time.count());
        state.counters["vs_lookup"] = double(ours.count()) / double(lookup_time.count());
    }
}

BENCHMARK_CAPTURE(Draw, Normal, NORMAL);
BENCHMARK_CAPTURE(Draw, NormalWithDepth, DEPTH);
BENCHMARK_CAPTURE(Draw, Fill, FILL);
BENCHMARK_CAPTURE(Draw, DepthOnly, DEPTH_ONLY);
BENCHMARK_CAPTURE(Draw, Fog, FOG);

// 30 sets of 50 tiles, their files in an archive read from disk.
void Theater_Setup(benchmark::State& state)
{
    TheaterImage theater;
    std::vector<MixMember> members;
    std::vector<std::string> names;
    for (int s = 0; s < 30; ++s) {
        char stem[8];
        std::snprintf(stem, sizeof(stem), "s%02d", s);
        theater.Sets.push_back(Theater_Set(stem, stem, 50));
        for (int t = 1; t <= 50; ++t) {
            char name[32];
            // Set 3, tile 7 gives "s0307.TEM": sets count from 0, tiles from 1.
            std::snprintf(name, sizeof(name), "s%02d%02d.TEM", s, t);
            names.push_back(name);
            // Even tiles carry depth. Seeds run from 1 to 79, so tiles with equal s + t and the
            // same parity hold equal bytes under different names.
            members.push_back({name, Tile_File(uint8_t(s + t), t % 2 == 0)});
        }
    }
    std::string ini;
    Build_Theater_INI(theater, ini);
    members.push_back({"TEMPERAT.INI", Bytes(ini.begin(), ini.end())});
    TempFolder folder;
    const std::string path = folder / "THEATER.MIX";
    if (!Write_Mix_File(path.c_str(), members, {})) {
        state.SkipWithError("no archive");
        return;
    }
    // Kept alive so the files can be found by bare name; declared after folder, so it is destroyed
    // before it.
    auto archive = std::make_unique<MixFileClass>(path.c_str(), nullptr);

    Time_Ratio(
        state,
        [] {
            // No THEATER_NONE call comes between rounds, so whatever replacing the earlier
            // catalogue costs falls inside the timed part.
            IsometricTileTypeClass::Init_Theater(THEATER_TEMPERATE, true);
            IsometricTileTypeClass::Report_Loaded(true, false);
            benchmark::DoNotOptimize(IsoTileTypes.Count());
        },
        [&names] {
            for (const std::string& name : names) {
                bool allocated = false;
                void* data = Load_File_Data(name.c_str(), allocated);
                benchmark::DoNotOptimize(data);
                // The buffer is the caller's to free only when the flag comes back true.
                if (allocated) {
                    delete[] static_cast<uint8_t*>(data);
                }
            }
        });
    // Read before the next call empties the catalogue, which is global and would otherwise carry
    // over to later benchmarks.
    state.counters["tiles"] = double(IsoTileTypes.Count());
    IsometricTileTypeClass::Init_Theater(THEATER_NONE, true);
}

BENCHMARK(Theater_Setup)->Unit(benchmark::kMillisecond);

}  // namespace
