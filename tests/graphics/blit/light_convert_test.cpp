/*
 * Checks converters whose shade rows are scaled by a red, green and blue tint, where 1000 is
 * neutral. Expected pixels are computed independently with 16.16 fixed-point factors, so a tint of
 * 500 is 32768, and compared with the middle row, which carries exactly the tint. A converter
 * keeps a normal tint and a storm tint side by side, and Recalc_Lighting rebuilds the rows from
 * one of them. Both the screen format and the storm hooks are global, so the fixture sets the
 * first before a test and clears the second after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/convert_helpers.h"
#include "graphics/surface/bsurface.h"
#include "graphics/blit/convert.h"
#include "graphics/blit/light_convert.h"

namespace {

std::vector<uint16_t> Rows(const ConvertClass& c)
{
    const auto* table = static_cast<const uint16_t*>(c.ShadeTable);
    // Returns a copy, so that rows from before and after a recalculation can be compared. The
    // entries are read as 16-bit pixels, which rules out 8-bit converters.
    return std::vector<uint16_t>(table, table + size_t(c.ShadeCount) * 256);
}

uint16_t Scaled(const RGBClass& color, int64_t red, int64_t green, int64_t blue)
{
    // The product is shifted back by 16 and capped at 255: 200 at factor 131072 gives 400, stored
    // as 255.
    const auto scale = [](int x, int64_t factor) { return int(std::min<int64_t>(255, (x * factor) >> 16)); };
    return DSurface::Pack_RGB(scale(color.Red, red), scale(color.Green, green), scale(color.Blue, blue));
}

uint16_t Packed(const RGBClass& color)
{
    return DSurface::Pack_RGB(color.Red, color.Green, color.Blue);
}

class LightConvertTest : public ::testing::Test {
protected:
    void SetUp() override { Use_565(); }
    // Hooks left in place would make converters in later tests start storm-lit.
    void TearDown() override { StormLighting = StormLightingHooks(); }
    PaletteClass Art = Random_Palette(31);
    BSurface Surface16{4, 4, 2};
};

TEST_F(LightConvertTest, NeutralTintMatchesThePlainConverter)
{
    ConvertClass plain(Art, Art, Surface16, 53, false);
    // A red tint of -1 stands for neutral in all three channels; the zeros for green and blue are
    // then ignored.
    LightConvertClass lit(Art, Art, Surface16, -1, 0, 0, false, nullptr, 53);
    EXPECT_EQ(lit.Tint[0], 1000);
    EXPECT_EQ(lit.Tint[2], 1000);
    EXPECT_FALSE(lit.StormLit);
    const std::vector<uint16_t> rows = Rows(lit);
    const std::vector<uint16_t> mid(rows.begin() + 26 * 256, rows.begin() + 27 * 256);
    std::vector<uint16_t> plain_mid(static_cast<const uint16_t*>(plain.MidShade),
                                    static_cast<const uint16_t*>(plain.MidShade) + 256);
    // A lit converter forces index 0 to black in every row, while the plain one packs its palette
    // color there.
    plain_mid[0] = 0;
    EXPECT_EQ(mid, plain_mid);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(rows[i], 0) << i;
    }
    for (int row = 0; row < 53; ++row) {
        ASSERT_EQ(rows[row * 256], 0) << row;
    }
    EXPECT_NE(lit.Select_Blitter(ShapeFlags(0)), nullptr);
}

TEST_F(LightConvertTest, TintsAreClampedWhenStored)
{
    // The accepted range is 0 to 2000, so 2500 and -5 end up at its two ends.
    LightConvertClass lit(Art, Art, Surface16, 2500, -5, 1000, false, nullptr, 27);
    EXPECT_EQ(lit.Tint[0], 2000);
    EXPECT_EQ(lit.Tint[1], 0);
    EXPECT_EQ(lit.Tint[2], 1000);
    // Row 13 of 27 carries exactly the tint.
    EXPECT_EQ(Rows(lit)[13 * 256 + 9], Scaled(Art[9], 131072, 0, 65536));
}

TEST_F(LightConvertTest, StormEndRestoresTheNormalTint)
{
    LightConvertClass lit(Art, Art, Surface16, 800, 900, 1000, false, nullptr, 53);
    const std::vector<uint16_t> normal = Rows(lit);
    // The last argument picks which tint is replaced: with true the new values go to StormTint,
    // and Tint stays as it was.
    lit.Recalc_Lighting(1500, 1000, 500, true);
    EXPECT_TRUE(lit.StormLit);
    EXPECT_EQ(lit.StormTint[0], 1500);
    EXPECT_EQ(lit.Tint[0], 800);
    const std::vector<uint16_t> storm = Rows(lit);
    EXPECT_NE(storm, normal);
    // Here -1 means keep the stored values, so the rows come back from the tint that the flag
    // selects.
    lit.Recalc_Lighting(-1, -1, -1, false);
    EXPECT_FALSE(lit.StormLit);
    EXPECT_EQ(Rows(lit), normal);
    lit.Recalc_Lighting(-1, -1, -1, true);
    EXPECT_EQ(Rows(lit), storm);
}

TEST_F(LightConvertTest, UnlitColorsKeepTheirBrightnessAboveTheRamp)
{
    uint8_t mask[256];
    std::fill(std::begin(mask), std::end(mask), uint8_t(1));
    // A zero in the mask marks a color as unlit: the tint does not apply to it.
    mask[200] = 0;
    LightConvertClass lit(Art, Art, Surface16, 500, 1500, 2000, false, mask, 53);
    const std::vector<uint16_t> rows = Rows(lit);
    // 53 shades: a ramp of 6 rows.
    EXPECT_EQ(rows[200], 0);
    // Halfway up the ramp, 3 of 6 rows, the factor is 65536 * 3 / 6 = 32768 in all channels,
    // whatever the tint.
    EXPECT_EQ(rows[3 * 256 + 200], Scaled(Art[200], 32768, 32768, 32768));
    for (int row = 6; row < 53; ++row) {
        ASSERT_EQ(rows[row * 256 + 200], Packed(Art[200])) << row;
    }
    // The top row doubles the tint for lit colors: 500, 1500 and 2000 become factors of 1, 3 and
    // 4.
    EXPECT_EQ(rows[52 * 256 + 199], Scaled(Art[199], 65536, 196608, 262144));
}

TEST_F(LightConvertTest, SingleRowIsThePaletteTimesTheTint)
{
    uint8_t mask[256];
    std::fill(std::begin(mask), std::end(mask), uint8_t(1));
    mask[7] = 0;
    // With a single row there is no shading, so the factors are the tint itself: 0.5, 1 and 2.
    LightConvertClass lit(Art, Art, Surface16, 500, 1000, 2000, false, mask, 1);
    const std::vector<uint16_t> rows = Rows(lit);
    ASSERT_EQ(rows.size(), 256u);
    EXPECT_EQ(rows[0], 0);
    EXPECT_EQ(rows[8], Scaled(Art[8], 32768, 65536, 131072));
    EXPECT_EQ(rows[7], Packed(Art[7]));
}

// Shade counts from 2 to 13 have no unlit ramp: unlit colors stay at their
// own brightness in every row.
TEST_F(LightConvertTest, ShortShadeTablesHaveNoUnlitRamp)
{
    // All zero, so every color is unlit.
    uint8_t mask[256] = {};
    for (const int count : {2, 7, 13}) {
        LightConvertClass lit(Art, Art, Surface16, 1200, 1000, 800, false, mask, count);
        const std::vector<uint16_t> rows = Rows(lit);
        for (int row = 0; row < count; ++row) {
            // Row 0 is included: it is at full brightness here, not black as in the tables with a
            // ramp.
            ASSERT_EQ(rows[row * 256 + 50], Packed(Art[50])) << count << " " << row;
        }
    }
}

// The rows of an 8-bit converter are palette indices: lighting leaves them.
TEST_F(LightConvertTest, EightBitTargetsKeepTheirIndexRows)
{
    BSurface surface8(4, 4, 1);
    const PaletteClass target = Random_Palette(32);
    ConvertClass plain(Art, target, surface8, 5, false);
    LightConvertClass lit(Art, target, surface8, 1500, 500, 1000, false, nullptr, 5);
    // The tint differs from the one given at construction, so a rebuild of the rows would show.
    lit.Recalc_Lighting(2000, 2000, 2000, true);
    const auto* a = static_cast<const uint8_t*>(plain.ShadeTable);
    const auto* b = static_cast<const uint8_t*>(lit.ShadeTable);
    EXPECT_TRUE(std::equal(a, a + 5 * 256, b));
    EXPECT_NE(lit.Select_Blitter(ShapeFlags(0)), nullptr);
}

// A recalculation after a change of the screen format packs in the new one.
TEST_F(LightConvertTest, RecalculationFollowsTheScreenFormat)
{
    LightConvertClass lit(Art, Art, Surface16, 700, 800, 900, false, nullptr, 27);
    Use_555();
    // Moves the existing rows to the new layout; the next call then computes them afresh from the
    // palette.
    ConvertClass::Reformat_All(3, 11, 2, 5, 3, 0);
    lit.Recalc_Lighting(1100, 800, 900, false);
    const std::vector<uint16_t> rows = Rows(lit);
    for (int i = 1; i < 256; ++i) {
        // The factors are tint * 65536 / 1000 rounded down: 1100 gives 72089.6, used as 72089.
        ASSERT_EQ(rows[13 * 256 + i], Scaled(Art[i], 72089, 52428, 58982)) << i;
    }
}

bool Yes()
{
    return true;
}
void Ion_Percent(int32_t percent[3])
{
    percent[0] = 50;
    percent[1] = 60;
    percent[2] = 70;
}
void Storm_Percent(int32_t percent[3])
{
    percent[0] = 175;
    percent[1] = 150;
    percent[2] = 125;
}

TEST_F(LightConvertTest, NewConvertersStartFromAnActiveStorm)
{
    StormLighting.LightningStorm_Is_Active = Yes;
    StormLighting.Ion_Tint = Ion_Percent;
    LightConvertClass ion(Art, Art, Surface16, 900, 900, 900, false, nullptr, 27);
    EXPECT_TRUE(ion.StormLit);
    // Hooks report percent and tints count in thousandths, so 50 becomes 500. The constructor's
    // own 900 is kept as the normal tint for when the storm ends.
    EXPECT_EQ(ion.StormTint[0], 500);
    EXPECT_EQ(ion.StormTint[2], 700);
    EXPECT_EQ(ion.Tint[0], 900);
    EXPECT_EQ(Rows(ion)[13 * 256 + 4], Scaled(Art[4], 32768, 39321, 45875));

    // Clears the ion hooks, so that the second converter can only take its tint from the storm
    // pair.
    StormLighting = StormLightingHooks();
    StormLighting.LightningStorm_Check_State = Yes;
    StormLighting.Storm_Tint = Storm_Percent;
    LightConvertClass storm(Art, Art, Surface16, 900, 900, 900, false, nullptr, 27);
    EXPECT_TRUE(storm.StormLit);
    EXPECT_EQ(storm.StormTint[0], 1750);
    EXPECT_EQ(storm.StormTint[1], 1500);
    EXPECT_EQ(storm.StormTint[2], 1250);
}

TEST_F(LightConvertTest, DeletingLeavesTheList)
{
    auto* a = new LightConvertClass(Art, Art, Surface16, 1000, 1000, 1000, false, nullptr, 27);
    auto* b = new LightConvertClass(Art, Art, Surface16, 900, 1000, 1000, false, nullptr, 27);
    // The test registers both objects itself; the destructor takes an object out again. The count
    // below relies on the list being empty at the start.
    LightConverters.Add(a);
    LightConverters.Add(b);
    delete a;
    ASSERT_EQ(LightConverters.Count(), 1);
    EXPECT_EQ(LightConverters[0], b);
    delete b;
    EXPECT_EQ(LightConverters.Count(), 0);
}

}  // namespace
