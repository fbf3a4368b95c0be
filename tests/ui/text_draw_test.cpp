// Interface texts: their boxes and where they print, in a font whose one
// glyph is a 3 x 2 block.
#include "ui/text_draw.h"

#include <gtest/gtest.h>

#include <string>

#include "display/drawing_surface.h"
#include "graphics/shape/color_scheme.h"
#include "ui/gadget.h"

#include "graphics/convert_helpers.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/text/bit_text.h"
#include "graphics/text/font_helpers.h"

namespace {

// Each test gets its own GameText and a font with a glyph for '?' alone, so expected positions are
// worked out from Width, the measured extent of two characters, and not from fixed pixel numbers.
class TextDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Use_565();
        GameText = new BitText;
        FontDescription font = Small_Font({Glyph(u'?', 3, {0xE0, 0xE0})});
        // Must be set before Build_Range_Font turns the description into bytes. The box test
        // counts on a line being 6 high.
        font.LineHeight = 6;
        ASSERT_TRUE(Load_Font_Bytes(*GameFont, Build_Range_Font(font)));
        GameFont->Text_Extent(u"ab", &Width, nullptr);
        // Widths and offsets in the tests derive from this value; at zero the three alignments
        // would coincide and the tabbed page would have no width.
        ASSERT_GT(Width, 0);
    }
    void TearDown() override
    {
        delete GameText;
        GameText = nullptr;
    }

    int Width = 0;
};

TEST_F(TextDrawTest, BoxOfTheTextAlignedAndGrown)
{
    struct Case {
        uint32_t Flags;
        int32_t X;
    };
    // The x given is the left edge, the middle or the right edge of the text, so the expected left
    // edge moves back by nothing, half the width or all of it.
    for (const Case& c : {Case{0, 50}, Case{TPF_CENTER, 50 - Width / 2}, Case{TPF_RIGHT, 50 - Width}}) {
        TRect<int32_t> box;
        // The margins apply on both sides: 4 across moves the left edge back 4 and adds 8 to the
        // width, while -2 down shrinks the box, so y is 20 + 2 = 22 and the height 6 - 4 = 2.
        Compute_Text_Rect(box, u"ab", 50, 20, c.Flags, 4, -2);
        EXPECT_EQ(box, TRect<int32_t>(c.X - 4, 22, Width + 8, 6 - 4)) << c.Flags;
    }
}

// The point is relative to the window, and nothing is drawn outside it;
// flag 0x400 fills a box of colour 0 first.
TEST_F(TextDrawTest, PrintsInsideTheWindow)
{
    BSurface page(40, 20, 2);
    page.Fill(0x1234);
    const TRect<int32_t> window(10, 5, 6, 10);
    Point2D at;
    // Printing starts at column 12 and the window ends before column 16, so six characters cannot
    // fit and the rest has to be clipped.
    Text_Print_Core(at, u"??????", &page, window, Point2D(2, 3), 0xFFFF, 0, TPF_FILL_BOX, 1);
    EXPECT_EQ(at, Point2D(12, 8));
    int lit = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const unsigned pixel = page.Get_Pixel(Point2D(x, y));
            if (pixel == 0xFFFF) {
                ++lit;
                EXPECT_TRUE(x >= 10 && x < 16 && y >= 5 && y < 15) << x << "," << y;
            }
        }
    }
    EXPECT_GT(lit, 0);
    // One pixel left of and above the returned start (12, 8), so no glyph reaches it: the 0 in
    // place of 0x1234 can only come from the filled box.
    EXPECT_EQ(page.Get_Pixel(Point2D(11, 7)), 0u);
}

// Box style 1 of width 10 has its right edge at x + 10, in the raised
// look's shades.
TEST_F(TextDrawTest, BoxEdgesInTheInterfaceShades)
{
    BSurface page(20, 12, 2);
    page.Fill(0x1234);
    ColorScheme::TargetSurface = &page;
    PaletteClass palette;
    auto* grey = new ColorScheme("Grey", HSVClass(0, 0, 255), palette, palette, 1, true);
    ColorScheme::TargetSurface = nullptr;
    // Draw_Box takes no surface and draws to this global. It has to be put back before the test
    // ends, since page is a local.
    Surface* const saved = DrawingSurface;
    DrawingSurface = &page;
    const int32_t scheme = Gadget_Color_Scheme_Index();
    // Were these two shades equal, the checks below could not tell the right edge from the box's
    // inside.
    ASSERT_NE(Scheme_Shade(scheme, 25), Scheme_Shade(scheme, 24));
    Draw_Box(TRect<int32_t>(2, 2, 10, 6), BOX_RAISED, true);
    EXPECT_EQ(page.Get_Pixel(Point2D(12, 4)), Scheme_Shade(scheme, 25));
    // One column past the right edge, 2 + 10 = 12, the page keeps its fill.
    EXPECT_EQ(page.Get_Pixel(Point2D(13, 4)), 0x1234u);
    EXPECT_EQ(page.Get_Pixel(Point2D(2, 4)), Scheme_Shade(scheme, 16));
    EXPECT_EQ(page.Get_Pixel(Point2D(5, 5)), Scheme_Shade(scheme, 24));
    EXPECT_EQ(page.Get_Pixel(Point2D(12, 2)), Scheme_Shade(scheme, 22));
    DrawingSurface = saved;
    delete grey;
}

// The second column stops before the first character that passes the
// maximum width; nothing after it prints.
TEST_F(TextDrawTest, TabbedLineStopsAtTheFirstCharacterNotFitting)
{
    const int advance = Width / 2;
    BSurface page(10 * advance, 8, 2);
    page.Fill(0);
    // The first column fills two advances and the stop lies at three, which leaves one empty
    // advance to check.
    const int32_t tabs[] = {3 * advance, 0};
    Point2D at;
    // The maximum is one pixel over four advances: the third character ends at 4 and fits, the
    // fourth would end at 5. Page and window are 10 advances wide, so neither of them does the
    // cutting.
    Text_Print_Tabbed_Core(at, u"??\t??", &page, TRect<int32_t>(0, 0, 10 * advance, 8), Point2D(0, 0), 0xFFFF, 0,
                           0, 4 * advance + 1, tabs);
    // Counts text-coloured pixels in row 0 alone, from the first column up to but not including
    // the last.
    const auto lit = [&](int from, int to) {
        int count = 0;
        for (int x = from; x < to; ++x) {
            count += page.Get_Pixel(Point2D(x, 0)) == 0xFFFF ? 1 : 0;
        }
        return count;
    };
    EXPECT_GT(lit(0, 2 * advance), 0);
    EXPECT_EQ(lit(2 * advance, 3 * advance), 0) << "the tab's gap";
    EXPECT_GT(lit(3 * advance, 4 * advance), 0) << "the third fits";
    EXPECT_EQ(lit(4 * advance, 10 * advance), 0) << "the fourth does not";
}

// Formatting and copies are cut at their buffers and terminated.
TEST_F(TextDrawTest, FormattingIsBounded)
{
    const std::u16string long_text(3000, u'z');
    WideChar out[TEXT_PRINT_ROOM];
    // The result counts the characters kept, without the terminator, which takes the last place in
    // the buffer.
    EXPECT_EQ(Wide_Format(out, TEXT_PRINT_ROOM, u"%d:%s", -12, long_text.c_str()), TEXT_PRINT_ROOM - 1);
    EXPECT_EQ(std::u16string(out, 4), u"-12:");
    EXPECT_EQ(out[TEXT_PRINT_ROOM - 1], 0);
    Wide_Format(out, TEXT_PRINT_ROOM, u"[%5d|%-3hs|%x]", 42, "ab", 255u);
    EXPECT_EQ(std::u16string(out), u"[   42|ab |ff]");
    BSurface page(40, 8, 2);
    Point2D at;
    // Nothing is expected of the pixels here: the test is that overlong text gets through both
    // printers, the second with no tab stops at all.
    Text_Print(at, u"%s", &page, TRect<int32_t>(0, 0, 40, 8), Point2D(0, 0), 0, 0, 0, long_text.c_str());
    Text_Print_Tabbed_Core(at, long_text.c_str(), &page, TRect<int32_t>(0, 0, 40, 8), Point2D(0, 0), 1, 0, 0, 30,
                           nullptr);
}

}  // namespace
