/*
 * Checks the controls that hold a value, namely scroll bars, trackbars, progress bars and hotkey
 * fields. Messages set ranges and positions, and simulated mouse and key input moves them; the
 * tests then compare the answers, the stored value and the scroll messages that Scrolls takes from
 * the parent's log. A scroll bar only reports what the user asks for, while a trackbar also
 * changes its own position. The hotkey test takes another path: Press injects keyboard records and
 * then dispatches the queued messages to the focused control.
 */
#include <gtest/gtest.h>

#include "user_control_fixture.h"

namespace {

using namespace control_test;

using RangeTest = ControlTest;

// (code, position) of the scroll messages the parent got.
std::vector<std::pair<uint32_t, int32_t>> Scrolls(uint32_t message)
{
    std::vector<std::pair<uint32_t, int32_t>> out;
    // Vertical and horizontal bars send different messages, so the caller names the one it
    // expects; scroll messages of the other kind are left out.
    for (const Told& told : Told_Of(message)) {
        out.emplace_back(told.Code, told.Position);
    }
    return out;
}

using Codes = std::vector<std::pair<uint32_t, int32_t>>;

TEST_F(RangeTest, ScrollBarKeepsItsPositionInsideRangeAndPage)
{
    const HWND bar = Make("ScrollBar", SBS_VERT, 1, "", {10, 20, 30, 220});
    struct Case {
        uint32_t Mask;
        int32_t Min;
        int32_t Max;
        uint32_t Page;
        int32_t Position;
        int32_t Result;
    };
    // The rows share one bar, and only the fields named in the mask count. With range 0 to 50 and
    // page 10, position 48 is cut to 50 - 9 = 41. The huge page leaves only position 0, and the
    // new range 10 to 20 then lifts it to 10.
    const Case cases[] = {
        {SIF_RANGE | SIF_POS, 0, 50, 0, 30, 30},
        {SIF_PAGE, 0, 0, 10, 0, 30},
        {SIF_POS, 0, 0, 0, 48, 41},            // max - (page - 1)
        {SIF_PAGE, 0, 0, 500, 0, 0},           // the page is cut to the range
        {SIF_RANGE | SIF_PAGE, 10, 20, 0, 0, 10},
        {SIF_POS, 0, 0, 0, -5, 10},
    };
    for (const Case& c : cases) {
        SCROLLINFO info;
        info.fMask = c.Mask;
        info.nMin = c.Min;
        info.nMax = c.Max;
        info.nPage = c.Page;
        info.nPos = c.Position;
        EXPECT_EQ(SendMessageA(bar, SBM_SETSCROLLINFO, 1, LPARAM(&info)), c.Result);
    }
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    EXPECT_EQ(SendMessageA(bar, SBM_GETSCROLLINFO, 0, LPARAM(&info)), 1);
    EXPECT_EQ(info.nMin, 10);
    EXPECT_EQ(info.nMax, 20);
    EXPECT_EQ(info.nPage, 0u);
    // Both setters answer the position before the change: 10, then 15. The new maximum of 12 then
    // pulls the position from 15 down to 12.
    EXPECT_EQ(SendMessageA(bar, SBM_SETPOS, 15, 0), 10);
    EXPECT_EQ(SendMessageA(bar, SBM_SETRANGE, 0, 12), 15);
    EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 12);
    int32_t low = 0;
    int32_t high = 0;
    SendMessageA(bar, SBM_GETRANGE, WPARAM(&low), LPARAM(&high));
    EXPECT_EQ(std::make_pair(low, high), std::make_pair(0, 12));
}

TEST_F(RangeTest, ScrollBarTellsWhatTheUserAsksAndMovesOnlyTheDraggedThumb)
{
    // 20 wide and 200 high: arrows of 20 at both ends, a trough of 160 with
    // a thumb of 20 at position 0 (of 0 to 100).
    const HWND bar = Make("ScrollBar", SBS_VERT, 2, "", {10, 20, 30, 220});
    SendMessageA(bar, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessageA(bar, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 195));
    SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(5, 195));
    SendMessageA(bar, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 100));
    SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(5, 100));
    EXPECT_EQ(Scrolls(WM_VSCROLL),
              (Codes{{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_PAGEDOWN, 0},
                     {SB_ENDSCROLL, 0}}));
    // The bar has asked for a line up, a line down and a page down, yet it stays at 0: moving it
    // is left to whoever receives the messages.
    EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 0);

    // Dragging the thumb from its middle to the trough's middle.
    Parent_Log().clear();
    // The thumb covers 20 to 40, so 30 is its middle. It can travel 160 - 20 = 140 pixels, and a
    // drag of 70 is half of that: 50 of 100. During the drag only the track position changes.
    SendMessageA(bar, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 30));
    SendMessageA(bar, WM_MOUSEMOVE, 0, MAKELPARAM(5, 100));
    SCROLLINFO info;
    info.fMask = SIF_TRACKPOS | SIF_POS;
    SendMessageA(bar, SBM_GETSCROLLINFO, 0, LPARAM(&info));
    EXPECT_EQ(info.nTrackPos, 50);
    EXPECT_EQ(info.nPos, 0);
    SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(5, 100));
    EXPECT_EQ(Scrolls(WM_VSCROLL), (Codes{{SB_THUMBTRACK, 50}, {SB_THUMBPOSITION, 50}, {SB_ENDSCROLL, 0}}));
    // The mouse capture must be gone after the release, or later mouse input would still go to the
    // bar.
    EXPECT_EQ(GetCapture(), nullptr);

    // Keys, and a horizontal bar's message.
    const HWND flat = Make("ScrollBar", SBS_HORZ, 3, "", {10, 250, 210, 270});
    Parent_Log().clear();
    SendMessageA(flat, WM_KEYDOWN, VK_NEXT, 0);
    SendMessageA(flat, WM_KEYUP, VK_NEXT, 0);
    // A letter key means nothing to a scroll bar, so it adds no entry to the log.
    SendMessageA(flat, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(Scrolls(WM_HSCROLL), (Codes{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
}

TEST_F(RangeTest, TrackbarMovesItselfAndTellsItsParent)
{
    // 116 wide: a channel of 100 between margins of 8.
    const HWND track = Make("msctls_trackbar32", TBS_HORZ, 4, "", {10, 20, 126, 50});
    // The page size follows the range, as a fifth of it: 100 / 5 = 20 at first, then 10 / 5 = 2.
    EXPECT_EQ(SendMessageA(track, TBM_GETPAGESIZE, 0, 0), 20);
    SendMessageA(track, TBM_SETRANGE, 1, MAKELPARAM(0, 10));
    EXPECT_EQ(SendMessageA(track, TBM_GETPAGESIZE, 0, 0), 2);
    SendMessageA(track, TBM_SETPOS, 1, 12);
    EXPECT_EQ(SendMessageA(track, TBM_GETPOS, 0, 0), 10);
    SendMessageA(track, TBM_SETRANGEMAX, 1, 8);
    EXPECT_EQ(SendMessageA(track, TBM_GETPOS, 0, 0), 8);
    // The two ends travel as 16-bit words and are read as signed, so -5 survives the packing. The
    // position, 8, is cut to the new maximum of 5.
    SendMessageA(track, TBM_SETRANGE, 1, MAKELPARAM(uint32_t(-5), 5));
    EXPECT_EQ(SendMessageA(track, TBM_GETRANGEMIN, 0, 0), -5);
    EXPECT_EQ(SendMessageA(track, TBM_GETPOS, 0, 0), 5);
    EXPECT_TRUE(Parent_Log().empty());  // the program's own changes are not told

    // From 5, a line goes to 4, a page of 2 to 2, and Home to the minimum, -5.
    SendMessageA(track, WM_KEYDOWN, VK_LEFT, 0);
    SendMessageA(track, WM_KEYDOWN, VK_PRIOR, 0);
    SendMessageA(track, WM_KEYDOWN, VK_HOME, 0);
    SendMessageA(track, WM_KEYUP, VK_HOME, 0);
    EXPECT_EQ(SendMessageA(track, TBM_GETPOS, 0, 0), -5);
    // The thumb sits at 8 + 0; a click right of it pages, a drag follows
    // the mouse.
    SendMessageA(track, WM_LBUTTONDOWN, 0, MAKELPARAM(100, 10));
    SendMessageA(track, WM_LBUTTONUP, 0, MAKELPARAM(100, 10));
    SendMessageA(track, WM_LBUTTONDOWN, 0, MAKELPARAM(30, 10));  // on the thumb at 8 + 20
    SendMessageA(track, WM_MOUSEMOVE, 0, MAKELPARAM(88, 10));
    SendMessageA(track, WM_LBUTTONUP, 0, MAKELPARAM(88, 10));
    EXPECT_EQ(SendMessageA(track, TBM_GETPOS, 0, 0), 3);
    // Only the two thumb codes carry a position; the others send 0, so a parent has to ask with
    // TBM_GETPOS.
    EXPECT_EQ(Scrolls(WM_HSCROLL), (Codes{{TB_LINEUP, 0},
                                          {TB_PAGEUP, 0},
                                          {TB_TOP, 0},
                                          {TB_ENDTRACK, 0},
                                          {TB_PAGEDOWN, 0},
                                          {TB_ENDTRACK, 0},
                                          {TB_THUMBTRACK, 3},
                                          {TB_THUMBPOSITION, 3},
                                          {TB_ENDTRACK, 0}}));

    const HWND upright = Make("msctls_trackbar32", TBS_VERT, 5, "", {200, 20, 230, 136});
    Parent_Log().clear();
    // No range was set here, so End goes to the default maximum of 100.
    SendMessageA(upright, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(Scrolls(WM_VSCROLL), (Codes{{TB_BOTTOM, 0}}));
    EXPECT_EQ(SendMessageA(upright, TBM_GETPOS, 0, 0), 100);
}

TEST_F(RangeTest, ProgressAnswersTheValueBeforeEachChange)
{
    const HWND bar = Make("msctls_progress32", 0, 6);
    struct Case {
        uint32_t Message;
        WPARAM W;
        LPARAM L;
        LRESULT Before;
        int32_t After;
    };
    // Each row starts from the state the last one left. The range messages answer the old range
    // packed in two words, and PBM_SETSTEP the old step, 10. Stepping by 15 from 50 gives 65,
    // which is 15 past the maximum of 50, so the bar goes on at 10 + 15 = 25.
    const Case cases[] = {
        {PBM_SETPOS, 40, 0, 0, 40},
        {PBM_SETPOS, 140, 0, 40, 100},
        {PBM_DELTAPOS, WPARAM(-30), 0, 100, 70},
        {PBM_SETRANGE, 0, MAKELPARAM(10, 50), MAKELRESULT(0, 100), 50},
        {PBM_SETSTEP, 15, 0, 10, 50},
        {PBM_STEPIT, 0, 0, 50, 25},  // past the end it starts again
        {PBM_STEPIT, 0, 0, 25, 40},
        {PBM_SETRANGE32, WPARAM(-100), 100000, MAKELRESULT(10, 50), 40},
        {PBM_SETPOS, WPARAM(-200), 0, 40, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        EXPECT_EQ(SendMessageA(bar, c.Message, c.W, c.L), c.Before);
        EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), c.After);
    }
    PBRANGE range;
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, 1, LPARAM(&range)), -100);
    EXPECT_EQ(range.iHigh, 100000);
}

// USB usages of the keys pressed below.
constexpr uint16_t KEY_F5 = 0x3E;
constexpr uint16_t KEY_RIGHT = 0x4F;
constexpr uint16_t KEY_BACKSPACE = 0x2A;
constexpr uint16_t KEY_LCTRL = 224;
constexpr uint16_t KEY_LSHIFT = 225;

LRESULT Hot(uint32_t key, uint32_t modifiers)
{
    // The key is in the low byte and the modifiers in the next: VK_F5 (0x74) with Control and
    // Shift (3) is 0x0374.
    return LRESULT(key | (modifiers << 8));
}

void Press(const std::vector<uint16_t>& keys)
{
    for (uint16_t key : keys) {
        Inject_Input(Key_Record(key, true));
    }
    // Released in reverse order, so the modifiers pressed first are still down when the main key
    // goes up.
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        Inject_Input(Key_Record(*key, false));
    }
    MSG msg;
    // The injected keys reach the control only when their messages are dispatched, so the queue is
    // emptied before the caller reads the hotkey.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
    }
}

TEST_F(RangeTest, HotkeyRecordsTheCombinationPressed)
{
    const HWND hotkey = Make("msctls_hotkey32", WS_TABSTOP, 7);
    // Keyboard input goes to the window with the focus; without it, the presses below would not
    // reach the control.
    SetFocus(hotkey);
    ASSERT_EQ(GetFocus(), hotkey);
    struct Case {
        std::vector<uint16_t> Keys;
        LRESULT Hotkey;
    };
    // The order matters: Control alone and Backspace each come after a recorded key, so the 0
    // shows that the earlier combination was dropped.
    const Case cases[] = {
        {{KEY_LCTRL, KEY_LSHIFT, KEY_F5}, Hot(VK_F5, HOTKEYF_CONTROL | HOTKEYF_SHIFT)},
        {{KEY_RIGHT}, Hot(VK_RIGHT, HOTKEYF_EXT)},
        {{KEY_LCTRL}, 0},  // a modifier let go alone leaves nothing
        {{KEY_F5}, Hot(VK_F5, 0)},
        {{KEY_BACKSPACE}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Hotkey);
        Press(c.Keys);
        EXPECT_EQ(SendMessageA(hotkey, HKM_GETHOTKEY, 0, 0), c.Hotkey);
    }
    // The loop below would also pass with no notifications at all, so this makes sure there are
    // some.
    EXPECT_FALSE(Commands().empty());
    for (uint32_t code : Commands()) {
        EXPECT_EQ(code, EN_CHANGE);
    }

    // A refused combination takes the fallback modifiers.
    SendMessageA(hotkey, HKM_SETRULES, HKCOMB_NONE | HKCOMB_S, MAKELPARAM(HOTKEYF_CONTROL, 0));
    Press({KEY_LSHIFT, KEY_F5});
    EXPECT_EQ(SendMessageA(hotkey, HKM_GETHOTKEY, 0, 0), Hot(VK_F5, HOTKEYF_CONTROL));
    SendMessageA(hotkey, HKM_SETHOTKEY, Hot('K', HOTKEYF_ALT), 0);
    EXPECT_EQ(SendMessageA(hotkey, HKM_GETHOTKEY, 0, 0), Hot('K', HOTKEYF_ALT));
}

}  // namespace
