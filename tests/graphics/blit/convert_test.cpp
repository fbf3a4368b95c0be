/*
 * Builds converters over a random palette and checks the tables, copiers and global lists that
 * come with them. A converter holds rows of 256 entries, one row per shade from black through the
 * plain color to double brightness: packed pixels for a 16-bit target, palette indices for an
 * 8-bit one. The screen format is global state read while rows are packed, so a test picks the
 * format before it constructs a converter. Converters also register themselves in Converters and
 * share reference-counted alpha tables, so tests on those lists delete their objects explicitly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/convert_helpers.h"
#include "graphics/blit/alpha_light.h"
#include "graphics/blit/blitter.h"
#include "graphics/surface/bsurface.h"
#include "graphics/blit/convert.h"

namespace {

class ConvertTest : public ::testing::Test {
protected:
    // The format outlives a test, and some tests leave it at 5-5-5, so it is set again before each
    // one.
    void SetUp() override { Use_565(); }
    PaletteClass Art = Random_Palette(21);
    BSurface Surface16{4, 4, 2};
    BSurface Surface8{4, 4, 1};
};

const uint16_t* Row16(const ConvertClass& c, int row)
{
    // Valid for converters with 2-byte targets only; the table of an 8-bit target has one byte per
    // entry.
    return static_cast<const uint16_t*>(c.ShadeTable) + row * 256;
}

TEST_F(ConvertTest, ShadeRowsOf16BitTargets)
{
    // Chosen so that doubling shows the clamp: (90, 10, 200) becomes (180, 20, 255) in the last
    // row, and color 1 saturates in all three channels.
    Art[0] = RGBClass(90, 10, 200);
    Art[1] = RGBClass(200, 130, 255);
    ConvertClass c(Art, Art, Surface16, 53, false);
    EXPECT_EQ(c.BytesPerPixel, 2);
    // With 53 rows the middle is 53 / 2 = 26, where colors keep their own brightness.
    EXPECT_EQ(c.MidShade, Row16(c, 26));
    for (int i = 0; i < 256; ++i) {
        const RGBClass& color = Art[i];
        ASSERT_EQ(Row16(c, 26)[i], DSurface::Pack_RGB(color.Red, color.Green, color.Blue)) << i;
        ASSERT_EQ(Row16(c, 0)[i], 0) << i;
    }
    EXPECT_EQ(Row16(c, 52)[1], DSurface::Pack_RGB(255, 255, 255));
    EXPECT_EQ(Row16(c, 52)[0], DSurface::Pack_RGB(180, 20, 255));
    // Shifting a packed pixel right by one lets the low bit of a channel fall into its neighbor;
    // the mask clears those bits. QuarterMask does the same for a shift by two.
    EXPECT_EQ(c.HalfMask, 0x7BEFu);
    EXPECT_EQ(c.QuarterMask, 0x39E7u);

    Use_555();
    ConvertClass c555(Art, Art, Surface16, 53, false);
    EXPECT_EQ(c555.HalfMask, 0x3DEFu);
    EXPECT_EQ(c555.QuarterMask, 0x1CE7u);
}

TEST_F(ConvertTest, ShadeCountBelowOneMeansOne)
{
    // The lone row must hold the unscaled colors, not the black that row 0 has in larger tables.
    for (const int count : {0, -4}) {
        ConvertClass c(Art, Art, Surface16, count, false);
        EXPECT_EQ(c.ShadeCount, 1);
        EXPECT_EQ(c.MidShade, c.ShadeTable);
        EXPECT_EQ(Row16(c, 0)[5], DSurface::Pack_RGB(Art[5].Red, Art[5].Green, Art[5].Blue));
    }
}

TEST_F(ConvertTest, TablesOf8BitTargets)
{
    // Greys survive the HSV round trip, so each row is easy to predict.
    PaletteClass greys;
    for (int i = 0; i < 256; ++i) {
        // Index and brightness are equal here, so the nearest-color search gives the level itself:
        // index 200 becomes 0, 100, 200 and 255 in rows 0, 1, 2 and 4.
        greys[i] = RGBClass(uint8_t(i), uint8_t(i), uint8_t(i));
    }
    ConvertClass c(greys, greys, Surface8, 5, false);
    ASSERT_NE(c.DarkenTable, nullptr);
    const auto* rows = static_cast<const uint8_t*>(c.ShadeTable);
    EXPECT_EQ(c.MidShade, rows + 2 * 256);
    for (int i = 1; i < 256; ++i) {
        EXPECT_EQ(c.DarkenTable[i], i >> 1) << i;
        EXPECT_EQ(rows[0 * 256 + i], 0) << i;
        EXPECT_EQ(rows[2 * 256 + i], i) << i;
        EXPECT_EQ(rows[4 * 256 + i], std::min(255, 2 * i)) << i;
        EXPECT_EQ(rows[1 * 256 + i], i / 2) << i;
    }
    // Index 0 must stay 0 in every shade; the loop above starts at 1 and does not cover it.
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(rows[row * 256], 0);
    }
    EXPECT_EQ(c.HalfMask, 0u);

    // A single row maps the art colors to the nearest target colors.
    PaletteClass target;
    target[1] = RGBClass(255, 0, 0);
    target[2] = RGBClass(0, 0, 255);
    PaletteClass art;
    art[7] = RGBClass(200, 20, 30);
    art[8] = RGBClass(10, 20, 180);
    ConvertClass single(art, target, Surface8, 1, false);
    EXPECT_EQ(static_cast<const uint8_t*>(single.MidShade)[7], 1);
    EXPECT_EQ(static_cast<const uint8_t*>(single.MidShade)[8], 2);
}

TEST_F(ConvertTest, SelectionOfPackedRowsIgnoresOpaque)
{
    ConvertClass c(Art, Art, Surface16, 53, false);
    EXPECT_EQ(c.Select_RLE_Blitter(SHAPE_OPAQUE), c.Select_RLE_Blitter(ShapeFlags(0)));
    EXPECT_EQ(c.Select_Blitter(SHAPE_OPAQUE), c.Blitters[0]);
    EXPECT_EQ(c.Select_Blitter(ShapeFlags(0x2020)), c.Blitters[8]);
}

TEST_F(ConvertTest, DeferredConverterBuildsCopiersOnFirstSelection)
{
    // The last argument defers building the copiers, so both arrays start out null.
    ConvertClass c(Art, Art, Surface16, 27, true);
    EXPECT_EQ(c.Blitters[0], nullptr);
    EXPECT_EQ(c.RLEBlitters[0], nullptr);
    RLEBlitter* copier = c.Select_RLE_Blitter(ShapeFlags(0));
    EXPECT_NE(copier, nullptr);
    EXPECT_EQ(copier, c.RLEBlitters[0]);
    // One packed-row selection fills the frame copiers as well, up to the last mode.
    EXPECT_NE(c.Blitters[49], nullptr);
}

TEST_F(ConvertTest, GlobalListKeepsOrder)
{
    // Counts are taken relative to this value, so converters that are already alive do not matter.
    const int before = Converters.Count();
    auto* a = new ConvertClass(Art, Art, Surface8, 1, false);
    auto* b = new ConvertClass(Art, Art, Surface16, 1, false);
    auto* c = new ConvertClass(Art, Art, Surface16, 3, true);
    ASSERT_EQ(Converters.Count(), before + 3);
    // Removing the middle entry must close the gap without reordering: c moves down to the place
    // of b.
    delete b;
    ASSERT_EQ(Converters.Count(), before + 2);
    EXPECT_EQ(Converters[before], a);
    EXPECT_EQ(Converters[before + 1], c);
    delete a;
    delete c;
    EXPECT_EQ(Converters.Count(), before);
}

TEST_F(ConvertTest, LitCopiersShareOneAlphaTable)
{
    const int before = AlphaLightingRemaps.Count();
    auto* a = new ConvertClass(Art, Art, Surface16, 53, false);
    auto* b = new ConvertClass(Art, Art, Surface16, 53, false);
    ASSERT_EQ(AlphaLightingRemaps.Count(), before + 1);
    // Frame modes 24-29 and 35-49, packed-row modes 21-38, per converter.
    EXPECT_EQ(AlphaLightingRemaps[before]->UseCount, 2 * (6 + 15 + 18));
    EXPECT_EQ(AlphaLightingRemaps[before]->ShadeCount, 53);
    // An 8-bit converter takes no reference, even with the same shade count.
    auto* c8 = new ConvertClass(Art, Art, Surface8, 53, false);
    EXPECT_EQ(AlphaLightingRemaps[before]->UseCount, 2 * (6 + 15 + 18));
    delete a;
    EXPECT_EQ(AlphaLightingRemaps[before]->UseCount, 6 + 15 + 18);
    delete b;
    EXPECT_EQ(AlphaLightingRemaps.Count(), before);
    delete c8;
}

TEST_F(ConvertTest, ReformatAllRepacksEvery16BitConverter)
{
    Art[1] = RGBClass(255, 255, 255);
    ConvertClass c16(Art, Art, Surface16, 53, false);
    ConvertClass c8(Art, Art, Surface8, 3, false);
    const std::vector<uint8_t> bytes_before(static_cast<const uint8_t*>(c8.ShadeTable),
                                            static_cast<const uint8_t*>(c8.ShadeTable) + 3 * 256);
    // Copied out, because reformatting changes the contents of the table.
    std::vector<uint16_t> before(Row16(c16, 0), Row16(c16, 0) + 53 * 256);

    Use_555();
    // The new format has to be published first; the arguments describe the old 5-6-5 layout, as
    // bits dropped and shift for red, green and blue.
    ConvertClass::Reformat_All(3, 11, 2, 5, 3, 0);

    for (size_t i = 0; i < before.size(); ++i) {
        const unsigned p = before[i];
        // Green loses its lowest bit and red moves down by one, so 0xFFFF becomes 0x7FFF.
        const uint16_t want = uint16_t(((p >> 11) & 0x1F) << 10 | ((p >> 6) & 0x1F) << 5 | (p & 0x1F));
        ASSERT_EQ(Row16(c16, 0)[i], want) << i;
    }
    EXPECT_EQ(c16.HalfMask, 0x3DEFu);
    EXPECT_EQ(c16.QuarterMask, 0x1CE7u);
    EXPECT_NE(c16.Blitters[5], nullptr);

    // The rebuilt 50 % copier blends with the new mask.
    uint16_t pixel = 0;
    const uint8_t index = 1;
    // The destination is 0, so only the halved source remains: white is 0x7FFF, and 0x7FFF >> 1
    // masked with 0x3DEF gives 0x3DEF.
    c16.Select_Blitter(SHAPE_LUCENT50)->Blit(&pixel, &index, 1, 0, nullptr, nullptr, 1000, 0);
    EXPECT_EQ(pixel, (Row16(c16, 26)[1] >> 1) & 0x3DEF);
    EXPECT_EQ(std::vector<uint8_t>(static_cast<const uint8_t*>(c8.ShadeTable),
                                   static_cast<const uint8_t*>(c8.ShadeTable) + 3 * 256),
              bytes_before);
}

}  // namespace
