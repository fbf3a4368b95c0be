/*
 * Checks how the window layer keeps its tree of windows and routes messages through it: Z-order,
 * ownership, enumeration, destruction, subclassing, positioning, hit testing and activation. Each
 * test builds a few windows on a freshly reset layer, drives them through Win32 calls or injected
 * input, and compares the handles, rectangles or traced messages with an expected list. A
 * MessageTrace is created right before the step it measures, after any setup whose messages would
 * blur the result. The window procedures hold little state: they read the window's user data or
 * the globals of the subclass chain.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/user/controls.h"
#include "user_support.h"

namespace {

using namespace user_test;

constexpr uint32_t Shown_Child = WS_CHILD | WS_VISIBLE;

// Walks down the Z-order from the given window, which is included; windows above it are missed, so
// callers pass the topmost sibling. A null start gives an empty list.
std::vector<HWND> Siblings_From(HWND first)
{
    std::vector<HWND> out;
    for (HWND w = first; w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        out.push_back(w);
    }
    return out;
}

class WindowTree : public UserLayer {
protected:
    void SetUp() override
    {
        UserLayer::SetUp();
        // The reset in the base SetUp comes first, so the class is registered with the layer the
        // test will use.
        Register("Plain");
    }
};

TEST_F(WindowTree, ZOrderOfSiblingsAndTopLevelWindows)
{
    HWND parent = Make("Plain", WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
    HWND a = Make("Plain", Shown_Child, {0, 0, 10, 10}, parent, 1);
    HWND b = Make("Plain", Shown_Child, {0, 0, 10, 10}, parent, 2);
    HWND c = Make("Plain", Shown_Child, {0, 0, 10, 10}, parent, 3);
    // New children go below their siblings.
    EXPECT_EQ(Siblings_From(GetWindow(parent, GW_CHILD)), (std::vector<HWND>{a, b, c}));
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDFIRST), a);

    struct Move {
        HWND Window;
        HWND After;
        std::vector<HWND> Order;
    };
    // Each move starts from the order the previous one left. The second argument names the window
    // that will lie directly above the moved one: c after b turns {c, a, b} into {a, b, c}. The
    // last move puts a where it already is and must change nothing.
    for (const Move& m : {Move{c, HWND_TOP, {c, a, b}}, Move{c, b, {a, b, c}}, Move{a, HWND_BOTTOM, {b, c, a}},
                          Move{a, c, {b, c, a}}}) {
        // The flags make the call ignore the zero position and size and leave activation alone, so
        // just the order can change.
        SetWindowPos(m.Window, m.After, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        EXPECT_EQ(Siblings_From(GetWindow(parent, GW_CHILD)), m.Order);
    }
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), b);  // SWP_NOZORDER keeps its place

    // Top-level windows: the newest on top, topmost ones above all, and an
    // activated window comes up with the windows it owns above it.
    HWND pinned = Make("Plain", WS_POPUP | WS_VISIBLE, {0, 0, 5, 5});
    SetWindowPos(pinned, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // For a popup the parent argument names the owner: the window stays top-level and appears
    // among the siblings of its owner, not among its children.
    HWND owned = CreateWindowExA(0, "Plain", "", WS_POPUP | WS_VISIBLE, 0, 0, 5, 5, parent, nullptr, nullptr, nullptr);
    HWND other = Make("Plain", WS_POPUP | WS_VISIBLE, {0, 0, 5, 5});
    // The later windows went in below pinned, although they are newer, because it was made
    // topmost.
    EXPECT_EQ(Siblings_From(GetWindow(parent, GW_HWNDFIRST)), (std::vector<HWND>{pinned, other, owned, parent}));
    // Activation lifts parent over other and takes owned along, while pinned keeps its place at
    // the top.
    SetActiveWindow(parent);
    EXPECT_EQ(Siblings_From(GetWindow(parent, GW_HWNDFIRST)), (std::vector<HWND>{pinned, owned, parent, other}));
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
    EXPECT_EQ(GetWindow(a, GW_OWNER), nullptr);
}

// The LPARAM carries a pointer to the caller's vector, which must outlive the enumeration.
// Returning false at the third window stops the walk there.
bool Collect(HWND window, LPARAM list)
{
    auto* seen = reinterpret_cast<std::vector<HWND>*>(list);
    seen->push_back(window);
    return seen->size() < 3;
}

TEST_F(WindowTree, EnumerationAndDestructionFollowTheTree)
{
    HWND parent = Make("Plain", WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
    HWND a = Make("Plain", Shown_Child, {0, 0, 10, 10}, parent);
    HWND a1 = Make("Plain", Shown_Child, {0, 0, 5, 5}, a);
    HWND b = Make("Plain", Shown_Child, {0, 0, 10, 10}, parent);
    HWND owned = CreateWindowExA(0, "Plain", "", WS_POPUP, 0, 0, 5, 5, parent, nullptr, nullptr, nullptr);

    // Each window before its children; the procedure stops it.
    std::vector<HWND> seen;
    EXPECT_TRUE(EnumChildWindows(parent, [](HWND w, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
        return true;
    }, LPARAM(&seen)));
    EXPECT_EQ(seen, (std::vector<HWND>{a, a1, b}));
    seen.clear();
    // A null parent starts from the top-level windows and descends into their children. Owned is
    // newest and comes first, then parent, then a; the stop at three leaves a1 and b unvisited.
    EnumChildWindows(nullptr, Collect, LPARAM(&seen));
    EXPECT_EQ(seen, (std::vector<HWND>{owned, parent, a}));
    EXPECT_TRUE(IsChild(parent, a1));
    EXPECT_FALSE(IsChild(a, b));
    // Ownership does not make a window a child, even though both relations are set through the
    // same argument.
    EXPECT_FALSE(IsChild(parent, owned));

    // Owned windows go first; WM_DESTROY parents first, WM_NCDESTROY
    // children first.
    {
        MessageTrace trace;
        DestroyWindow(parent);
        // The messages nest like the tree: both of a1's lie between the two of a, b starts after a
        // is finished, and the parent's WM_NCDESTROY closes the list.
        EXPECT_EQ(trace.Only({WM_DESTROY, WM_NCDESTROY}),
                  (std::vector<TracedMessage>{{owned, WM_DESTROY},
                                              {owned, WM_NCDESTROY},
                                              {parent, WM_DESTROY},
                                              {a, WM_DESTROY},
                                              {a1, WM_DESTROY},
                                              {a1, WM_NCDESTROY},
                                              {a, WM_NCDESTROY},
                                              {b, WM_DESTROY},
                                              {b, WM_NCDESTROY},
                                              {parent, WM_NCDESTROY}}));
    }
    // A destroyed child leaves its siblings' order.
    HWND p = Make("Plain", WS_POPUP, {0, 0, 50, 50});
    HWND x = Make("Plain", Shown_Child, {0, 0, 10, 10}, p);
    HWND y = Make("Plain", Shown_Child, {0, 0, 10, 10}, p);
    DestroyWindow(x);
    EXPECT_EQ(GetWindow(p, GW_CHILD), y);
    EXPECT_EQ(GetWindow(y, GW_HWNDNEXT), nullptr);
}

// A two-deep subclass chain over a base procedure: each layer marks what it
// saw and passes the message down through CallWindowProcA.
std::vector<int> Calls;
// Each pointer holds the procedure its layer replaced, as returned by SetWindowLongPtrA. It has to
// be set before a message reaches that layer, which hands on through it whatever it does not
// answer itself.
WNDPROC Below_Inner = nullptr;
WNDPROC Below_Outer = nullptr;

LRESULT Base_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_USER) {
        Calls.push_back(0);
        return LRESULT(wparam) * 10;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

LRESULT Inner_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_USER) {
        Calls.push_back(1);
        // The added 1 shows in the result that this layer took part: 4 becomes 5 here and 50 in
        // Base_Proc.
        return CallWindowProcA(Below_Inner, window, message, wparam + 1, lparam);
    }
    return CallWindowProcA(Below_Inner, window, message, wparam, lparam);
}

LRESULT Outer_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_USER + 1) {
        return 99;  // taken here, never seen below
    }
    if (message == WM_USER) {
        Calls.push_back(2);
    }
    return CallWindowProcA(Below_Outer, window, message, wparam, lparam);
}

TEST_F(WindowTree, SubclassChainThroughCallWindowProc)
{
    Register("Based", Base_Proc);
    HWND window = Make("Based", WS_POPUP, {0, 0, 10, 10});
    // Order matters: the procedure installed last is called first, so Outer_Proc must go in after
    // Inner_Proc to sit on top of it.
    Below_Inner = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(&Inner_Proc)));
    Below_Outer = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(&Outer_Proc)));
    EXPECT_EQ(Below_Inner, &Base_Proc);
    EXPECT_EQ(Below_Outer, &Inner_Proc);

    Calls.clear();
    MessageTrace trace;
    EXPECT_EQ(SendMessageA(window, WM_USER, 4, 0), 50);
    EXPECT_EQ(Calls, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 99);
    // The chain's inner calls are not messages of their own.
    EXPECT_EQ(trace.Of(window), (std::vector<uint32_t>{WM_USER, WM_USER + 1}));

    // Unhooking the outer layer leaves the inner one.
    SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(Below_Outer));
    Calls.clear();
    // Below_Outer was Inner_Proc, so putting it back drops just the top layer; the result stays 50
    // because the outer layer never changed wparam.
    EXPECT_EQ(SendMessageA(window, WM_USER, 4, 0), 50);
    EXPECT_EQ(Calls, (std::vector<int>{1, 0}));
}

// Keeps windows off negative x and at least 50 high; with a WINDOWPOS
// answered in full it sends no WM_MOVE or WM_SIZE of its own.
LRESULT Positioning_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_WINDOWPOSCHANGING) {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lparam);
        // Changes written into the structure here are what the window layer then applies, so the
        // limits hold for whatever the caller asked.
        pos->x = std::max(pos->x, 0);
        pos->cy = std::max(pos->cy, 50);
    }
    // DefWindowProcA is what turns this message into WM_MOVE and WM_SIZE, so returning without
    // calling it suppresses both.
    if (message == WM_WINDOWPOSCHANGED && GetWindowLongPtrA(window, GWLP_USERDATA) != 0) {
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(WindowTree, SetWindowPosMessages)
{
    Register("Positioned", Positioning_Proc);
    HWND window = Make("Positioned", WS_POPUP, {5, 5, 105, 85});
    {
        MessageTrace trace;
        // The request for x -20 and height 20 is raised to 0 and 50, giving {0, 10, 100, 60}. The
        // window was at (5, 5) and 80 high, so it both moves and changes size.
        SetWindowPos(window, nullptr, -20, 10, 100, 20, SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(trace.Of(window), (std::vector<uint32_t>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE,
                                                           WM_SIZE}));
    }
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect, (RECT{0, 10, 100, 60}));
    {
        MessageTrace trace;
        // Place and size are those the window already has, so the position messages come without
        // WM_MOVE or WM_SIZE.
        SetWindowPos(window, nullptr, 0, 10, 100, 50, SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(trace.Of(window), (std::vector<uint32_t>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
    }
    {
        MessageTrace trace;
        SetWindowLongPtrA(window, GWLP_USERDATA, 1);
        // This is a real move and resize, yet neither message follows, because the non-zero user
        // data makes the procedure answer by itself. The 60 high request is above the limit and
        // passes unchanged.
        MoveWindow(window, 30, 30, 60, 60, false);
        EXPECT_EQ(trace.Of(window), (std::vector<uint32_t>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
        GetWindowRect(window, &rect);
        EXPECT_EQ(rect, (RECT{30, 30, 90, 90}));
    }
    {
        MessageTrace trace;
        ShowWindow(window, SW_SHOWNA);
        // The window is already visible by now, so the second call adds no WM_SHOWWINDOW.
        ShowWindow(window, SW_SHOWNA);
        EXPECT_EQ(trace.Only({WM_SHOWWINDOW}), (std::vector<TracedMessage>{{window, WM_SHOWWINDOW}}));
    }
}

TEST_F(WindowTree, PointsFindChildrenByTheFilters)
{
    HWND parent = Make("Plain", WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
    const RECT spot{10, 10, 50, 50};
    // Four children share one spot, and the first made lies on top. Each further flag below
    // removes the current topmost candidate and uncovers the next.
    HWND hidden = Make("Plain", WS_CHILD, spot, parent);
    HWND disabled = Make("Plain", Shown_Child | WS_DISABLED, spot, parent);
    HWND see_through = CreateWindowExA(WS_EX_TRANSPARENT, "Plain", "", Shown_Child, 10, 10, 40, 40, parent, nullptr,
                                       nullptr, nullptr);
    HWND plain = Make("Plain", Shown_Child, spot, parent);
    struct Case {
        POINT Point;
        uint32_t Flags;
        HWND Expected;
    };
    // Points are in the parent's client coordinates. (60, 60) misses the children and yields the
    // parent itself; (-1, 5) lies outside the parent and yields null.
    for (const Case& c : {Case{{20, 20}, CWP_ALL, hidden}, Case{{20, 20}, CWP_SKIPINVISIBLE, disabled},
                          Case{{20, 20}, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED, see_through},
                          Case{{20, 20}, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT, plain},
                          Case{{60, 60}, CWP_ALL, parent}, Case{{-1, 5}, CWP_ALL, nullptr}}) {
        EXPECT_EQ(ChildWindowFromPointEx(parent, c.Point, c.Flags), c.Expected) << c.Point.x << " " << c.Flags;
    }
    // The deepest shown, enabled window under a screen point.
    HWND inner = Make("Plain", Shown_Child, {1, 1, 5, 5}, see_through);
    // Screen 112 is 12 in the parent and 2 in see_through, which falls inside inner. At 130 it is
    // 20, past inner but still in see_through: WS_EX_TRANSPARENT does not hide a window from this
    // search.
    EXPECT_EQ(WindowFromPoint(POINT{112, 112}), inner);
    EXPECT_EQ(WindowFromPoint(POINT{130, 130}), see_through);
    EXPECT_EQ(WindowFromPoint(POINT{200, 200}), parent);
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), nullptr);

    // Disabling takes the focus; WM_ENABLE follows changes only.
    SetFocus(plain);
    MessageTrace trace;
    // The result tells whether the window was disabled before the call: false at first, then true
    // twice. The middle call changes nothing, which leaves two WM_ENABLE for three calls.
    EXPECT_FALSE(EnableWindow(plain, false));
    EXPECT_TRUE(EnableWindow(plain, false));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(plain));
    EXPECT_TRUE(EnableWindow(plain, true));
    EXPECT_EQ(trace.Only({WM_ENABLE}), (std::vector<TracedMessage>{{plain, WM_ENABLE}, {plain, WM_ENABLE}}));
}

TEST_F(WindowTree, ClickThroughATransparentStaticReachesTheButtonBelow)
{
    HWND dialog = Make("Plain", WS_POPUP | WS_VISIBLE, {100, 100, 400, 300});
    // The static lies above the button in the Z-order (made first).
    HWND label = CreateWindowExA(0, "Static", "label", Shown_Child, 0, 0, 200, 50, dialog, nullptr, nullptr, nullptr);
    HWND button = CreateWindowExA(0, "Button", "OK", Shown_Child | BS_PUSHBUTTON, 10, 10, 100, 30, dialog,
                                  reinterpret_cast<HMENU>(intptr_t(IDOK)), nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(button, nullptr);
    Pump();

    MessageTrace trace;
    // The point (20, 20) lies in both controls. The static is asked first and answers
    // HTTRANSPARENT, so the search goes on to the button, whose origin at (10, 10) makes the
    // message say (10, 10).
    Inject_Input(Button_Record(InputButton::Left, true, 20, 20, 1, dialog));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, button);
    EXPECT_EQ(msg.message, WM_LBUTTONDOWN);
    EXPECT_EQ(msg.lParam, MAKELPARAM(10, 10));
    // The static was asked and let the point through; the cursor question
    // names the button's hit code and the mouse message.
    EXPECT_EQ(trace.Only({WM_NCHITTEST}), (std::vector<TracedMessage>{{label, WM_NCHITTEST}, {button, WM_NCHITTEST}}));
    // The button's default handling passes WM_SETCURSOR up to its parent, hence the second entry
    // for the dialog.
    EXPECT_EQ(trace.Only({WM_SETCURSOR}), (std::vector<TracedMessage>{{button, WM_SETCURSOR}, {dialog, WM_SETCURSOR}}));

    // Outside the button the static passes the point to the dialog; a
    // capture takes everything.
    Inject_Input(Move_Record(150, 40, dialog));
    // At x 150 the point is still over the static, 200 wide, but past the button, which ends at
    // 110.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, dialog);
    // Under capture the position no longer picks the window: the same point that hit the button
    // now goes to label, in label's own coordinates.
    SetCapture(label);
    Inject_Input(Move_Record(20, 20, dialog));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, label);
    EXPECT_EQ(msg.lParam, MAKELPARAM(20, 20));
    // A capture left in place would also draw the next button event to label.
    ReleaseCapture();

    // A disabled button takes no clicks: the dialog gets them.
    EnableWindow(button, false);
    Inject_Input(Button_Record(InputButton::Left, false, 20, 20, 1, dialog));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, dialog);
}

// Non-zero user data is the window's own answer to WM_MOUSEACTIVATE. Zero leaves it to
// DefWindowProcA, which asks the parent of a child window.
LRESULT Activation_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_MOUSEACTIVATE && GetWindowLongPtrA(window, GWLP_USERDATA) != 0) {
        return GetWindowLongPtrA(window, GWLP_USERDATA);
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(WindowTree, PressOverAnInactiveWindowAsksMouseActivate)
{
    Register("Activating", Activation_Proc);
    struct Case {
        // Answer is stored in the parent, and 0 stands for the default, which activates and
        // delivers. Activated and Delivered vary separately: MA_ACTIVATEANDEAT activates the
        // window but swallows the press.
        LRESULT Answer;
        bool Activated;
        bool Delivered;
    };
    for (const Case& c : {Case{0, true, true}, Case{MA_ACTIVATE, true, true}, Case{MA_NOACTIVATE, false, true},
                          Case{MA_ACTIVATEANDEAT, true, false}, Case{MA_NOACTIVATEANDEAT, false, false}}) {
        // Each round starts from a fresh layer, so activation and input state from the last case
        // cannot leak in. The class has to be registered again afterwards.
        Reset_Window_Layer();
        Register("Activating", Activation_Proc);
        HWND back = Make("Activating", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
        HWND child = Make("Activating", Shown_Child, {10, 10, 50, 50}, back);
        HWND front = Make("Activating", WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
        SetWindowLongPtrA(back, GWLP_USERDATA, c.Answer);
        // The window shown last is active, which leaves back inactive; without that the press
        // would not ask WM_MOUSEACTIVATE.
        ASSERT_EQ(GetActiveWindow(), front);
        // Messages left from creating the windows are drained, so that a delivered press is the
        // first entry in taken.
        Pump();

        MessageTrace trace;
        Inject_Input(Button_Record(InputButton::Left, true, 20, 20, 1, back));
        const std::vector<MSG> taken = Pump();
        // The child has no answer of its own: its parent's counts.
        EXPECT_EQ(trace.Only({WM_MOUSEACTIVATE}),
                  (std::vector<TracedMessage>{{child, WM_MOUSEACTIVATE}, {back, WM_MOUSEACTIVATE}}));
        EXPECT_EQ(GetActiveWindow() == back, c.Activated) << c.Answer;
        // An eaten press may leave nothing to take, so emptiness is tested before the first entry
        // is read.
        EXPECT_EQ(!taken.empty() && taken[0].message == WM_LBUTTONDOWN, c.Delivered) << c.Answer;
    }
}

}  // namespace
