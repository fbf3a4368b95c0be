/*
 * Draws lines and translucent fills that consult a depth ring and an alpha ring, then checks
 * single pixels. The fixture puts rings matching a 32 × 16 page into the globals ZBuffer and
 * ABuffer, which the drawing code reads. Untouched cells hold depth 65535 and alpha 127, so a line
 * shows in its own colour until a test changes a cell to hide or dim one pixel. Where depth is
 * tested, a pixel is drawn if the line's depth is below the stored one. Expected colours are
 * packed to 16 bits, which absorbs small rounding differences.
 */
#include <gtest/gtest.h>

#include "graphics/convert_helpers.h"
#include "graphics/surface/dsurface.h"
#include "graphics/surface/effect_lines.h"
#include "graphics/surface/ring_buffer.h"
#include "graphics/video_helpers.h"

namespace {

// A 32×16 page with its depth and alpha rings over the same screen area.
class EffectLines : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        Start();
        Page = new DSurface(32, 16, true);
        // The previous rings are kept so that TearDown can put them back for other tests.
        SavedZ = ZBuffer;
        SavedA = ABuffer;
        ZBuffer = new ZBufferClass(0, 0, 32, 16);
        ABuffer = new ABufferClass(0, 0, 32, 16);
    }

    void TearDown() override
    {
        // This deletes whatever the globals hold now. A test may replace a ring, but has to leave
        // a ring of its own or null here.
        delete ZBuffer;
        delete ABuffer;
        ZBuffer = SavedZ;
        ABuffer = SavedA;
        delete Page;
        VideoTest::TearDown();
    }

    unsigned At(int x, int y) { return Page->Get_Pixel(Point2D(x, y)); }
    static uint16_t& Depth(int x, int y) { return *ZBuffer->Get_Buffer(x, y); }
    static uint16_t& Alpha(int x, int y) { return *ABuffer->Get_Buffer(x, y); }
    // The depth of a line at height h on row y.
    static uint16_t Line_Depth(int y, int h) { return uint16_t(32768 - y + h); }

    const TRect<int> Whole{0, 0, 32, 16};
    DSurface* Page = nullptr;
    ZBufferClass* SavedZ = nullptr;
    ABufferClass* SavedA = nullptr;
};

TEST_F(EffectLines, SolidLineIsLitByAlphaAndHiddenByNearerDepth)
{
    const uint16_t color = DSurface::Pack_RGB(200, 100, 40);
    Alpha(4, 5) = 0;
    // 64 is about half of full light, which turns (200, 100, 40) into (100, 50, 20).
    Alpha(5, 5) = 64;
    // The line's depth on row 5 is 32768 - 5 + 0 = 32763. An equal value keeps pixel 6 hidden,
    // while 32764 at pixel 7 lets the line through.
    Depth(6, 5) = Line_Depth(5, 0);
    Depth(7, 5) = Line_Depth(5, 0) + 1;
    ASSERT_TRUE(Page->Draw_Line_Special_A(Whole, Point2D(2, 5), Point2D(8, 5), color, 0, 0, true));
    EXPECT_EQ(At(3, 5), color) << "alpha 127 gives the color itself";
    EXPECT_EQ(At(4, 5), 0u) << "alpha 0 hides";
    EXPECT_EQ(At(5, 5), DSurface::Pack_RGB(100, 50, 20));
    EXPECT_EQ(At(6, 5), 0u) << "equal depth is not nearer";
    EXPECT_EQ(At(7, 5), color);
    EXPECT_EQ(At(8, 5), color) << "both ends are drawn";
    EXPECT_EQ(Depth(3, 5), Line_Depth(5, 0));
    EXPECT_EQ(Depth(4, 5), 65535) << "hidden pixels keep their depth";
}

TEST_F(EffectLines, DepthMovesLinearlyAndFollowsClipping)
{
    // The height climbs 100 over 10 pixels, so 10 per pixel. Further lines use rows 4 and 6, where
    // no depth stored by an earlier line can hide them.
    ASSERT_TRUE(Page->Draw_Line_Special_A(Whole, Point2D(0, 2), Point2D(10, 2), 0xFFFF, 0, 100, true));
    for (int x = 0; x <= 10; ++x) {
        EXPECT_EQ(Depth(x, 2), Line_Depth(2, 10 * x)) << x;
    }
    // Half the line lies left of the surface: its visible end starts halfway up.
    ASSERT_TRUE(Page->Draw_Line_Special_A(Whole, Point2D(-10, 4), Point2D(10, 4), 0xFFFF, 0, 200, true));
    EXPECT_EQ(Depth(0, 4), Line_Depth(4, 100));
    EXPECT_EQ(Depth(10, 4), Line_Depth(4, 200));
    // Drawn from right to left, the heights go with their ends.
    ASSERT_TRUE(Page->Draw_Line_Special_A(Whole, Point2D(10, 6), Point2D(0, 6), 0xFFFF, 50, 0, true));
    EXPECT_EQ(Depth(0, 6), Line_Depth(6, 0));
    EXPECT_EQ(Depth(10, 6), Line_Depth(6, 50));
}

TEST_F(EffectLines, LinesNeedSixteenBitsRingsAndSomethingVisible)
{
    EXPECT_FALSE(Page->Draw_Line_Special_A(Whole, Point2D(40, 2), Point2D(50, 2), 1, 0, 0, false));
    // Rows the rings do not cover are not drawn on.
    delete ZBuffer;
    // This ring covers rows 8 to 15, so a line on row 2 has no depth cells.
    ZBuffer = new ZBufferClass(0, 8, 32, 8);
    EXPECT_FALSE(Page->Draw_Line_Special_B(Whole, Point2D(0, 2), Point2D(9, 2), 256, 0, 0, false));
    delete ZBuffer;
    ZBuffer = nullptr;
    EXPECT_FALSE(Page->Draw_Line_Special_A(Whole, Point2D(0, 2), Point2D(10, 2), 1, 0, 0, false));
    // A valid ring is back in place, so the refusals below come from the 8-bit surface alone.
    ZBuffer = new ZBufferClass(0, 0, 32, 16);
    ASSERT_TRUE(Set_Video_Mode(nullptr, 640, 480, 8));
    DSurface bytes(32, 16, true);
    EXPECT_FALSE(bytes.Draw_Line_Special_A(Whole, Point2D(0, 2), Point2D(10, 2), 1, 0, 0, false));
    EXPECT_FALSE(bytes.Draw_Line_Masked(Point2D(0, 2), Point2D(10, 2), 1, false));
    EXPECT_FALSE(bytes.Fill_Rect_Trans(Whole, RGB_White, 50));
}

TEST_F(EffectLines, BrighteningDoublesAtTwoHundredFiftySix)
{
    Page->Fill(DSurface::Pack_RGB(96, 200, 40));
    Depth(3, 1) = 0;
    // A strength of 256 adds the whole pixel to itself: 96 becomes 192, and 200 would become 400
    // and is clamped to 255.
    ASSERT_TRUE(Page->Draw_Line_Special_B(Whole, Point2D(0, 1), Point2D(5, 1), 256, 0, 0, false));
    EXPECT_EQ(At(2, 1), DSurface::Pack_RGB(192, 255, 80));
    EXPECT_EQ(At(3, 1), DSurface::Pack_RGB(96, 200, 40)) << "hidden";
}

TEST(AddLightSaturating, SpillsOverflowIntoTheOtherChannels)
{
    // No fixture prepares the display here, so the shared format is cleared of earlier values and
    // then set to 5-6-5.
    DSurface::PixelFormat = DDPIXELFORMAT();
    Use_565();
    // What exceeds 255 is shared out among the channels with room. 250 + 20 is 270, so 15 is left
    // over and the two others gain 7 each: 107. Two channels that are 5 over give 10 to the third,
    // and with three full channels the excess is lost.
    const struct {
        RGBClass Color;
        int Red, Green, Blue;
        RGBClass Result;
    } cases[] = {
        {{250, 100, 100}, 20, 0, 0, {255, 107, 107}},
        {{250, 250, 10}, 10, 10, 0, {255, 255, 20}},
        {{250, 250, 250}, 10, 10, 10, {255, 255, 255}},
        {{10, 20, 30}, 5, 5, 5, {15, 25, 35}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Add_Light_Saturating(c.Color, c.Red, c.Green, c.Blue),
                  DSurface::Pack_RGB(c.Result.Red, c.Result.Green, c.Result.Blue))
            << int(c.Color.Red) << "," << int(c.Color.Green) << "," << int(c.Color.Blue);
    }
}

TEST_F(EffectLines, AdditiveLightIsScaledByIntensityAndAlpha)
{
    Page->Fill(DSurface::Pack_RGB(248, 96, 96));
    Alpha(2, 3) = 128;
    Alpha(3, 3) = 0;
    // 40 × 0.5 at alpha 128 adds 20 to red. 248 + 20 is 268, and the 13 over gives the other two 6
    // each, so 96 becomes 102.
    ASSERT_TRUE(Page->Draw_Line_Special_D(Whole, Point2D(2, 3), Point2D(3, 3), RGBClass(40, 0, 0), 0.5f, 0, 0));
    EXPECT_EQ(At(2, 3), DSurface::Pack_RGB(255, 102, 102));
    EXPECT_EQ(At(3, 3), DSurface::Pack_RGB(248, 96, 96));
    EXPECT_FALSE(Page->Draw_Line_Special_D(Whole, Point2D(2, 3), Point2D(3, 3), RGBClass(15, 15, 15), 0.5f, 0, 0))
        << "too dim to show";
}

TEST(LineCoverageCurve, RisesAlongACubic)
{
    // Index 256 is valid, so the table has at least 257 entries. The curve is flat around the
    // middle and steep towards its ends: the values at 64 and 192 lie just 16 from 128.
    const int32_t* curve = Line_Coverage_Curve();
    EXPECT_EQ(curve[0], 0);
    EXPECT_EQ(curve[64], 112);
    EXPECT_EQ(curve[128], 128);
    EXPECT_EQ(curve[192], 144);
    EXPECT_EQ(curve[256], 256);
}

TEST_F(EffectLines, AntiAliasedLineSharesCoverageAcrossTwoPixels)
{
    const RGBClass white(255, 255, 255);
    // The three flags before the factor select red, green and blue. 253 packs to the same 5-bit
    // value as 255.
    ASSERT_TRUE(Page->Draw_Line_Special_C(Whole, Point2D(2, 4), Point2D(8, 4), white, 0, 0, false, true, false,
                                          false, 1.0f));
    EXPECT_EQ(At(5, 4), DSurface::Pack_RGB(253, 0, 0)) << "full coverage, red only";
    EXPECT_EQ(At(5, 5), 0u) << "no coverage";

    // Halfway between rows, both neighbours get half.
    ASSERT_TRUE(Page->Draw_Line_Special_C(Whole, Point2D(12, 8), Point2D(20, 10), white, 0, 0, false, true, true,
                                          true, 1.0f));
    EXPECT_EQ(At(14, 8), DSurface::Pack_RGB(126, 126, 126));
    EXPECT_EQ(At(14, 9), DSurface::Pack_RGB(126, 126, 126));

    EXPECT_FALSE(Page->Draw_Line_Special_C(Whole, Point2D(2, 0), Point2D(8, 0), white, 0, 0, false, true, true,
                                           true, 1.0f))
        << "it keeps a pixel from the edges";
}

TEST_F(EffectLines, TranslucentLineMixesByOpacity)
{
    Page->Fill(DSurface::Pack_RGB(0, 0, 248));
    Alpha(2, 1) = 128;
    Alpha(3, 1) = 0;
    // An opacity of 128 out of 256 keeps half of both colours: red 200 gives 100, and the page's
    // blue 248 gives 124.
    ASSERT_TRUE(Page->Draw_Line_Translucent(Whole, Point2D(2, 1), Point2D(3, 1), RGBClass(200, 0, 0), 128, 0, 0));
    EXPECT_EQ(At(2, 1), DSurface::Pack_RGB(100, 0, 124));
    EXPECT_EQ(At(3, 1), DSurface::Pack_RGB(0, 0, 248));
}

TEST_F(EffectLines, MaskedLinesFollowTheAlphaBuffer)
{
    for (int x = 0; x < 4; ++x) {
        Alpha(x, 2) = 0;
        Alpha(x, 3) = 0;
    }
    // With the last argument true, pixels are drawn where alpha is 0; with false, where it is not.
    // The second line runs from right to left and must give the mirrored result on the same
    // columns.
    ASSERT_TRUE(Page->Draw_Line_Masked(Point2D(0, 2), Point2D(7, 2), 0x1111, true));
    ASSERT_TRUE(Page->Draw_Line_Masked(Point2D(7, 3), Point2D(0, 3), 0x2222, false));
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(At(x, 2), x < 4 ? 0x1111u : 0u) << x;
        EXPECT_EQ(At(x, 3), x < 4 ? 0u : 0x2222u) << x;
    }

    const uint8_t pattern[16] = {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The return value is the pattern position for the next line: start 0 plus eight pixels. Gaps
    // in the pattern and pixels held back by alpha count too, or a joined line would lose its
    // rhythm.
    EXPECT_EQ(Page->Draw_Line_Pattern_Masked(Point2D(0, 5), Point2D(7, 5), 0x3333, pattern, 0, false), 8);
    EXPECT_EQ(At(0, 5), 0x3333u);
    EXPECT_EQ(At(1, 5), 0u);
    EXPECT_EQ(Page->Draw_Line_Pattern_Masked(Point2D(0, 2), Point2D(7, 2), 0x3333, pattern, 0, false), 8);
    EXPECT_EQ(At(2, 2), 0x1111u) << "alpha 0 keeps the clear-mask pattern out";
    // With one end at column 40 nothing is drawn, and the starting position 5 comes back
    // unchanged.
    EXPECT_EQ(Page->Draw_Line_Pattern_Masked(Point2D(0, 6), Point2D(40, 6), 0x3333, pattern, 5, false), 5);
    EXPECT_EQ(At(0, 6), 0u) << "unclipped: an end off the surface draws nothing";
}

TEST_F(EffectLines, BlendedLineCarriesItsGradientOn)
{
    // Both values are updated by the call, so a following line can continue the gradient. The
    // ratio goes 0.9, then 1.1, which is held at 1 while the step turns negative, then 0.8,
    // leaving 0.6 for the next pixel.
    float ratio = 0.9f;
    float step = 0.2f;
    ASSERT_TRUE(Page->Draw_Line_Blended(Whole, Point2D(0, 1), Point2D(2, 1), RGB_Black, RGB_White, step, ratio));
    EXPECT_EQ(At(0, 1), DSurface::Pack_RGB(229, 229, 229));
    EXPECT_EQ(At(1, 1), DSurface::Pack_RGB(255, 255, 255));
    EXPECT_EQ(At(2, 1), DSurface::Pack_RGB(204, 204, 204));
    EXPECT_NEAR(ratio, 0.6f, 1e-5);
    EXPECT_FLOAT_EQ(step, -0.2f);
}

TEST_F(EffectLines, TranslucentFill)
{
    Page->Fill(0);
    // Clipping leaves columns 28 to 31 and rows 14 and 15 of this rectangle.
    ASSERT_TRUE(Page->Fill_Rect_Trans(TRect<int>(28, 14, 10, 10), RGB_White, 100));
    // Weights of 255 over 256: full opacity stops one step short per channel.
    EXPECT_EQ(At(31, 15), 0xF7DEu);
    EXPECT_EQ(At(27, 15), 0u);
    DSurface other(32, 16, true);
    other.Fill(0);
    // 150 percent is treated as 100 and gives the same pixel.
    ASSERT_TRUE(other.Fill_Rect_Trans(TRect<int>(28, 14, 10, 10), RGB_White, 150));
    EXPECT_EQ(other.Get_Pixel(Point2D(31, 15)), 0xF7DEu);
    EXPECT_FALSE(Page->Fill_Rect_Trans(TRect<int>(40, 0, 5, 5), RGB_White, 50));
    EXPECT_FALSE(Page->Fill_Rect_Trans(TRect<int>(0, 0, 0, 5), RGB_White, 50));
}

TEST(BlendPixels, SharesByPercentage)
{
    Use_565();
    // 25 and 50 give the quarter and half of white in 5-6-5, and 75 is their sum: 0x39E7 + 0x7BEF
    // = 0xB5D6. 33 is not one of these steps and returns the first colour unchanged.
    const struct {
        int Percentage;
        uint16_t Result;
    } cases[] = {{0, 0x0000}, {25, 0x39E7}, {50, 0x7BEF}, {75, 0xB5D6}, {100, 0xFFFF}, {33, 0xFFFF}};
    for (const auto& c : cases) {
        EXPECT_EQ(Blend_Pixels(0xFFFF, 0x0000, c.Percentage), c.Result) << c.Percentage;
    }
}

}  // namespace
