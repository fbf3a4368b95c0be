#include "ui/ownrdraw/draw_helpers.h"

#include <gtest/gtest.h>

#include "graphics/convert_helpers.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"

namespace {

// The screen's format is 5-6-5.
class OwnerDrawHelpers : public ::testing::Test {
protected:
    void SetUp() override { Use_565(); }
};

uint16_t& At(BSurface& surface, int x, int y)
{
    return static_cast<uint16_t*>(surface.Buffer.Data)[y * surface.Width + x];
}

TEST_F(OwnerDrawHelpers, BlendFormulaAndMasks)
{
    const OwnerDrawChannelMasks masks = OwnerDraw_Init_Channel_Masks();
    EXPECT_EQ(masks.Red | masks.Green | masks.Blue, 0xFFFF);
    EXPECT_EQ(masks.Red, 0xF800);
    EXPECT_EQ(masks.Green, 0x07E0);
    EXPECT_EQ(OwnerDraw_Colour_To_Pixel(0x0000FF), masks.Red);
    EXPECT_EQ(OwnerDraw_Colour_To_Pixel(0xFF0000), masks.Blue);
    BSurface surface(4, 1, 2);
    At(surface, 0, 0) = 0xFFFF;
    At(surface, 1, 0) = masks.Green;
    At(surface, 2, 0) = 0;
    At(surface, 3, 0) = 0x1234;
    ASSERT_TRUE(OwnerDraw_Blend_Rect({0, 0, 3, 1}, surface, masks.Red, 128));
    // Each channel: (c × 128 + p × 127) >> 8, masked.
    auto blend = [&](uint32_t p, uint32_t c) {
        uint32_t out = 0;
        for (uint32_t mask : {masks.Red, masks.Green, masks.Blue}) {
            out |= (((c & mask) * 128 + (p & mask) * 127) >> 8) & mask;
        }
        return uint16_t(out);
    };
    EXPECT_EQ(At(surface, 0, 0), blend(0xFFFF, masks.Red));
    EXPECT_EQ(At(surface, 1, 0), blend(masks.Green, masks.Red));
    EXPECT_EQ(At(surface, 2, 0), blend(0, masks.Red));
    EXPECT_EQ(At(surface, 3, 0), 0x1234);
}

TEST_F(OwnerDrawHelpers, ProgressFill)
{
    struct Case {
        int32_t Fraction;
        int Columns;
    };
    for (const Case& c : {Case{0, 1}, Case{65536, 100}, Case{32768, 50}, Case{-5, 0}}) {
        SCOPED_TRACE(c.Fraction);
        BSurface surface(640, 480, 2);
        const TRect<int> rect{10, 20, 100, 8};
        OwnerDraw_Fill_Progress(rect, surface, c.Fraction, 0xFFFF);
        for (int x = 9; x <= 111; ++x) {
            const bool inside = x >= 10 && x < 10 + c.Columns;
            // The middle rows carry the plain colour, the top row fades in.
            EXPECT_EQ(At(surface, x, 23), inside ? 0xFFFF : 0) << x;
            if (!inside) {
                EXPECT_EQ(At(surface, x, 20), 0) << x;
            }
        }
        // The last column of a full bar is blended at alpha 255.
        if (c.Columns == 100) {
            EXPECT_EQ(At(surface, 109, 20), OwnerDraw_Blend_Pixel(0, 0xFFFF, 255));
            EXPECT_EQ(At(surface, 109, 27), OwnerDraw_Blend_Pixel(0, 0xFFFF, 255));
            EXPECT_EQ(At(surface, 10, 20), OwnerDraw_Blend_Pixel(0, 0xFFFF, 2));
        }
        EXPECT_EQ(At(surface, 10, 19), 0);
        EXPECT_EQ(At(surface, 10, 28), 0);
    }
    // An empty rectangle has nothing to fill.
    BSurface surface(8, 8, 2);
    EXPECT_FALSE(OwnerDraw_Fill_Progress({0, 0, 0, 4}, surface, 65536, 0xFFFF));
}

TEST_F(OwnerDrawHelpers, FrameRingsOutsideTheRectangle)
{
    BSurface surface(64, 64, 2);
    OwnerDraw_Draw_Frame(surface, {10, 10, 20, 10}, 2, -1);
    const uint16_t red = OwnerDraw_Colour_To_Pixel(0x0000FF);
    for (int ring : {1, 2}) {
        EXPECT_EQ(At(surface, 10 - ring, 10 - ring), red);
        EXPECT_EQ(At(surface, 29 + ring, 19 + ring), red);
        EXPECT_EQ(At(surface, 15, 10 - ring), red);
        EXPECT_EQ(At(surface, 10 - ring, 15), red);
    }
    EXPECT_EQ(At(surface, 7, 7), 0);
    for (int y = 10; y < 20; ++y) {
        for (int x = 10; x < 30; ++x) {
            ASSERT_EQ(At(surface, x, y), 0) << x << "," << y;
        }
    }
    OwnerDraw_Draw_Frame(surface, {40, 40, 4, 4}, 1, 0xFF0000);
    EXPECT_EQ(At(surface, 39, 39), OwnerDraw_Colour_To_Pixel(0xFF0000));
}

TEST_F(OwnerDrawHelpers, LinesBlendAndTheEightBitPath)
{
    BSurface surface(16, 16, 2);
    ASSERT_TRUE(OwnerDraw_Draw_Line(surface, {0, 0}, {6, 3}, 0xFFFF, 255));
    int lit = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            lit += At(surface, x, y) != 0;
        }
    }
    EXPECT_EQ(lit, 7);  // the longer axis steps one pixel
    EXPECT_NE(At(surface, 0, 0), 0);
    EXPECT_NE(At(surface, 6, 3), 0);
    BSurface bytes(8, 8, 1);
    ASSERT_TRUE(OwnerDraw_Draw_Line(bytes, {0, 2}, {7, 2}, 0x1234, 10));
    EXPECT_EQ(static_cast<uint8_t*>(bytes.Buffer.Data)[2 * 8 + 5], 0x34);
}

}  // namespace
