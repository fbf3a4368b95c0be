// A static text restores what lay under it, also after it moved or grew.
#include "ui/gadgets/static_button.h"

#include <gtest/gtest.h>

#include "display/drawing_surface.h"
#include "graphics/convert_helpers.h"
#include "graphics/surface/bsurface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "graphics/text/font_helpers.h"

namespace {

// Neighbours differ by 7 across and 3 down, so background put back even one pixel off is noticed.
// The range on the 60 × 20 page is 1 to 471, which fits a 2-byte pixel.
unsigned Pattern(int x, int y)
{
    return unsigned(x * 7 + y * 3 + 1);
}

class StaticButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Use_565();
        // The globals are saved before the assertion below, because a failed ASSERT_TRUE leaves
        // SetUp and gtest still runs TearDown, which restores them.
        SavedFont = GameFont;
        SavedText = GameText;
        SavedSurface = DrawingSurface;
        GameFont = &Font;
        GameText = &Printer;
        FontDescription font = Small_Font({Glyph(u'?', 3, {0xE0, 0xE0})});
        font.LineHeight = 4;
        ASSERT_TRUE(Load_Font_Bytes(Font, Build_Range_Font(font)));
        for (int y = 0; y < Page.Get_Height(); ++y) {
            for (int x = 0; x < Page.Get_Width(); ++x) {
                Page.Put_Pixel(Point2D(x, y), Pattern(x, y));
            }
        }
        DrawingSurface = &Page;
    }
    void TearDown() override
    {
        GameFont = SavedFont;
        GameText = SavedText;
        DrawingSurface = SavedSurface;
    }
    // Pixels that differ from the pattern outside the rectangle.
    int Traces_Outside(const TRect<int32_t>& keep)
    {
        int count = 0;
        for (int y = 0; y < Page.Get_Height(); ++y) {
            for (int x = 0; x < Page.Get_Width(); ++x) {
                // The right and bottom edges are exclusive, so {0, 0, 0, 0} keeps nothing and
                // every changed pixel on the page counts.
                const bool inside = x >= keep.X && x < keep.X + keep.Width && y >= keep.Y && y < keep.Y + keep.Height;
                count += !inside && Page.Get_Pixel(Point2D(x, y)) != Pattern(x, y) ? 1 : 0;
            }
        }
        return count;
    }

    BitFont Font;
    BitText Printer;
    BSurface Page{60, 20, 2};
    BitFont* SavedFont = nullptr;
    BitText* SavedText = nullptr;
    Surface* SavedSurface = nullptr;
};

TEST_F(StaticButtonTest, LeavesNoTraceWhenShortenedMovedOrGrown)
{
    StaticButtonClass text(0, u"????????", 0, 2, 2);
    ASSERT_GT(text.Width, 8);
    text.Draw_Me(true);
    EXPECT_GT(Traces_Outside({0, 0, 0, 0}), 0) << "the text shows";

    // Width is read again after this call, so leftovers of the eight characters beyond the
    // one-character box count as traces.
    text.Set_Text(u"?", true);
    text.Draw_Me(true);
    EXPECT_EQ(Traces_Outside({text.X, text.Y, text.Width, text.Height}), 0) << "shortened with resize";

    text.Set_Position(30, 9);
    text.Draw_Me(true);
    EXPECT_EQ(Traces_Outside({30, 9, text.Width, text.Height}), 0) << "moved";

    // From x 30 a width of 40 reaches 70, past the page's 60 columns, yet the saved background
    // must still hold all 440 pixels.
    text.Set_Size(40, 11);
    text.Draw_Me(true);
    EXPECT_EQ(text.Background.size(), size_t(40 * 11)) << "taken again at the new size";
    EXPECT_EQ(Traces_Outside({30, 9, text.Width, text.Height}), 0);
}

}  // namespace
