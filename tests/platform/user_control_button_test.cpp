/*
 * Sends mouse, keyboard and button messages to Button and Static controls and checks two things:
 * the state the control reports, and what it told its parent. The fixture's parent window records
 * its messages in Parent_Log, from which Told_Of and Commands pick out some. The log keeps growing
 * during a test, so it is cleared wherever a new count begins.
 */
#include <gtest/gtest.h>

#include "user_control_fixture.h"

namespace {

using namespace control_test;

using ButtonTest = ControlTest;

TEST_F(ButtonTest, AutoRadioButtonChecksItselfAndUnchecksItsGroupOnly)
{
    // Two groups: a, b, c and a plain radio button m in the first; d alone
    // in the second.
    const HWND a = Make("Button", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 1);
    const HWND b = Make("Button", BS_AUTORADIOBUTTON, 2);
    const HWND m = Make("Button", BS_RADIOBUTTON, 3);
    const HWND c = Make("Button", BS_AUTORADIOBUTTON, 4);
    const HWND d = Make("Button", BS_AUTORADIOBUTTON | WS_GROUP, 5);
    // Starts with a, m and d checked, so that each click below shows both what it clears and what
    // it leaves.
    SendMessageA(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(m, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(d, BM_SETCHECK, BST_CHECKED, 0);
    const auto checks = [&] {
        std::vector<LRESULT> out;
        for (HWND w : {a, b, m, c, d}) {
            out.push_back(SendMessageA(w, BM_GETCHECK, 0, 0));
        }
        return out;
    };

    // Clicking b clears a. It leaves m, which is in the same group but isn't an auto button, and
    // d, which is in the other group.
    Click(b);
    EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 1, 1, 0, 1}));
    Click(c);
    EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 0, 1, 1, 1}));
    // A plain radio button leaves its checking to the parent.
    Click(m);
    EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 0, 1, 1, 1}));

    // Every click told the parent; Tab now reaches the group at its checked
    // auto button.
    const std::vector<Told> told = Told_Of(WM_COMMAND);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0].Id, 2u);
    EXPECT_EQ(told[0].Code, BN_CLICKED);
    EXPECT_EQ(told[0].Control, b);
    // The tab stop that a was made with has moved to c, the auto button checked last.
    EXPECT_EQ(GetWindowLongA(a, GWL_STYLE) & WS_TABSTOP, 0);
    EXPECT_NE(GetWindowLongA(c, GWL_STYLE) & WS_TABSTOP, 0);
}

TEST_F(ButtonTest, ClicksByTypeAndWay)
{
    enum class Way { Mouse, MouseReleasedOutside, Space, SpaceFocusLost, ButtonClick };
    struct Case {
        uint32_t Style;
        Way How;
        int Clicks;
        LRESULT Check;
        size_t Told;
    };
    // The three-state button goes from unchecked to checked to indeterminate and back, so two
    // clicks end at indeterminate and three at unchecked.
    const Case cases[] = {
        {BS_PUSHBUTTON, Way::Mouse, 1, 0, 1},
        {BS_AUTOCHECKBOX, Way::Mouse, 1, BST_CHECKED, 1},
        {BS_AUTOCHECKBOX, Way::Mouse, 2, BST_UNCHECKED, 2},
        {BS_AUTO3STATE, Way::Mouse, 2, BST_INDETERMINATE, 2},
        {BS_AUTO3STATE, Way::Mouse, 3, BST_UNCHECKED, 3},
        // The manual kinds only tell the parent.
        {BS_CHECKBOX, Way::Mouse, 1, BST_UNCHECKED, 1},
        {BS_AUTOCHECKBOX, Way::MouseReleasedOutside, 1, BST_UNCHECKED, 0},
        {BS_AUTOCHECKBOX, Way::Space, 1, BST_CHECKED, 1},
        {BS_AUTOCHECKBOX, Way::SpaceFocusLost, 1, BST_UNCHECKED, 0},
        {BS_AUTOCHECKBOX, Way::ButtonClick, 1, BST_CHECKED, 1},
        {BS_AUTOCHECKBOX | WS_DISABLED, Way::ButtonClick, 1, BST_UNCHECKED, 0},
    };
    int id = 100;
    for (const Case& c : cases) {
        // The trace shows the id before it is raised: the first case is traced as 100 and its
        // button is 101.
        SCOPED_TRACE(id);
        Parent_Log().clear();
        const HWND button = Make("Button", c.Style, ++id);
        for (int i = 0; i < c.Clicks; ++i) {
            switch (c.How) {
            case Way::Mouse:
                Click(button);
                break;
            case Way::MouseReleasedOutside:
                SendMessageA(button, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
                // x = 500 is meant to lie outside the button. Leaving it drops the pushed look
                // while the mouse button is still down, and the release out there is no click.
                SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(500, 2));
                EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
                SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(500, 2));
                break;
            case Way::Space:
            case Way::SpaceFocusLost:
                SetFocus(button);
                SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
                EXPECT_NE(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
                // The click comes when the key is released, so losing the focus before that
                // cancels it, and the key-up below must do nothing.
                if (c.How == Way::SpaceFocusLost) {
                    SetFocus(Parent);
                }
                SendMessageA(button, WM_KEYUP, VK_SPACE, 0);
                break;
            case Way::ButtonClick:
                SendMessageA(button, BM_CLICK, 0, 0);
                break;
            }
        }
        EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), c.Check);
        EXPECT_EQ(Told_Of(WM_COMMAND).size(), c.Told);
        // However the press ended, the button must not stay pushed.
        EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    }
}

TEST_F(ButtonTest, OwnerDrawnButtonAsksItsParentToDrawEachChange)
{
    // The rectangle runs from 10 to 90 and from 20 to 44, so the parent is expected to be handed
    // an 80 by 24 area that starts at 0, 0.
    const HWND button = Make("Button", BS_OWNERDRAW, 7, "GUI:OK", {10, 20, 90, 44});
    InvalidateRect(button, nullptr, false);
    UpdateWindow(button);
    SendMessageA(button, WM_LBUTTONDOWN, 0, MAKELPARAM(3, 3));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EnableWindow(button, false);
    UpdateWindow(button);

    struct Drawn {
        uint32_t Message;
        uint32_t Code;
        uint32_t State;
    };
    // The order matters. Pressing takes the focus before it selects, releasing draws the button
    // unselected before the click is told, and disabling drops the focus at once, ahead of the
    // full redraw.
    const Drawn expected[] = {
        {WM_DRAWITEM, ODA_DRAWENTIRE, 0},
        {WM_DRAWITEM, ODA_FOCUS, ODS_FOCUS},
        {WM_DRAWITEM, ODA_SELECT, ODS_SELECTED | ODS_FOCUS},
        {WM_DRAWITEM, ODA_SELECT, ODS_FOCUS},
        {WM_COMMAND, BN_CLICKED, 0},
        {WM_DRAWITEM, ODA_FOCUS, ODS_DISABLED},
        {WM_DRAWITEM, ODA_DRAWENTIRE, ODS_DISABLED},
    };
    const std::vector<Told>& told = Parent_Log();
    // An ASSERT, because the loop below uses the log's length to index expected.
    ASSERT_EQ(told.size(), std::size(expected));
    for (size_t i = 0; i < told.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(told[i].Message, expected[i].Message);
        EXPECT_EQ(told[i].Code, expected[i].Code);
        EXPECT_EQ(told[i].State, expected[i].State);
        EXPECT_EQ(told[i].Id, 7u);
        EXPECT_EQ(told[i].Control, button);
        if (told[i].Message == WM_DRAWITEM) {
            EXPECT_EQ(told[i].Type, ODT_BUTTON);
            EXPECT_EQ(told[i].Rect, (RECT{0, 0, 80, 24}));
        }
    }

    // A double click on it is one notification, without a press.
    Parent_Log().clear();
    EnableWindow(button, true);
    // Cleared again, so that anything told because of the enabling isn't counted with the double
    // click.
    Parent_Log().clear();
    SendMessageA(button, WM_LBUTTONDBLCLK, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(Commands(), std::vector<uint32_t>{BN_DOUBLECLICKED});
    EXPECT_TRUE(Told_Of(WM_DRAWITEM).empty());
}

TEST_F(ButtonTest, StaticsAndGroupBoxesLetTheMouseThrough)
{
    struct Case {
        const char* Class;
        uint32_t Style;
        bool Transparent;
    };
    const Case cases[] = {
        {"Static", SS_LEFT, true},
        {"Static", SS_BLACKFRAME, true},
        {"Static", SS_NOTIFY, false},
        {"Button", BS_GROUPBOX, true},
        {"Button", BS_PUSHBUTTON, false},
    };
    // Each lies over a push button (the first child made is the topmost).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Style);
        const HWND over = Make(c.Class, c.Style, 50, "", {200, 200, 260, 230});
        const HWND below = Make("Button", BS_PUSHBUTTON, 51, "", {200, 200, 260, 230});
        // WM_NCHITTEST takes screen coordinates, so (310, 260) meets the controls at 200 to 260 by
        // 200 to 230 once the parent's own position is added.
        const LRESULT hit = SendMessageA(over, WM_NCHITTEST, 0, MAKELPARAM(310, 260));
        EXPECT_EQ(hit == HTTRANSPARENT, c.Transparent);
        // The same answer must steer the window search: a transparent control yields the push
        // button beneath it.
        EXPECT_EQ(WindowFromPoint(POINT{310, 260}), c.Transparent ? below : over);
        // Both go before the next case, which places its pair at the same spot and would otherwise
        // be covered by these.
        DestroyWindow(over);
        DestroyWindow(below);
    }

    // A static that asks for clicks is told of them.
    const HWND label = Make("Static", SS_NOTIFY, 60);
    Parent_Log().clear();
    SendMessageA(label, WM_LBUTTONDOWN, 0, 0);
    SendMessageA(label, WM_LBUTTONDBLCLK, 0, 0);
    EXPECT_EQ(Commands(), (std::vector<uint32_t>{STN_CLICKED, STN_DBLCLK}));
}

}  // namespace
