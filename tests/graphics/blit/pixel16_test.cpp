/*
 * Runs the 16-bit routines written for one pixel layout each against general code that works from
 * the published screen format. Row builders turn a palette into 256 lit pixels; brighteners raise
 * the pixels of a rectangle by a light map, either by shifting or through an unpacking table. The
 * specialised routines have their layout built in, while the reference side follows the global
 * format, so Use_Format must be called with the matching masks before the two are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/convert_helpers.h"
#include "graphics/blit/pixel16.h"

namespace {

using RowBuilder = void (*)(const PaletteClass&, uint16_t*, uint32_t, uint32_t, uint32_t, uint32_t,
                            const uint8_t*);
using Brightener = void (*)(const uint8_t*, uint16_t*, int, int, int, int);
using TableBrightener = void (*)(const uint8_t*, uint16_t*, int, int, int, int, const uint32_t*);

// Ties the channel masks of a layout to its expected kind number and to the routines made for it,
// so the tests can loop over the layouts.
struct LayoutCase {
    uint32_t Red, Green, Blue;
    int Kind;
    RowBuilder Build;
    Brightener Brighten;
    TableBrightener Brighten_MMX;
};

const LayoutCase Layouts[] = {
    {0x7C00, 0x03E0, 0x001F, 0, Build_Lit_Row_555, Brighten_Rect_555, Brighten_Rect_MMX_555},
    {0xF800, 0x07C0, 0x003F, 1, Build_Lit_Row_556, Brighten_Rect_556, Brighten_Rect_MMX_556},
    {0xF800, 0x07E0, 0x001F, 2, Build_Lit_Row_565, Brighten_Rect_565, Brighten_Rect_MMX_565},
    {0xFC00, 0x03E0, 0x001F, 3, Build_Lit_Row_655, Brighten_Rect_655, Brighten_Rect_MMX_655},
};

TEST(PixelFormatKind, FromThePublishedFormat)
{
    for (const LayoutCase& layout : Layouts) {
        Use_Format(layout.Red, layout.Green, layout.Blue);
        EXPECT_EQ(Pixel_Format_Kind(), layout.Kind);
    }
    // Four bits per channel matches none of the known layouts, which is reported as -1.
    Use_Format(0x0F00, 0x00F0, 0x000F);
    EXPECT_EQ(Pixel_Format_Kind(), -1);
}

TEST(LitRows, EachLayoutMatchesTheGeneralPacker)
{
    const PaletteClass palette = Random_Palette(41);
    TestRandom random(42);
    uint8_t mask[256];
    for (uint8_t& m : mask) {
        // Values above 1 occur too, so the builders must agree on more than plain 0 and 1.
        m = uint8_t(random.Below(3));
    }
    // Factors for red, green, blue and unlit colors, with 65536 as one. The sets cover unity,
    // overflow past 255, zero, and 65535, where rounding down shows.
    const uint32_t factors[][4] = {
        {65536, 65536, 65536, 65536}, {131072, 30000, 262144, 0}, {0, 65535, 100000, 40000}};
    for (const LayoutCase& layout : Layouts) {
        Use_Format(layout.Red, layout.Green, layout.Blue);
        for (const auto& f : factors) {
            uint16_t ours[256];
            uint16_t general[256];
            layout.Build(palette, ours, f[0], f[1], f[2], f[3], mask);
            Build_Lit_Row(palette, general, f[0], f[1], f[2], f[3], mask);
            EXPECT_TRUE(std::equal(std::begin(ours), std::end(ours), std::begin(general))) << layout.Kind;
        }
    }
}

TEST(LitRows, Examples565)
{
    Use_565();
    PaletteClass palette = Random_Palette(43);
    // White at index 0 proves that the builder blackens this entry itself, whatever the palette
    // holds.
    palette[0] = RGBClass(255, 255, 255);
    palette[9] = RGBClass(200, 100, 10);
    uint8_t ones[256];
    std::fill(std::begin(ones), std::end(ones), uint8_t(1));
    uint16_t row[256];
    Build_Lit_Row_565(palette, row, 65536, 65536, 65536, 65536, ones);
    EXPECT_EQ(row[0], 0);
    for (int i = 1; i < 256; ++i) {
        ASSERT_EQ(row[i], DSurface::Pack_RGB(palette[i].Red, palette[i].Green, palette[i].Blue)) << i;
    }
    Build_Lit_Row_565(palette, row, 131072, 131072, 131072, 65536, ones);
    // Doubling (200, 100, 10) gives (400, 200, 20), and red is capped at 255.
    EXPECT_EQ(row[9], DSurface::Pack_RGB(255, 200, 20));

    uint8_t none[256] = {};
    // With an all-zero mask the fourth factor applies to every color, so 0 yields black despite
    // the doubled tint.
    Build_Lit_Row_565(palette, row, 131072, 131072, 131072, 0, none);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(row[i], 0) << i;
    }
}

TEST(Brighten, Examples565)
{
    const struct {
        uint16_t Pixel;
        uint8_t Light;
        uint16_t Result;
    } cases[] = {{0x8410, 255, 0xFFFF}, {0x8410, 128, 0xC618}, {0xFFFF, 0, 0xFFFF}, {0x0000, 255, 0x0000}};
    for (const auto& t : cases) {
        uint16_t pixel = t.Pixel;
        Brighten_Rect_565(&t.Light, &pixel, 1, 2, 1, 1);
        EXPECT_EQ(pixel, t.Result) << std::hex << t.Pixel << " " << int(t.Light);
    }
}

// Every layout brightens the rectangle only, and the table forms agree with
// the shifting ones.
TEST(Brighten, TableFormsAgreeAndPitchesAreKept)
{
    constexpr int Width = 5;
    constexpr int Height = 3;
    // Both pitches exceed the width and differ from each other, so mixing them up or running past
    // the row end changes the result.
    constexpr int LightPitch = 8;
    constexpr int Pitch = 7;  // pixels
    TestRandom random(44);
    std::vector<uint8_t> light(LightPitch * Height);
    for (uint8_t& a : light) {
        // Extra zeros make sure that the untouched case turns up often.
        a = random.Below(4) == 0 ? 0 : uint8_t(random.Next());
    }
    std::vector<uint16_t> start(Pitch * Height);
    for (uint16_t& p : start) {
        p = uint16_t(random.Next());
    }
    std::vector<uint32_t> table(65536);
    for (const LayoutCase& layout : Layouts) {
        SCOPED_TRACE(layout.Kind);
        Use_Format(layout.Red, layout.Green, layout.Blue);
        for (uint32_t p = 0; p < 65536; ++p) {
            int r, g, b;
            DSurface::Unpack_RGB(p, r, g, b);
            // Indexed by the raw pixel, with red in bits 16 to 23, green in 8 to 15 and blue in 0
            // to 7. It depends on the layout and so is refilled for each one.
            table[p] = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
        }
        std::vector<uint16_t> plain = start;
        std::vector<uint16_t> mmx = start;
        // The light pitch is in bytes, and so is the pixel pitch, hence the factor 2.
        layout.Brighten(light.data(), plain.data(), LightPitch, Pitch * 2, Width, Height);
        layout.Brighten_MMX(light.data(), mmx.data(), LightPitch, Pitch * 2, Width, Height, table.data());
        EXPECT_EQ(plain, mmx);
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Pitch; ++x) {
                const uint16_t before = start[y * Pitch + x];
                const uint16_t after = plain[y * Pitch + x];
                // Columns 5 and 6 lie outside the rectangle and must keep their old pixels, as
                // must places with zero light.
                if (x >= Width || light[y * LightPitch + x] == 0) {
                    ASSERT_EQ(after, before) << x << "," << y;
                    continue;
                }
                const unsigned a = light[y * LightPitch + x];
                int r, g, b;
                DSurface::Unpack_RGB(before, r, g, b);
                const auto up = [a](int c) { return std::min(255, int(c + ((c * a) >> 8))); };
                ASSERT_EQ(after, DSurface::Pack_RGB(up(r), up(g), up(b))) << x << "," << y;
            }
        }
    }
}

}  // namespace
