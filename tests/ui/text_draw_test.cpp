// Interface texts: their boxes and where they print, in a font whose one
// glyph is a 3 x 2 block.
#include "ui/text_draw.h"

#include <gtest/gtest.h>

#include "graphics/convert_helpers.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/text/bit_text.h"
#include "graphics/text/font_helpers.h"

namespace {

class TextDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Use_565();
        GameText = new BitText;
        FontDescription font = Small_Font({Glyph(u'?', 3, {0xE0, 0xE0})});
        font.LineHeight = 6;
        ASSERT_TRUE(Load_Font_Bytes(*GameFont, Build_Range_Font(font)));
        GameFont->Text_Extent(u"ab", &Width, nullptr);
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
    for (const Case& c : {Case{0, 50}, Case{TPF_CENTER, 50 - Width / 2}, Case{TPF_RIGHT, 50 - Width}}) {
        TRect<int32_t> box;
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
    EXPECT_EQ(page.Get_Pixel(Point2D(11, 7)), 0u);
}

}  // namespace
