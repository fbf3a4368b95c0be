// Run copiers drawing a 64×64 sprite row by row, against memcpy of the same
// destination bytes row by row. "Mpix/s" is our drawing rate,
// "speed_vs_memcpy" our speed over memcpy's (goal for Plain: at least 0.5).
// Converter construction is timed against the shade-table fill alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "../tests/graphics/convert_helpers.h"
#include "graphics/blit/blitter.h"
#include "graphics/surface/bsurface.h"
#include "graphics/blit/convert.h"
#include "graphics/surface/dsurface.h"
#include "graphics/blit/light_convert.h"
#include "graphics/color/palette.h"
#include "graphics/surface/ring_buffer.h"

namespace {

constexpr int Side = 64;
constexpr int Pixels = Side * Side;
constexpr int Repeats = 16;

using Clock = std::chrono::steady_clock;

std::vector<std::vector<uint8_t>> Pack_Rows(const std::vector<uint8_t>& sprite)
{
    std::vector<std::vector<uint8_t>> rows(Side);
    for (int y = 0; y < Side; ++y) {
        const uint8_t* row = sprite.data() + y * Side;
        for (int x = 0; x < Side;) {
            if (row[x] != 0) {
                rows[y].push_back(row[x++]);
                continue;
            }
            int n = 0;
            while (x < Side && row[x] == 0) {
                ++n;
                ++x;
            }
            rows[y].insert(rows[y].end(), {0, uint8_t(n)});
        }
    }
    return rows;
}

// Everything a draw needs: converter, rings, sprite and destinations.
struct Scene {
    explicit Scene(int bytes_per_pixel)
        : Target(Side, Side, bytes_per_pixel),
          Art(Random_Palette(5)),
          Depth(0, 0, Side, Side),
          Alpha(0, 0, Side, Side),
          Source(Random_Sprite(Side, 17)),
          Packed(Pack_Rows(Source)),
          Reference(size_t(Pixels) * bytes_per_pixel)
    {
        Use_565();
        Converter = std::make_unique<ConvertClass>(Art, Art, Target, 53, false);
        ZBuffer = &Depth;
        ABuffer = &Alpha;
    }
    ~Scene()
    {
        ZBuffer = nullptr;
        ABuffer = nullptr;
    }

    BSurface Target;
    PaletteClass Art;
    ZBufferClass Depth;
    ABufferClass Alpha;
    std::vector<uint8_t> Source;
    std::vector<std::vector<uint8_t>> Packed;
    std::vector<uint8_t> Reference;
    std::unique_ptr<ConvertClass> Converter;
};

// Each repeat draws nearer than the last, as a view drawn back to front does,
// so that depth-tested copiers keep drawing.
template <typename Ours>
void Compare(benchmark::State& state, Scene& scene, Ours&& ours)
{
    const int bytes = scene.Target.BytesPerPixel;
    const size_t row_bytes = size_t(Side) * bytes;
    auto* dest = static_cast<uint8_t*>(scene.Target.Buffer.Data);
    Clock::duration ours_time{}, reference_time{};
    for (auto _ : state) {
        scene.Depth.Clear(ZBufferClass::NEUTRAL);
        const auto t0 = Clock::now();
        for (int r = 0; r < Repeats; ++r) {
            ours(dest, row_bytes, 1000 - r);
        }
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        for (int r = 0; r < Repeats; ++r) {
            for (int y = 0; y < Side; ++y) {
                std::memcpy(scene.Reference.data() + y * row_bytes, dest + y * row_bytes, row_bytes);
            }
            benchmark::ClobberMemory();
        }
        const auto t2 = Clock::now();
        ours_time += t1 - t0;
        reference_time += t2 - t1;
    }
    const double pixels = double(state.iterations()) * Repeats * Pixels;
    const double seconds = std::chrono::duration<double>(ours_time).count();
    if (seconds > 0) {
        state.counters["Mpix/s"] = pixels / seconds / 1e6;
    }
    if (ours_time.count() > 0) {
        state.counters["speed_vs_memcpy"] = double(reference_time.count()) / double(ours_time.count());
    }
}

void Frame(benchmark::State& state, int bytes_per_pixel, uint32_t flags)
{
    Scene scene(bytes_per_pixel);
    Blitter* copier = scene.Converter->Select_Blitter(ShapeFlags(flags));
    if (copier == nullptr) {
        state.SkipWithError("no copier");
        return;
    }
    Compare(state, scene, [&](uint8_t* dest, size_t row_bytes, int z_level) {
        for (int y = 0; y < Side; ++y) {
            copier->Blit(dest + y * row_bytes, scene.Source.data() + y * Side, Side, z_level,
                         scene.Depth.Get_Buffer(0, y), scene.Alpha.Get_Buffer(0, y), 1000, 0);
        }
    });
}

void Packed(benchmark::State& state, int bytes_per_pixel, uint32_t flags)
{
    Scene scene(bytes_per_pixel);
    RLEBlitter* copier = scene.Converter->Select_RLE_Blitter(ShapeFlags(flags));
    if (copier == nullptr) {
        state.SkipWithError("no copier");
        return;
    }
    Compare(state, scene, [&](uint8_t* dest, size_t row_bytes, int z_level) {
        for (int y = 0; y < Side; ++y) {
            copier->Blit(dest + y * row_bytes, scene.Packed[y].data(), Side, 0, z_level, scene.Depth.Get_Buffer(0, y),
                         scene.Alpha.Get_Buffer(0, y), 1000, 0, nullptr);
        }
    });
}

constexpr uint32_t Plain = SHAPE_OPAQUE;
constexpr uint32_t Trans = 0;
constexpr uint32_t Lucent50 = SHAPE_LUCENT50;
constexpr uint32_t ZReadWrite = SHAPE_ZREADWRITE;
constexpr uint32_t AlphaZRead = SHAPE_ALPHA | SHAPE_ZREAD;

BENCHMARK_CAPTURE(Frame, Plain16, 2, Plain);
BENCHMARK_CAPTURE(Frame, Trans16, 2, Trans);
BENCHMARK_CAPTURE(Frame, Lucent50_16, 2, Lucent50);
BENCHMARK_CAPTURE(Frame, ZReadWrite16, 2, ZReadWrite);
BENCHMARK_CAPTURE(Frame, AlphaZRead16, 2, AlphaZRead);
BENCHMARK_CAPTURE(Frame, Plain8, 1, Plain);
BENCHMARK_CAPTURE(Frame, Trans8, 1, Trans);
BENCHMARK_CAPTURE(Frame, Lucent50_8, 1, Lucent50);
BENCHMARK_CAPTURE(Packed, Trans16, 2, Trans);
BENCHMARK_CAPTURE(Packed, Lucent50_16, 2, Lucent50);
BENCHMARK_CAPTURE(Packed, ZReadWrite16, 2, ZReadWrite);
BENCHMARK_CAPTURE(Packed, AlphaZRead16, 2, AlphaZRead);
BENCHMARK_CAPTURE(Packed, Trans8, 1, Trans);
BENCHMARK_CAPTURE(Packed, Lucent50_8, 1, Lucent50);
BENCHMARK_CAPTURE(Packed, ZReadWrite8, 1, ZReadWrite);

// Building a converter (tables and all 89 copiers) against filling its shade
// table alone; "time_ratio" is construction over the fill.
void Construction(benchmark::State& state, int bytes_per_pixel, bool lit)
{
    Use_565();
    const PaletteClass art = Random_Palette(5);
    BSurface target(4, 4, bytes_per_pixel);
    std::vector<uint16_t> table(53 * 256);
    Clock::duration ours_time{}, reference_time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (lit) {
            LightConvertClass converter(art, art, target, 900, 1000, 1100, false, nullptr, 53);
            benchmark::DoNotOptimize(converter.ShadeTable);
        } else {
            ConvertClass converter(art, art, target, 53, false);
            benchmark::DoNotOptimize(converter.ShadeTable);
        }
        const auto t1 = Clock::now();
        DSurface::Build_Shade_Tables(table.data(), 53, &art[0].Red);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        ours_time += t1 - t0;
        reference_time += t2 - t1;
    }
    if (reference_time.count() > 0) {
        state.counters["time_ratio"] = double(ours_time.count()) / double(reference_time.count());
    }
}

BENCHMARK_CAPTURE(Construction, Convert16, 2, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Construction, LightConvert16, 2, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Construction, Convert8, 1, false)->Unit(benchmark::kMicrosecond);

}  // namespace
