#include "ui/ownrdraw/edit_painter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ime.h"
#include "app/shell_test_support.h"
#include "graphics/convert_helpers.h"
#include "graphics/surface/bsurface.h"
#include "graphics/text/bit_text.h"
#include "graphics/text/font_helpers.h"
#include "platform/win32/input_record.h"
#include "platform/win32/window_system.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/picture_check.h"

namespace {

// 'A' and 'B' are 4 × 4 blocks, '*' one pixel at its top-left; each moves
// the pen 5. A 60-pixel line shows 11 characters (5 pixels kept free).
class EditPainter : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        Use_565();
        FontDescription description;
        description.BytesPerRow = 1;
        description.Rows = 4;
        description.LineHeight = 4;
        description.Glyphs = {Glyph(u'A', 4, {0xF0, 0xF0, 0xF0, 0xF0}), Glyph(u'B', 4, {0xF0, 0xF0, 0xF0, 0xF0}),
                              Glyph(u'*', 4, {0x80, 0, 0, 0})};
        ASSERT_TRUE(Load_Font_Bytes(Font, Build_Range_Font(description)));
        SavedFont = GameFont;
        GameFont = nullptr;
        Printer = std::make_unique<BitText>();
        GameText = Printer.get();
        IME_Reset();
        Edit_Caret_Hidden = 0;
    }
    void TearDown() override
    {
        GameText = nullptr;
        Printer.reset();
        GameFont = SavedFont;
        IMEContext = nullptr;
        IME_Reset();
        Set_Headless_Ime(false);
        HeadlessWindowTest::TearDown();
    }

    // The main window's input method composing `text` with its caret.
    void Compose(const std::u16string& text, int32_t caret)
    {
        HWND window = Make_Window(DefWindowProcA);
        Set_Headless_Ime(true);
        IMEContext = ImmGetContext(window);
        InputRecord record = Text_Record(text);
        record.Kind = InputKind::Composition;
        record.Caret = caret;
        Inject_Input(record);
        Drain();
        IMEComposing = true;
    }

    uint16_t At(int x, int y) { return static_cast<uint16_t*>(Line.Buffer.Data)[y * Line.Width + x]; }

    BitFont Font;
    BitFont* SavedFont = nullptr;
    std::unique_ptr<BitText> Printer;
    BSurface Line{120, 24, 2};
};

TEST_F(EditPainter, ScrollingKeepsTheCaretInView)
{
    struct Case {
        int32_t Length, Caret, First, Scrolled;
    };
    const Case cases[] = {
        {30, 3, 10, 0},      // five characters to the left are kept, 0 at the least
        {30, 25, 0, 14},     // the caret never leaves the right edge
        {30, 20, 18, 15},    // five characters stay to its left
        {30, 30, 0, 19},     // at the end
        {30, 12, 5, 5},      // in view: no change
        {30, 40, 7, 0},      // outside the text: the caret is 0
        {3000, 2048, 0, 2037},  // cut at 2,048
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Length) + " " + std::to_string(c.Caret));
        const std::u16string text(size_t(c.Length), u'A');
        TRect<int> rect{10, 5, 60, 12};
        int32_t first = c.First;
        Edit_Draw_Text(Line, rect, text.c_str(), c.Caret, &Font, 0xFFFFFF, first, false, false, false, 0);
        EXPECT_EQ(first, c.Scrolled);
        // The rectangle moved past everything drawn from the first index.
        const int32_t shown = std::min(c.Length, EDIT_TEXT_ROOM) - c.Scrolled;
        EXPECT_EQ(rect.X, 10 + 5 * shown);
        EXPECT_EQ(rect.Width, std::max(0, 60 - 5 * shown));
    }
}

TEST_F(EditPainter, CaretLinesAndThePicture)
{
    TRect<int> rect{10, 5, 60, 12};
    int32_t first = 0;
    Edit_Draw_Text(Line, rect, u"AAAAAA", 3, &Font, 0x00FFFF, first, true, false, true, 0);
    // Two lines at the caret, from the top to two above the bottom.
    const uint16_t caret = OwnerDraw_Blend_Pixel(0, OwnerDraw_Colour_To_Pixel(0xFFFFFF), 255);
    for (int x : {25, 26}) {
        EXPECT_EQ(At(x, 5), caret);
        EXPECT_EQ(At(x, 15), caret);
        EXPECT_EQ(At(x, 16), 0);
    }
    // Text in its colour, clipped to the line's rectangle.
    EXPECT_EQ(At(10, 5), OwnerDraw_Colour_To_Pixel(0x00FFFF));
    Check_Picture("EditLineWithCaret", Line);

    // Hidden for one paint, then back.
    BSurface again(120, 24, 2);
    Edit_Caret_Hidden = 1;
    TRect<int> same{10, 5, 60, 12};
    Edit_Draw_Text(again, same, u"AAAAAA", 3, &Font, 0x00FFFF, first, true, false, false, 0);
    EXPECT_EQ(static_cast<uint16_t*>(again.Buffer.Data)[10 * 120 + 25], 0);
    EXPECT_EQ(Edit_Caret_Hidden, 0);
}

TEST_F(EditPainter, PasswordsShowStarsForTextAndComposition)
{
    Compose(u"BB", 1);
    TRect<int> rect{10, 5, 100, 12};
    int32_t first = 0;
    Edit_Caret_Hidden = 1;
    Edit_Draw_Text(Line, rect, u"AAA", 2, &Font, 0xFFFFFF, first, true, true, false, 0);
    // Five characters, each one lit pixel at its corner.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(At(10 + 5 * i, 5), 0);
        EXPECT_EQ(At(11 + 5 * i, 5), 0);
        EXPECT_EQ(At(10 + 5 * i, 6), 0);
    }
    EXPECT_EQ(rect.X, 10 + 25);
}

TEST_F(EditPainter, CompositionInsertedAtTheCaretInItsColour)
{
    Compose(u"BB", 1);
    TRect<int> rect{10, 5, 100, 12};
    int32_t first = 0;
    Edit_Draw_Text(Line, rect, u"AAA", 2, &Font, 0xFFFFFF, first, true, false, false, 0);
    const uint16_t text = OwnerDraw_Colour_To_Pixel(0xFFFFFF);
    const uint16_t composing = OwnerDraw_Colour_To_Pixel(OwnerDraw_Colours.Composition);
    const int columns[] = {10, 15, 20, 25, 30};
    const uint16_t colours[] = {text, text, composing, composing, text};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(At(columns[i] + 2, 7), colours[i]) << i;
    }
    // The caret sits at the composition's cursor: after its first unit.
    EXPECT_NE(At(25, 14), 0);
    EXPECT_EQ(At(25, 14), OwnerDraw_Blend_Pixel(0, OwnerDraw_Colour_To_Pixel(0xFFFFFF), 255));
    // Without the focus there is no composition and no caret.
    BSurface plain(120, 24, 2);
    TRect<int> line{10, 5, 100, 12};
    Edit_Draw_Text(plain, line, u"AAA", 2, &Font, 0xFFFFFF, first, false, false, false, 0);
    EXPECT_EQ(line.X, 10 + 15);
}

}  // namespace
