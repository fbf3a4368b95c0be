#include <gtest/gtest.h>

#include <string>

#include "app/ime.h"
#include "app/shell_test_support.h"

namespace {

LRESULT Ime_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (IME_Message_Handler(window, message, wparam, lparam)) {
        return IME_Last_Result();
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

class ImeTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        IMEContext = nullptr;
        IME_Reset();
    }
    void TearDown() override
    {
        IMEContext = nullptr;
        IME_Reset();
        Set_Headless_Ime(false);
        HeadlessWindowTest::TearDown();
    }

    // A window with the program's input context, as Create_Main_Window takes
    // it.
    HWND Make_Ime_Window()
    {
        Set_Headless_Ime(true);
        HWND window = Make_Window(Ime_Proc);
        IMEContext = ImmGetContext(window);
        EXPECT_NE(IMEContext, nullptr);
        return window;
    }

    static void Compose(const std::u16string& text, int32_t caret)
    {
        InputRecord record;
        record.Kind = InputKind::Composition;
        record.Text = text;
        record.Caret = caret;
        Inject_Input(record);
        Drain();
    }

    static std::u16string Composition() { return std::u16string(IMECompositionText); }
    static std::u16string Typed() { return std::u16string(IMETypedText); }
};

// Which messages the handler takes; those it takes still reach the default
// procedure, with or without an input method.
TEST_F(ImeTest, HandlerTable)
{
    HWND window = Make_Window(Ime_Proc);
    const struct {
        uint32_t message;
        bool handled;
    } cases[] = {
        {WM_IME_STARTCOMPOSITION, true}, {WM_IME_ENDCOMPOSITION, true}, {WM_IME_COMPOSITION, true},
        {WM_IME_SETCONTEXT, true},       {WM_IME_NOTIFY, true},         {WM_IME_SELECT, true},
        {WM_IME_KEYDOWN, true},          {WM_IME_KEYUP, true},          {WM_IME_CONTROL, false},
        {WM_IME_COMPOSITIONFULL, false}, {WM_IME_CHAR, false},          {0x287, false},
        {0x28F, false},                  {WM_KEYDOWN, false},           {WM_NCCREATE, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IME_Message_Handler(window, c.message, 0, 0), c.handled) << std::hex << c.message;
    }
    // The default procedure's answer is kept: TRUE for WM_NCCREATE, which
    // the handler does not take, leaves the last one (0) in place.
    EXPECT_EQ(IME_Last_Result(), 0);
    EXPECT_TRUE(Composition().empty());
}

TEST_F(ImeTest, WithoutAnInputMethodEverythingStaysEmpty)
{
    HWND window = Make_Window(Ime_Proc);
    EXPECT_EQ(ImmGetContext(window), nullptr);
    IME_Add_Typed_Char('k');
    EXPECT_TRUE(IME_Message_Handler(window, WM_IME_STARTCOMPOSITION, 0, 0));
    IME_Update_Composition();
    EXPECT_TRUE(Composition().empty());
    EXPECT_EQ(IMECompositionLength, 0);
    EXPECT_TRUE(Typed().empty());
    IME_Reset();
    EXPECT_FALSE(IMEComposing);
}

// Starting a composition empties the typed characters, ending it keeps
// them; the composition follows the input method.
TEST_F(ImeTest, CompositionFollowsTheInputMethod)
{
    Make_Ime_Window();
    IME_Add_Typed_Char('x');
    Compose(u"\u65E5\u672C", 1);
    EXPECT_TRUE(IMEComposing);
    EXPECT_TRUE(Typed().empty());
    EXPECT_EQ(Composition(), u"\u65E5\u672C");
    EXPECT_EQ(IMECompositionLength, 2);
    EXPECT_EQ(IMECompositionCaret, 1);

    IME_Add_Typed_Char(0x8A9E);
    InputRecord commit;
    commit.Kind = InputKind::Commit;
    commit.Text = u"\u65E5\u672C";
    Inject_Input(commit);
    Drain();
    EXPECT_FALSE(IMEComposing);
    EXPECT_TRUE(Composition().empty());
    EXPECT_EQ(Typed(), u"\u8A9E");

    // A reset cancels the input method's composition too.
    Compose(u"abc", 3);
    IME_Reset();
    EXPECT_FALSE(IMEComposing);
    EXPECT_EQ(ImmGetCompositionStringW(IMEContext, GCS_COMPSTR, nullptr, 0), 0);
}

// A composition longer than the room keeps its first 256 units, with the
// caret inside them.
TEST_F(ImeTest, LongCompositionStaysWithinItsRoom)
{
    Make_Ime_Window();
    const std::u16string text(300, u'\u3042');
    Compose(text, 290);
    EXPECT_EQ(IMECompositionLength, IME_COMPOSITION_SIZE);
    EXPECT_EQ(IMECompositionText[IME_COMPOSITION_SIZE], 0);
    EXPECT_EQ(IMECompositionCaret, IME_COMPOSITION_SIZE);
}

TEST_F(ImeTest, TypedCharactersBeyondTheRoomAreDropped)
{
    for (int32_t i = 0; i < 300; ++i) {
        IME_Add_Typed_Char(u'a' + i % 26);
    }
    EXPECT_EQ(Typed().size(), size_t(IME_TYPED_SIZE - 1));
    EXPECT_EQ(IMETypedText[IME_TYPED_SIZE - 1], 0);
    EXPECT_EQ(Typed().back(), u'a' + (IME_TYPED_SIZE - 2) % 26);

    // A code that is no single character appends a zero, which ends the
    // text there.
    IME_Clear_Typed_Text();
    IME_Add_Typed_Char('a');
    IME_Add_Typed_Char(0x12345);
    EXPECT_EQ(Typed(), u"a");
    EXPECT_EQ(Char_Code_To_Wide(0x3042), u'\u3042');
    EXPECT_EQ(Char_Code_To_Wide(0xE9), u'\u00E9');
}

}  // namespace
