/*
 * Drives the edge scroll, the drag scroll and Scroll_Map of ScrollClass against a real Tactical
 * view. The fixture points the globals at its own surfaces, rules and view, and clears or restores
 * them at the end. Each test places the view, calls a scroll method on the spy and steps View.AI
 * before it reads the new centre. Cursor requests land in the spy's Shapes list. Time comes from a
 * fake clock that stands still until a test moves it on.
 */
#include "display/scroll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "display/mouse.h"
#include "display/mouse_type.h"
#include "display/tactical.h"
#include "foundation/clock.h"
#include "game/game_loop.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "objects/core/game_flags.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "ui/options.h"

namespace {

// The cursor rows the layer asks for, in order.
struct ScrollSpy : ScrollClass {
    // One cursor request. Override tells which of the two calls made it: an edge scroll is
    // expected as {row, false, true}, a drag as {row, true, false}.
    struct Shape {
        MouseType Row;
        bool Small;
        bool Override;
        // The memberwise comparison lets EXPECT_EQ take single shapes and whole vectors of them.
        bool operator==(const Shape&) const = default;
    };
    // Neither override calls its base version, so a request is noted and goes no further.
    void Set_Default_Mouse(MouseType row, bool small) override { Shapes.push_back({row, small, false}); }
    bool Override_Mouse_Shape(MouseType row, bool small) override
    {
        Shapes.push_back({row, small, true});
        return true;
    }
    std::vector<Shape> Shapes;
};

// Kept outside the fixture because the clock source is a plain function, which has no object to
// read from.
uint32_t FakeMsec = 0;
uint32_t Fake_Clock()
{
    return FakeMsec;
}

// Map 100 x 80 with the local area (2, 4, 96, 70) and an 800 x 600 view:
// centres clamp to X -2480 .. 2480 and Y 1845 .. 3480.
constexpr Point2D MIDDLE(0, 2600);
constexpr Point2D NORTH_EDGE(0, 1845);
constexpr Point2D NORTH_EAST_CORNER(2480, 1845);
constexpr int32_t TICK_MS = 16;

class ScrollTest : public ::testing::Test {
protected:
    // The initialisers run before the body, so the options and mode size are copied before they
    // are overwritten. View and Spy are also constructed before the globals are set, and the view
    // gets its rectangle later through Set_View_Rect.
    ScrollTest()
        : Composite(800, 600, true)
        , Sidebar(0, 600, true)
        , SavedOptions(Options)
        , SavedModeWidth(ScreenModeWidth)
        , SavedModeHeight(ScreenModeHeight)
    {
        ScreenModeWidth = 800;
        ScreenModeHeight = 600;
        Rules = &TestRules;
        TestRules.ScrollMultiplier = 1.0;
        TacticalRect = TRect<int32_t>(0, 0, 800, 600);
        ScreenRect = TRect<int32_t>(0, 0, 800, 600);
        GameMap.MapRect = TRect<int32_t>(0, 0, 100, 80);
        GameMap.LocalRect = TRect<int32_t>(2, 4, 96, 70);
        CompositeSurface = &Composite;
        SidebarSurface = &Sidebar;
        GameActive = true;
        InGameScreen = true;
        Set_Clock_Source(Fake_Clock);
        FakeMsec = 1000 * TICK_MS;
        // The timer is static and would otherwise carry over from the test before.
        ScrollClass::EdgeScrollTimer = TickCountdown();
        View.Set_View_Rect(TacticalRect);
        TacticalMap = &View;
        Options.ScrollRate = 0;
        Options.ScrollMethod = 0;
    }
    ~ScrollTest() override
    {
        // This body runs before the members are destroyed, so the global pointers let go of the
        // view, surfaces and rules while those still exist.
        TacticalMap = nullptr;
        CompositeSurface = nullptr;
        SidebarSurface = nullptr;
        Rules = nullptr;
        TacticalRect = TRect<int32_t>();
        ScreenRect = TRect<int32_t>();
        GameMap.MapRect = TRect<int32_t>();
        GameMap.LocalRect = TRect<int32_t>();
        GameActive = false;
        InGameScreen = false;
        Options = SavedOptions;
        ScreenModeWidth = SavedModeWidth;
        ScreenModeHeight = SavedModeHeight;
        Set_Clock_Source(nullptr);
    }

    // The view at a centre, with the scroll applied by its AI afterwards.
    void Centre_At(const Point2D& centre) { View.Set_Tactical_Centre(centre); }
    // Steps one frame and returns the signed way from the given centre, so left and up come out
    // negative. Pass the centre as it was before the scroll call.
    Point2D Moved(const Point2D& from)
    {
        ++GameFrame;
        View.AI();
        return View.Centre - from;
    }

    DSurface Composite;
    DSurface Sidebar;
    OptionsClass SavedOptions;
    int32_t SavedModeWidth;
    int32_t SavedModeHeight;
    RulesClass TestRules;
    Tactical View;
    ScrollSpy Spy;
};

// Speed, timer and shapes are reset for each case, so each one measures a first tick: 16 along an
// axis, and the full 16 on both axes in a corner.
TEST_F(ScrollTest, TheEdgesScrollTheirWayOrShowTheBlockedArrow)
{
    struct Case {
        const char* What;
        Point2D Centre;
        Point2D Pixel;
        MouseType Row;
        Point2D Move;
    };
    const Case cases[] = {
        {"top middle", MIDDLE, Point2D(400, 0), MOUSE_N, Point2D(0, -16)},
        {"top left", MIDDLE, Point2D(0, 0), MOUSE_NW, Point2D(-16, -16)},
        {"left middle", MIDDLE, Point2D(0, 300), MOUSE_W, Point2D(-16, 0)},
        {"bottom right", MIDDLE, Point2D(799, 599), MOUSE_SE, Point2D(16, 16)},
        {"top of a view at the north edge", NORTH_EDGE, Point2D(400, 0), MOUSE_NO_N, Point2D()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Centre_At(c.Centre);
        Spy.ScrollSpeed = 0;
        Spy.Shapes.clear();
        ScrollClass::EdgeScrollTimer = TickCountdown();
        Spy.Edge_Scroll(c.Pixel);
        // Stops the test here if the count is wrong, since the next line indexes the list.
        ASSERT_EQ(Spy.Shapes.size(), 1u);
        EXPECT_EQ(Spy.Shapes[0], (ScrollSpy::Shape{c.Row, false, true}));
        EXPECT_EQ(Moved(c.Centre), c.Move);
        EXPECT_EQ(Spy.ScrollSpeed, c.Move == Point2D() ? 0 : 1) << "a blocked edge does not accelerate";
    }
}

// One step a tick while the cursor stays at the edge, up to the rate's
// limit; after it leaves the view runs out one step a tick the same way.
TEST_F(ScrollTest, TheEdgeAcceleratesByTheTickAndRunsOut)
{
    // The nine steps to the left add up to 1776, less than the 2480 available from X 0, so the
    // border cuts none of them short.
    Centre_At(MIDDLE);
    std::vector<int32_t> distances;
    for (int32_t tick = 0; tick < 9; ++tick) {
        const Point2D before = View.Centre;
        Spy.Edge_Scroll(Point2D(0, 300));
        distances.push_back(-Moved(before).X);
        FakeMsec += TICK_MS;
    }
    EXPECT_EQ(distances, (std::vector<int32_t>{16, 32, 64, 128, 192, 256, 320, 384, 384}))
        << "rate 0 reaches index 1 after seven ticks";
    EXPECT_EQ(Spy.ScrollSpeed, 8) << "one step past the limit, taken back at the next use";

    std::vector<int32_t> speeds;
    for (int32_t tick = 0; tick < 9; ++tick) {
        const Point2D before = View.Centre;
        // The middle of the view touches no edge. The first pass finds speed 8, takes it back to 7
        // and then drops one step, which gives the 6 that starts the list.
        Spy.Edge_Scroll(Point2D(400, 300));
        speeds.push_back(Spy.ScrollSpeed);
        EXPECT_LE(Moved(before).X, 0) << "the run-out keeps the way";
        FakeMsec += TICK_MS;
    }
    EXPECT_EQ(speeds, (std::vector<int32_t>{6, 5, 4, 3, 2, 1, 0, 0, 0}));
}

// The rate is used clamped to 0..7: above it the distance table would be
// read past its end, at -1 the drag divides by zero.
TEST_F(ScrollTest, TheRateIsClampedToTheTable)
{
    struct Case {
        int32_t Rate;
        int32_t Used;
        int32_t Distance;
    };
    for (const Case& c : {Case{3, 3, 192}, Case{7, 7, 16}, Case{12, 7, 16}, Case{-1, 0, 384}}) {
        SCOPED_TRACE(c.Rate);
        Options.ScrollRate = c.Rate;
        EXPECT_EQ(ScrollClass::Used_Scroll_Rate(), c.Used);
        Centre_At(MIDDLE);
        // Starting fast leaves the rate to decide the distance: from this same speed, rate 7 gives
        // 16 and rate 0 gives 384.
        Spy.ScrollSpeed = ScrollClass::MOST_SPEED - 1;
        // The clock does not move in this test, so the timer is still running when Edge_Scroll is
        // called.
        ScrollClass::EdgeScrollTimer.Start(5);
        Spy.Edge_Scroll(Point2D(0, 300));
        EXPECT_EQ(-Moved(MIDDLE).X, c.Distance);
    }
}

TEST_F(ScrollTest, ADragScrollsByItsStyleAndShowsTheBlockedDirections)
{
    // MOUSE_COUNT as the row means that no drag is expected: no cursor request, and RightDragged
    // stays false.
    struct Case {
        const char* What;
        int32_t Style;
        Point2D Centre;
        Point2D Down;
        Point2D Pixel;
        Point2D Move;
        MouseType Row;
    };
    // For a drag of 40 pixels, style 0 moves the view 40, style 1 moves it 480 and style 2 moves
    // it 480 the other way. The row names the blocked sides, not the way of the drag: from the
    // north-east corner a drag to the left shows MOUSE_DRAG_NE and still moves by -20.
    const Case cases[] = {
        {"less than twice the drag distance", 0, MIDDLE, Point2D(400, 300), Point2D(408, 300), Point2D(), MOUSE_COUNT},
        {"style 0, 40 right", 0, MIDDLE, Point2D(400, 300), Point2D(440, 300), Point2D(40, 0), MOUSE_DRAG_FREE},
        {"style 1, 40 right", 1, MIDDLE, Point2D(400, 300), Point2D(440, 300), Point2D(480, 0), MOUSE_DRAG_FREE},
        {"style 2, 40 right", 2, MIDDLE, Point2D(400, 300), Point2D(440, 300), Point2D(-480, 0), MOUSE_DRAG_FREE},
        {"an unknown style counts as 0", 9, MIDDLE, Point2D(400, 300), Point2D(440, 300), Point2D(40, 0),
         MOUSE_DRAG_FREE},
        {"up and left", 0, MIDDLE, Point2D(400, 300), Point2D(380, 280), Point2D(-20, -20), MOUSE_DRAG_FREE},
        {"near the left side", 0, MIDDLE, Point2D(5, 300), Point2D(-7, 300), Point2D(-48, 0), MOUSE_DRAG_FREE},
        {"the bottom row pushes south", 0, MIDDLE, Point2D(400, 599), Point2D(430, 599), Point2D(30, 20),
         MOUSE_DRAG_FREE},
        {"blocked north", 0, NORTH_EDGE, Point2D(400, 300), Point2D(440, 300), Point2D(40, 0), MOUSE_DRAG_N},
        {"blocked north and east", 0, NORTH_EAST_CORNER, Point2D(400, 300), Point2D(380, 300), Point2D(-20, 0),
         MOUSE_DRAG_NE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Options.ScrollMethod = c.Style;
        Centre_At(c.Centre);
        Spy.Shapes.clear();
        Spy.RightDownPoint = c.Down;
        // Cleared for each case, or the drag of one case would count as already begun in the next.
        Spy.RightDragged = false;
        Spy.Drag_Scroll(c.Pixel);
        EXPECT_EQ(Spy.RightDragged, c.Row != MOUSE_COUNT);
        EXPECT_EQ(Moved(c.Centre), c.Move);
        if (c.Row == MOUSE_COUNT) {
            EXPECT_TRUE(Spy.Shapes.empty());
        } else {
            EXPECT_EQ(Spy.Shapes, (std::vector<ScrollSpy::Shape>{{c.Row, true, false}}));
        }
    }

    // Style 0 goes on every frame while the cursor is held away.
    Options.ScrollMethod = 0;
    // The press point (400, 300) and the drag flag still stand from the last case. The offset is
    // taken from the press point, so a cursor held still adds 40 a frame, 120 in three.
    Centre_At(MIDDLE);
    for (int32_t frame = 1; frame <= 3; ++frame) {
        Spy.Drag_Scroll(Point2D(440, 300));
        ++GameFrame;
        View.AI();
    }
    EXPECT_EQ(View.Centre, MIDDLE + Point2D(120, 0));

    // A view that cannot move at all.
    GameMap.LocalRect = TRect<int32_t>(2, 4, 10, 10);
    Centre_At(MIDDLE);
    Spy.Shapes.clear();
    Spy.Drag_Scroll(Point2D(440, 300));
    EXPECT_EQ(Spy.Shapes, (std::vector<ScrollSpy::Shape>{{MOUSE_DRAG_FREE, true, false}}));
    // Index 15 is the entry for a view blocked on all sides, which shows the same row as a free
    // one.
    EXPECT_EQ(ScrollClass::DragCursors[15], MOUSE_DRAG_FREE);
}

// With the last argument false the call only answers whether the view could move; with true it
// moves it. Direction 0 is north and 4 is south. A distance of zero returns false even when a move
// is asked for.
TEST_F(ScrollTest, ScrollMapAsksTheViewOrMovesIt)
{
    Centre_At(NORTH_EDGE);
    int32_t one = 1;
    int32_t none = 0;
    EXPECT_FALSE(Spy.Scroll_Map(0, one, false)) << "north of the top";
    EXPECT_TRUE(Spy.Scroll_Map(4, one, false));
    EXPECT_FALSE(Spy.Scroll_Map(4, none, true));
    int32_t seven = 7;
    EXPECT_TRUE(Spy.Scroll_Map(4, seven, true));
    EXPECT_EQ(seven, 7) << "the distance stays";
    // A move of 7 and not 8 also shows that the earlier question with distance 1 left the view
    // alone.
    EXPECT_EQ(Moved(NORTH_EDGE), Point2D(0, 7));
    TacticalMap = nullptr;
    EXPECT_FALSE(Spy.Scroll_Map(4, seven, true));
    EXPECT_FALSE(Spy.Is_View_Panning()) << "no view";
    TacticalMap = &View;
    EXPECT_FALSE(Spy.Is_View_Panning());
    Spy.MapCaptured = 1;
    EXPECT_TRUE(Spy.Is_View_Panning());
    // Released again so that the last check can be true only because of the pan.
    Spy.MapCaptured = 0;
    View.Focus_On(Coordinate(23040, 17920, 0), 4);
    EXPECT_TRUE(Spy.Is_View_Panning()) << "a pan runs";
}

}  // namespace
