/*
 * Checks which windows get an update region, in what order they paint, when the background is
 * erased and what a paint DC keeps. The tests invalidate windows; Painting_Proc, reached through
 * Pump, UpdateWindow or RDW_UPDATENOW, then appends what BeginPaint reported to the shared Paints
 * list, which the tests compare. That list outlives each test and each step, so it is cleared
 * before a measured step. The last test uses the fixture for timers on the hand-driven clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "user_support.h"

namespace {

using namespace user_test;

struct Painted {
    HWND Window;
    RECT Area;
    bool Erase;

    bool operator==(const Painted&) const = default;
};
std::vector<Painted> Paints;

// Paints through BeginPaint; WM_ERASEBKGND answers the window's user data.
LRESULT Painting_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // BeginPaint also validates the window. Without it WM_PAINT would be generated again and
        // again, and Pump would not run dry.
        EXPECT_NE(BeginPaint(window, &paint), nullptr);
        Paints.push_back(Painted{window, paint.rcPaint, paint.fErase});
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_ERASEBKGND) {
        // User data starts at zero, which reports the background as not erased, so fErase stays
        // set. A test stores 1 to report it as erased.
        return GetWindowLongPtrA(window, GWLP_USERDATA);
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

class Painting : public UserLayer {
protected:
    void SetUp() override
    {
        UserLayer::SetUp();
        Register("Painted", Painting_Proc);
        Paints.clear();
    }

    // A shown parent without WS_CLIPCHILDREN and two children side by side.
    void Make_Tree(uint32_t parent_style = 0)
    {
        parent = Make("Painted", WS_POPUP | WS_VISIBLE | parent_style, {0, 0, 200, 100});
        left = Make("Painted", WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, parent);
        right = Make("Painted", WS_CHILD | WS_VISIBLE, {100, 10, 150, 60}, parent);
        // Showing the windows leaves paints of its own; they are drained and forgotten here so
        // that a test sees just its own invalidations.
        Pump();
        Paints.clear();
    }

    // The null rectangle asks just whether an update region exists, and false keeps the question
    // from erasing the background.
    bool Has_Update(HWND window) { return GetUpdateRect(window, nullptr, false); }

    HWND parent = nullptr;
    HWND left = nullptr;
    HWND right = nullptr;
};

TEST_F(Painting, ParentsPaintBeforeChildrenWithOneUnionRectangle)
{
    Make_Tree();
    HWND above = Make("Painted", WS_POPUP | WS_VISIBLE, {300, 0, 350, 50});
    const RECT a{0, 0, 5, 5};
    const RECT b{20, 20, 30, 30};
    InvalidateRect(right, &a, false);
    InvalidateRect(left, &a, false);
    InvalidateRect(left, &b, false);
    // The parent's area over the left child reaches it too, in its own
    // coordinates (the union grows to cover it).
    const RECT over_left{0, 0, 45, 45};
    // Over left, at (10, 10), this area becomes {-10, -10, 35, 35}, clipped to {0, 0, 35, 35},
    // which covers both a and b. The erase request comes along, though left was invalidated
    // without one. Right starts at x 100 and is not touched.
    InvalidateRect(parent, &over_left, true);
    InvalidateRect(above, nullptr, false);
    Pump();
    // The window above was made last, so it is on top and paints first; the children follow their
    // parent in Z-order, not in the order of invalidation.
    EXPECT_EQ(Paints, (std::vector<Painted>{{above, {0, 0, 50, 50}, false},
                                            {parent, {0, 0, 45, 45}, true},
                                            {left, {0, 0, 35, 35}, true},
                                            {right, {0, 0, 5, 5}, false}}));

    // A parent with WS_CLIPCHILDREN keeps its invalidation to itself.
    SetWindowLongPtrA(parent, GWL_STYLE, GetWindowLongPtrA(parent, GWL_STYLE) | WS_CLIPCHILDREN);
    InvalidateRect(parent, nullptr, false);
    EXPECT_TRUE(Has_Update(parent));
    EXPECT_FALSE(Has_Update(left));
}

TEST_F(Painting, RedrawWindowFlags)
{
    struct Case {
        uint32_t ParentStyle;
        uint32_t Flags;
        // Parent and Child tell whether an update is still pending after the call.
        bool Parent;
        bool Child;
    };
    const Case cases[] = {
        {0, RDW_INVALIDATE, true, true},
        {WS_CLIPCHILDREN, RDW_INVALIDATE, true, false},
        {WS_CLIPCHILDREN, RDW_INVALIDATE | RDW_ALLCHILDREN, true, true},
        {0, RDW_INVALIDATE | RDW_NOCHILDREN, true, false},
        {0, RDW_VALIDATE, false, false},
        {WS_CLIPCHILDREN, RDW_VALIDATE, false, true},
        {WS_CLIPCHILDREN, RDW_VALIDATE | RDW_ALLCHILDREN, false, false},
        {WS_CLIPCHILDREN, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW, false, false},
    };
    for (const Case& c : cases) {
        Reset_Window_Layer();
        Register("Painted", Painting_Proc);
        Make_Tree(c.ParentStyle);
        // Validation needs something to take away; RDW_ALLCHILDREN reaches the child even under
        // WS_CLIPCHILDREN.
        if ((c.Flags & RDW_VALIDATE) != 0) {
            RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        }
        EXPECT_TRUE(RedrawWindow(parent, nullptr, nullptr, c.Flags));
        EXPECT_EQ(Has_Update(parent), c.Parent) << std::hex << c.Flags;
        EXPECT_EQ(Has_Update(left), c.Child) << std::hex << c.Flags;
    }
    // Painted now, parents first.
    ASSERT_EQ(Paints.size(), 3u);
    // Make_Tree clears the list each round and nothing pumps after it, so these entries come from
    // the RDW_UPDATENOW case alone.
    EXPECT_EQ(Paints[0].Window, parent);
    EXPECT_EQ(Paints[1].Window, left);

    // Erasing is asked by RDW_ERASE and taken back by RDW_NOERASE.
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
    // This drops the erase request but keeps the region, so UpdateWindow still has one paint to
    // send.
    RedrawWindow(parent, nullptr, nullptr, RDW_NOERASE);
    Paints.clear();
    UpdateWindow(parent);
    ASSERT_EQ(Paints.size(), 1u);
    EXPECT_FALSE(Paints[0].Erase);
    EXPECT_FALSE(RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE));
}

TEST_F(Painting, BeginPaintErasesAndHandsOutADc)
{
    HWND window = Make("Painted", WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    Pump();
    // WM_ERASEBKGND answering non-zero leaves nothing to erase.
    SetWindowLongPtrA(window, GWLP_USERDATA, 1);
    MessageTrace trace;
    InvalidateRect(window, nullptr, true);
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    EXPECT_FALSE(paint.fErase);
    EXPECT_EQ(trace.Of(window), (std::vector<uint32_t>{WM_ERASEBKGND}));

    // The DC keeps what is set on it and measures the reference font.
    EXPECT_EQ(SetTextColor(dc, RGB(255, 255, 0)), RGB(0, 0, 0));
    // Red sits in the low byte of a COLORREF, so (255, 255, 0) reads back as 0x00FFFF.
    EXPECT_EQ(GetTextColor(dc), 0x00FFFFu);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    LOGFONTA description;
    description.lfHeight = -11;
    const HFONT font = CreateFontIndirectA(&description);
    const HGDIOBJ system = SelectObject(dc, font);
    EXPECT_EQ(system, GetStockObject(SYSTEM_FONT));
    // With the system font back in the DC, the metrics below are its own, not those of the created
    // font, which is now free to be deleted.
    EXPECT_EQ(SelectObject(dc, system), font);
    TEXTMETRICA metrics;
    ASSERT_TRUE(GetTextMetricsA(dc, &metrics));
    EXPECT_EQ(metrics.tmHeight, 13);
    EXPECT_EQ(metrics.tmAveCharWidth, 6);
    EndPaint(window, &paint);
    EXPECT_EQ(GetTextColor(dc), CLR_INVALID);  // released
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font));

    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    InvalidateRect(window, nullptr, true);
    BeginPaint(window, &paint);
    EXPECT_TRUE(paint.fErase);
    EndPaint(window, &paint);
}

TEST_F(Painting, ZeroPeriodTimerFiresAfterTenMilliseconds)
{
    HWND window = Make("Painted", WS_POPUP, {0, 0, 10, 10});
    ASSERT_EQ(SetTimer(window, 5, 0, nullptr), 5u);
    MSG msg;
    // The period of 0 counts as 10: nothing is due at 1009, and the timer fires at 1010.
    Now += 9;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    Now += 1;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
}

}  // namespace
