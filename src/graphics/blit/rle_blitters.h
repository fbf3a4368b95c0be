/*
 * Draws one run of a packed row into a destination of pixel width T. Blit turns away runs it
 * cannot draw and picks one of two compiled loops. Run then reads packed bytes up to the left clip
 * edge and walks the visible pixels: the color policy makes a value, and BlitParts::Put hands it
 * to the write policy. The destination, z adjustment, depth and alpha positions advance in step
 * and must stay on the same pixel. The aliases at the end bind a color policy, a write policy and
 * a depth mode into named blitters.
 */
#pragma once
#include <cstdint>

#include "graphics/blit/blitter.h"
#include "graphics/blit/blitters.h"

// The run copiers of zero-run packed rows: a byte 0 followed by a count n is
// n transparent pixels, any other byte one pixel of that color index. They
// share the color and write policies of the frame copiers.
template <typename T, class Color, class Effect, DepthMode Depth>
class RLEBlitterOf final : public RLEBlitter {
    // With DepthMode::NONE the depth tests and cursor moves are compiled out, and a null depth
    // pointer does not stop the run.
    static constexpr bool ReadsDepth = Depth != DepthMode::NONE;
    // Either policy can ask for the alpha row, so the cursor has to move when just one of them
    // reads it.
    static constexpr bool ReadsAlpha = Color::ReadsAlpha || Effect::ReadsAlpha;

public:
    explicit RLEBlitterOf(const BlitterTables& tables) : Colors(tables), Writer(tables) {}

    // skip and count are in pixels, not packed bytes: skip pixels are passed over, then up to
    // count are drawn. source must point at the start of a code, since a count byte taken for a
    // pixel would shift the rest of the row. The end of the packed data is not tested, so the row
    // has to cover the clipped span. The result is 0 whether or not anything was drawn.
    int Blit(void* dest, const uint8_t* source, int32_t count, int32_t skip, int32_t z_level, uint16_t* depth,
             uint16_t* alpha, int32_t intensity, int32_t warp, const int8_t* z_adjust) override
    {
        // A run outside the rings it needs is not drawn.
        if (count <= 0 || dest == nullptr || source == nullptr || (ReadsDepth && depth == nullptr) ||
            (ReadsAlpha && alpha == nullptr)) {
            return 0;
        }
        // Deciding this once per run keeps the null test out of the pixel loop. Without a depth
        // test the adjustment has nothing to act on and is dropped.
        if (ReadsDepth && z_adjust != nullptr) {
            Run<true>(static_cast<T*>(dest), source, count, skip, z_level, depth, alpha, intensity, warp, z_adjust);
        } else {
            Run<false>(static_cast<T*>(dest), source, count, skip, z_level, depth, alpha, intensity, warp, nullptr);
        }
        return 0;
    }

private:
    // Adjusted = true requires a non-null adjust with one entry for each pixel from the first
    // visible one.
    template <bool Adjusted>
    void Run(T* to, const uint8_t* in, int32_t count, int32_t skip, int32_t z_level, uint16_t* depth,
             uint16_t* alpha, int32_t intensity, int32_t warp, const int8_t* adjust) const
    {
        // A color policy may refuse the run by returning a false value; this is asked before
        // anything is read or written.
        const auto color = Colors.Begin(intensity);
        if (!color) {
            return;
        }
        const auto write = Writer.Begin(z_level, intensity);
        // Offset in pixels of the second destination pointer given to Put. It is 0 outside
        // READ_WARP, so both pointers then name the same pixel.
        const ptrdiff_t shift = Depth == DepthMode::READ_WARP ? warp : 0;
        // Depth and alpha rows lie in ring buffers, so these positions move through Skip and Step
        // instead of plain pointer arithmetic.
        BlitParts::RingCursor depths(depth, ZBuffer);
        BlitParts::RingCursor alphas(alpha, ABuffer);

        // Passes over n transparent pixels; false when that ends the run.
        const auto pass = [&](int32_t n) {
            // A stretch that just fills the run ends it too: with 5 pixels left, n = 5 returns
            // false and no position has moved.
            if (n >= count) {
                return false;
            }
            to += n;
            count -= n;
            // Adjustments are stored for transparent pixels as well, unlike the packed colors, so
            // the pointer moves by the full n.
            if constexpr (Adjusted) {
                adjust += n;
            }
            if constexpr (ReadsDepth) {
                depths.Skip(n);
            }
            if constexpr (ReadsAlpha) {
                alphas.Skip(n);
            }
            return true;
        };

        // Left clip: a transparent stretch reaching past the clip edge makes
        // the run start with its remainder.
        while (skip > 0) {
            // With skip = 5 and the bytes 7, 0, 6, the 7 leaves 4 and the stretch of 6 leaves -2:
            // two transparent pixels lie inside the visible part.
            const uint8_t b = *in++;
            skip -= b == 0 ? *in++ : 1;
        }
        // Here skip is the negated remainder; a remainder covering the whole run leaves nothing to
        // draw.
        if (skip < 0 && !pass(-skip)) {
            return;
        }

        // count holds the visible pixels still to come; a stretch lowers it by its length, a color
        // byte by one.
        while (count > 0) {
            const uint8_t s = *in++;
            if (s == 0) {
                // A stretch of length 0 moves nothing and the loop goes on with the next code.
                if (!pass(*in++)) {
                    return;
                }
                continue;
            }
            // Started afresh from z_level for each pixel, so adjustments do not add up: level 1000
            // with an adjustment of 5 tests 995, with -3 it tests 1003.
            int32_t d = z_level;
            if constexpr (Adjusted) {
                d -= *adjust;
            }
            // The smaller depth wins, and the compare is strict: a pixel at the same depth as the
            // stored one is not drawn.
            if (!ReadsDepth || d < int32_t(*depths.At)) {
                uint16_t* const here = ReadsAlpha ? alphas.At : nullptr;
                BlitParts::Put<Effect>(write, to, to + shift, color(s, here), s, here);
                // Depth is stored for drawn pixels alone, with the adjustment included; hidden and
                // transparent pixels keep the old value.
                if constexpr (Depth == DepthMode::READ_WRITE) {
                    *depths.At = uint16_t(d);
                }
            }
            // These steps stand outside the depth test because a hidden pixel still takes up its
            // place in the row.
            ++to;
            --count;
            if constexpr (Adjusted) {
                ++adjust;
            }
            if constexpr (ReadsDepth) {
                depths.Step();
            }
            if constexpr (ReadsAlpha) {
                alphas.Step();
            }
        }
    }

    // Run is const and keeps its positions in locals, so these two policies are what the blitter
    // carries from one run to the next.
    Color Colors;
    Effect Writer;
};

// ---- The packed-row family (all transparent) --------------------------------
// Xlat and ZRemapXlat in every depth mode come in both widths; RemapDest and
// RemapXlat are 8-bit only; Darken, Lucent and the lit members 16-bit only.
namespace BlitParts {
// Depth defaults to NONE, so an alias without a depth suffix can leave it out.
template <typename T, class Color, class Effect, DepthMode Depth = DepthMode::NONE>
using RLE = RLEBlitterOf<T, Color, Effect, Depth>;
template <typename T, int Percent, DepthMode Depth = DepthMode::NONE>
using RLELucent = RLEBlitterOf<T, Xlat<T>, Lucent<Percent>, Depth>;
// The false picks the XlatAlpha form used by the plain names; the ZRemap aliases below pass true
// instead.
template <typename T, int Percent, DepthMode Depth = DepthMode::NONE>
using RLELucentAlpha = RLEBlitterOf<T, XlatAlpha<T, false>, Lucent<Percent>, Depth>;
}  // namespace BlitParts

template <typename T> using RLEBlitTransXlat = BlitParts::RLE<T, BlitParts::Xlat<T>, BlitParts::Store>;
template <typename T> using RLEBlitTransZRemapXlat = BlitParts::RLE<T, BlitParts::ZRemapXlat<T>, BlitParts::Store>;
// ZRead names test the depth row but leave it unchanged, so what is drawn here does not hide later
// runs.
template <typename T>
using RLEBlitTransXlatZRead = BlitParts::RLE<T, BlitParts::Xlat<T>, BlitParts::Store, BlitParts::ZR>;
template <typename T>
using RLEBlitTransZRemapXlatZRead = BlitParts::RLE<T, BlitParts::ZRemapXlat<T>, BlitParts::Store, BlitParts::ZR>;
// ZReadWrite names also store the depth of the pixels they draw, so later runs are tested against
// them.
template <typename T>
using RLEBlitTransXlatZReadWrite = BlitParts::RLE<T, BlitParts::Xlat<T>, BlitParts::Store, BlitParts::ZRW>;
template <typename T>
using RLEBlitTransZRemapXlatZReadWrite =
    BlitParts::RLE<T, BlitParts::ZRemapXlat<T>, BlitParts::Store, BlitParts::ZRW>;

// NoColor fills the color slot here, and RemapDest takes the place of Store as the write policy.
template <typename T> using RLEBlitTransRemapDest = BlitParts::RLE<T, BlitParts::NoColor<T>, BlitParts::RemapDest>;
template <typename T> using RLEBlitTransRemapXlat = BlitParts::RLE<T, BlitParts::RemapXlat<T>, BlitParts::Store>;
template <typename T>
using RLEBlitTransRemapDestZRead = BlitParts::RLE<T, BlitParts::NoColor<T>, BlitParts::RemapDest, BlitParts::ZR>;
template <typename T>
using RLEBlitTransRemapXlatZRead = BlitParts::RLE<T, BlitParts::RemapXlat<T>, BlitParts::Store, BlitParts::ZR>;
template <typename T>
using RLEBlitTransRemapDestZReadWrite =
    BlitParts::RLE<T, BlitParts::NoColor<T>, BlitParts::RemapDest, BlitParts::ZRW>;
template <typename T>
using RLEBlitTransRemapXlatZReadWrite = BlitParts::RLE<T, BlitParts::RemapXlat<T>, BlitParts::Store, BlitParts::ZRW>;

template <typename T> using RLEBlitTransDarken = BlitParts::RLE<T, BlitParts::NoColor<T>, BlitParts::Darken>;
template <typename T>
using RLEBlitTransDarkenZRead = BlitParts::RLE<T, BlitParts::NoColor<T>, BlitParts::Darken, BlitParts::ZR>;
template <typename T>
using RLEBlitTransDarkenZReadWrite = BlitParts::RLE<T, BlitParts::NoColor<T>, BlitParts::Darken, BlitParts::ZRW>;

template <typename T> using RLEBlitTransLucent75 = BlitParts::RLELucent<T, 75>;
template <typename T> using RLEBlitTransLucent50 = BlitParts::RLELucent<T, 50>;
template <typename T> using RLEBlitTransLucent25 = BlitParts::RLELucent<T, 25>;
template <typename T> using RLEBlitTransLucent75ZRead = BlitParts::RLELucent<T, 75, BlitParts::ZR>;
template <typename T> using RLEBlitTransLucent50ZRead = BlitParts::RLELucent<T, 50, BlitParts::ZR>;
template <typename T> using RLEBlitTransLucent25ZRead = BlitParts::RLELucent<T, 25, BlitParts::ZR>;
// The ZReadWarp names are the ones for which the warp argument of Blit matters; they test depth
// without storing it.
template <typename T> using RLEBlitTransLucent75ZReadWarp = BlitParts::RLELucent<T, 75, BlitParts::ZW>;
template <typename T> using RLEBlitTransLucent50ZReadWarp = BlitParts::RLELucent<T, 50, BlitParts::ZW>;
template <typename T> using RLEBlitTransLucent25ZReadWarp = BlitParts::RLELucent<T, 25, BlitParts::ZW>;
template <typename T> using RLEBlitTransLucent75ZReadWrite = BlitParts::RLELucent<T, 75, BlitParts::ZRW>;
template <typename T> using RLEBlitTransLucent50ZReadWrite = BlitParts::RLELucent<T, 50, BlitParts::ZRW>;
template <typename T> using RLEBlitTransLucent25ZReadWrite = BlitParts::RLELucent<T, 25, BlitParts::ZRW>;

// The color policy's ReadsAlpha is what makes Blit insist on an alpha pointer for these names.
template <typename T>
using RLEBlitTransXlatAlpha = BlitParts::RLE<T, BlitParts::XlatAlpha<T, false>, BlitParts::Store>;
template <typename T>
using RLEBlitTransZRemapXlatAlpha = BlitParts::RLE<T, BlitParts::XlatAlpha<T, true>, BlitParts::Store>;
template <typename T> using RLEBlitTransLucent75Alpha = BlitParts::RLELucentAlpha<T, 75>;
template <typename T> using RLEBlitTransLucent50Alpha = BlitParts::RLELucentAlpha<T, 50>;
template <typename T> using RLEBlitTransLucent25Alpha = BlitParts::RLELucentAlpha<T, 25>;
template <typename T>
using RLEBlitTransXlatAlphaZRead = BlitParts::RLE<T, BlitParts::XlatAlpha<T, false>, BlitParts::Store, BlitParts::ZR>;
template <typename T>
using RLEBlitTransZRemapXlatAlphaZRead =
    BlitParts::RLE<T, BlitParts::XlatAlpha<T, true>, BlitParts::Store, BlitParts::ZR>;
template <typename T> using RLEBlitTransLucent75AlphaZRead = BlitParts::RLELucentAlpha<T, 75, BlitParts::ZR>;
template <typename T> using RLEBlitTransLucent50AlphaZRead = BlitParts::RLELucentAlpha<T, 50, BlitParts::ZR>;
template <typename T> using RLEBlitTransLucent25AlphaZRead = BlitParts::RLELucentAlpha<T, 25, BlitParts::ZR>;
template <typename T> using RLEBlitTransLucent75AlphaZReadWarp = BlitParts::RLELucentAlpha<T, 75, BlitParts::ZW>;
template <typename T> using RLEBlitTransLucent50AlphaZReadWarp = BlitParts::RLELucentAlpha<T, 50, BlitParts::ZW>;
template <typename T> using RLEBlitTransLucent25AlphaZReadWarp = BlitParts::RLELucentAlpha<T, 25, BlitParts::ZW>;
template <typename T>
using RLEBlitTransXlatAlphaZReadWrite =
    BlitParts::RLE<T, BlitParts::XlatAlpha<T, false>, BlitParts::Store, BlitParts::ZRW>;
template <typename T>
using RLEBlitTransZRemapXlatAlphaZReadWrite =
    BlitParts::RLE<T, BlitParts::XlatAlpha<T, true>, BlitParts::Store, BlitParts::ZRW>;
template <typename T> using RLEBlitTransLucent75AlphaZReadWrite = BlitParts::RLELucentAlpha<T, 75, BlitParts::ZRW>;
template <typename T> using RLEBlitTransLucent50AlphaZReadWrite = BlitParts::RLELucentAlpha<T, 50, BlitParts::ZRW>;
template <typename T> using RLEBlitTransLucent25AlphaZReadWrite = BlitParts::RLELucentAlpha<T, 25, BlitParts::ZRW>;
