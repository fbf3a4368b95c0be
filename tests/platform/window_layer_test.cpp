/*
 * Checks the window layer without a display: tests inject input records or post messages, take the
 * results out with PeekMessageA or GetMessageA, and compare them with the expected messages.
 * Messages that go straight to a window procedure never appear there, so Logging_Proc writes them
 * to Log instead. The WindowLayer fixture gives each test a reset layer, two registered classes,
 * an empty Log and a clock that moves only when the test changes Now. Many tests call Drain right
 * after making a window, so that anything left from creation does not mix with the messages under
 * test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/clock.h"
#include "platform/win32/win32.h"

namespace {

// Time in milliseconds as the layer sees it. It stands still unless a test adds to it, which makes
// timer results exact.
uint32_t Now = 1000;
uint32_t Fake_Clock()
{
    return Now;
}

// The defaulted comparison covers all four fields, so comparing two vectors checks window,
// message, both parameters and the order at once.
struct Logged {
    HWND Window;
    uint32_t Message;
    WPARAM W;
    LPARAM L;

    bool operator==(const Logged&) const = default;
};
// Global because a window procedure has no parameter through which a test could hand it a vector.
// Tests clear it again after their setup, just before the step they examine.
std::vector<Logged> Log;

LRESULT Logging_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    // Logged before the default procedure runs, so that messages which that procedure sends in
    // turn come later in Log than the one that caused them.
    Log.push_back(Logged{window, message, wparam, lparam});
    return DefWindowProcA(window, message, wparam, lparam);
}

// Keeps a dragged window's left edge on the screen.
LRESULT Keeping_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    // The parameter points at the proposed rectangle, and changing it in place changes where the
    // window goes. A left edge of -30 with a right edge of 610 is shifted by 30 to 0 and 640, so
    // the width is kept.
    if (message == WM_MOVING) {
        auto* rect = reinterpret_cast<RECT*>(lparam);
        if (rect->left < 0) {
            OffsetRect(rect, -rect->left, 0);
        }
    }
    return Logging_Proc(window, message, wparam, lparam);
}

// Returning -1 from WM_CREATE makes CreateWindowExA fail. The message is logged first, which is
// how the test learns the handle that the failed call does not return.
LRESULT Refusing_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    Logging_Proc(window, message, wparam, lparam);
    return message == WM_CREATE ? -1 : DefWindowProcA(window, message, wparam, lparam);
}

void Register(const char* name, uint32_t style, WNDPROC procedure = Logging_Proc, int32_t extra = 0)
{
    WNDCLASSA window_class;
    window_class.style = style;
    window_class.lpfnWndProc = procedure;
    window_class.cbWndExtra = extra;
    window_class.lpszClassName = name;
    // A failed ASSERT leaves only this function, not the test that called it, and it works only in
    // functions returning void.
    ASSERT_NE(RegisterClassA(&window_class), 0);
}

// Also called once per table entry by the table tests. The reset comes first so that the same
// class names can be registered again, and Log is cleared after it so that anything logged during
// the reset is dropped.
void Fresh_Layer()
{
    Reset_Window_Layer();
    Log.clear();
    Register("Plain", 0);
    Register("Clicky", CS_DBLCLKS);
}

// Tests count on these defaults: a popup has no frame, so with the origin at (100, 50) the client
// point (10, 20) is the screen point (110, 70).
HWND Make(const char* class_name = "Plain", int32_t x = 100, int32_t y = 50, int32_t width = 640,
          int32_t height = 480, uint32_t style = WS_POPUP | WS_VISIBLE, HWND parent = nullptr)
{
    return CreateWindowExA(0, class_name, "test", style, x, y, width, height, parent, nullptr, nullptr, nullptr);
}

// Removes every waiting message; paints are validated and left out.
std::vector<MSG> Drain()
{
    std::vector<MSG> out;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_PAINT) {
            // PM_REMOVE does not take a paint away; it returns as long as the update rectangle is
            // not empty. Without this call the loop would not end.
            ValidateRect(msg.hwnd, nullptr);
        } else {
            out.push_back(msg);
        }
    }
    return out;
}

// The logged messages of these kinds, in order.
std::vector<Logged> Logged_Of(std::initializer_list<uint32_t> kinds)
{
    std::vector<Logged> out;
    for (const Logged& l : Log) {
        // Picking kinds keeps a test independent of other messages that the layer sends along the
        // way.
        if (std::find(kinds.begin(), kinds.end(), l.Message) != kinds.end()) {
            out.push_back(l);
        }
    }
    return out;
}

class WindowLayer : public ::testing::Test {
protected:
    // The clock is replaced before the layer is reset, so each timer and message time of the test
    // is based on Now. TearDown goes the other way round: the layer is emptied first, then the
    // fake clock is taken out.
    void SetUp() override
    {
        Now = 1000;
        Set_Clock_Source(Fake_Clock);
        Fresh_Layer();
    }
    void TearDown() override
    {
        Reset_Window_Layer();
        Set_Clock_Source(nullptr);
    }
};

// USB usages of the keys the tests press.
constexpr uint16_t KEY_A = 4;
constexpr uint16_t KEY_C = 6;
constexpr uint16_t KEY_Q = 20;
constexpr uint16_t KEY_X = 27;
constexpr uint16_t KEY_1 = 30;
constexpr uint16_t KEY_ENTER = 40;
constexpr uint16_t KEY_ESCAPE = 41;
constexpr uint16_t KEY_BACKSPACE = 42;
constexpr uint16_t KEY_TAB = 43;
constexpr uint16_t KEY_SPACE = 44;
constexpr uint16_t KEY_CAPS = 57;
constexpr uint16_t KEY_F4 = 61;
constexpr uint16_t KEY_F10 = 67;
constexpr uint16_t KEY_RIGHT = 79;
constexpr uint16_t KEY_LCTRL = 224;
constexpr uint16_t KEY_LSHIFT = 225;
constexpr uint16_t KEY_LALT = 226;
constexpr uint16_t KEY_RSHIFT = 229;
constexpr uint16_t KEY_RALT = 230;

// The usage is the key's position and the symbol is what the layout puts there. The position
// decides the scan code and the symbol decides the virtual key: KEY_Q with 'a' gives scan code
// 0x10 but virtual key 'A'.
InputRecord Letter(uint16_t usage, char symbol, bool down = true, bool repeat = false)
{
    return Key_Record(usage, down, repeat, uint32_t(symbol));
}

// The caret is an index in UTF-16 units. An empty text means that the composition was cancelled.
InputRecord Composition(std::u16string text, int32_t caret)
{
    InputRecord record = Text_Record(std::move(text));
    record.Kind = InputKind::Composition;
    record.Caret = caret;
    return record;
}

// Ends a composition with its final text, which may differ from what was being composed.
InputRecord Commit(std::u16string text)
{
    InputRecord record = Text_Record(std::move(text));
    record.Kind = InputKind::Commit;
    return record;
}

// The five sources are made ready in exactly the reverse of the expected order, so the result can
// only come from the layer's priorities: posted messages, input, quit, paint, timer.
TEST_F(WindowLayer, RetrievalFollowsWindowsOrder)
{
    HWND window = Make();
    Drain();
    ASSERT_NE(SetTimer(window, 1, 10, nullptr), 0u);
    Now += 10;
    InvalidateRect(window, nullptr, false);
    PostQuitMessage(3);
    Inject_Input(Letter(KEY_A, 'a'));
    PostMessageA(window, WM_USER, 1, 2);

    std::vector<uint32_t> order;
    MSG msg;
    // The limit is one above the expected five, so a surplus message shows up in the comparison
    // and a message that keeps returning cannot hang the test. Dispatching is needed because an
    // unvalidated paint would come back before the timer.
    while (order.size() < 6 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{WM_USER, WM_KEYDOWN, WM_QUIT, WM_PAINT, WM_TIMER}));
}

TEST_F(WindowLayer, FiltersPickWindowAndRange)
{
    HWND a = Make();
    HWND b = Make();
    HWND child = Make("Plain", 0, 0, 10, 10, WS_CHILD | WS_VISIBLE, b);
    Drain();
    PostMessageA(a, WM_USER, 0, 0);
    PostMessageA(child, WM_USER + 1, 0, 0);
    PostMessageA(nullptr, WM_USER + 2, 0, 0);
    PostQuitMessage(0);
    Inject_Input(Letter(KEY_A, 'a'));

    MSG msg;
    // The message for a was posted earlier but does not match the filter, so it stays queued.
    ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);  // a child's messages are its parent's
    // The handle -1 selects only messages posted without a window.
    ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(intptr_t(-1)), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    // WM_QUIT ignores both the window and the range filter.
    ASSERT_TRUE(PeekMessageA(&msg, b, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    // Only the very first message, the one for a, is left by now; the filtered calls passed over
    // it without losing it.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.hwnd, a);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

// Five records give three messages. (2, 2) replaces (1, 1), but (4, 4) may not merge across the
// button press, so it starts a new move that (5, 5) then replaces. The press therefore keeps its
// place between the moves.
TEST_F(WindowLayer, MouseMovesCoalesceOnlyBehindAMove)
{
    HWND window = Make();
    Drain();
    for (const InputRecord& r : {Move_Record(1, 1), Move_Record(2, 2), Button_Record(InputButton::Left, true, 3, 3),
                                 Move_Record(4, 4), Move_Record(5, 5)}) {
        Inject_Input(r);
    }
    const std::vector<MSG> got = Drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(got[0].lParam, MAKELPARAM(2, 2));
    EXPECT_EQ(got[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(got[2].message, WM_MOUSEMOVE);
    EXPECT_EQ(got[2].lParam, MAKELPARAM(5, 5));
    EXPECT_EQ(got[2].hwnd, window);
}

TEST_F(WindowLayer, PostsFromAnotherThreadArriveInOrder)
{
    HWND window = Make();
    Drain();
    std::thread poster([window] {
        for (int i = 0; i < 200; ++i) {
            PostMessageA(window, WM_USER, WPARAM(i), 0);
        }
        PostMessageA(window, WM_USER + 1, 0, 0);
    });
    std::vector<WPARAM> got;
    MSG msg;
    // GetMessageA waits when the queue is empty, so no sleeping is needed. The WM_USER + 1 message
    // posted last ends the loop.
    while (GetMessageA(&msg, nullptr, 0, 0) == 1 && msg.message == WM_USER) {
        got.push_back(msg.wParam);
    }
    // Joined before the first ASSERT, because leaving the test with a joinable thread would end
    // the program.
    poster.join();
    EXPECT_EQ(msg.message, WM_USER + 1);
    ASSERT_EQ(got.size(), 200u);
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i], i);
    }

    PostQuitMessage(7);
    // GetMessageA returns 0 for WM_QUIT alone, and the exit code travels in wParam.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 7u);

    PostMessageA(window, WM_USER, 0, 0);
    // Destroying a window also drops the messages still queued for it, and later posts to its
    // handle fail.
    DestroyWindow(window);
    EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
    EXPECT_TRUE(Drain().empty());
}

TEST_F(WindowLayer, TimersRunOnTheSetClock)
{
    HWND window = Make();
    Drain();
    ASSERT_EQ(SetTimer(window, 7, 1, nullptr), 7u);  // raised to the 10 ms minimum
    MSG msg;
    // With the clock starting at 1000 the timer is due at 1010: nothing arrives at 1009, and one
    // millisecond later it does.
    Now += 9;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    Now += 1;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, 7u);
    Now += 50;  // five periods late: still one message
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // The late message was taken at 1060, and the next one is ready a full period later, at 1070.
    Now += 10;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    // Killing the timer also withdraws the message that the peek above saw but left in place.
    EXPECT_TRUE(KillTimer(window, 7));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(KillTimer(window, 7));

    // Static, so that the lambda can change it without a capture; a lambda with captures does not
    // convert to a plain function pointer.
    static int calls = 0;
    // Without a window the passed id is ignored and the layer chooses one, which comes back as the
    // result and in wParam.
    const uintptr_t id = SetTimer(nullptr, 0, 20, [](HWND, uint32_t, uintptr_t, uint32_t) { ++calls; });
    ASSERT_NE(id, 0u);
    Now += 20;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.wParam, id);
    // The callback runs here, on dispatch, and not when the message is retrieved.
    DispatchMessageA(&msg);
    EXPECT_EQ(calls, 1);

    SetTimer(window, 8, 10, nullptr);
    // A window's timers end with it, so nothing is due ten milliseconds later.
    DestroyWindow(window);
    Now += 10;
    EXPECT_TRUE(Drain().empty());
}

TEST_F(WindowLayer, KeyStateFollowsRetrieval)
{
    Make();
    Drain();
    Inject_Input(Key_Record(KEY_LSHIFT, true));
    Inject_Input(Letter(KEY_A, 'a'));
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);  // not drained yet
    MSG msg;
    // The peek takes in all waiting input, which updates GetAsyncKeyState for both keys.
    // GetKeyState changes only when a key's own message is removed, so it lags behind until then.
    // A negative result means that the key is down.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetAsyncKeyState('A'), 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);

    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, WPARAM(VK_SHIFT));
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_LSHIFT), 0);
    EXPECT_GE(GetKeyState(VK_RSHIFT), 0);
    EXPECT_GE(GetKeyState('A'), 0);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_LT(GetKeyState('A'), 0);

    // Caps Lock's toggle flips at each press.
    for (const int expected : {1, 0}) {
        // The key is released again before the check, so the value shows only the toggle in the
        // lowest bit: 1 after the first press, 0 after the second.
        Inject_Input(Key_Record(KEY_CAPS, true));
        Inject_Input(Key_Record(KEY_CAPS, false));
        Drain();
        EXPECT_EQ(GetKeyState(VK_CAPITAL), expected);
    }

    // With swapped buttons the physical left button is the logical right
    // one, except for GetAsyncKeyState.
    SwapMouseButton(true);
    // Left Shift was pressed at the start and never released, which is why MK_SHIFT is expected
    // along with the button.
    Inject_Input(Button_Record(InputButton::Left, true, 1, 1));
    const std::vector<MSG> got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_RBUTTONDOWN);
    EXPECT_EQ(GET_KEYSTATE_WPARAM(got[0].wParam), MK_RBUTTON | MK_SHIFT);
    EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
    EXPECT_LT(GetKeyState(VK_RBUTTON), 0);
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
}

struct Expected {
    uint32_t Message;
    WPARAM W;
    LPARAM L;
};

// One row of the table: the records are injected in order into a new window of the named class,
// and the messages must match in number, order and content.
struct TranslationCase {
    const char* Name;
    const char* ClassName;
    std::vector<InputRecord> Records;
    std::vector<Expected> Messages;
};

// The low 16 bits hold the repeat count, bits 16 to 23 the scan code, bit 24 marks an extended
// key, bit 29 Alt held, bit 30 a key that was already down and bit 31 a release. So 0xC01E0001 is
// the release of scan code 0x1E. Going through uint32_t keeps values with bit 31 set from turning
// negative.
constexpr LPARAM Key_Param(uint32_t value)
{
    return LPARAM(value);
}

TEST_F(WindowLayer, InputRecordsBecomeMessages)
{
    const InputRecord left_down = Button_Record(InputButton::Left, true, 5, 6);
    const InputRecord left_up = Button_Record(InputButton::Left, false, 5, 6);
    // The last argument is the click count. Only a count of 2 on a CS_DBLCLKS class becomes
    // WM_LBUTTONDBLCLK; a third click is an ordinary press again.
    const InputRecord second_down = Button_Record(InputButton::Left, true, 5, 6, 2);
    const InputRecord third_down = Button_Record(InputButton::Left, true, 5, 6, 3);
    // Button and move messages carry client coordinates. The wheel carries screen coordinates, so
    // a cursor at client (10, 20) is expected as (110, 70) there.
    const LPARAM at = MAKELPARAM(5, 6);
    // Some rows need a closer look. Alt turns keys into system keys and sets bit 29, while Ctrl
    // together with Alt keeps the bit but not the system message. Text inside or ending a
    // composition arrives as WM_IME_CHAR, even a plain 'a', and before WM_IME_ENDCOMPOSITION.
    // WM_IME_COMPOSITION carries the last unit of the text, 'i' for "ni". One wheel step is 120 in
    // the high word, so two flipped steps give -240.
    const TranslationCase cases[] = {
        {"letter", "Plain", {Letter(KEY_A, 'a')}, {{WM_KEYDOWN, 'A', Key_Param(0x001E0001)}}},
        {"repeat and release",
         "Plain",
         {Letter(KEY_A, 'a'), Letter(KEY_A, 'a', true, true), Letter(KEY_A, 'a', false)},
         {{WM_KEYDOWN, 'A', Key_Param(0x001E0001)},
          {WM_KEYDOWN, 'A', Key_Param(0x401E0001)},
          {WM_KEYUP, 'A', Key_Param(0xC01E0001)}}},
        {"letter named by the layout", "Plain", {Letter(KEY_Q, 'a')}, {{WM_KEYDOWN, 'A', Key_Param(0x00100001)}}},
        {"digit", "Plain", {Letter(KEY_1, '1')}, {{WM_KEYDOWN, '1', Key_Param(0x00020001)}}},
        {"extended key", "Plain", {Key_Record(KEY_RIGHT, true)}, {{WM_KEYDOWN, VK_RIGHT, Key_Param(0x014D0001)}}},
        {"right shift", "Plain", {Key_Record(KEY_RSHIFT, true)}, {{WM_KEYDOWN, VK_SHIFT, Key_Param(0x00360001)}}},
        {"alt makes system keys",
         "Plain",
         {Key_Record(KEY_LALT, true), Letter(KEY_X, 'x'), Letter(KEY_X, 'x', false), Key_Record(KEY_LALT, false)},
         {{WM_SYSKEYDOWN, VK_MENU, Key_Param(0x20380001)},
          {WM_SYSKEYDOWN, 'X', Key_Param(0x202D0001)},
          {WM_SYSKEYUP, 'X', Key_Param(0xE02D0001)},
          {WM_SYSKEYUP, VK_MENU, Key_Param(0xE0380001)}}},
        {"right alt",
         "Plain",
         {Key_Record(KEY_RALT, true)},
         {{WM_SYSKEYDOWN, VK_MENU, Key_Param(0x21380001)}}},
        {"ctrl with alt is no system key",
         "Plain",
         {Key_Record(KEY_LCTRL, true), Key_Record(KEY_LALT, true), Letter(KEY_X, 'x')},
         {{WM_KEYDOWN, VK_CONTROL, Key_Param(0x001D0001)},
          {WM_KEYDOWN, VK_MENU, Key_Param(0x20380001)},
          {WM_KEYDOWN, 'X', Key_Param(0x202D0001)}}},
        {"F10", "Plain", {Key_Record(KEY_F10, true)}, {{WM_SYSKEYDOWN, VK_F10, Key_Param(0x00440001)}}},
        {"key outside the layout", "Plain", {Key_Record(300, true)}, {}},
        {"latin-1 text", "Plain", {Text_Record(u"a\u00E9")}, {{WM_CHAR, 'a', 1}, {WM_CHAR, 0xE9, 1}}},
        {"text above 0xFF", "Plain", {Text_Record(u"\u4E2D")}, {{WM_IME_CHAR, 0x4E2D, 1}}},
        {"composition committed",
         "Plain",
         {Composition(u"ni", 1), Commit(u"\u4F60a")},
         {{WM_IME_STARTCOMPOSITION, 0, 0},
          {WM_IME_COMPOSITION, 'i', GCS_COMPSTR | GCS_CURSORPOS},
          {WM_IME_CHAR, 0x4F60, 1},
          {WM_IME_CHAR, 'a', 1},
          {WM_IME_ENDCOMPOSITION, 0, 0}}},
        {"text typed inside a composition",
         "Plain",
         {Composition(u"n", 1), Text_Record(u"n")},
         {{WM_IME_STARTCOMPOSITION, 0, 0},
          {WM_IME_COMPOSITION, 'n', GCS_COMPSTR | GCS_CURSORPOS},
          {WM_IME_CHAR, 'n', 1},
          {WM_IME_ENDCOMPOSITION, 0, 0}}},
        {"composition cancelled",
         "Plain",
         {Composition(u"ni", 2), Composition(u"", 0)},
         {{WM_IME_STARTCOMPOSITION, 0, 0},
          {WM_IME_COMPOSITION, 'i', GCS_COMPSTR | GCS_CURSORPOS},
          {WM_IME_ENDCOMPOSITION, 0, 0}}},
        {"second click of a class without CS_DBLCLKS",
         "Plain",
         {left_down, left_up, second_down},
         {{WM_LBUTTONDOWN, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}, {WM_LBUTTONDOWN, MK_LBUTTON, at}}},
        {"second click of a CS_DBLCLKS class",
         "Clicky",
         {left_down, left_up, second_down, left_up, third_down},
         {{WM_LBUTTONDOWN, MK_LBUTTON, at},
          {WM_LBUTTONUP, 0, at},
          {WM_LBUTTONDBLCLK, MK_LBUTTON, at},
          {WM_LBUTTONUP, 0, at},
          {WM_LBUTTONDOWN, MK_LBUTTON, at}}},
        {"right and extra buttons",
         "Plain",
         {Button_Record(InputButton::Right, true, 7, 8), Button_Record(InputButton::X2, true, 7, 8)},
         {{WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(7, 8)},
          {WM_XBUTTONDOWN, MAKEWPARAM(MK_RBUTTON | MK_XBUTTON2, XBUTTON2), MAKELPARAM(7, 8)}}},
        {"modifiers in mouse messages",
         "Plain",
         {Key_Record(KEY_LCTRL, true), left_down},
         {{WM_KEYDOWN, VK_CONTROL, Key_Param(0x001D0001)}, {WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, at}}},
        {"wheel at the cursor's screen point",
         "Plain",
         {Move_Record(10, 20), Wheel_Record(1)},
         {{WM_MOUSEMOVE, 0, MAKELPARAM(10, 20)}, {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(110, 70)}}},
        {"flipped wheel",
         "Plain",
         {Move_Record(0, 0), Wheel_Record(2, true)},
         {{WM_MOUSEMOVE, 0, MAKELPARAM(0, 0)}, {WM_MOUSEWHEEL, MAKEWPARAM(0, uint16_t(-240)), MAKELPARAM(100, 50)}}},
        {"close button", "Plain", {Window_Record(InputKind::Close, nullptr)}, {{WM_SYSCOMMAND, SC_CLOSE, 0}}},
    };
    for (const TranslationCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Held keys, buttons and compositions must not leak into the next case. The "right alt"
        // case, for example, leaves Alt down, and the case after it expects a first key without
        // the Alt bit.
        Fresh_Layer();
        HWND window = Make(c.ClassName);
        Drain();
        for (const InputRecord& r : c.Records) {
            Inject_Input(r);
        }
        const std::vector<MSG> got = Drain();
        // Stops the test on a wrong count, since the loop below indexes both lists with the same
        // number.
        ASSERT_EQ(got.size(), c.Messages.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].hwnd, window);
            EXPECT_EQ(got[i].message, c.Messages[i].Message);
            EXPECT_EQ(got[i].wParam, c.Messages[i].W);
            EXPECT_EQ(got[i].lParam, c.Messages[i].L);
            // The clock does not move during the test, so each message must carry exactly this
            // time.
            EXPECT_EQ(got[i].time, Now);
        }
    }
}

// Printable characters come from text records, so a WM_CHAR made from the key press as well would
// type each letter twice. Only keys without text, and Ctrl with a letter, get their character
// here.
TEST_F(WindowLayer, TranslateMessageAddsOnlyControlCharacters)
{
    struct Case {
        const char* Name;
        std::vector<uint16_t> Held;
        InputRecord Key;
        WPARAM Character;  // 0: none
    };
    // Ctrl with a letter gives its place in the alphabet: 1 for 'a', 3 for 'c'. Adding Alt, or
    // using a digit, gives nothing.
    const Case cases[] = {
        {"enter", {}, Key_Record(KEY_ENTER, true), 0x0D},
        {"backspace", {}, Key_Record(KEY_BACKSPACE, true), 0x08},
        {"tab", {}, Key_Record(KEY_TAB, true), 0x09},
        {"escape", {}, Key_Record(KEY_ESCAPE, true), 0x1B},
        {"ctrl+c", {KEY_LCTRL}, Letter(KEY_C, 'c'), 3},
        {"ctrl+a, repeated", {KEY_LCTRL}, Letter(KEY_A, 'a', true, true), 1},
        {"plain letter", {}, Letter(KEY_C, 'c'), 0},
        {"space", {}, Key_Record(KEY_SPACE, true), 0},
        {"ctrl+alt+c", {KEY_LCTRL, KEY_LALT}, Letter(KEY_C, 'c'), 0},
        {"ctrl+digit", {KEY_LCTRL}, Letter(KEY_1, '1'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh_Layer();
        Make();
        for (uint16_t held : c.Held) {
            Inject_Input(Key_Record(held, true));
        }
        Inject_Input(c.Key);
        std::vector<WPARAM> characters;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The character is queued as a message of its own, so this same loop picks it up on a
            // later turn.
            TranslateMessage(&msg);
            if (msg.message == WM_CHAR) {
                characters.push_back(msg.wParam);
            }
        }
        EXPECT_EQ(characters, c.Character == 0 ? std::vector<WPARAM>{} : std::vector<WPARAM>{c.Character});
    }
}

TEST_F(WindowLayer, FocusMovesBetweenOwnWindowsWithoutAppActivation)
{
    HWND a = Make();
    // Child windows get no activation messages; this one is here so that a wrong entry for it
    // would show up in the comparisons.
    HWND child = Make("Plain", 0, 0, 10, 10, WS_CHILD | WS_VISIBLE, a);
    HWND b = Make("Plain", 0, 0, 10, 10, WS_POPUP, a);
    // SW_SHOWNA shows the window without activating it, so a stays active for the first step.
    ShowWindow(b, SW_SHOWNA);
    ASSERT_EQ(GetActiveWindow(), a);
    ASSERT_NE(child, nullptr);
    const auto focus_log = [] {
        return Logged_Of({WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS});
    };
    const auto entry = [](HWND w, uint32_t message, WPARAM wparam, LPARAM lparam) {
        return Logged{w, message, wparam, lparam};
    };

    Log.clear();
    // A loss directly followed by a gain on another own window counts as a switch inside the
    // program. No WM_ACTIVATEAPP is sent, and each message names the other window.
    Inject_Input(Focus_Record(false, a));
    Inject_Input(Focus_Record(true, b));
    Drain();
    EXPECT_EQ(focus_log(), (std::vector<Logged>{entry(a, WM_ACTIVATE, WA_INACTIVE, LPARAM(b)),
                                                entry(b, WM_ACTIVATE, WA_ACTIVE, LPARAM(a)),
                                                entry(a, WM_KILLFOCUS, WPARAM(b), 0),
                                                entry(b, WM_SETFOCUS, WPARAM(a), 0)}));

    Log.clear();
    // With no gain behind it, the same loss means that the program itself lost the focus, so a and
    // b are both told with WM_ACTIVATEAPP 0.
    Inject_Input(Focus_Record(false, b));
    Drain();
    EXPECT_EQ(focus_log(), (std::vector<Logged>{entry(b, WM_ACTIVATE, WA_INACTIVE, 0), entry(a, WM_ACTIVATEAPP, 0, 0),
                                                entry(b, WM_ACTIVATEAPP, 0, 0), entry(b, WM_KILLFOCUS, 0, 0)}));
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);

    // A window shown meanwhile does not bring the focus back.
    Log.clear();
    HWND shown_later = Make();
    EXPECT_TRUE(focus_log().empty());
    EXPECT_EQ(GetForegroundWindow(), nullptr);

    Inject_Input(Focus_Record(true, a));
    Drain();
    // All three top-level windows hear of the activation before a becomes active, including the
    // one created meanwhile. The last parameter is 0 because no own window was active before.
    EXPECT_EQ(focus_log(), (std::vector<Logged>{entry(a, WM_ACTIVATEAPP, 1, 0), entry(b, WM_ACTIVATEAPP, 1, 0),
                                                entry(shown_later, WM_ACTIVATEAPP, 1, 0),
                                                entry(a, WM_ACTIVATE, WA_ACTIVE, 0), entry(a, WM_SETFOCUS, 0, 0)}));
    EXPECT_EQ(GetForegroundWindow(), a);
}

TEST_F(WindowLayer, WarpMovesTheCursorAndMakesAMove)
{
    HWND window = Make();
    Drain();
    EXPECT_TRUE(SetCursorPos(130, 90));
    POINT here;
    GetCursorPos(&here);
    EXPECT_EQ(here, (POINT{130, 90}));
    POINT from_thread;
    // Reads the position from a second thread, to show that it belongs to the layer and not to the
    // thread that set it.
    std::thread([&from_thread] { GetCursorPos(&from_thread); }).join();
    EXPECT_EQ(from_thread, (POINT{130, 90}));

    const std::vector<MSG> got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, window);
    EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
    // The screen point (130, 90) less the window's origin (100, 50) gives (30, 40); pt keeps the
    // screen point.
    EXPECT_EQ(got[0].lParam, MAKELPARAM(30, 40));
    EXPECT_EQ(got[0].pt, (POINT{130, 90}));
}

TEST_F(WindowLayer, AltF4ClosesThroughTheDefaultProcedure)
{
    HWND window = Make();
    Drain();
    Log.clear();
    Inject_Input(Key_Record(KEY_LALT, true));
    Inject_Input(Key_Record(KEY_F4, true));
    MSG msg;
    // Dispatching F4 destroys the window inside the loop, so the handle is checked before the next
    // peek.
    while (IsWindow(window) && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    EXPECT_FALSE(IsWindow(window));
    std::vector<uint32_t> seen;
    for (const Logged& l : Logged_Of({WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY})) {
        seen.push_back(l.Message);
    }
    // The first two entries are the Alt and F4 presses. The rest follows from the default
    // procedure: the system command leads to WM_CLOSE, which destroys the window.
    EXPECT_EQ(seen, (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY,
                                           WM_NCDESTROY}));
}

TEST_F(WindowLayer, CreationAndDestructionMessages)
{
    Log.clear();
    HWND window = CreateWindowExA(0, "Plain", "t", WS_POPUP, 1, 2, 30, 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // The last parameter of the two creation messages cannot be known beforehand, so the logged
    // value is compared with itself and only the other fields are really checked. No message is
    // retrieved here, so all four were sent directly.
    EXPECT_EQ(Log, (std::vector<Logged>{{window, WM_NCCREATE, 0, Log[0].L},
                                        {window, WM_CREATE, 0, Log[1].L},
                                        {window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 40)},
                                        {window, WM_MOVE, 0, MAKELPARAM(1, 2)}}));

    Register("Refusing", 0, Refusing_Proc);
    Log.clear();
    EXPECT_EQ(Make("Refusing"), nullptr);
    ASSERT_FALSE(Log.empty());
    // The handle was alive while WM_CREATE ran and is dead after the refusal. Both destruction
    // messages are still sent, so a procedure can release what it had set up.
    EXPECT_FALSE(IsWindow(Log[0].Window));
    EXPECT_EQ(Logged_Of({WM_DESTROY, WM_NCDESTROY}).size(), 2u);

    // Owned windows go first; WM_DESTROY reaches parents before children,
    // WM_NCDESTROY children before parents.
    HWND owner = Make();
    HWND owned = Make("Plain", 0, 0, 10, 10, WS_POPUP, owner);
    HWND child = Make("Plain", 0, 0, 10, 10, WS_CHILD, owner);
    HWND grandchild = Make("Plain", 0, 0, 5, 5, WS_CHILD, child);
    Log.clear();
    EXPECT_TRUE(DestroyWindow(owner));
    EXPECT_EQ(Logged_Of({WM_DESTROY, WM_NCDESTROY}),
              (std::vector<Logged>{{owned, WM_DESTROY, 0, 0},
                                   {owned, WM_NCDESTROY, 0, 0},
                                   {owner, WM_DESTROY, 0, 0},
                                   {child, WM_DESTROY, 0, 0},
                                   {grandchild, WM_DESTROY, 0, 0},
                                   {grandchild, WM_NCDESTROY, 0, 0},
                                   {child, WM_NCDESTROY, 0, 0},
                                   {owner, WM_NCDESTROY, 0, 0}}));
    for (HWND w : {owner, owned, child, grandchild}) {
        EXPECT_FALSE(IsWindow(w));
    }
    // Destroying a dead handle fails without sending anything twice.
    EXPECT_FALSE(DestroyWindow(owner));

    // A handle is never given twice in a run, not even after a reset.
    std::set<HWND> handles{window, owner, owned, child, grandchild};
    for (int i = 0; i < 50; ++i) {
        HWND w = Make();
        // The insertion reports false if the handle was seen before. Each window is destroyed at
        // once, so a layer that reused freed handles would be caught.
        EXPECT_TRUE(handles.insert(w).second);
        DestroyWindow(w);
    }
    Fresh_Layer();
    EXPECT_TRUE(handles.insert(Make()).second);
}

// The procedure that Subclass_Proc passes messages on to. It has to be set before anything but
// WM_USER reaches that function.
WNDPROC Subclassed = nullptr;
LRESULT Subclass_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return message == WM_USER ? 77 : CallWindowProcA(Subclassed, window, message, wparam, lparam);
}

TEST_F(WindowLayer, WindowLongsAndSubclassing)
{
    Register("Extra", 0, Logging_Proc, 12);
    HWND window = Make("Extra");
    EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 1234);
    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & int32_t(WS_VISIBLE), 0);
    // Eight bytes from offset 4 fill the last of the 12 extra bytes, so this is the highest offset
    // where such a value fits.
    EXPECT_EQ(SetWindowLongPtrA(window, 4, LONG_PTR(0x1122334455667788)), 0);
    EXPECT_EQ(GetWindowLongPtrA(window, 4), LONG_PTR(0x1122334455667788));
    // With the low half stored first, offset 8 holds the upper four bytes of the value written at
    // offset 4.
    EXPECT_EQ(GetWindowLongA(window, 8), 0x11223344);
    EXPECT_EQ(GetWindowLongPtrA(window, 8), 0);  // would run past the 12 bytes

    // Setting a new procedure returns the old one, which is needed for passing messages on.
    Subclassed = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass_Proc)));
    EXPECT_EQ(Subclassed, &Logging_Proc);
    Log.clear();
    EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 77);
    SendMessageA(window, WM_USER + 1, 0, 0);
    // WM_USER is missing from the log because Subclass_Proc answered it with 77 and did not pass
    // it on.
    EXPECT_EQ(Log, (std::vector<Logged>{{window, WM_USER + 1, 0, 0}}));
}

TEST_F(WindowLayer, CaptureTakesTheMouse)
{
    HWND a = Make();
    HWND b = Make("Plain", 300, 200, 100, 100);
    Drain();
    Log.clear();
    SetCapture(a);
    // Returns the previous holder, which is told who takes over through the last parameter.
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_EQ(Logged_Of({WM_CAPTURECHANGED}), (std::vector<Logged>{{a, WM_CAPTURECHANGED, 0, LPARAM(b)}}));
    Inject_Input(Move_Record(5, 5, a));
    const std::vector<MSG> got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, b);
    // The point (5, 5) in a is (105, 55) on the screen, which lies left of and above b. Its
    // coordinates there are -195 and -145, so they must be read as signed values.
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 105 - 300);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 55 - 200);

    Log.clear();
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(Logged_Of({WM_CAPTURECHANGED}), (std::vector<Logged>{{b, WM_CAPTURECHANGED, 0, 0}}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowLayer, UpdateRectanglesAndPainting)
{
    HWND window = Make();
    Drain();
    const RECT first{10, 10, 20, 20};
    const RECT second{30, 5, 40, 15};
    const RECT off_edge{600, 400, 700, 500};
    InvalidateRect(window, &first, false);
    InvalidateRect(window, &second, false);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(window, &update, false));
    // The layer keeps one rectangle around everything invalid, here the smallest that holds both,
    // not a list of areas.
    EXPECT_EQ(update, (RECT{10, 5, 40, 20}));
    InvalidateRect(window, &off_edge, false);
    GetUpdateRect(window, &update, false);
    // The part beyond the client area is cut off: 700 becomes 640 and 500 becomes 480.
    EXPECT_EQ(update, (RECT{10, 5, 640, 480}));
    const RECT top_strip{0, 0, 640, 10};
    ValidateRect(window, &top_strip);
    GetUpdateRect(window, &update, false);
    // The strip covers the full width of the update rectangle, so its top can move from 5 to 10
    // and a rectangle remains.
    EXPECT_EQ(update, (RECT{10, 10, 640, 480}));

    // WM_PAINT waits behind everything else and stays until validated.
    PostMessageA(window, WM_USER, 0, 0);
    MSG msg;
    std::vector<uint32_t> order;
    // Three peeks are enough to see the posted message once and the same paint twice.
    for (int i = 0; i < 3 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        order.push_back(msg.message);
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{WM_USER, WM_PAINT, WM_PAINT}));
    // msg still holds the last paint, and the default procedure validates the window when it gets
    // it.
    DispatchMessageA(&msg);
    EXPECT_FALSE(GetUpdateRect(window, &update, false));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));

    // A hidden window keeps its update rectangle but is not painted.
    ShowWindow(window, SW_HIDE);
    InvalidateRect(window, nullptr, false);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    ShowWindow(window, SW_SHOW);
    ValidateRect(window, nullptr);

    // A damaged picture is painted whole.
    Inject_Input(Window_Record(InputKind::Expose, window));
    // The record takes effect only when input is taken in, so this peek must come before the
    // update rectangle is read.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    GetUpdateRect(window, &update, false);
    EXPECT_EQ(update, (RECT{0, 0, 640, 480}));
    Log.clear();
    // Sends the paint straight to the procedure. The peek above only reported it, so the log shows
    // exactly one.
    UpdateWindow(window);
    EXPECT_EQ(Logged_Of({WM_PAINT}).size(), 1u);
    EXPECT_FALSE(GetUpdateRect(window, &update, false));
}

TEST_F(WindowLayer, UserMoveGoesWhereWmMovingSays)
{
    Register("Keeper", 0, Keeping_Proc);
    HWND window = Make("Keeper");
    Drain();
    Log.clear();
    // The user drags the window to (-30, 20). Keeping_Proc moves the proposed rectangle to a left
    // edge of 0, and with 640 by 480 it ends at (0, 20, 640, 500).
    Inject_Input(Window_Record(InputKind::WindowPosition, window, -30, 20));
    Drain();
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect, (RECT{0, 20, 640, 500}));
    // A single WM_MOVE with the corrected position; the refused one is never reported.
    EXPECT_EQ(Logged_Of({WM_MOVE}), (std::vector<Logged>{{window, WM_MOVE, 0, MAKELPARAM(0, 20)}}));
    POINT point{1, 2};
    ClientToScreen(window, &point);
    EXPECT_EQ(point, (POINT{1, 22}));
}

TEST_F(WindowLayer, InputMethodComposition)
{
    HWND window = Make();
    Drain();
    EXPECT_EQ(ImmGetContext(window), nullptr);
    Set_Headless_Ime(true);
    HIMC context = ImmGetContext(window);
    ASSERT_NE(context, nullptr);

    Inject_Input(Composition(u"\u4F60\u597D", 1));
    Drain();
    // A null buffer asks for the size in bytes: two units of two bytes each.
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0), 4);
    char16_t units[4] = {};
    // Only whole units are copied, so three bytes of room hold one unit and the result is 2.
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, units, 3), 2);
    EXPECT_EQ(units[0], u'\u4F60');
    EXPECT_EQ(units[1], 0);
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0), 1);
    // A caret beyond the text is brought back to its end, from 9 to 2.
    Inject_Input(Composition(u"\u4F60\u597D", 9));
    Drain();
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0), 2);

    EXPECT_TRUE(ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0));
    std::vector<MSG> got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_IME_ENDCOMPOSITION);
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0), 0);

    Inject_Input(Composition(u"ab", 2));
    Drain();
    // Completing hands over the composed text as characters before the end message, while
    // cancelling above gave the end message alone. The text then stays readable as the result
    // string.
    EXPECT_TRUE(ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
    got = Drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, WM_IME_CHAR);
    EXPECT_EQ(got[1].wParam, WPARAM('b'));
    EXPECT_EQ(got[2].message, WM_IME_ENDCOMPOSITION);
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_RESULTSTR, units, sizeof(units)), 4);

    // Attaching null returns the old context and leaves the window without one.
    EXPECT_EQ(ImmAssociateContext(window, nullptr), context);
    EXPECT_EQ(ImmGetContext(window), nullptr);
}

TEST_F(WindowLayer, KeyboardLayoutTable)
{
    struct Mapping {
        uint32_t Code;
        uint32_t Kind;
        uint32_t Expected;
    };
    // The plain kinds drop the side and the extended mark, while the _EX kinds keep them: 0x36 is
    // VK_SHIFT or VK_RSHIFT, and the right arrow is 0x4D or 0xE04D. Codes without a counterpart
    // give 0.
    const Mapping mappings[] = {
        {'A', MAPVK_VK_TO_VSC, 0x1E},
        {VK_RIGHT, MAPVK_VK_TO_VSC, 0x4D},
        {VK_RIGHT, MAPVK_VK_TO_VSC_EX, 0xE04D},
        {VK_SHIFT, MAPVK_VK_TO_VSC, 0x2A},
        {0x36, MAPVK_VSC_TO_VK, VK_SHIFT},
        {0x36, MAPVK_VSC_TO_VK_EX, VK_RSHIFT},
        {0xE01D, MAPVK_VSC_TO_VK_EX, VK_RCONTROL},
        {'A', MAPVK_VK_TO_CHAR, 'A'},
        {VK_OEM_2, MAPVK_VK_TO_CHAR, '/'},
        {VK_F1, MAPVK_VK_TO_CHAR, 0},
        {0x7F, MAPVK_VSC_TO_VK, 0},
    };
    for (const Mapping& m : mappings) {
        SCOPED_TRACE(m.Code);
        EXPECT_EQ(MapVirtualKeyA(m.Code, m.Kind), m.Expected);
    }

    struct Typed {
        uint32_t VirtualKey;
        bool Shift;
        bool Control;
        bool Caps;
        uint16_t Expected;  // 0: no character
    };
    // Shift and Caps Lock cancel each other for letters, and Caps Lock leaves digits alone.
    const Typed typed[] = {
        {'A', false, false, false, 'a'}, {'A', true, false, false, 'A'}, {'A', false, false, true, 'A'},
        {'A', true, false, true, 'a'},   {'1', true, false, false, '!'}, {'1', false, false, true, '1'},
        {'C', false, true, false, 3},    {VK_OEM_7, true, false, false, '"'}, {VK_F1, false, false, false, 0},
        {'1', false, true, false, 0},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.VirtualKey);
        uint8_t state[256] = {};
        // The highest bit marks a key held down, but Caps Lock counts through its toggle in the
        // lowest bit.
        state[VK_SHIFT] = t.Shift ? 0x80 : 0;
        state[VK_CONTROL] = t.Control ? 0x80 : 0;
        state[VK_CAPITAL] = t.Caps ? 1 : 0;
        uint16_t character = 0;
        const uint32_t scan = MapVirtualKeyA(t.VirtualKey, MAPVK_VK_TO_VSC);
        EXPECT_EQ(ToAscii(t.VirtualKey, scan, state, &character, 0), t.Expected == 0 ? 0 : 1);
        EXPECT_EQ(character, t.Expected);
        // Bit 15 of the scan code marks a release, which types nothing even for a key that would
        // otherwise give a character.
        EXPECT_EQ(ToAscii(t.VirtualKey, scan | 0x8000, state, &character, 0), 0);  // a release
    }
}

TEST_F(WindowLayer, SystemMetricsAndCursorCount)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    Inject_Input(Window_Record(InputKind::DesktopSize, nullptr, 1920, 1080));
    // The new desktop size is applied when the record is taken in, not when it is injected.
    Drain();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 1080);
    EXPECT_EQ(GetSystemMetrics(SM_CXDRAG), 4);
    // Buttons start unswapped after a reset, even if an earlier test in the same process left them
    // swapped.
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 0);
    SwapMouseButton(true);
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 1);
    EXPECT_EQ(GetSystemMetrics(SM_MOUSEPRESENT), 1);
    // The calls move a counter that starts at 0 and return its new value, so each hide needs a
    // show of its own.
    EXPECT_EQ(ShowCursor(false), -1);
    EXPECT_EQ(ShowCursor(false), -2);
    EXPECT_EQ(ShowCursor(true), -1);
}

}  // namespace
