/*
 * Draws runs of pixels through the copiers of a ConvertClass and compares the surface, depth ring
 * and alpha ring with a slow per-pixel model. Case tables tie shape flags to a copier's index and
 * to a Rule, and the Check functions turn each case into random runs from a fixed seed. Copier and
 * model must start from identical copies of the state, because both change it as they go. Since
 * the model takes its masks and tables from the same ConvertClass, the later tests use fixed
 * values for blends, depth ties, wrapping and clamping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/convert_helpers.h"
#include "graphics/blit/alpha_light.h"
#include "graphics/blit/blitters.h"
#include "graphics/surface/bsurface.h"
#include "graphics/blit/convert.h"
#include "graphics/blit/rle_blitters.h"

namespace {

// ---- A straightforward model of the per-pixel rule ---------------------------

enum class Col { NONE, XLAT, REMAP, DARKEN_XLAT, ALPHA, ALPHA_REMAP, ROW0 };
// L25, L50 and L75 name the share of the background that shows through, so L25 keeps three
// quarters of the source colour.
enum class Eff { STORE, DARKEN, REMAP_DEST, L25, L50, L75, WRITE_A, MULT_A, BLEND_A, L50_NONZERO, L50_ZERO };
// READ, WARP and WRITE all test the depth. WARP also takes the background from a displaced pixel,
// and WRITE also stores the new depth.
enum class Dep { FLAT, READ, WARP, WRITE };

struct Rule {
    bool Trans;
    Col Color;
    Eff Effect;
    Dep Depth;
};

// The Blit arguments that vary between runs. Z is the depth to test, but the alpha writers add it
// to their result instead; Intensity picks the light row, or multiplies the source for MULT_A;
// Warp is the distance in pixels from destination to background.
struct Draw {
    int32_t Z;
    int32_t Intensity;
    int32_t Warp;
};

// Scales intensity to a light row from 0 to 254: 1000 * 261 >> 11 is 127, and 2000 gives 254. The
// product needs 64 bits, since the largest int32_t times 261 does not fit in 32.
int Reference_Light_Row(int32_t intensity)
{
    const int64_t r = (int64_t(std::max(intensity, 0)) * 261) >> 11;
    return int(std::min<int64_t>(r, 254));
}

template <typename T>
T Reference_Color(const ConvertClass& c, const Rule& rule, uint8_t s, uint16_t alpha, const Draw& draw)
{
    const T* mid = static_cast<const T*>(c.MidShade);
    const T* shades = static_cast<const T*>(c.ShadeTable);
    switch (rule.Color) {
    case Col::XLAT:
        return mid[s];
    case Col::REMAP:
        return mid[c.RemapTable[s]];
    case Col::DARKEN_XLAT:
        return mid[c.DarkenTable[s]];
    case Col::ROW0:
        return shades[s];
    case Col::ALPHA:
    case Col::ALPHA_REMAP: {
        // 32258 is 254 * 127, so the full light row reaches the top shade at alpha 127 and larger
        // products are capped. With 53 shades, row 127 and alpha 127 give 127 * 127 * 52 / 32258 =
        // 26; alpha 255 gives 52.
        const int64_t a = std::min<int>(alpha, 255);
        const int64_t top = c.ShadeCount - 1;
        const int64_t level = std::min(a * Reference_Light_Row(draw.Intensity) * top / 32258, top);
        const uint8_t index = rule.Color == Col::ALPHA_REMAP ? c.RemapTable[s] : s;
        return shades[level * 256 + index];
    }
    // NONE: the effects paired with it work on the destination or the raw source index and ignore
    // this value.
    default:
        return 0;
    }
}

uint16_t Clamp_Alpha(int64_t value)
{
    return uint16_t(std::clamp<int64_t>(value, 0, 255));
}

// One pixel of the model; `dest` is the pixel, `background` the one blended
// under it.
template <typename T>
void Reference_Pixel(const ConvertClass& c, const Rule& rule, const Draw& draw, T* dest, const T* background,
                     uint8_t s, int32_t depth_value, uint16_t& depth, uint16_t& alpha)
{
    // Transparency is decided on the raw index, before any remapping, and leaves the depth and
    // alpha cells alone as well.
    if (rule.Trans && s == 0) {
        return;
    }
    // The test is strict: an equal depth loses. The cell is widened to int32_t so that a negative
    // depth_value compares below it rather than wrapping.
    if (rule.Depth != Dep::FLAT && !(depth_value < int32_t(depth))) {
        return;
    }
    const unsigned v = Reference_Color<T>(c, rule, s, alpha, draw);
    const unsigned d = *dest;
    const unsigned b = *background;
    // Shifting a packed pixel right moves low bits of one channel into the next; the masks clear
    // them. In 565, 0xFFFF >> 1 is 0x7FFF, and the half mask leaves 0x7BEF.
    const unsigned h = c.HalfMask;
    const unsigned q = c.QuarterMask;
    switch (rule.Effect) {
    case Eff::STORE:
        *dest = T(v);
        break;
    case Eff::DARKEN:
        *dest = T((d >> 1) & h);
        break;
    case Eff::REMAP_DEST:
        *dest = T(c.DarkenTable[d]);
        break;
    // Each quarter is masked before it is multiplied, so bits lost by rounding stay lost: white
    // over white in 565 gives 4 * 0x39E7 = 0xE79C, not 0xFFFF.
    case Eff::L25:
        *dest = T(3 * ((v >> 2) & q) + ((b >> 2) & q));
        break;
    case Eff::L50:
        *dest = T(((v >> 1) & h) + ((b >> 1) & h));
        break;
    case Eff::L75:
        *dest = T(((v >> 2) & q) + 3 * ((b >> 2) & q));
        break;
    case Eff::L50_NONZERO:
    case Eff::L50_ZERO:
        if ((alpha != 0) == (rule.Effect == Eff::L50_NONZERO)) {
            *dest = T(((v >> 1) & h) + ((b >> 1) & h));
        }
        break;
    case Eff::WRITE_A:
        alpha = Clamp_Alpha(int64_t(s) + draw.Z);
        break;
    case Eff::MULT_A:
        alpha = Clamp_Alpha(int64_t(s) * draw.Intensity + draw.Z);
        break;
    case Eff::BLEND_A: {
        const int a = std::min<int>(alpha, 255);
        // The sum is divided by 256 while the weights add up to 255, so full alpha gets weight 256
        // to return the source channel exactly: 200 * 256 >> 8 is 200, where 255 would give 199.
        const int w = a == 255 ? 256 : a;
        int dc[3], cc[3];
        DSurface::Unpack_RGB(d, dc[0], dc[1], dc[2]);
        DSurface::Unpack_RGB(v, cc[0], cc[1], cc[2]);
        int out[3];
        for (int k = 0; k < 3; ++k) {
            out[k] = std::min(255, (dc[k] * (255 - a) + cc[k] * w) >> 8);
        }
        *dest = T(DSurface::Pack_RGB(out[0], out[1], out[2]));
        break;
    }
    }
    // Reached only after the transparency and depth tests pass, so a rejected pixel leaves its
    // cell unchanged.
    if (rule.Depth == Dep::WRITE) {
        depth = uint16_t(depth_value);
    }
}

// ---- Test set-up ------------------------------------------------------------------

constexpr int Margin = 8;
constexpr int RingWidth = 8;
constexpr int RingHeight = 4;
constexpr int RingSize = RingWidth * RingHeight;

// The Z values lie within the range of depths put in the ring, so runs mix hidden and visible
// pixels. Intensities cover a negative value, a tiny one and one past the 254 cap. Warps go both
// ways and must stay within Margin, or the background read would leave the buffer.
const Draw Draws[] = {{100, 1000, 3}, {100, 1500, -2}, {98, -40, 5}, {103, 2, 0}, {100, 3000, 1}};

// Draws one run through the copier and through the model from the same
// starting state and compares destination and both rings.
template <typename T, typename CallCopier>
void Compare_Run(const ConvertClass& c, const Rule& rule, const Draw& draw, TestRandom& random, int count,
                 int ring_start, const std::vector<uint8_t>& pixels, const std::vector<int8_t>& adjust,
                 CallCopier&& call)
{
    TestRings rings(RingWidth, RingHeight);
    for (int i = 0; i < RingSize; ++i) {
        rings.Depth->BufferStart[i] = uint16_t(95 + random.Below(11));
        // Extra zeros serve the modes that test for alpha 0, and values above 255 exercise the
        // cap.
        rings.Alpha->BufferStart[i] = random.Below(4) == 0 ? 0 : uint16_t(random.Below(301));
    }
    std::vector<T> dest(size_t(count) + 2 * Margin);
    for (T& pixel : dest) {
        pixel = T(random.Next());
    }
    std::vector<T> want = dest;
    std::vector<uint16_t> want_depth(rings.Depth->BufferStart, rings.Depth->BufferStart + RingSize);
    std::vector<uint16_t> want_alpha(rings.Alpha->BufferStart, rings.Alpha->BufferStart + RingSize);

    call(dest.data() + Margin, rings.Depth->BufferStart + ring_start, rings.Alpha->BufferStart + ring_start);

    const int32_t warp = rule.Depth == Dep::WARP ? draw.Warp : 0;
    for (int j = 0; j < count; ++j) {
        // The cursor wraps as a ring. A packed run of 40 is longer than the 32 cells, so its last
        // pixels meet depths stored earlier in the same run; the model therefore has to go from
        // left to right. A warp of -2 likewise reads pixels already drawn.
        const int at = (ring_start + j) % RingSize;
        const int32_t depth_value = draw.Z - (adjust.empty() ? 0 : adjust[j]);
        T* pixel = want.data() + Margin + j;
        Reference_Pixel<T>(c, rule, draw, pixel, pixel + warp, pixels[j], depth_value, want_depth[at],
                           want_alpha[at]);
    }
    EXPECT_EQ(dest, want);
    EXPECT_EQ(std::vector<uint16_t>(rings.Depth->BufferStart, rings.Depth->BufferStart + RingSize), want_depth);
    EXPECT_EQ(std::vector<uint16_t>(rings.Alpha->BufferStart, rings.Alpha->BufferStart + RingSize), want_alpha);
}

template <typename T>
void Check_Frame_Copier(ConvertClass& c, Blitter& copier, const Rule& rule, uint32_t seed)
{
    TestRandom random(seed);
    for (const Draw& draw : Draws) {
        // Starting five cells before the ring's end makes a run of 19 wrap after its fifth pixel.
        for (const int ring_start : {0, RingSize - 5}) {
            const int count = 19;
            std::vector<uint8_t> source(count);
            for (uint8_t& s : source) {
                s = random.Below(3) == 0 ? 0 : uint8_t(random.Next());
            }
            Compare_Run<T>(c, rule, draw, random, count, ring_start, source, {},
                           [&](T* dest, uint16_t* depth, uint16_t* alpha) {
                               copier.Blit(dest, source.data(), count, draw.Z, depth, alpha, draw.Intensity,
                                           draw.Warp);
                           });
        }
    }
}

// Random rows of every width from 1 to 67, drawn under every clip of their
// left and right ends: runs of every length and source offset, through the
// copier's unrolled loop and its tail, against the model pixel by pixel.
template <typename T>
void Check_Clipped_Runs(const ConvertClass& c, Blitter& copier, const Rule& rule, uint32_t seed)
{
    // Widths 1 to 67 with all their clips make 52394 runs, so the buffers are allocated once and
    // refilled from the first arrays. No run wraps here: the ring is as long as the widest row.
    constexpr int MaxWidth = 67;
    TestRandom random(seed);
    TestRings rings(MaxWidth, 1);
    uint16_t* const depth = rings.Depth->BufferStart;
    uint16_t* const alpha = rings.Alpha->BufferStart;
    std::vector<uint8_t> row(MaxWidth);
    std::vector<T> first(MaxWidth + 2 * Margin), dest(first.size()), want(first.size());
    std::vector<uint16_t> first_depth(MaxWidth), first_alpha(MaxWidth), want_depth(MaxWidth), want_alpha(MaxWidth);
    for (int width = 1; width <= MaxWidth; ++width) {
        const Draw& draw = Draws[width % std::size(Draws)];
        const int32_t warp = rule.Depth == Dep::WARP ? draw.Warp : 0;
        for (int i = 0; i < width; ++i) {
            row[i] = random.Below(3) == 0 ? 0 : uint8_t(random.Next());
            first_depth[i] = uint16_t(95 + random.Below(11));
            first_alpha[i] = random.Below(4) == 0 ? 0 : uint16_t(random.Below(301));
        }
        for (T& pixel : first) {
            pixel = T(random.Next());
        }
        for (int left = 0; left < width; ++left) {
            for (int right = 0; left + right < width; ++right) {
                const int count = width - left - right;
                dest = want = first;
                std::copy(first_depth.begin(), first_depth.end(), depth);
                std::copy(first_alpha.begin(), first_alpha.end(), alpha);
                want_depth = first_depth;
                want_alpha = first_alpha;
                copier.Blit(dest.data() + Margin + left, row.data() + left, count, draw.Z, depth + left, alpha + left,
                            draw.Intensity, draw.Warp);
                for (int i = left; i < left + count; ++i) {
                    T* pixel = want.data() + Margin + i;
                    Reference_Pixel<T>(c, rule, draw, pixel, pixel + warp, row[i], draw.Z, want_depth[i],
                                       want_alpha[i]);
                }
                // Compares the whole buffers, including the clipped ends and margins. The first
                // mismatch ends the check, so a broken copier reports one failure instead of
                // thousands.
                if (dest != want || !std::equal(want_depth.begin(), want_depth.end(), depth) ||
                    !std::equal(want_alpha.begin(), want_alpha.end(), alpha)) {
                    ADD_FAILURE() << "width " << width << " left " << left << " right " << right;
                    return;
                }
            }
        }
    }
}

// A packed row and the pixels it stands for (0 = transparent).
struct PackedRow {
    std::vector<uint8_t> Bytes;
    std::vector<uint8_t> Pixels;
};

// Builds a row in which a nonzero byte is one pixel and a zero byte is followed by a count of
// transparent pixels. A literal must therefore never be 0. The last gap is cut to fit, so Pixels
// ends up exactly length long, while Bytes varies.
PackedRow Random_Packed_Row(TestRandom& random, int length)
{
    PackedRow row;
    while (int(row.Pixels.size()) < length) {
        if (random.Below(3) == 0) {
            const int n = std::min(1 + random.Below(6), length - int(row.Pixels.size()));
            row.Bytes.insert(row.Bytes.end(), {0, uint8_t(n)});
            row.Pixels.insert(row.Pixels.end(), size_t(n), 0);
        } else {
            const uint8_t s = uint8_t(1 + random.Below(255));
            row.Bytes.push_back(s);
            row.Pixels.push_back(s);
        }
    }
    return row;
}

// Each call passes the start of the packed row together with skip, because the copier has to walk
// the bytes to find the first visible pixel; the model simply starts at that index of the unpacked
// pixels.
template <typename T>
void Check_Packed_Copier(ConvertClass& c, RLEBlitter& copier, const Rule& rule, uint32_t seed)
{
    TestRandom random(seed);
    constexpr int Length = 40;
    for (const Draw& draw : Draws) {
        const PackedRow row = Random_Packed_Row(random, Length);
        for (const int skip : {0, 1, 5, 13}) {
            for (const bool adjusted : {false, true}) {
                // Without adjustments the run stops inside the row; with them it reaches the row's
                // end. Each adjustment is subtracted from Z, so Z 100 with 4 tests depth 96.
                const int count = adjusted ? Length - skip : 11;
                std::vector<int8_t> adjust;
                if (adjusted) {
                    for (int j = 0; j < count; ++j) {
                        adjust.push_back(int8_t(random.Below(9) - 4));
                    }
                }
                const std::vector<uint8_t> pixels(row.Pixels.begin() + skip, row.Pixels.begin() + skip + count);
                Compare_Run<T>(c, rule, draw, random, count, RingSize - 7, pixels, adjust,
                               [&](T* dest, uint16_t* depth, uint16_t* alpha) {
                                   copier.Blit(dest, row.Bytes.data(), count, skip, draw.Z, depth, alpha,
                                               draw.Intensity, draw.Warp, adjust.empty() ? nullptr : adjust.data());
                               });
            }
        }
    }
}

// Marks a mode that is taken straight from Blitters, with no check that any flags select it.
constexpr uint32_t NOT_SELECTED = 0xFFFFFFFF;

struct ModeCase {
    uint32_t Flags;
    int Mode;
    Rule Is;
};

constexpr Rule Plain(Col color, Dep depth = Dep::FLAT)
{
    return {false, color, Eff::STORE, depth};
}
constexpr Rule Trans(Col color, Eff effect = Eff::STORE, Dep depth = Dep::FLAT)
{
    return {true, color, effect, depth};
}

// SetUp runs before the test body, so the 565 format is in force when a test builds its
// ConvertClass. The palettes come from fixed seeds, so runs repeat.
class CopierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Use_565();
        for (int i = 0; i < 256; ++i) {
            // Reversal moves every index, so a skipped remap shows up. It also maps 255 to 0,
            // which must still be drawn because transparency looks at the unmapped index.
            Remap[i] = uint8_t(255 - i);
        }
    }
    uint8_t Remap[256];
    PaletteClass Art = Random_Palette(7);
    PaletteClass Target = Random_Palette(8);
};

// ---- Frame copiers -------------------------------------------------------------

TEST_F(CopierTest, FrameModesOf16BitTargets)
{
    using enum Col;
    using enum Eff;
    using enum Dep;
    // Some cases pin down which flag wins. 0x0801 darkens although 0x0800 alone is lit by alpha,
    // 0x8100 picks mode 30 over 31, and 0x30004 picks 34 over 33. The 0x8 bit displaces the
    // background only together with a depth-read flag, so 0x000C equals 0x0004. With 0x2000 the
    // 0x20 bit no longer gives a plain copy: 0x2020 picks mode 8, which skips index 0. Modes 35
    // and 44 are modelled without a depth test.
    const ModeCase cases[] = {
        {0x0020, 0, Plain(XLAT)},
        {0x0000, 1, Trans(XLAT)},
        {0x0001, 2, Trans(NONE, DARKEN)},
        {0x0801, 2, Trans(NONE, DARKEN)},
        {0x0010, 3, Trans(REMAP)},
        {0x0014, 3, Trans(REMAP)},
        {0x0006, 4, Trans(XLAT, L75)},
        {0x0004, 5, Trans(XLAT, L50)},
        {0x000C, 5, Trans(XLAT, L50)},
        {0x0002, 6, Trans(XLAT, L25)},
        {NOT_SELECTED, 7, Plain(XLAT, READ)},
        {0x1000, 8, Trans(XLAT, STORE, READ)},
        {0x2020, 8, Trans(XLAT, STORE, READ)},
        {0x1001, 9, Trans(NONE, DARKEN, READ)},
        {0x2010, 10, Trans(REMAP, STORE, READ)},
        {0x1006, 11, Trans(XLAT, L75, READ)},
        {0x1004, 12, Trans(XLAT, L50, READ)},
        {0x11004, 12, Trans(XLAT, L50, READ)},
        {0x1002, 13, Trans(XLAT, L25, READ)},
        {0x100E, 14, Trans(XLAT, L75, WARP)},
        {0x100C, 15, Trans(XLAT, L50, WARP)},
        {0x200A, 16, Trans(XLAT, L25, WARP)},
        {NOT_SELECTED, 17, Plain(XLAT, WRITE)},
        {0x4000, 18, Trans(XLAT, STORE, WRITE)},
        {0x4020, 18, Trans(XLAT, STORE, WRITE)},
        {0x5001, 19, Trans(NONE, DARKEN, WRITE)},
        {0x4010, 20, Trans(REMAP, STORE, WRITE)},
        {0x4006, 21, Trans(XLAT, L75, WRITE)},
        {0x4004, 22, Trans(XLAT, L50, WRITE)},
        {0x400A, 23, Trans(XLAT, L25, WRITE)},
        {0x0820, 24, Plain(ALPHA)},
        {0x0800, 25, Trans(ALPHA)},
        {0x0810, 26, Trans(ALPHA_REMAP)},
        {0x0806, 27, Trans(ALPHA, L75)},
        {0x0804, 28, Trans(ALPHA, L50)},
        {0x0802, 29, Trans(ALPHA, L25)},
        {0x8000, 30, Trans(NONE, WRITE_A)},
        {0x8100, 30, Trans(NONE, WRITE_A)},
        {0x0100, 31, Trans(NONE, MULT_A)},
        {0x0040, 32, Trans(ROW0, BLEND_A)},
        {0x20004, 33, Trans(XLAT, L50_NONZERO)},
        {0x10004, 34, Trans(XLAT, L50_ZERO)},
        {0x30004, 34, Trans(XLAT, L50_ZERO)},
        {NOT_SELECTED, 35, Plain(ALPHA)},
        {0x1800, 36, Trans(ALPHA, STORE, READ)},
        {0x1810, 37, Trans(ALPHA_REMAP, STORE, READ)},
        {0x1806, 38, Trans(ALPHA, L75, READ)},
        {0x2E04, 39, Trans(ALPHA, L50, READ)},
        {0x1802, 40, Trans(ALPHA, L25, READ)},
        {0x180E, 41, Trans(ALPHA, L75, WARP)},
        {0x2E0C, 42, Trans(ALPHA, L50, WARP)},
        {0x180A, 43, Trans(ALPHA, L25, WARP)},
        {NOT_SELECTED, 44, Plain(ALPHA)},
        {0x4800, 45, Trans(ALPHA, STORE, WRITE)},
        {0x4810, 46, Trans(ALPHA_REMAP, STORE, WRITE)},
        {0x4806, 47, Trans(ALPHA, L75, WRITE)},
        {0x7804, 48, Trans(ALPHA, L50, WRITE)},
        {0x4802, 49, Trans(ALPHA, L25, WRITE)},
    };
    BSurface surface(4, 4, 2);
    ConvertClass c(Art, Target, surface, 53, false);
    // Has to be set before any drawing, since the copiers and the model remap through it. Remap
    // belongs to the fixture and outlives c.
    c.RemapTable = Remap;
    for (const ModeCase& m : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << m.Flags << std::dec << " mode " << m.Mode);
        ASSERT_NE(c.Blitters[m.Mode], nullptr);
        if (m.Flags != NOT_SELECTED) {
            EXPECT_EQ(c.Select_Blitter(ShapeFlags(m.Flags)), c.Blitters[m.Mode]);
        }
        // The seed is unsigned and may wrap: NOT_SELECTED with mode 7 gives seed 6.
        Check_Frame_Copier<uint16_t>(c, *c.Blitters[m.Mode], m.Is, m.Flags + uint32_t(m.Mode));
        Check_Clipped_Runs<uint16_t>(c, *c.Blitters[m.Mode], m.Is, m.Flags + uint32_t(m.Mode));
    }
}

TEST_F(CopierTest, FrameModesOf8BitTargets)
{
    using enum Col;
    using enum Eff;
    // Palette indices cannot be averaged, so the three lucent flag sets store the translated
    // DarkenTable entry of the source and ignore the background. Darkening passes the
    // destination's own index through the same table.
    const ModeCase cases[] = {
        {0x0020, 0, Plain(XLAT)},
        {0x0000, 1, Trans(XLAT)},
        {0x0001, 2, Trans(NONE, REMAP_DEST)},
        {0x0801, 2, Trans(NONE, REMAP_DEST)},
        {0x0010, 3, Trans(REMAP)},
        {0x0006, 4, Trans(DARKEN_XLAT)},
        {0x0004, 5, Trans(DARKEN_XLAT)},
        {0x0002, 6, Trans(DARKEN_XLAT)},
    };
    BSurface surface(4, 4, 1);
    ConvertClass c(Art, Target, surface, 5, false);
    c.RemapTable = Remap;
    for (const ModeCase& m : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << m.Flags);
        Blitter* copier = c.Select_Blitter(ShapeFlags(m.Flags));
        ASSERT_EQ(copier, c.Blitters[m.Mode]);
        ASSERT_NE(copier, nullptr);
        Check_Frame_Copier<uint8_t>(c, *copier, m.Is, m.Flags);
        Check_Clipped_Runs<uint8_t>(c, *copier, m.Is, m.Flags);
    }
    // No depth, lighting or alpha-buffer modes in 8 bits.
    for (const uint32_t flags : {0x1000u, 0x2000u, 0x4000u, 0x1001u, 0x2020u, 0x4010u, 0x100Cu, 0x800u, 0x820u,
                                 0x810u, 0x804u, 0x2E04u, 0x8000u, 0x100u, 0x40u, 0x10004u, 0x20004u}) {
        EXPECT_EQ(c.Select_Blitter(ShapeFlags(flags)), nullptr) << std::hex << flags;
    }
    for (int mode = 7; mode < ConvertClass::BLITTER_COUNT; ++mode) {
        EXPECT_EQ(c.Blitters[mode], nullptr) << mode;
    }
}

// ---- Packed-row copiers ------------------------------------------------------

TEST_F(CopierTest, PackedModesOf16BitTargets)
{
    using enum Col;
    using enum Eff;
    using enum Dep;
    // Zero bytes mark gaps in a packed row, so there is no plain mode: 0x0020 gives the
    // transparent mode 0. The flags that write or blend alpha have no packed copier either, and
    // 0x8040 falls back to mode 0. 0x10004 is an ordinary 50 percent blend here, whereas the frame
    // copiers look at alpha for it.
    const ModeCase cases[] = {
        {0x0000, 0, Trans(XLAT)},
        {0x0020, 0, Trans(XLAT)},
        {0x8040, 0, Trans(XLAT)},
        {0x0001, 1, Trans(NONE, DARKEN)},
        {0x0801, 1, Trans(NONE, DARKEN)},
        {0x0010, 2, Trans(REMAP)},
        {0x0006, 3, Trans(XLAT, L75)},
        {0x10004, 4, Trans(XLAT, L50)},
        {0x000A, 5, Trans(XLAT, L25)},
        {0x1000, 6, Trans(XLAT, STORE, READ)},
        {0x2010, 7, Trans(REMAP, STORE, READ)},
        {0x1001, 8, Trans(NONE, DARKEN, READ)},
        {0x1801, 8, Trans(NONE, DARKEN, READ)},
        {0x1006, 9, Trans(XLAT, L75, READ)},
        {0x1004, 10, Trans(XLAT, L50, READ)},
        {0x1002, 11, Trans(XLAT, L25, READ)},
        {0x100E, 12, Trans(XLAT, L75, WARP)},
        {0x100C, 13, Trans(XLAT, L50, WARP)},
        {0x100A, 14, Trans(XLAT, L25, WARP)},
        {0x4000, 15, Trans(XLAT, STORE, WRITE)},
        {0x4010, 16, Trans(REMAP, STORE, WRITE)},
        {0x4001, 17, Trans(NONE, DARKEN, WRITE)},
        {0x4006, 18, Trans(XLAT, L75, WRITE)},
        {0x400C, 19, Trans(XLAT, L50, WRITE)},
        {0x4002, 20, Trans(XLAT, L25, WRITE)},
        {0x0800, 21, Trans(ALPHA)},
        {0x0810, 22, Trans(ALPHA_REMAP)},
        {0x0806, 23, Trans(ALPHA, L75)},
        {0x0804, 24, Trans(ALPHA, L50)},
        {0x0802, 25, Trans(ALPHA, L25)},
        {0x1800, 26, Trans(ALPHA, STORE, READ)},
        {0x1810, 27, Trans(ALPHA_REMAP, STORE, READ)},
        {0x1806, 28, Trans(ALPHA, L75, READ)},
        {0x2E04, 29, Trans(ALPHA, L50, READ)},
        {0x1802, 30, Trans(ALPHA, L25, READ)},
        {0x180E, 31, Trans(ALPHA, L75, WARP)},
        {0x2E0C, 32, Trans(ALPHA, L50, WARP)},
        {0x180A, 33, Trans(ALPHA, L25, WARP)},
        {0x4800, 34, Trans(ALPHA, STORE, WRITE)},
        {0x4810, 35, Trans(ALPHA_REMAP, STORE, WRITE)},
        {0x4806, 36, Trans(ALPHA, L75, WRITE)},
        {0x4804, 37, Trans(ALPHA, L50, WRITE)},
        {0x480A, 38, Trans(ALPHA, L25, WRITE)},
    };
    BSurface surface(4, 4, 2);
    // With 27 shades the top level is 26, so light row 127 at alpha 127 selects level 13.
    ConvertClass c(Art, Target, surface, 27, false);
    c.RemapTable = Remap;
    for (const ModeCase& m : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << m.Flags << std::dec << " mode " << m.Mode);
        RLEBlitter* copier = c.Select_RLE_Blitter(ShapeFlags(m.Flags));
        ASSERT_EQ(copier, c.RLEBlitters[m.Mode]);
        ASSERT_NE(copier, nullptr);
        Check_Packed_Copier<uint16_t>(c, *copier, m.Is, m.Flags + uint32_t(m.Mode));
    }
}

TEST_F(CopierTest, PackedModesOf8BitTargets)
{
    using enum Col;
    using enum Eff;
    using enum Dep;
    // Unlike the 8-bit frame copiers, the packed ones do test and write depth. Slots 12 to 14, the
    // warped blends, have no case: the loop below expects null for 0x100E and 0x100C.
    const ModeCase cases[] = {
        {0x0000, 0, Trans(XLAT)},
        {0x0001, 1, Trans(NONE, REMAP_DEST)},
        {0x0010, 2, Trans(REMAP)},
        {0x0006, 3, Trans(DARKEN_XLAT)},
        {0x0004, 4, Trans(DARKEN_XLAT)},
        {0x0002, 5, Trans(DARKEN_XLAT)},
        {0x1000, 6, Trans(XLAT, STORE, READ)},
        {0x1010, 7, Trans(REMAP, STORE, READ)},
        {0x2001, 8, Trans(NONE, REMAP_DEST, READ)},
        {0x1006, 9, Trans(DARKEN_XLAT, STORE, READ)},
        {0x1004, 10, Trans(DARKEN_XLAT, STORE, READ)},
        {0x1002, 11, Trans(DARKEN_XLAT, STORE, READ)},
        {0x4000, 15, Trans(XLAT, STORE, WRITE)},
        {0x4010, 16, Trans(REMAP, STORE, WRITE)},
        {0x4001, 17, Trans(NONE, REMAP_DEST, WRITE)},
        {0x4006, 18, Trans(DARKEN_XLAT, STORE, WRITE)},
        {0x4004, 19, Trans(DARKEN_XLAT, STORE, WRITE)},
        {0x4002, 20, Trans(DARKEN_XLAT, STORE, WRITE)},
    };
    BSurface surface(4, 4, 1);
    ConvertClass c(Art, Target, surface, 3, false);
    c.RemapTable = Remap;
    for (const ModeCase& m : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << m.Flags);
        RLEBlitter* copier = c.Select_RLE_Blitter(ShapeFlags(m.Flags));
        ASSERT_EQ(copier, c.RLEBlitters[m.Mode]);
        ASSERT_NE(copier, nullptr);
        Check_Packed_Copier<uint8_t>(c, *copier, m.Is, m.Flags);
    }
    for (const uint32_t flags : {0x100Eu, 0x100Cu, 0x800u, 0x810u, 0x1800u, 0x4804u}) {
        EXPECT_EQ(c.Select_RLE_Blitter(ShapeFlags(flags)), nullptr) << std::hex << flags;
    }
}

// ---- The examples the model is checked against ------------------------------------

TEST_F(CopierTest, BlendsOfWhiteOverBlackIn565)
{
    PaletteClass art;
    art[9] = RGBClass(255, 255, 255);
    BSurface surface(4, 4, 2);
    ConvertClass c(art, art, surface, 53, false);
    ASSERT_EQ(static_cast<uint16_t*>(c.MidShade)[9], 0xFFFF);
    // Halving white in 565 gives 0x7BEF and quartering it 0x39E7. SHAPE_LUCENT25 lets a quarter of
    // the background through, so white over black is 3 * 0x39E7 = 0xADB5. The darken case halves
    // the white background and ignores the source colour.
    const struct {
        uint32_t Flags;
        uint16_t Background;
        uint16_t Result;
    } cases[] = {
        {SHAPE_LUCENT50, 0x0000, 0x7BEF},
        {SHAPE_LUCENT25, 0x0000, 3 * 0x39E7},
        {SHAPE_LUCENT75, 0x0000, 0x39E7},
        {SHAPE_DARKEN, 0xFFFF, 0x7BEF},
    };
    for (const auto& t : cases) {
        uint16_t pixel = t.Background;
        const uint8_t source = 9;
        c.Select_Blitter(ShapeFlags(t.Flags))->Blit(&pixel, &source, 1, 0, nullptr, nullptr, 1000, 0);
        EXPECT_EQ(pixel, t.Result) << std::hex << t.Flags;
    }
}

TEST_F(CopierTest, TransparentAndPlainRuns)
{
    BSurface surface(4, 4, 2);
    ConvertClass c(Art, Target, surface, 53, false);
    const auto* mid = static_cast<const uint16_t*>(c.MidShade);
    const uint8_t source[3] = {0, 5, 0};
    uint16_t trans[3] = {1, 2, 3};
    c.Select_Blitter(ShapeFlags(0))->Blit(trans, source, 3, 0, nullptr, nullptr, 1000, 0);
    EXPECT_EQ(trans[0], 1);
    EXPECT_EQ(trans[1], mid[5]);
    EXPECT_EQ(trans[2], 3);
    uint16_t plain[3] = {1, 2, 3};
    c.Select_Blitter(SHAPE_OPAQUE)->Blit(plain, source, 3, 0, nullptr, nullptr, 1000, 0);
    EXPECT_EQ(plain[0], mid[0]);
    EXPECT_EQ(plain[2], mid[0]);
}

TEST_F(CopierTest, EqualDepthLosesAndReadWriteStoresTheDepth)
{
    TestRings rings(4, 1);
    BSurface surface(4, 4, 2);
    ConvertClass c(Art, Target, surface, 53, false);
    const uint8_t source[2] = {7, 7};
    uint16_t pixels[2] = {0, 0};
    rings.Depth->BufferStart[0] = 100;
    rings.Depth->BufferStart[1] = 101;
    // Z 100 against 100 is not less, so the first pixel stays; against 101 it is, so the second is
    // drawn and its cell becomes 100.
    c.Select_Blitter(SHAPE_ZREADWRITE)->Blit(pixels, source, 2, 100, rings.Depth->BufferStart,
                                             rings.Alpha->BufferStart, 1000, 0);
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[1], static_cast<const uint16_t*>(c.MidShade)[7]);
    EXPECT_EQ(rings.Depth->BufferStart[0], 100);
    EXPECT_EQ(rings.Depth->BufferStart[1], 100);
}

TEST_F(CopierTest, DepthCursorWrapsAtTheRingsEnd)
{
    TestRings rings(4, 2);
    BSurface surface(4, 4, 2);
    ConvertClass c(Art, Target, surface, 53, false);
    std::fill(rings.Depth->BufferStart, rings.Depth->BufferEnd, uint16_t(500));
    const uint8_t source[3] = {1, 2, 3};
    uint16_t pixels[3] = {};
    // The cursor starts on the last of eight cells, so the three pixels use cells 7, 0 and 1, and
    // cell 2 keeps its 500.
    c.Select_Blitter(SHAPE_ZREADWRITE)->Blit(pixels, source, 3, 40, rings.Depth->BufferEnd - 1,
                                             rings.Alpha->BufferStart, 1000, 0);
    EXPECT_EQ(rings.Depth->BufferEnd[-1], 40);
    EXPECT_EQ(rings.Depth->BufferStart[0], 40);
    EXPECT_EQ(rings.Depth->BufferStart[1], 40);
    EXPECT_EQ(rings.Depth->BufferStart[2], 500);
}

TEST_F(CopierTest, PackedRowSkipOvershoot)
{
    BSurface surface(4, 4, 2);
    ConvertClass c(Art, Target, surface, 53, false);
    const auto* mid = static_cast<const uint16_t*>(c.MidShade);
    const uint8_t row[] = {0x00, 0x05, 0x07, 0x00, 0x03, 0x09};
    uint16_t pixels[6] = {1, 1, 1, 1, 1, 1};
    // The row is five transparent pixels, colour 7, three transparent and colour 9. Skipping 3
    // lands inside the first gap and leaves two of it, so colour 7 falls on pixel 2. The run of
    // five then ends inside the second gap, before colour 9.
    c.Select_RLE_Blitter(ShapeFlags(0))->Blit(pixels, row, 5, 3, 0, nullptr, nullptr, 1000, 0, nullptr);
    const uint16_t want[6] = {1, 1, mid[7], 1, 1, 1};
    EXPECT_TRUE(std::equal(std::begin(pixels), std::end(pixels), std::begin(want)));
}

TEST(LightRow, FromIntensity)
{
    // 500 gives 130500 >> 11 = 63. Negative intensities count as 0, 5000 would give 637 and is
    // capped, and the largest int32_t shows that the product does not overflow.
    const struct {
        int32_t Intensity;
        int Row;
    } cases[] = {{1000, 127}, {0, 0}, {-300, 0}, {2000, 254}, {5000, 254}, {2147483647, 254}, {500, 63}};
    for (const auto& t : cases) {
        EXPECT_EQ(Light_Row(t.Intensity), t.Row) << t.Intensity;
    }
}

TEST_F(CopierTest, AlphaWritersLeaveTheSurface)
{
    TestRings rings(4, 1);
    BSurface surface(4, 4, 2);
    ConvertClass c(Art, Target, surface, 53, false);
    const uint8_t source[3] = {60, 0, 3};
    uint16_t pixels[3] = {11, 12, 13};
    // Z is an addend here: 60 + 200 is capped at 255 and 3 + 200 is 203. Index 0 writes nothing,
    // so its cell keeps the 127 that a new TestRings starts with.
    c.Select_Blitter(SHAPE_WRITE_ABUFFER)->Blit(pixels, source, 3, 200, nullptr, rings.Alpha->BufferStart, 1000, 0);
    EXPECT_EQ(rings.Alpha->BufferStart[0], 255);
    EXPECT_EQ(rings.Alpha->BufferStart[1], 127);
    EXPECT_EQ(rings.Alpha->BufferStart[2], 203);
    EXPECT_EQ(pixels[0], 11);
    EXPECT_EQ(pixels[2], 13);
}

// Alpha values above 255 read the light table's 255 column, never the next
// row's entries.
TEST_F(CopierTest, AlphaAbove255CountsAs255)
{
    TestRings rings(2, 1);
    BSurface surface(4, 4, 2);
    ConvertClass c(Art, Target, surface, 53, false);
    Blitter* lit = c.Select_Blitter(SHAPE_ALPHA);
    const uint8_t source = 200;
    uint16_t clamped = 0;
    uint16_t at_255 = 0;
    // Row and alpha form one table index, row * 256 + alpha. For light row 127, an uncapped 300
    // would read row 128 at alpha 44.
    rings.Alpha->BufferStart[0] = 300;
    lit->Blit(&clamped, &source, 1, 0, nullptr, rings.Alpha->BufferStart, 1000, 0);
    rings.Alpha->BufferStart[0] = 255;
    lit->Blit(&at_255, &source, 1, 0, nullptr, rings.Alpha->BufferStart, 1000, 0);
    EXPECT_EQ(clamped, at_255);
    // Light row 127, alpha 255: the brightest row.
    EXPECT_EQ(at_255, static_cast<const uint16_t*>(c.ShadeTable)[52 * 256 + 200]);
}

TEST_F(CopierTest, RunsOutsideTheirRingsAreNotDrawn)
{
    BSurface surface(4, 4, 2);
    ConvertClass c(Art, Target, surface, 53, false);
    const uint8_t source[2] = {4, 5};
    const uint8_t row[2] = {4, 5};
    // A null cursor counts as lying outside the ring. Each of these flag sets needs the depth or
    // the alpha ring, so the whole run is dropped.
    for (const uint32_t flags : {0x1000u, 0x4000u, 0x800u, 0x8000u, 0x40u}) {
        uint16_t pixels[2] = {9, 9};
        c.Select_Blitter(ShapeFlags(flags))->Blit(pixels, source, 2, 0, nullptr, nullptr, 1000, 0);
        EXPECT_EQ(pixels[0], 9) << std::hex << flags;
        // The packed copiers have no modes for these two flags; their plain transparent copier
        // needs no ring and would draw.
        if (flags != 0x8000u && flags != 0x40u) {
            c.Select_RLE_Blitter(ShapeFlags(flags))->Blit(pixels, row, 2, 0, 0, nullptr, nullptr, 1000, 0, nullptr);
            EXPECT_EQ(pixels[1], 9) << std::hex << flags;
        }
    }
}

TEST_F(CopierTest, OverlappedCallsDrawWithoutWarp)
{
    TestRings rings(8, 1);
    BSurface surface(4, 4, 2);
    ConvertClass c(Art, Target, surface, 53, false);
    Blitter* warped = c.Select_Blitter(ShapeFlags(SHAPE_ZREAD | SHAPE_WARP | SHAPE_LUCENT50));
    const uint8_t source[4] = {1, 2, 3, 4};
    uint16_t a[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    uint16_t b[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    // Blit_Overlapped takes no warp argument and must match a warp of 0, where each pixel blends
    // with itself. The mode only reads depth, so all three calls meet the same ring.
    warped->Blit_Overlapped(a, source, 4, 0, rings.Depth->BufferStart, rings.Alpha->BufferStart, 1000);
    warped->Blit(b, source, 4, 0, rings.Depth->BufferStart, rings.Alpha->BufferStart, 1000, 0);
    EXPECT_TRUE(std::equal(std::begin(a), std::end(a), std::begin(b)));
    uint16_t c_[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    // With a warp of 4 the background comes from the undrawn pixels 4 to 7, for example 50 instead
    // of 10 under the first, so the result has to differ.
    warped->Blit(c_, source, 4, 0, rings.Depth->BufferStart, rings.Alpha->BufferStart, 1000, 4);
    EXPECT_FALSE(std::equal(std::begin(a), std::end(a), std::begin(c_)));
}

}  // namespace
