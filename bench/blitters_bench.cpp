// Run copiers drawing a 64×64 sprite row by row. The frame copiers of the
// plain, transparent and translucent families are timed against a row loop of
// the same table look-ups unrolled eight ways, written here: "ratio" is our
// time over that loop's (goal for Plain16: at most 1.11, that is at least 0.9
// of its speed). Every frame and packed case also reports "Mpix/s" and
// "speed_vs_memcpy", our speed over memcpy of the same destination bytes row
// by row. Converter construction is timed against the shade-table fill alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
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

// Everything a draw needs: converter, rings, sprites and destinations.
struct Scene {
    explicit Scene(int bytes_per_pixel, int sprites = 1)
        : Target(Side, Side, bytes_per_pixel),
          Art(Random_Palette(5)),
          Depth(0, 0, Side, Side),
          Alpha(0, 0, Side, Side),
          Packed(Pack_Rows(Random_Sprite(Side, 17))),
          Reference(size_t(Pixels) * bytes_per_pixel)
    {
        for (int k = 0; k < sprites; ++k) {
            Sprites.push_back(Random_Sprite(Side, 17 + uint32_t(k)));
        }
        Use_565();
        Converter = std::make_unique<ConvertClass>(Art, Art, Target, 53, false);
        ZBuffer = &Depth;
        ABuffer = &Alpha;
        for (int y = 0; y < Side; ++y) {
            DepthRows[y] = Depth.Get_Buffer(0, y);
            AlphaRows[y] = Alpha.Get_Buffer(0, y);
        }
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
    std::vector<std::vector<uint8_t>> Sprites;
    std::vector<std::vector<uint8_t>> Packed;
    std::vector<uint8_t> Reference;
    // Each row's first ring entries, found before the timing.
    uint16_t* DepthRows[Side];
    uint16_t* AlphaRows[Side];
    std::unique_ptr<ConvertClass> Converter;
};

// The reference loops: each pixel of a row from its source index and the old
// destination pixel, eight pixels per turn, inlined into the row loop. The
// pixels take copies of the tables, kept in registers where an 8-bit store
// could alias anything in memory.
template <typename T, typename Pixel>
__attribute__((always_inline)) inline void Unrolled_Row(T* to, const uint8_t* from, int count, const Pixel& pixel)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        to[i + 0] = pixel(from[i + 0], to[i + 0]);
        to[i + 1] = pixel(from[i + 1], to[i + 1]);
        to[i + 2] = pixel(from[i + 2], to[i + 2]);
        to[i + 3] = pixel(from[i + 3], to[i + 3]);
        to[i + 4] = pixel(from[i + 4], to[i + 4]);
        to[i + 5] = pixel(from[i + 5], to[i + 5]);
        to[i + 6] = pixel(from[i + 6], to[i + 6]);
        to[i + 7] = pixel(from[i + 7], to[i + 7]);
    }
    for (; i < count; ++i) {
        to[i] = pixel(from[i], to[i]);
    }
}

// Which reference loop a frame case is timed against.
enum class Family { NONE, PLAIN, TRANS, LUCENT50 };

// Each repeat draws nearer than the last, as a view drawn back to front does,
// so that depth-tested copiers keep drawing. `unrolled` draws the same
// sprites through the family's reference loop (null: none).
template <typename Ours, typename Unrolled>
void Compare(benchmark::State& state, Scene& scene, Ours&& ours, Unrolled&& unrolled)
{
    constexpr bool with_unrolled = !std::is_null_pointer_v<std::decay_t<Unrolled>>;
    const int bytes = scene.Target.BytesPerPixel;
    const size_t row_bytes = size_t(Side) * bytes;
    auto* dest = static_cast<uint8_t*>(scene.Target.Buffer.Data);
    Clock::duration ours_time{}, unrolled_time{}, memcpy_time{};
    const auto timed = [](auto&& draw) {
        const auto start = Clock::now();
        draw();
        benchmark::ClobberMemory();
        return Clock::now() - start;
    };
    // The two sides take turns draw by draw, so that both meet the same load
    // of a shared machine, and each goes first half the time.
    bool ours_first = true;
    for (auto _ : state) {
        scene.Depth.Clear(ZBufferClass::NEUTRAL);
        for (int r = 0; r < Repeats; ++r) {
            const auto draw_ours = [&] { ours(dest, row_bytes, r); };
            if constexpr (with_unrolled) {
                const auto draw_unrolled = [&] { unrolled(dest, row_bytes, r); };
                if (ours_first) {
                    ours_time += timed(draw_ours);
                    unrolled_time += timed(draw_unrolled);
                } else {
                    unrolled_time += timed(draw_unrolled);
                    ours_time += timed(draw_ours);
                }
                ours_first = !ours_first;
            } else {
                ours_time += timed(draw_ours);
            }
        }
        memcpy_time += timed([&] {
            for (int r = 0; r < Repeats; ++r) {
                for (int y = 0; y < Side; ++y) {
                    std::memcpy(scene.Reference.data() + y * row_bytes, dest + y * row_bytes, row_bytes);
                }
                benchmark::ClobberMemory();
            }
        });
    }
    const double pixels = double(state.iterations()) * Repeats * Pixels;
    const double seconds = std::chrono::duration<double>(ours_time).count();
    if (seconds > 0) {
        state.counters["Mpix/s"] = pixels / seconds / 1e6;
    }
    if (ours_time.count() > 0) {
        state.counters["speed_vs_memcpy"] = double(memcpy_time.count()) / double(ours_time.count());
    }
    if (with_unrolled && unrolled_time.count() > 0) {
        state.counters["ratio"] = double(ours_time.count()) / double(unrolled_time.count());
    }
}

// The family's reference loop over a whole sprite, on pixels of type T.
template <typename T, Family F>
void Draw_Unrolled(const Scene& scene, const uint8_t* sprite, uint8_t* dest, size_t row_bytes)
{
    const auto* table = static_cast<const T*>(scene.Converter->MidShade);
    const uint8_t* darken = scene.Converter->DarkenTable;
    const unsigned half = scene.Converter->HalfMask;
    for (int y = 0; y < Side; ++y) {
        T* to = reinterpret_cast<T*>(dest + y * row_bytes);
        const uint8_t* from = sprite + y * Side;
        if constexpr (F == Family::PLAIN) {
            Unrolled_Row(to, from, Side, [=](uint8_t s, T) { return table[s]; });
        } else if constexpr (F == Family::TRANS) {
            Unrolled_Row(to, from, Side, [=](uint8_t s, T old) { return s != 0 ? table[s] : old; });
        } else if constexpr (sizeof(T) == 1) {
            // 8-bit targets stand in for translucency with the darkened color.
            Unrolled_Row(to, from, Side, [=](uint8_t s, T old) { return s != 0 ? table[darken[s]] : old; });
        } else {
            Unrolled_Row(to, from, Side, [=](uint8_t s, T old) {
                return s != 0 ? T(((unsigned(table[s]) >> 1) & half) + ((unsigned(old) >> 1) & half)) : old;
            });
        }
    }
}

template <typename T, Family F>
void Frame_Of(benchmark::State& state, uint32_t flags, int sprites)
{
    Scene scene(int(sizeof(T)), sprites);
    Blitter* copier = scene.Converter->Select_Blitter(ShapeFlags(flags));
    if (copier == nullptr) {
        state.SkipWithError("no copier");
        return;
    }
    // Each side draws the sprites in turn, across iterations.
    size_t our_turn = 0, unrolled_turn = 0;
    const auto sprite = [&](size_t& turn) { return scene.Sprites[turn++ % scene.Sprites.size()].data(); };
    const auto ours = [&](uint8_t* dest, size_t row_bytes, int r) {
        const uint8_t* source = sprite(our_turn);
        for (int y = 0; y < Side; ++y) {
            copier->Blit(dest + y * row_bytes, source + y * Side, Side, 1000 - r, scene.DepthRows[y],
                         scene.AlphaRows[y], 1000, 0);
        }
    };
    if constexpr (F == Family::NONE) {
        Compare(state, scene, ours, nullptr);
    } else {
        Compare(state, scene, ours, [&](uint8_t* dest, size_t row_bytes, int) {
            Draw_Unrolled<T, F>(scene, sprite(unrolled_turn), dest, row_bytes);
        });
    }
}

template <typename T>
void Frame_Of(benchmark::State& state, Family family, uint32_t flags, int sprites)
{
    switch (family) {
    case Family::NONE:
        return Frame_Of<T, Family::NONE>(state, flags, sprites);
    case Family::PLAIN:
        return Frame_Of<T, Family::PLAIN>(state, flags, sprites);
    case Family::TRANS:
        return Frame_Of<T, Family::TRANS>(state, flags, sprites);
    case Family::LUCENT50:
        return Frame_Of<T, Family::LUCENT50>(state, flags, sprites);
    }
}

void Frame(benchmark::State& state, int bytes_per_pixel, uint32_t flags, Family family, int sprites)
{
    if (bytes_per_pixel == 2) {
        Frame_Of<uint16_t>(state, family, flags, sprites);
    } else {
        Frame_Of<uint8_t>(state, family, flags, sprites);
    }
}

void Packed(benchmark::State& state, int bytes_per_pixel, uint32_t flags)
{
    Scene scene(bytes_per_pixel);
    RLEBlitter* copier = scene.Converter->Select_RLE_Blitter(ShapeFlags(flags));
    if (copier == nullptr) {
        state.SkipWithError("no copier");
        return;
    }
    Compare(
        state, scene,
        [&](uint8_t* dest, size_t row_bytes, int r) {
            for (int y = 0; y < Side; ++y) {
                copier->Blit(dest + y * row_bytes, scene.Packed[y].data(), Side, 0, 1000 - r,
                             scene.DepthRows[y], scene.AlphaRows[y], 1000, 0, nullptr);
            }
        },
        nullptr);
}

constexpr uint32_t Plain = SHAPE_OPAQUE;
constexpr uint32_t Trans = 0;
constexpr uint32_t Lucent50 = SHAPE_LUCENT50;
constexpr uint32_t ZReadWrite = SHAPE_ZREADWRITE;
constexpr uint32_t AlphaZRead = SHAPE_ALPHA | SHAPE_ZREAD;

// The reference loops of the transparent families jump over transparent
// pixels, where ours do not; drawing one sprite over and over, the processor
// learns every jump. The "_64sprites" cases draw 64 different ones in turn.
BENCHMARK_CAPTURE(Frame, Plain16, 2, Plain, Family::PLAIN, 1);
BENCHMARK_CAPTURE(Frame, Trans16, 2, Trans, Family::TRANS, 1);
BENCHMARK_CAPTURE(Frame, Trans16_64sprites, 2, Trans, Family::TRANS, 64);
BENCHMARK_CAPTURE(Frame, Lucent50_16, 2, Lucent50, Family::LUCENT50, 1);
BENCHMARK_CAPTURE(Frame, Lucent50_16_64sprites, 2, Lucent50, Family::LUCENT50, 64);
BENCHMARK_CAPTURE(Frame, ZReadWrite16, 2, ZReadWrite, Family::NONE, 1);
BENCHMARK_CAPTURE(Frame, AlphaZRead16, 2, AlphaZRead, Family::NONE, 1);
BENCHMARK_CAPTURE(Frame, Plain8, 1, Plain, Family::PLAIN, 1);
BENCHMARK_CAPTURE(Frame, Trans8, 1, Trans, Family::TRANS, 1);
BENCHMARK_CAPTURE(Frame, Lucent50_8, 1, Lucent50, Family::LUCENT50, 1);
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
