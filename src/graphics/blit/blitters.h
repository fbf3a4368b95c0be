#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "foundation/byte_order.h"
#include "graphics/blit/alpha_light.h"
#include "graphics/blit/blitter.h"
#include "graphics/surface/ring_buffer.h"

// The drawing run copiers of 8-bit pictures: every combination of pixel
// width, transparency, color effect, depth test and per-pixel lighting is one
// class, generated from a few policies so that each mode's arithmetic is
// written once and no mode is tested per pixel.

// What a palette converter hands the copiers it builds; each copier keeps the
// parts its mode uses.
struct BlitterTables {
    // The normal-brightness row: 256 entries of the pixel type.
    const void* Translation = nullptr;
    // Every row of the shade table (ShadeCount × 256 entries).
    const void* ShadeBase = nullptr;
    int32_t ShadeCount = 1;
    // Where the converter keeps its current remap table (set before each draw).
    const uint8_t* const* Remap = nullptr;
    // 8-bit targets: each color index at half brightness.
    const uint8_t* Darken = nullptr;
    // 16-bit targets: (pixel >> 1) & HalfMask halves every channel,
    // (pixel >> 2) & QuarterMask quarters it.
    uint16_t HalfMask = 0;
    uint16_t QuarterMask = 0;
};

// How a copier uses the depth ring.
enum class DepthMode { NONE, READ, READ_WARP, READ_WRITE };

// The light row (0-254, 127 unlit) of an intensity in thousandths.
inline int Light_Row(int32_t intensity)
{
    if (intensity <= 0) {
        return 0;
    }
    return int(std::min<int64_t>(254, (int64_t(intensity) * 261) >> 11));
}

// Channel positions of the screen's 16-bit format, as DSurface publishes them.
struct PixelShifts {
    int RedLow, RedDropped, GreenLow, GreenDropped, BlueLow, BlueDropped;
};
PixelShifts Current_Pixel_Shifts();

// Stands in for a remap table that the drawer did not set.
extern const uint8_t IdentityRemap[256];

namespace BlitParts {

// A cursor in the depth or alpha ring; stepping onto the ring's end wraps to
// its start. Without a ring the cursor simply walks on.
class RingCursor {
public:
    RingCursor(uint16_t* at, const RingBufferClass* ring) : At(at)
    {
        if (at != nullptr && ring != nullptr && ring->BufferEnd != nullptr && ring->BufferSize >= 2) {
            Size = ring->BufferSize / 2;
            Start = ring->BufferEnd - Size;
            End = ring->BufferEnd;
            if (At >= End) {
                At = Start + (At - Start) % Size;
            }
        }
    }
    // Entries before the wrap.
    int32_t Room() const
    {
        return End != nullptr ? int32_t(End - At) : std::numeric_limits<int32_t>::max();
    }
    void Step()
    {
        if (++At == End) {
            At = Start;
        }
    }
    void Skip(int32_t n)
    {
        if (End == nullptr) {
            At += n;
            return;
        }
        ptrdiff_t index = (At - Start) + n;
        if (index >= Size) {
            index %= Size;
        }
        At = Start + index;
    }

    uint16_t* At;

private:
    uint16_t* Start = nullptr;
    const uint16_t* End = nullptr;
    ptrdiff_t Size = 0;
};

// ---- Color of a source index ---------------------------------------------
// Begin (intensity) fixes what a run needs; the run state turns a source
// index (and, for lit colors, the alpha value under it) into a pixel.

template <typename T>
struct NoColor {
    static constexpr bool ReadsAlpha = false;
    explicit NoColor(const BlitterTables&) {}
    struct Run {
        explicit operator bool() const { return true; }
        T operator()(uint8_t, const uint16_t*) const { return T(0); }
    };
    Run Begin(int32_t) const { return {}; }
};

// translation[s]
template <typename T>
struct Xlat {
    static constexpr bool ReadsAlpha = false;
    explicit Xlat(const BlitterTables& tables) : Table(static_cast<const T*>(tables.Translation)) {}
    struct Run {
        const T* Table;
        explicit operator bool() const { return Table != nullptr; }
        T operator()(uint8_t s, const uint16_t*) const { return Table[s]; }
    };
    Run Begin(int32_t) const { return {Table}; }
    const T* Table;
};

// Entry s of the shade table's first row.
template <typename T>
struct ShadeRow0 : Xlat<T> {
    explicit ShadeRow0(const BlitterTables& tables) : Xlat<T>(tables) { this->Table = static_cast<const T*>(tables.ShadeBase); }
};

// translation[remap[s]], with the remap table current at the run's start.
template <typename T>
struct ZRemapXlat {
    static constexpr bool ReadsAlpha = false;
    explicit ZRemapXlat(const BlitterTables& tables)
        : Table(static_cast<const T*>(tables.Translation)), Remap(tables.Remap)
    {
    }
    struct Run {
        const T* Table;
        const uint8_t* Remap;
        explicit operator bool() const { return Table != nullptr; }
        T operator()(uint8_t s, const uint16_t*) const { return Table[Remap[s]]; }
    };
    Run Begin(int32_t) const
    {
        const uint8_t* remap = Remap != nullptr && *Remap != nullptr ? *Remap : IdentityRemap;
        return {Table, remap};
    }
    const T* Table;
    const uint8_t* const* Remap;
};

// translation[darken[s]]: the 8-bit stand-in for translucency.
template <typename T>
struct RemapXlat {
    static constexpr bool ReadsAlpha = false;
    explicit RemapXlat(const BlitterTables& tables)
        : Table(static_cast<const T*>(tables.Translation)), Darken(tables.Darken)
    {
    }
    struct Run {
        const T* Table;
        const uint8_t* Darken;
        explicit operator bool() const { return Table != nullptr && Darken != nullptr; }
        T operator()(uint8_t s, const uint16_t*) const { return Table[Darken[s]]; }
    };
    Run Begin(int32_t) const { return {Table, Darken}; }
    const T* Table;
    const uint8_t* Darken;
};

// shadebase[row(light, alpha) | s]: the intensity picks a light row once per
// run, the alpha value under each pixel picks the shade row. Holds one
// reference on the shared alpha-lighting table of its shade count.
template <typename T, bool Remapped>
struct XlatAlpha {
    static constexpr bool ReadsAlpha = true;
    explicit XlatAlpha(const BlitterTables& tables)
        : Shades(static_cast<const T*>(tables.ShadeBase)),
          Remap(tables.Remap),
          Lighting(AlphaLightingRemapClass::Find_Or_Create(tables.ShadeCount))
    {
    }
    ~XlatAlpha() { AlphaLightingRemapClass::Release(Lighting); }
    XlatAlpha(const XlatAlpha&) = delete;
    XlatAlpha& operator=(const XlatAlpha&) = delete;

    struct Run {
        const T* Shades;
        const uint16_t* Row;
        const uint8_t* Remap;
        explicit operator bool() const { return Shades != nullptr && Row != nullptr; }
        T operator()(uint8_t s, const uint16_t* alpha) const
        {
            const unsigned index = Remapped ? Remap[s] : s;
            return Shades[Row[Alpha_Column(*alpha)] | index];
        }
    };
    Run Begin(int32_t intensity) const
    {
        const uint8_t* remap = IdentityRemap;
        if (Remapped && Remap != nullptr && *Remap != nullptr) {
            remap = *Remap;
        }
        return {Shades, Lighting != nullptr ? Lighting->Row(Light_Row(intensity)) : nullptr, remap};
    }

    const T* Shades;
    const uint8_t* const* Remap;
    AlphaLightingRemapClass* Lighting;
};

// ---- Writing a pixel ------------------------------------------------------
// The run state gets the destination pixel, the background pixel blended
// under it (the destination itself, or the warped one), the color, the
// source index and the alpha-ring entry of the pixel.

// Pure writes: the new pixel depends only on the old one, the background and
// the color, so the copiers can draw without branching on transparency or
// depth.
struct Store {
    static constexpr bool ReadsAlpha = false;
    static constexpr bool Pure = true;
    explicit Store(const BlitterTables&) {}
    struct Run {
        template <typename T>
        T Result(T, T, T color) const
        {
            return color;
        }
    };
    Run Begin(int32_t, int32_t) const { return {}; }
};

// Halves every channel of the destination; the color is not used.
struct Darken {
    static constexpr bool ReadsAlpha = false;
    static constexpr bool Pure = true;
    explicit Darken(const BlitterTables& tables) : Half(tables.HalfMask) {}
    struct Run {
        unsigned Half;
        template <typename T>
        T Result(T dest, T, T) const
        {
            return T((unsigned(dest) >> 1) & Half);
        }
    };
    Run Begin(int32_t, int32_t) const { return {Half}; }
    unsigned Half;
};

// darken[destination]: the 8-bit shadow.
struct RemapDest {
    static constexpr bool ReadsAlpha = false;
    static constexpr bool Pure = true;
    explicit RemapDest(const BlitterTables& tables) : Table(tables.Darken) {}
    struct Run {
        const uint8_t* Table;
        template <typename T>
        T Result(T dest, T, T) const
        {
            return T(Table[dest]);
        }
    };
    Run Begin(int32_t, int32_t) const { return {Table}; }
    const uint8_t* Table;
};

// The translucent blends with shifts and masks: Percent of the background
// shows through.
inline unsigned Blend25(unsigned color, unsigned background, unsigned quarter)
{
    return 3 * ((color >> 2) & quarter) + ((background >> 2) & quarter);
}
inline unsigned Blend50(unsigned color, unsigned background, unsigned half)
{
    return ((color >> 1) & half) + ((background >> 1) & half);
}
inline unsigned Blend75(unsigned color, unsigned background, unsigned quarter)
{
    return ((color >> 2) & quarter) + 3 * ((background >> 2) & quarter);
}

template <int Percent>
struct Lucent {
    static_assert(Percent == 25 || Percent == 50 || Percent == 75);
    static constexpr bool ReadsAlpha = false;
    static constexpr bool Pure = true;
    explicit Lucent(const BlitterTables& tables) : Mask(Percent == 50 ? tables.HalfMask : tables.QuarterMask) {}
    struct Run {
        unsigned Mask;
        template <typename T>
        T Result(T, T background, T color) const
        {
            if constexpr (Percent == 25) {
                return T(Blend25(color, background, Mask));
            } else if constexpr (Percent == 50) {
                return T(Blend50(color, background, Mask));
            } else {
                return T(Blend75(color, background, Mask));
            }
        }
    };
    Run Begin(int32_t, int32_t) const { return {Mask}; }
    unsigned Mask;
};

// Writes that depend on the alpha buffer or write into it.

// The 50 % blend, only where the alpha value is non-zero (or only where it is
// zero).
template <bool NonZero>
struct Lucent50Where {
    static constexpr bool ReadsAlpha = true;
    static constexpr bool Pure = false;
    explicit Lucent50Where(const BlitterTables& tables) : Half(tables.HalfMask) {}
    struct Run {
        unsigned Half;
        template <typename T>
        void operator()(T* dest, const T* background, T color, uint8_t, uint16_t* alpha) const
        {
            if ((*alpha != 0) == NonZero) {
                *dest = T(Blend50(color, *background, Half));
            }
        }
    };
    Run Begin(int32_t, int32_t) const { return {Half}; }
    unsigned Half;
};

inline uint16_t Alpha_Value(int64_t value)
{
    return uint16_t(std::clamp<int64_t>(value, 0, 255));
}

// alpha = s + bias (0-255); the surface is not touched.
struct WriteAlpha {
    static constexpr bool ReadsAlpha = true;
    static constexpr bool Pure = false;
    explicit WriteAlpha(const BlitterTables&) {}
    struct Run {
        int32_t Bias;
        template <typename T>
        void operator()(T*, const T*, T, uint8_t s, uint16_t* alpha) const
        {
            *alpha = Alpha_Value(int64_t(s) + Bias);
        }
    };
    Run Begin(int32_t z_level, int32_t) const { return {z_level}; }
};

// alpha = s × intensity + bias (0-255); the surface is not touched.
struct MultWriteAlpha {
    static constexpr bool ReadsAlpha = true;
    static constexpr bool Pure = false;
    explicit MultWriteAlpha(const BlitterTables&) {}
    struct Run {
        int32_t Bias;
        int32_t Factor;
        template <typename T>
        void operator()(T*, const T*, T, uint8_t s, uint16_t* alpha) const
        {
            *alpha = Alpha_Value(int64_t(s) * Factor + Bias);
        }
    };
    Run Begin(int32_t z_level, int32_t intensity) const { return {z_level, intensity}; }
};

// Each channel becomes (destination × (255 − a) + color × w) >> 8 with a the
// alpha value and w = a (256 for 255), on channels unpacked to 8 bits.
struct BlendByAlpha {
    static constexpr bool ReadsAlpha = true;
    static constexpr bool Pure = false;
    explicit BlendByAlpha(const BlitterTables&) {}
    struct Run {
        PixelShifts Shifts;
        static unsigned Mix(unsigned dest, unsigned color, unsigned a, unsigned w)
        {
            return std::min(255u, (dest * (255 - a) + color * w) >> 8);
        }
        template <typename T>
        void operator()(T* dest, const T*, T color, uint8_t, uint16_t* alpha) const
        {
            const unsigned a = Alpha_Column(*alpha);
            const unsigned w = a == 255 ? 256 : a;
            const PixelShifts& f = Shifts;
            const auto channel = [](unsigned pixel, int low, int dropped) {
                return ((pixel >> low) << dropped) & 0xFF;
            };
            const unsigned d = *dest;
            const unsigned c = color;
            const unsigned red = Mix(channel(d, f.RedLow, f.RedDropped), channel(c, f.RedLow, f.RedDropped), a, w);
            const unsigned green =
                Mix(channel(d, f.GreenLow, f.GreenDropped), channel(c, f.GreenLow, f.GreenDropped), a, w);
            const unsigned blue =
                Mix(channel(d, f.BlueLow, f.BlueDropped), channel(c, f.BlueLow, f.BlueDropped), a, w);
            *dest = T(((red >> f.RedDropped) << f.RedLow) | ((green >> f.GreenDropped) << f.GreenLow) |
                      ((blue >> f.BlueDropped) << f.BlueLow));
        }
    };
    Run Begin(int32_t, int32_t) const { return {Current_Pixel_Shifts()}; }
};

// Calls pixel(i, source[i]) for every i below count in order, eight to a
// turn of the loop: with a table look-up per pixel, the loop's own count,
// compare and jump would cost about as much as the pixel. With EightAtOnce
// the eight source bytes come from one load, which leaves the load ports to
// the look-ups; only where the destination cannot overlap the source.
template <bool EightAtOnce, typename Pixel>
__attribute__((always_inline)) inline void Unrolled(const uint8_t* source, int32_t count, const Pixel& pixel)
{
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        if constexpr (EightAtOnce) {
            const uint64_t eight = Read_LE64(source + i);
            pixel(i, uint8_t(eight));
            pixel(i + 1, uint8_t(eight >> 8));
            pixel(i + 2, uint8_t(eight >> 16));
            pixel(i + 3, uint8_t(eight >> 24));
            pixel(i + 4, uint8_t(eight >> 32));
            pixel(i + 5, uint8_t(eight >> 40));
            pixel(i + 6, uint8_t(eight >> 48));
            pixel(i + 7, uint8_t(eight >> 56));
        } else {
            pixel(i, source[i]);
            pixel(i + 1, source[i + 1]);
            pixel(i + 2, source[i + 2]);
            pixel(i + 3, source[i + 3]);
            pixel(i + 4, source[i + 4]);
            pixel(i + 5, source[i + 5]);
            pixel(i + 6, source[i + 6]);
            pixel(i + 7, source[i + 7]);
        }
    }
    for (; i < count; ++i) {
        pixel(i, source[i]);
    }
}

// Writes one drawn pixel.
template <class Effect, class Run, typename T>
inline void Put(const Run& write, T* dest, const T* background, T color, uint8_t s, uint16_t* alpha)
{
    if constexpr (Effect::Pure) {
        *dest = write.Result(*dest, *background, color);
    } else {
        write(dest, background, color, s, alpha);
    }
}

}  // namespace BlitParts

// The frame copier: one source byte per destination pixel.
template <typename T, bool Transparent, class Color, class Effect, DepthMode Depth>
class BlitterOf final : public Blitter {
    static constexpr bool ReadsDepth = Depth != DepthMode::NONE;
    static constexpr bool ReadsAlpha = Color::ReadsAlpha || Effect::ReadsAlpha;
    // Sprites mix transparent and drawn pixels unpredictably, so the cheap
    // modes draw without branching; depth-tested and lit modes skip hidden
    // pixels, whose color costs more than a mispredicted jump.
    static constexpr bool Branchless = Effect::Pure && Depth == DepthMode::NONE && !Color::ReadsAlpha;
    // Plain copies are bound by loads; the transparent ones gain nothing.
    static constexpr bool EightAtOnce = Branchless && !Transparent;

public:
    explicit BlitterOf(const BlitterTables& tables) : Colors(tables), Writer(tables) {}

    int Blit(void* dest, const uint8_t* source, int32_t count, int32_t z_level, uint16_t* depth, uint16_t* alpha,
             int32_t intensity, int32_t warp) override
    {
        return Draw<EightAtOnce>(dest, source, count, z_level, depth, alpha, intensity, warp);
    }

    // Reads each source byte just before it writes that pixel: a source
    // under the destination reads the same as through a pixel-by-pixel loop.
    int Blit_Overlapped(void* dest, const uint8_t* source, int32_t count, int32_t z_level, uint16_t* depth,
                        uint16_t* alpha, int32_t intensity) override
    {
        return Draw<false>(dest, source, count, z_level, depth, alpha, intensity, 0);
    }

private:
    template <bool ReadEight>
    int Draw(void* dest, const uint8_t* source, int32_t count, int32_t z_level, uint16_t* depth, uint16_t* alpha,
             int32_t intensity, int32_t warp)
    {
        // A run outside the rings it needs is not drawn.
        if (count <= 0 || dest == nullptr || source == nullptr || (ReadsDepth && depth == nullptr) ||
            (ReadsAlpha && alpha == nullptr)) {
            return 0;
        }
        const auto color = Colors.Begin(intensity);
        if (!color) {
            return 0;
        }
        const auto write = Writer.Begin(z_level, intensity);
        const ptrdiff_t shift = Depth == DepthMode::READ_WARP ? warp : 0;
        T* to = static_cast<T*>(dest);
        // Draws the next n pixels; z and a are their first ring entries.
        // Inlined by force: eight copies of the pixel look too big to the
        // compiler, and a call per pixel costs more than the pixel. The
        // pixel takes copies, which stay in registers where an 8-bit store
        // could alias anything in memory.
        const auto stretch = [&](int32_t n, uint16_t* z, uint16_t* a) __attribute__((always_inline)) {
            BlitParts::Unrolled<ReadEight>(source, n, [=](int32_t i, uint8_t s) __attribute__((always_inline)) {
                uint16_t* const here = ReadsAlpha ? a + i : nullptr;
                if constexpr (Branchless) {
                    const T old = to[i];
                    const T value = write.Result(old, old, color(s, here));
                    if constexpr (Transparent) {
                        // Transparent pixels keep their old value through a
                        // mask (all ones where s is 0): the compiler turns a
                        // choice into a jump that random sprites mispredict.
                        const unsigned keep = unsigned(s != 0) - 1u;
                        to[i] = T(value ^ ((value ^ old) & keep));
                    } else {
                        to[i] = value;
                    }
                } else {
                    if constexpr (Transparent) {
                        if (s == 0) {
                            return;
                        }
                    }
                    if constexpr (ReadsDepth) {
                        if (z_level >= int32_t(z[i])) {
                            return;
                        }
                    }
                    BlitParts::Put<Effect>(write, to + i, to + i + shift, color(s, here), s, here);
                    if constexpr (Depth == DepthMode::READ_WRITE) {
                        z[i] = uint16_t(z_level);
                    }
                }
            });
            to += n;
            source += n;
        };
        if constexpr (!ReadsDepth && !ReadsAlpha) {
            stretch(count, nullptr, nullptr);
        } else {
            BlitParts::RingCursor depths(ReadsDepth ? depth : nullptr, ZBuffer);
            BlitParts::RingCursor alphas(ReadsAlpha ? alpha : nullptr, ABuffer);
            // The run is cut where a ring wraps, so the pixel loop needs no test.
            while (count > 0) {
                int32_t n = count;
                if constexpr (ReadsDepth) {
                    n = std::min(n, depths.Room());
                }
                if constexpr (ReadsAlpha) {
                    n = std::min(n, alphas.Room());
                }
                stretch(n, depths.At, alphas.At);
                count -= n;
                if constexpr (ReadsDepth) {
                    depths.Skip(n);
                }
                if constexpr (ReadsAlpha) {
                    alphas.Skip(n);
                }
            }
        }
        return 0;
    }

    Color Colors;
    Effect Writer;
};

// ---- The frame family ---------------------------------------------------------
// BlitPlainXlat, BlitTransXlat and BlitTransZRemapXlat come in both widths;
// RemapDest and RemapXlat are 8-bit only; everything else is 16-bit only.
namespace BlitParts {
template <typename T, class Color, class Effect, DepthMode Depth = DepthMode::NONE>
using Trans = BlitterOf<T, true, Color, Effect, Depth>;
template <typename T, DepthMode Depth = DepthMode::NONE>
using Plain = BlitterOf<T, false, Xlat<T>, Store, Depth>;
template <typename T, int Percent, DepthMode Depth = DepthMode::NONE>
using TransLucent = BlitterOf<T, true, Xlat<T>, Lucent<Percent>, Depth>;
template <typename T, int Percent, DepthMode Depth = DepthMode::NONE>
using TransLucentAlpha = BlitterOf<T, true, XlatAlpha<T, false>, Lucent<Percent>, Depth>;
constexpr DepthMode ZR = DepthMode::READ;
constexpr DepthMode ZW = DepthMode::READ_WARP;
constexpr DepthMode ZRW = DepthMode::READ_WRITE;
}  // namespace BlitParts

template <typename T> using BlitPlainXlat = BlitParts::Plain<T>;
template <typename T> using BlitTransXlat = BlitParts::Trans<T, BlitParts::Xlat<T>, BlitParts::Store>;
template <typename T> using BlitTransZRemapXlat = BlitParts::Trans<T, BlitParts::ZRemapXlat<T>, BlitParts::Store>;
template <typename T> using BlitTransRemapDest = BlitParts::Trans<T, BlitParts::NoColor<T>, BlitParts::RemapDest>;
template <typename T> using BlitTransRemapXlat = BlitParts::Trans<T, BlitParts::RemapXlat<T>, BlitParts::Store>;
template <typename T> using BlitTransDarken = BlitParts::Trans<T, BlitParts::NoColor<T>, BlitParts::Darken>;
template <typename T> using BlitTransLucent75 = BlitParts::TransLucent<T, 75>;
template <typename T> using BlitTransLucent50 = BlitParts::TransLucent<T, 50>;
template <typename T> using BlitTransLucent25 = BlitParts::TransLucent<T, 25>;

template <typename T> using BlitPlainXlatZRead = BlitParts::Plain<T, BlitParts::ZR>;
template <typename T> using BlitTransXlatZRead = BlitParts::Trans<T, BlitParts::Xlat<T>, BlitParts::Store, BlitParts::ZR>;
template <typename T>
using BlitTransZRemapXlatZRead = BlitParts::Trans<T, BlitParts::ZRemapXlat<T>, BlitParts::Store, BlitParts::ZR>;
template <typename T>
using BlitTransDarkenZRead = BlitParts::Trans<T, BlitParts::NoColor<T>, BlitParts::Darken, BlitParts::ZR>;
template <typename T> using BlitTransLucent75ZRead = BlitParts::TransLucent<T, 75, BlitParts::ZR>;
template <typename T> using BlitTransLucent50ZRead = BlitParts::TransLucent<T, 50, BlitParts::ZR>;
template <typename T> using BlitTransLucent25ZRead = BlitParts::TransLucent<T, 25, BlitParts::ZR>;
template <typename T> using BlitTransLucent75ZReadWarp = BlitParts::TransLucent<T, 75, BlitParts::ZW>;
template <typename T> using BlitTransLucent50ZReadWarp = BlitParts::TransLucent<T, 50, BlitParts::ZW>;
template <typename T> using BlitTransLucent25ZReadWarp = BlitParts::TransLucent<T, 25, BlitParts::ZW>;

template <typename T> using BlitPlainXlatZReadWrite = BlitParts::Plain<T, BlitParts::ZRW>;
template <typename T>
using BlitTransXlatZReadWrite = BlitParts::Trans<T, BlitParts::Xlat<T>, BlitParts::Store, BlitParts::ZRW>;
template <typename T>
using BlitTransZRemapXlatZReadWrite = BlitParts::Trans<T, BlitParts::ZRemapXlat<T>, BlitParts::Store, BlitParts::ZRW>;
template <typename T>
using BlitTransDarkenZReadWrite = BlitParts::Trans<T, BlitParts::NoColor<T>, BlitParts::Darken, BlitParts::ZRW>;
template <typename T> using BlitTransLucent75ZReadWrite = BlitParts::TransLucent<T, 75, BlitParts::ZRW>;
template <typename T> using BlitTransLucent50ZReadWrite = BlitParts::TransLucent<T, 50, BlitParts::ZRW>;
template <typename T> using BlitTransLucent25ZReadWrite = BlitParts::TransLucent<T, 25, BlitParts::ZRW>;

template <typename T>
using BlitPlainXlatAlpha = BlitterOf<T, false, BlitParts::XlatAlpha<T, false>, BlitParts::Store, DepthMode::NONE>;
template <typename T> using BlitTransXlatAlpha = BlitParts::Trans<T, BlitParts::XlatAlpha<T, false>, BlitParts::Store>;
template <typename T>
using BlitTransZRemapXlatAlpha = BlitParts::Trans<T, BlitParts::XlatAlpha<T, true>, BlitParts::Store>;
template <typename T> using BlitTransLucent75Alpha = BlitParts::TransLucentAlpha<T, 75>;
template <typename T> using BlitTransLucent50Alpha = BlitParts::TransLucentAlpha<T, 50>;
template <typename T> using BlitTransLucent25Alpha = BlitParts::TransLucentAlpha<T, 25>;

template <typename T>
using BlitTransXlatAlphaZRead = BlitParts::Trans<T, BlitParts::XlatAlpha<T, false>, BlitParts::Store, BlitParts::ZR>;
template <typename T>
using BlitTransZRemapXlatAlphaZRead =
    BlitParts::Trans<T, BlitParts::XlatAlpha<T, true>, BlitParts::Store, BlitParts::ZR>;
template <typename T> using BlitTransLucent75AlphaZRead = BlitParts::TransLucentAlpha<T, 75, BlitParts::ZR>;
template <typename T> using BlitTransLucent50AlphaZRead = BlitParts::TransLucentAlpha<T, 50, BlitParts::ZR>;
template <typename T> using BlitTransLucent25AlphaZRead = BlitParts::TransLucentAlpha<T, 25, BlitParts::ZR>;
template <typename T> using BlitTransLucent75AlphaZReadWarp = BlitParts::TransLucentAlpha<T, 75, BlitParts::ZW>;
template <typename T> using BlitTransLucent50AlphaZReadWarp = BlitParts::TransLucentAlpha<T, 50, BlitParts::ZW>;
template <typename T> using BlitTransLucent25AlphaZReadWarp = BlitParts::TransLucentAlpha<T, 25, BlitParts::ZW>;

template <typename T>
using BlitTransXlatAlphaZReadWrite =
    BlitParts::Trans<T, BlitParts::XlatAlpha<T, false>, BlitParts::Store, BlitParts::ZRW>;
template <typename T>
using BlitTransZRemapXlatAlphaZReadWrite =
    BlitParts::Trans<T, BlitParts::XlatAlpha<T, true>, BlitParts::Store, BlitParts::ZRW>;
template <typename T> using BlitTransLucent75AlphaZReadWrite = BlitParts::TransLucentAlpha<T, 75, BlitParts::ZRW>;
template <typename T> using BlitTransLucent50AlphaZReadWrite = BlitParts::TransLucentAlpha<T, 50, BlitParts::ZRW>;
template <typename T> using BlitTransLucent25AlphaZReadWrite = BlitParts::TransLucentAlpha<T, 25, BlitParts::ZRW>;

// The alpha-buffer members (16-bit frames, no depth test).
template <typename T> using BlitTransXlatWriteAlpha = BlitParts::Trans<T, BlitParts::NoColor<T>, BlitParts::WriteAlpha>;
template <typename T>
using BlitTransXlatMultWriteAlpha = BlitParts::Trans<T, BlitParts::NoColor<T>, BlitParts::MultWriteAlpha>;
template <typename T>
using BlitTranslucentWriteAlpha = BlitParts::Trans<T, BlitParts::ShadeRow0<T>, BlitParts::BlendByAlpha>;
template <typename T>
using BlitTranslucent50NonzeroAlpha = BlitParts::Trans<T, BlitParts::Xlat<T>, BlitParts::Lucent50Where<true>>;
template <typename T>
using BlitTranslucent50ZeroAlpha = BlitParts::Trans<T, BlitParts::Xlat<T>, BlitParts::Lucent50Where<false>>;
