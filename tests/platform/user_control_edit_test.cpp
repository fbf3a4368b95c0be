#include <gtest/gtest.h>

#include "user_control_fixture.h"

namespace {

using namespace control_test;

using EditTest = ControlTest;

std::pair<uint32_t, uint32_t> Selection(HWND edit)
{
    uint32_t start = 99;
    uint32_t end = 99;
    const LRESULT packed = SendMessageA(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(packed, MAKELRESULT(start, end));
    return {start, end};
}

void Type(HWND edit, const std::string& text)
{
    for (char c : text) {
        SendMessageA(edit, WM_CHAR, WPARAM(uint8_t(c)), 0);
    }
}

TEST_F(EditTest, SelectionRangesAreOrderedAndClamped)
{
    const HWND edit = Make("Edit", ES_AUTOHSCROLL, 1, "abcdef");
    EXPECT_EQ(Selection(edit), std::make_pair(0u, 0u));
    struct Case {
        int32_t Start;
        int32_t End;
        uint32_t Low;
        uint32_t High;
    };
    const Case cases[] = {
        {1, 3, 1, 3},
        {4, 2, 2, 4},     // either way round
        {0, -1, 0, 6},    // all
        {2, 100, 2, 6},   // past the end
        {-1, 0, 6, 6},    // deselects, the caret (at 6, where the last selection ended) stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Start);
        SendMessageA(edit, EM_SETSEL, WPARAM(c.Start), LPARAM(c.End));
        EXPECT_EQ(Selection(edit), std::make_pair(c.Low, c.High));
    }

    // What is typed replaces the selection; the caret follows it.
    SendMessageA(edit, EM_SETSEL, 4, 1);
    Type(edit, "X");
    EXPECT_EQ(Text_Of(edit), "aXef");
    EXPECT_EQ(Selection(edit), std::make_pair(2u, 2u));
    SendMessageA(edit, WM_CHAR, 0x08, 0);
    SendMessageA(edit, WM_KEYDOWN, VK_HOME, 0);
    SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(Text_Of(edit), "ef");
    SendMessageA(edit, WM_KEYDOWN, VK_END, 0);
    SendMessageA(edit, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(Selection(edit), std::make_pair(1u, 1u));
}

TEST_F(EditTest, LimitHoldsWhatIsTypedNotWhatIsSet)
{
    const HWND edit = Make("Edit", 0, 2);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessageA(edit, EM_LIMITTEXT, 3, 0);
    Type(edit, "abcd");
    EXPECT_EQ(Text_Of(edit), "abc");
    EXPECT_EQ(Commands(), (std::vector<uint32_t>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE,
                                                 EN_MAXTEXT}));

    // A full edit still takes a character in place of a selected one, and
    // a replacement is cut to the room left.
    SendMessageA(edit, EM_SETSEL, 0, 1);
    Type(edit, "Z");
    EXPECT_EQ(Text_Of(edit), "Zbc");
    SendMessageA(edit, EM_SETSEL, 1, 2);
    SendMessageA(edit, EM_REPLACESEL, 0, LPARAM("1234"));
    EXPECT_EQ(Text_Of(edit), "Z1c");

    SetWindowTextA(edit, "longer than three");
    EXPECT_EQ(Text_Of(edit), "longer than three");
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(EditTest, ChangeNotificationsFollowEveryChangeAndOnlyThose)
{
    struct Case {
        uint32_t Style;
        std::vector<uint32_t> Typed;
        std::string Text;
        size_t Changes;
    };
    const Case cases[] = {
        {0, {'a', 'b', 0x08}, "a", 3},
        // Nothing to delete, no character, a refused character: no change.
        {0, {0x08, 0x01, 0x0D}, "", 0},
        {ES_NUMBER, {'1', 'x', '2'}, "12", 2},
        {ES_READONLY, {'a'}, "", 0},
        {ES_UPPERCASE, {'a', 0xE9, '1'}, "A\xC9"
                                         "1",
         3},
        {ES_LOWERCASE, {'Q', 0xC0}, "q\xE0", 2},
        {ES_MULTILINE, {'a', 0x0D}, "a\r\n", 2},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(id);
        const HWND edit = Make("Edit", c.Style, ++id);
        Parent_Log().clear();
        for (uint32_t code : c.Typed) {
            SendMessageA(edit, WM_CHAR, code, 0);
        }
        EXPECT_EQ(Text_Of(edit), c.Text);
        std::vector<uint32_t> expected;
        for (size_t i = 0; i < c.Changes; ++i) {
            expected.insert(expected.end(), {EN_UPDATE, EN_CHANGE});
        }
        EXPECT_EQ(Commands(), expected);
        EXPECT_EQ(SendMessageA(edit, EM_GETMODIFY, 0, 0), c.Changes > 0 ? 1 : 0);
    }

    // Setting the text tells the parent too, except in a multi-line edit.
    const HWND single = Make("Edit", 0, 30);
    const HWND multi = Make("Edit", ES_MULTILINE, 31);
    Parent_Log().clear();
    SetWindowTextA(single, "x");
    SetWindowTextA(multi, "x");
    ASSERT_EQ(Told_Of(WM_COMMAND).size(), 2u);
    EXPECT_EQ(Told_Of(WM_COMMAND)[1].Control, single);
    EXPECT_EQ(SendMessageA(single, EM_GETMODIFY, 0, 0), 0);
}

LRESULT Passing_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    static WNDPROC old = nullptr;
    if (message == WM_NULL && wparam == 1) {
        old = reinterpret_cast<WNDPROC>(lparam);
        return 0;
    }
    return CallWindowProcA(old, window, message, wparam, lparam);
}

TEST_F(EditTest, PasswordTextIsReadBackButNeverShownAsTheTitle)
{
    const HWND password = Make("Edit", ES_PASSWORD, 1, "secret");
    const HWND plain = Make("Edit", 0, 2, "open");
    const HWND left_text = Make("Button", BS_AUTOCHECKBOX | BS_LEFTTEXT, 3);
    const auto title = [](HWND window) {
        char buffer[32] = {};
        DefWindowProcA(window, WM_GETTEXT, sizeof(buffer), LPARAM(buffer));
        return std::string(buffer);
    };

    EXPECT_TRUE(Edit_Is_Password(password));
    EXPECT_FALSE(Edit_Is_Password(plain));
    EXPECT_FALSE(Edit_Is_Password(left_text));  // the same style bit in another class
    EXPECT_FALSE(Edit_Is_Password(nullptr));
    EXPECT_EQ(SendMessageA(password, EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_EQ(SendMessageA(plain, EM_GETPASSWORDCHAR, 0, 0), 0);

    // The program reads the text; the title that other views of the window
    // show is a mask, also after typing and setting.
    EXPECT_EQ(Text_Of(password), "secret");
    EXPECT_EQ(title(password), "******");
    SendMessageA(password, EM_SETSEL, 0, -1);
    Type(password, "pw\xE9");
    EXPECT_EQ(Text_Of(password), "pw\xE9");
    EXPECT_EQ(title(password), "***");
    SetWindowTextA(password, "hunter2");
    EXPECT_EQ(title(password), "*******");
    EXPECT_EQ(title(plain), "open");

    // A procedure put in front of the edit does not hide the rule.
    Passing_Proc(nullptr, WM_NULL, 1, SetWindowLongPtrA(password, GWLP_WNDPROC, LONG_PTR(Passing_Proc)));
    EXPECT_TRUE(Edit_Is_Password(password));

    // Without a password character it is a plain edit again.
    SendMessageA(password, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_FALSE(Edit_Is_Password(password));
    EXPECT_EQ(title(password), "hunter2");
    DestroyWindow(password);
    EXPECT_FALSE(Edit_Is_Password(password));
}

TEST_F(EditTest, ComboBoxEditReportsThroughTheComboBox)
{
    const HWND combo = Make("ComboBox", CBS_DROPDOWN, 40, "", {10, 20, 160, 120});
    const HWND edit = GetDlgItem(combo, Combo_Edit_Id);
    ASSERT_NE(edit, nullptr);
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM("first"));
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM("second"));
    SendMessageA(combo, CB_LIMITTEXT, 8, 0);
    Parent_Log().clear();

    // Choosing an item sets the edit quietly, all of it selected.
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(Text_Of(combo), "second");
    EXPECT_EQ(Selection(edit), std::make_pair(0u, 6u));
    EXPECT_TRUE(Commands().empty());

    // Typing is the combo box's edit change, and the limit is the edit's.
    Type(edit, "abcdefghij");
    EXPECT_EQ(Text_Of(combo), "abcdefgh");
    std::vector<uint32_t> expected;
    for (int i = 0; i < 8; ++i) {
        expected.insert(expected.end(), {CBN_EDITUPDATE, CBN_EDITCHANGE});
    }
    EXPECT_EQ(Commands(), expected);
    for (const auto& told : Told_Of(WM_COMMAND)) {
        EXPECT_EQ(told.Control, combo);
        EXPECT_EQ(told.Id, 40u);
    }

    // Focus given to the combo box goes to its edit.
    Parent_Log().clear();
    SetFocus(combo);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Commands(), std::vector<uint32_t>{CBN_SETFOCUS});
}

}  // namespace
