/*
 * Prints short strings with a three-glyph font onto a small 16-bit memory surface and compares the
 * pixels that come out with an expected map. The fixture loads the font from bytes built in
 * memory, gives it one ink color and switches its clipping off, so a test sets only what it is
 * about. Expected pictures are put together from shifted copies of one letter, and the surface is
 * read back as a map of its nonzero pixels, so a stray pixel fails a test just as a lost one does.
 * The last test stands apart from the fixture, because it follows the lifetime of the global font.
 */
#include "graphics/text/bit_text.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "font_helpers.h"
#include "graphics/convert_helpers.h"
#include "graphics/text/bit_font.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/color/rgb.h"

namespace {

using Pixels = std::map<std::pair<int, int>, unsigned>;

// {x, y} → color of every pixel that is not 0.
Pixels Lit(Surface& surface)
{
    // A pixel drawn in color 0 would not be seen here, so the tests need a nonzero ink.
    Pixels lit;
    for (int y = 0; y < surface.Get_Height(); ++y) {
        for (int x = 0; x < surface.Get_Width(); ++x) {
            if (const unsigned pixel = surface.Get_Pixel(Point2D(x, y))) {
                lit[{x, y}] = pixel;
            }
        }
    }
    return lit;
}

// 'A' (width 3): row 0 X.X, row 1 .X.; 'W' (width 20) claims more than its
// one-byte rows hold; '?' (width 2): row 0 XX.
class Printing : public ::testing::Test {
protected:
    void SetUp() override
    {
        Use_565();
        // A fatal failure in here makes the framework skip the test body, so no test prints with a
        // font that did not load.
        ASSERT_TRUE(Load_Font_Bytes(Font, Build_Range_Font(Small_Font({Glyph(u'A', 3, {0xA0, 0x40}),
                                                                       Glyph(u'W', 20, {0x80, 0xFF}),
                                                                       Glyph(u'?', 2, {0xC0, 0x00})}))));
        Font.Set_Color(Ink);
        Font.Reset_Clip(false);
    }

    // The pixels of one 'A' at (x, y).
    static Pixels A_At(int x, int y, unsigned color = Ink)
    {
        return {{{x, y}, color}, {{x + 2, y}, color}, {{x + 1, y + 1}, color}};
    }
    static Pixels Join(Pixels a, const Pixels& b)
    {
        // Where both maps hold the same pixel, insert keeps the color already in a.
        a.insert(b.begin(), b.end());
        return a;
    }

    static constexpr uint16_t Ink = 0x1234;
    BitFont Font;
    BitText Printer;
    BSurface Screen{80, 12, 2};
};

TEST_F(Printing, SetBitsTakeTheColorAndTheSpacingFollowsEachAdvance)
{
    // An 'A' advances by its width 3 plus 1, which puts the second one at x 5. The newline returns
    // to x 1 and goes down by the line height 3, to y 5. The result 8 matches the two advances of
    // the longer line.
    EXPECT_EQ(Printer.Print(&Font, &Screen, u"AA\nA", 1, 2), 8);
    EXPECT_EQ(Lit(Screen), Join(Join(A_At(1, 2), A_At(5, 2)), A_At(1, 5)));
    EXPECT_EQ(Screen.LockCount, 0);
    EXPECT_EQ(Font.LockedPixels, nullptr);
}

TEST_F(Printing, AWidthBeyondTheRowDrawsOnlyTheRowsOwnPixels)
{
    // Bits 8 to 19 of a row do not exist. If row 0 ran on into the next byte, the 0xFF of row 1
    // would light x 8 to 15 there.
    Printer.Print(&Font, &Screen, u"W", 0, 0);
    // Row 0 has only its first pixel; row 1 its eight.
    Pixels expected{{{0, 0}, Ink}};
    for (int x = 0; x < 8; ++x) {
        expected[{x, 1}] = Ink;
    }
    EXPECT_EQ(Lit(Screen), expected);
}

TEST_F(Printing, ClipRectangleWhenSwitchedOnAndTheSurfaceAlways)
{
    Font.Reset_Clip(true);
    // The third number is the last column drawn, not a width: the two letters have pixels at (5,
    // 0) and (6, 1), and only the first is lit. Five columns counted from x 2 would have let x 6
    // through.
    Font.Set_Clip_Rect(2, 0, 5, 2);
    Printer.Print(&Font, &Screen, u"AA", 1, 0);
    EXPECT_EQ(Lit(Screen), (Pixels{{{3, 0}, Ink}, {{2, 1}, Ink}, {{5, 0}, Ink}}));

    Screen.Fill(0);
    Font.Reset_Clip(false);
    // With the rectangle off, the surface edges still cut. Of the first letter only the middle
    // pixel lands inside, at (0, 0); of the second, (80, 11) and (79, 12) fall outside the 80 x 12
    // surface.
    Printer.Print(&Font, &Screen, u"A", -1, -1);
    Printer.Print(&Font, &Screen, u"A", 78, 11);
    EXPECT_EQ(Lit(Screen), (Pixels{{{0, 0}, Ink}, {{78, 11}, Ink}}));
}

TEST_F(Printing, TabStopsCountFromTheTabOrigin)
{
    Font.Set_Tab_Origin(3);
    // From x 0 the next stop is the origin itself, at 3. From x 5 it is 67, which is 3 + 64. The
    // carriage return must leave no pixels, not even those of the fallback glyph.
    Printer.Print(&Font, &Screen, u"\tA\r", 0, 0);
    EXPECT_EQ(Lit(Screen), A_At(3, 0));
    Screen.Fill(0);
    Printer.Print(&Font, &Screen, u"\tA", 5, 0);
    EXPECT_EQ(Lit(Screen), A_At(67, 0));
}

TEST_F(Printing, MissingCharactersDrawTheInvertedFallback)
{
    Printer.Print(&Font, &Screen, u"b", 0, 0);
    // '?' inverted: row 0 ..X..... clipped to width 2 shows nothing; row 1
    // all set, two pixels wide.
    EXPECT_EQ(Lit(Screen), (Pixels{{{0, 1}, Ink}, {{1, 1}, Ink}}));
}

TEST_F(Printing, BoxesWrapAlignAndClip)
{
    struct Case {
        uint32_t Flags;
        int Shift;
    };
    // "A A" in a box 6 wide: two lines of one A (width 4 each).
    for (const Case& c : {Case{0, 0}, Case{PRINT_CENTER, 1}, Case{PRINT_RIGHT, 2}}) {
        Screen.Fill(0);
        EXPECT_EQ(Printer.Print_Rect(&Font, &Screen, u"A A", 10, 1, 6, 6, c.Flags), 4);
        EXPECT_EQ(Lit(Screen), Join(A_At(10 + c.Shift, 1), A_At(10 + c.Shift, 4))) << c.Flags;
    }
    // The box cuts the second line in half and the first A's right column.
    Screen.Fill(0);
    Printer.Print_Rect(&Font, &Screen, u"A A", 10, 1, 2, 4, 0);
    EXPECT_EQ(Lit(Screen), (Pixels{{{10, 1}, Ink}, {{11, 2}, Ink}, {{10, 4}, Ink}}));
}

TEST_F(Printing, ShownCountAndTheHighlightOfTheNewestCharacters)
{
    // The last argument limits the characters drawn: two of the four appear.
    Printer.Print(&Font, &Screen, u"AAAA", 0, 0, 2);
    EXPECT_EQ(Lit(Screen), Join(A_At(0, 0), A_At(4, 0)));

    // Three shown, two highlighted: ratios 7 × 31 and 8 × 31.
    Screen.Fill(0);
    Printer.Print(&Font, &Screen, u"AAAA", 0, 0, 3, 2);
    int red = 0;
    int green = 0;
    int blue = 0;
    // The expected colors go through the same unpacking and packing as a 16-bit pixel, so the bits
    // lost in 565 are lost on both sides of the comparison.
    DSurface::Unpack_RGB(Ink, red, green, blue);
    const auto toward_white = [&](int ratio) {
        RGBClass color{uint8_t(red), uint8_t(green), uint8_t(blue)};
        color.Adjust(ratio, RGB_White);
        return unsigned(DSurface::Pack_RGB(color.Red, color.Green, color.Blue));
    };
    EXPECT_EQ(Lit(Screen), Join(Join(A_At(0, 0), A_At(4, 0, toward_white(7 * 31))), A_At(8, 0, toward_white(8 * 31))));
}

TEST_F(Printing, NothingIsDrawnWithoutAFontOrOnAnEightBitSurface)
{
    BitFont unloaded;
    BSurface eight(8, 8, 1);
    EXPECT_EQ(Printer.Print(nullptr, &Screen, u"A", 0, 0), 0);
    EXPECT_EQ(Printer.Print(&unloaded, &Screen, u"A", 0, 0), 0);
    // A box of width 0 draws nothing and returns 0, even with a loaded font and a usable surface.
    EXPECT_EQ(Printer.Print_Rect(&Font, &Screen, u"A", 0, 0, 0, 5), 0);
    EXPECT_EQ(Printer.Print(&Font, &eight, u"A", 0, 0), 0);
    EXPECT_TRUE(Lit(Screen).empty());
    EXPECT_TRUE(Lit(eight).empty());
}

// The inner block ends the printer's life before the last check, since its destructor is what
// resets the global pointer. Without a font file the global font still exists, only unloaded, so a
// null check alone does not tell whether it can print.
TEST(BitTextGlobal, MakesAndDropsTheGameFont)
{
    {
        BitText printer;
        ASSERT_NE(GameFont, nullptr);
        EXPECT_FALSE(GameFont->Is_Loaded());  // no GAME.FNT here
    }
    EXPECT_EQ(GameFont, nullptr);
}

}  // namespace
