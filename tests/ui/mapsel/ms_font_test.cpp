#include "ui/mapsel/ms_font.h"

#include <gtest/gtest.h>

#include <memory>

#include "graphics/surface/bsurface.h"
#include "platform/win32/user/code_page.h"
#include "ui/mapsel/mapsel_screen.h"
#include "ui/ui_art_files.h"

namespace {

// The pack's font: glyphs 3 pixels wide (a character with none 2), 5 high
// at y 1 of an 8-high box.
class MSFontTest : public MapselScreen {
protected:
    UIArtFiles Files;
};

TEST_F(MSFontTest, Measures)
{
    MSFont font(true);
    ASSERT_NE(font.Shape, nullptr);
    EXPECT_EQ(font.Height, 8);
    struct Case {
        char16_t Ch;
        int32_t Width;
    };
    for (const Case& c : {Case{u' ', 8}, Case{u'\t', 0}, Case{u'A', 4}, Case{u'a', 4}, Case{u'!', 3},
                          // 0xB7 is 0xFA in code page 437, past the last glyph:
                          // the last one's width (2) + 1, not a missing frame's 1.
                          Case{u'\u00B7', 3}, Case{u'\u01B7', 3}}) {
        EXPECT_EQ(font.Char_Width(c.Ch), c.Width) << int(c.Ch);
    }
    EXPECT_EQ(font.Text_Width(u"AB\nABCD"), 16);
    EXPECT_EQ(font.Text_Width(nullptr), 0);
    int32_t rect[4];
    font.Text_Size(u"AB\nA", rect);
    EXPECT_EQ(rect[2], font.Width + 8);
    EXPECT_EQ(rect[3], 16);
    font.Text_Size(u"", rect);
    EXPECT_EQ(rect[3], 0);
    // Entry 68 of the side palette, × 4.
    EXPECT_EQ(font.Color[0], 252);
    EXPECT_EQ(font.Color[2], 0);
}

// A line feed goes down one Height to the first x.
TEST_F(MSFontTest, PrintsLines)
{
    MSFont font(false);
    BSurface surface(64, 32, 2);
    font.Print(surface, u"A\nA", 10, 4, 0);
    // 'A''s top row is 010, at row 1 of the box.
    EXPECT_NE(surface.Get_Pixel(Point2D(11, 5)), 0u);
    EXPECT_EQ(surface.Get_Pixel(Point2D(10, 5)), 0u);
    EXPECT_NE(surface.Get_Pixel(Point2D(11, 13)), 0u);
    EXPECT_EQ(surface.Get_Pixel(Point2D(15, 5)), 0u);
    font.Print_Char(surface, u' ', 30, 4, 0, 0);
    font.Print_Char(surface, u'A', 30, 4, 2, 0);
    EXPECT_NE(surface.Get_Pixel(Point2D(31, 5)), 0u);
    EXPECT_NE(surface.Get_Pixel(Point2D(31, 5)), surface.Get_Pixel(Point2D(11, 5)));  // another variant
}

// Fonts share one shape while any is alive.
TEST_F(MSFontTest, FontsShareTheirShape)
{
    auto first = std::make_unique<MSFont>(true);
    MSFont second(false);
    EXPECT_EQ(MSFont::Count(), 2);
    EXPECT_EQ(first->Shape, second.Shape);
    EXPECT_EQ(first->Color[0], second.Color[0]);  // the first font's palette
    first.reset();
    EXPECT_EQ(MSFont::Count(), 1);
    EXPECT_EQ(second.Char_Width(u'A'), 4);
}

TEST(MSFontWithoutFiles, MeasuresNothing)
{
    MSFont font(true);
    EXPECT_EQ(font.Shape, nullptr);
    EXPECT_EQ(font.Char_Width(u' '), 0);
    EXPECT_EQ(font.Text_Width(u"AB"), 0);
    BSurface surface(8, 8, 2);
    font.Print(surface, u"A", 0, 0, 0);
    EXPECT_EQ(surface.Get_Pixel(Point2D(1, 1)), 0u);
}

TEST(CharToOem, WindowsLettersInTheOemSet)
{
    struct Case {
        uint8_t In, Out;
    };
    for (const Case& c : {Case{'A', 'A'}, Case{0x7F, 0x7F}, Case{0xE9, 0x82}, Case{0xC4, 0x8E}, Case{0xFC, 0x81},
                          Case{0xA3, 0x9C}, Case{0xC0, 'A'}, Case{0x80, '?'}}) {
        EXPECT_EQ(Char_To_Oem(c.In), c.Out) << int(c.In);
    }
}

}  // namespace
