/*
 * Draws with the owner-draw helpers on small in-memory surfaces and compares single pixels with
 * values worked out by hand or by a blend formula. The fixtures set up the state the helpers
 * depend on: the 5-6-5 pixel format for every test, and for the text tests also a tiny built font
 * and the global text printer. Untouched pixels are expected to read 0, so the checks rely on new
 * surfaces starting out black. Text positions are found by scanning for lit pixels, which works
 * because the test glyph is a solid block.
 */
#include "ui/ownrdraw/draw_helpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/convert_helpers.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/text/bit_text.h"
#include "graphics/text/font_helpers.h"
#include "graphics/surface/ddraw_setup.h"

namespace {

// The screen's format is 5-6-5.
class OwnerDrawHelpers : public ::testing::Test {
protected:
    // The masks and packed colours expected below, such as 0xF800 for red, hold only in this
    // format, so it is chosen before each test body runs.
    void SetUp() override { Use_565(); }
};

// Valid only for surfaces of two bytes a pixel whose rows lie exactly Width pixels apart. There is
// no bounds check, so callers must keep x and y inside the surface. The reference is writable,
// which lets a test seed pixels before drawing.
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
    // Colours are passed with red in the low byte and blue in the third, so 0x0000FF is pure red,
    // not blue.
    EXPECT_EQ(OwnerDraw_Colour_To_Pixel(0x0000FF), masks.Red);
    EXPECT_EQ(OwnerDraw_Colour_To_Pixel(0xFF0000), masks.Blue);
    BSurface surface(4, 1, 2);
    At(surface, 0, 0) = 0xFFFF;
    At(surface, 1, 0) = masks.Green;
    At(surface, 2, 0) = 0;
    At(surface, 3, 0) = 0x1234;
    // The rectangle is 3 wide on a surface of 4, so the pixel in column 3 must keep its 0x1234.
    ASSERT_TRUE(OwnerDraw_Blend_Rect({0, 0, 3, 1}, surface, masks.Red, 128));
    // Each channel: (c × 128 + p × 127) >> 8, masked.
    auto blend = [&](uint32_t p, uint32_t c) {
        uint32_t out = 0;
        for (uint32_t mask : {masks.Red, masks.Green, masks.Blue}) {
            // The weights add up to 255 over a divisor of 256, so even equal colours lose a step.
            // Red over white gives 0xF000 for red, 0x03E0 for green and 0x000F for blue, together
            // 0xF3EF. The final mask drops the bits shifted down into the neighbouring channel.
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
    // The fraction is fixed point with 65536 as full: 32768 of 100 columns is 50. Zero still shows
    // one column, while a negative value shows none.
    for (const Case& c : {Case{0, 1}, Case{65536, 100}, Case{32768, 50}, Case{-5, 0}}) {
        SCOPED_TRACE(c.Fraction);
        BSurface surface(640, 480, 2);
        const TRect<int> rect{10, 20, 100, 8};
        OwnerDraw_Fill_Progress(rect, surface, c.Fraction, 0xFFFF);
        // The bar covers columns 10 to 109, so the scan also takes in column 9 and columns 110 and
        // 111 to catch spill on either side.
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
        // Rows 20 to 27 belong to the bar, so 19 and 28 are the first rows outside it.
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
    // A colour of -1 selects the default, which is expected to be red.
    OwnerDraw_Draw_Frame(surface, {10, 10, 20, 10}, 2, -1);
    const uint16_t red = OwnerDraw_Colour_To_Pixel(0x0000FF);
    for (int ring : {1, 2}) {
        EXPECT_EQ(At(surface, 10 - ring, 10 - ring), red);
        // The rectangle's last pixel is (29, 19), so ring 1 has its lower right corner at (30, 20)
        // and ring 2 at (31, 21).
        EXPECT_EQ(At(surface, 29 + ring, 19 + ring), red);
        EXPECT_EQ(At(surface, 15, 10 - ring), red);
        EXPECT_EQ(At(surface, 10 - ring, 15), red);
    }
    // With a thickness of 2 the outermost corner is (8, 8), so (7, 7) would belong to a third
    // ring.
    EXPECT_EQ(At(surface, 7, 7), 0);
    for (int y = 10; y < 20; ++y) {
        for (int x = 10; x < 30; ++x) {
            // The fatal form ends the test at the first wrong pixel instead of reporting up to 200
            // of them.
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
    // From (0, 0) to (6, 3) x covers 7 columns with both ends included, one pixel in each.
    EXPECT_EQ(lit, 7);  // the longer axis steps one pixel
    EXPECT_NE(At(surface, 0, 0), 0);
    EXPECT_NE(At(surface, 6, 3), 0);
    BSurface bytes(8, 8, 1);
    ASSERT_TRUE(OwnerDraw_Draw_Line(bytes, {0, 2}, {7, 2}, 0x1234, 10));
    // On a one-byte surface the low byte of 0x1234 is stored as it is, and the alpha of 10 does
    // not weaken it. The index is row 2, column 5; the 16-bit accessor would not fit here.
    EXPECT_EQ(static_cast<uint8_t*>(bytes.Buffer.Data)[2 * 8 + 5], 0x34);
}

TEST_F(OwnerDrawHelpers, BevelRingsLightAndDarkSides)
{
    struct Case {
        bool Raised;
        int32_t Rings;
    };
    for (const Case c : {Case{true, 1}, Case{false, 2}}) {
        SCOPED_TRACE(c.Rings);
        BSurface surface(12, 12, 2);
        ASSERT_TRUE(OwnerDraw_Draw_Bevel(surface, {2, 2, 8, 8}, c.Raised, c.Rings, {}));
        // White over black at full alpha: (c × 255) >> 8 a channel.
        const uint16_t white = OwnerDraw_Blend_Pixel(0, 0xFFFF, 255);
        const uint16_t light = c.Raised ? white : 0;
        const uint16_t dark = c.Raised ? 0 : white;
        // The rectangle spans 2 to 9 on both axes and rings grow inwards, so ring 1 lies on 3 and
        // 8. Sampling at 5 stays clear of the corners, where a light and a dark side meet.
        for (int i = 0; i < c.Rings; ++i) {
            EXPECT_EQ(At(surface, 5, 2 + i), light);  // top
            EXPECT_EQ(At(surface, 2 + i, 5), light);  // left
            EXPECT_EQ(At(surface, 5, 9 - i), dark);   // bottom
            EXPECT_EQ(At(surface, 9 - i, 5), dark);   // right
        }
        // Inside the rings and outside the rectangle nothing changes.
        EXPECT_EQ(At(surface, 2 + c.Rings, 2 + c.Rings + 1), 0);
        EXPECT_EQ(At(surface, 1, 5), 0);
        EXPECT_EQ(At(surface, 10, 5), 0);
    }
    // Each side its own alpha: half of white over black.
    BSurface surface(12, 12, 2);
    OwnerDraw_Draw_Bevel(surface, {2, 2, 8, 8}, true, 1, {128, 255, 255, 255});
    // Only the first of the four alphas is 128, and it applies to the top side; the left side
    // keeps full strength.
    EXPECT_EQ(At(surface, 5, 2), OwnerDraw_Blend_Pixel(0, 0xFFFF, 128));
    EXPECT_EQ(At(surface, 2, 5), OwnerDraw_Blend_Pixel(0, 0xFFFF, 255));
}

// An 'A' of 4 × 4 lit pixels, 5 apart: "AAAAAAAA" is 40 wide, 4 high.
class AlignedText : public OwnerDrawHelpers {
protected:
    void SetUp() override
    {
        // The override replaces the base version, so the pixel format is set only through this
        // explicit call.
        OwnerDrawHelpers::SetUp();
        FontDescription description;
        description.BytesPerRow = 1;
        description.Rows = 4;
        description.LineHeight = 4;
        description.Glyphs = {Glyph(u'A', 4, {0xF0, 0xF0, 0xF0, 0xF0})};
        // A fatal failure during set-up makes GoogleTest skip the test body, so no text test runs
        // with a font that did not load.
        ASSERT_TRUE(Load_Font_Bytes(Font, Build_Range_Font(description)));
        SavedFont = GameFont;
        GameFont = nullptr;
        Printer = std::make_unique<BitText>();
        GameText = Printer.get();
        GameInFocus = true;
    }
    void TearDown() override
    {
        // The global is a plain pointer to the printer owned by the fixture, so it is cleared
        // before the printer is destroyed.
        GameText = nullptr;
        Printer.reset();
        GameFont = SavedFont;
        GameInFocus = true;
    }

    // The top-left lit pixel, (-1, -1) when none.
    static Point2D First_Lit(BSurface& surface)
    {
        Point2D first{-1, -1};
        for (int y = 0; y < surface.Height; ++y) {
            for (int x = 0; x < surface.Width; ++x) {
                // X is the smallest over all rows, while Y is simply the first row with a lit
                // pixel, because rows are scanned from the top. The two are found separately, so
                // together they give the corner of the lit area.
                if (At(surface, x, y) != 0 && (first.X < 0 || x < first.X)) {
                    first.X = x;
                }
                if (At(surface, x, y) != 0 && first.Y < 0) {
                    first.Y = y;
                }
            }
        }
        return first;
    }

    BitFont Font;
    BitFont* SavedFont = nullptr;
    std::unique_ptr<BitText> Printer;
};

TEST_F(AlignedText, PlacedByTheModes)
{
    int width = 0;
    Font.Text_Extent(u"AAAAAAAA", &width, nullptr);
    ASSERT_EQ(width, 40);
    // The rectangle (100, 20, 60, 20).
    struct Case {
        int32_t Horizontal, Vertical;
        int X, Y;
    };
    // The text is 40 by 4. Horizontally, 0 starts at the left edge, 1 centres (100 + (60 - 40) / 2
    // = 110), 2 centres on the left edge (100 - 20 = 80), 3 ends before it (100 - 40 - 1 = 59) and
    // 4 aligns right (160 - 40 - 1 = 119). Vertically, 1 to 3 follow the same pattern: 28, 18 and
    // 15.
    const Case cases[] = {
        {0, 0, 100, 20}, {1, 0, 110, 20}, {2, 0, 80, 20}, {3, 0, 59, 20},
        {4, 0, 119, 20}, {0, 1, 100, 28}, {0, 2, 100, 18}, {0, 3, 100, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Horizontal) + "/" + std::to_string(c.Vertical));
        BSurface surface(200, 60, 2);
        EXPECT_EQ(OwnerDraw_Print_Aligned(0x0000FF, &Font, {100, 20, 60, 20}, u"AAAAAAAA", c.Horizontal, c.Vertical,
                                          &surface),
                  40);
        const Point2D first = First_Lit(surface);
        EXPECT_EQ(first.X, c.X);
        EXPECT_EQ(first.Y, c.Y);
        EXPECT_EQ(At(surface, c.X, c.Y), OwnerDraw_Colour_To_Pixel(0x0000FF));
    }
    // Inside the rectangle the text is clipped to it.
    BSurface surface(200, 60, 2);
    OwnerDraw_Print_Aligned(0x0000FF, &Font, {100, 20, 20, 20}, u"AAAAAAAA", 0, 0, &surface);
    // Glyphs start at 100, 105, 110 and 115, so 118 is the last lit column inside; the fifth would
    // start at 120, just past the edge.
    EXPECT_NE(At(surface, 118, 20), 0);
    EXPECT_EQ(At(surface, 120, 20), 0);
    // An inactive application draws nothing.
    GameInFocus = false;
    BSurface idle(200, 60, 2);
    EXPECT_EQ(OwnerDraw_Print_Aligned(0x0000FF, &Font, {100, 20, 60, 20}, u"AAAAAAAA", 0, 0, &idle), 0);
    EXPECT_EQ(First_Lit(idle).X, -1);
}

TEST_F(AlignedText, TextBoxCentresVertically)
{
    BSurface surface(100, 40, 2);
    // Flags 5: centred both ways in (10, 10)-(90, 30).
    OwnerDraw_Draw_Text_Box(surface, u"AA", RECT{10, 10, 90, 30}, &Font, 0xFFFFFF, 5, 12, 0, 0, 0);
    const Point2D first = First_Lit(surface);
    EXPECT_EQ(first.Y, 10 + (20 - 4) / 2);
    // Two glyphs are 10 wide, so centring in 80 puts them near 10 + 35 = 45, whereas left-aligned
    // text would start at 10.
    EXPECT_GT(first.X, 40);
    // A shown count prints only that many characters.
    BSurface typed(100, 40, 2);
    OwnerDraw_Draw_Text(typed, u"AAAA", RECT{0, 0, 100, 40}, &Font, 0xFFFFFF, 0);
    EXPECT_NE(At(typed, 15, 0), 0);
    BSurface part(100, 40, 2);
    // The count of 2 lets through the glyphs at columns 0 and 5, and the third would light column
    // 10. A count of 0 does not mean no text, as the centred call above shows.
    OwnerDraw_Draw_Text_Box(part, u"AAAA", RECT{0, 0, 100, 40}, &Font, 0xFFFFFF, 0, 12, 0, 2, 0);
    EXPECT_NE(At(part, 5, 0), 0);
    EXPECT_EQ(At(part, 10, 0), 0);
}

}  // namespace
