/*
 * Tests the tactical view: projection between leptons and pixels, clamping and panning of the
 * centre, the list of visible objects, the centre message, depth-tested lines and the saved
 * record. The fixture swaps the globals the view reads for a known map, view rectangle and rules,
 * and puts them back afterwards. Requests such as Scroll and Focus_On take effect in AI, so the
 * movement tests set GameFrame and then call AI to step the view. The save tests write a record to
 * a memory stream and read it back, in one case with bytes altered at the offsets computed below.
 */
#include "display/tactical.h"
#include "display/tactical_overlays.h"
#include "display/tactical_pass2.h"
#include "display/tactical_pick.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "display/drawing_surface.h"
#include "display/mouse.h"
#include "foundation/clock.h"
#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "graphics/surface/surface.h"
#include "map/cell.h"
#include "objects/core/core_objects.h"
#include "objects/core/game_flags.h"
#include "objects/core/object.h"
#include "objects/core/swizzle.h"
#include "platform/memory_stream_ref.h"
#include "rules/rules.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct ViewedObject : Concrete<ObjectClass> {
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return RTTI_UNIT; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
using TestCell = Concrete<CellClass>;

// Layout of the saved record: the common part, then the view's fields.
constexpr size_t COMMON_SIZE = 18;
// 18 common bytes, 128 of text (64 two-byte units) and 40 more put the pan rate at byte 186. The
// offsets below build on this one, so a change in the record's layout must be carried through
// here.
constexpr size_t PAN_RATE_AT = COMMON_SIZE + 64 * 2 + 4 + 4 + 4 * 8;
constexpr size_t PAN_PROGRESS_AT = PAN_RATE_AT + 4;
constexpr size_t DIRTY_CELL_COUNT_AT = PAN_PROGRESS_AT + 4;
constexpr size_t RECORD_SIZE = DIRTY_CELL_COUNT_AT + 4 + 800 * 4 + 3 * 8 + 2 + 2 * 8 + 4 + 12 + 4 + 12 * 4;

// Map 100 x 80 with the local area (2, 4, 96, 70) and an 800 x 600 view:
// centres clamp to X -2480 .. 2480 and Y 1845 .. 3480.
constexpr Point2D MIN_CENTRE(-2480, 1845);
// Half the 800-pixel view on either side puts the view's edges at X -2880 and 2880. That is 5760
// pixels, the local area's 96 cells at 60 pixels each.
constexpr Point2D MAX_CENTRE(2480, 3480);

// In milliseconds. The timers count ticks of 16 ms, which is why the tests set it to 16 times a
// tick.
uint32_t FakeMsec = 0;
uint32_t Fake_Clock()
{
    return FakeMsec;
}

// The view reads global and static state, so the constructor records what it replaces and the
// destructor writes it back; otherwise one test's map, rules or frame would leak into the next.
class TacticalTest : public ::testing::Test {
protected:
    TacticalTest()
        : SavedRect(TacticalRect)
        , SavedMap(GameMap.MapRect)
        , SavedLocal(GameMap.LocalRect)
        , SavedViewRect(Tactical::ViewRect)
        , SavedEditing(MapEditing)
        , SavedActive(GameActive)
        , SavedFrame(GameFrame)
        , SavedRules(Rules)
    {
        Rules = &TestRules;
        TacticalRect = TRect<int32_t>(0, 0, 800, 600);
        GameMap.MapRect = TRect<int32_t>(0, 0, 100, 80);
        GameMap.LocalRect = TRect<int32_t>(2, 4, 96, 70);
        MapEditing = false;
        GameActive = true;
        GameFrame = 0;
        Clean_Swizzle();
        // Must follow the map rectangles: setting the view rectangle reapplies the requested
        // centre, which is clamped against them.
        View.Set_View_Rect(TacticalRect);
    }
    ~TacticalTest() override
    {
        TacticalRect = SavedRect;
        GameMap.MapRect = SavedMap;
        GameMap.LocalRect = SavedLocal;
        Tactical::ViewRect = SavedViewRect;
        MapEditing = SavedEditing;
        GameActive = SavedActive;
        GameFrame = SavedFrame;
        Rules = SavedRules;
        // Goes back to an empty table, which drops the playback callback one of the tests
        // installs.
        TacticalRows = TacticalViewRows{};
        Set_Clock_Source(nullptr);
        Clean_Swizzle();
    }

    // SwizzleManager outlives a test, and its requests and registrations may refer to objects on a
    // finished test's stack. Clearing on both sides of a test keeps them from being matched later.
    static void Clean_Swizzle()
    {
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        SwizzleManager.Start_Save();
    }

    // Puts the view's top-left corner at a world pixel, past the clamp.
    void Place_Top_Left(const Point2D& top_left)
    {
        // Editing mode lifts the clamp for this one call. The added (400, 300) is half the 800 x
        // 600 view, so the helper holds only for that size: top-left (100, 200) asks for centre
        // (500, 500), well above the minimum Y of 1845.
        MapEditing = true;
        View.Set_Tactical_Centre(top_left + Point2D(400, 300));
        MapEditing = false;
    }

    static Bytes Save(Tactical& view)
    {
        StreamRef stream;
        EXPECT_EQ(view.Save(stream, 1), S_OK);
        return stream->Bytes();
    }

    // Hands back the result unchecked because some tests expect a failure. Cell pointers in the
    // loaded view are not usable until SwizzleManager.Reset has run.
    static HRESULT Load(Tactical& view, const Bytes& bytes)
    {
        StreamRef stream(bytes);
        return view.Load(stream);
    }

    TRect<int32_t> SavedRect;
    TRect<int32_t> SavedMap;
    TRect<int32_t> SavedLocal;
    TRect<int32_t> SavedViewRect;
    bool SavedEditing;
    bool SavedActive;
    int32_t SavedFrame;
    RulesClass TestRules;
    RulesClass* SavedRules;
    // Declared last, so it is constructed after the Saved members have read their globals.
    Tactical View;
};

TEST_F(TacticalTest, ProjectionConstantsAreTheTableValues)
{
    const double degrees = 0.017453292519943295;
    // The expected values are those of the fast lookup, not the exact functions: the sine of 60
    // degrees is 0.8660 in truth but 0.8659 here. Replacing it with std::sin would shift the
    // constants checked below.
    const double sine60 = Fast_Sin(60 * degrees);
    EXPECT_EQ(float(sine60), 0.865897536277771f);
    EXPECT_EQ(float(Fast_Tan(90 * degrees - 60 * degrees)), 0.5766686797142029f);
    // 0.57667 times half a cell diagonal of about 362.04 is about 104.4, which becomes 104 leptons
    // a level.
    EXPECT_EQ(LevelHeight, Float_To_Long(Fast_Tan(90 * degrees - 60 * degrees) * CellDiagonal * 0.5));
    EXPECT_EQ(HeightPixelsPerLepton, sine60 * 60 / CellDiagonal);
    EXPECT_EQ(HeightLeptonsPerPixel, CellDiagonal / (sine60 * 60));
    EXPECT_EQ(HeightPixelsPerLepton, 0.14350360082660085);
    EXPECT_EQ(HeightLeptonsPerPixel, 6.968466256176568);
}

TEST_F(TacticalTest, HeightsRiseFifteenPixelsALevel)
{
    for (int32_t levels = 0; levels < 20; ++levels) {
        EXPECT_EQ(Tactical::Z_To_Pixels(levels * LevelHeight), 15 * levels) << levels << " levels";
    }
    // Fifteen pixels a level holds through level 19 only; at level 20 the result is one pixel
    // short of 300.
    EXPECT_EQ(Tactical::Z_To_Pixels(20 * LevelHeight), 299);
    EXPECT_EQ(Tactical::Z_To_Pixels(-10), 0);
    // The way back is not an exact inverse: one level is 104 leptons, yet its 15 pixels return
    // 101, and 0 pixels return -3.
    EXPECT_EQ(Tactical::Pixels_To_Z(15), 101);
    EXPECT_EQ(Tactical::Pixels_To_Z(0), -3);
}

TEST_F(TacticalTest, ConversionsTruncateTowardZero)
{
    // A cell step along X moves 30 pixels right and 15 down, one along Y 30 left and 15 down, and
    // height is taken off the pixel Y. In the last case 7 levels are 105 pixels, so 45 - 105 =
    // -60. One lepton to the left is -0.12 pixels, which becomes 0 rather than -1.
    const struct {
        Coordinate coord;
        Point2D pixel;
    } cases[] = {
        {{256, 0, 0}, {30, 15}},
        {{0, 256, 0}, {-30, 15}},
        {{-1, 0, 0}, {0, 0}},
        {{0, 0, 104}, {0, -15}},
        {{512, 256, 728}, {30, -60}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tactical::Coord_To_Pixel(c.coord), c.pixel) << c.coord.X << "," << c.coord.Y << "," << c.coord.Z;
    }
    // The 2D form ignores height, so the same point keeps its 45.
    EXPECT_EQ(Tactical::Coord2D_To_Pixel(Coordinate(512, 256, 728)), Point2D(30, 45));
    EXPECT_EQ(Tactical::Cell_Offset_To_Pixel(2, 1), Point2D(30, 45));
    // The wide form adds 15360 to X: 15360 - 30 = 15330.
    EXPECT_EQ(Tactical::Lepton_To_Pixel_Wide(0, 256), Point2D(15330, 15));
    EXPECT_EQ(Tactical::Lepton_To_Pixel_Wide(-1, 0), Point2D(15360, 0));
}

TEST_F(TacticalTest, PixelsBecomeLeptonsThroughTheSinglePrecisionMatrix)
{
    EXPECT_EQ(View.Pixel_To_Coord2D(Point2D(30, 15)), Point2D(256, 0));
    EXPECT_EQ(View.Pixel_To_Coord2D(Point2D(-30, 15)), Point2D(0, 256));
    // 4.2667 rather than 128 / 30 (which gives 8622).
    EXPECT_EQ(View.Pixel_To_Coord2D(Point2D(2021, 0)), Point2D(8623, -8623));

    Place_Top_Left(Point2D(100, 200));
    // Client (-70, -185) plus the top-left (100, 200) is world pixel (30, 15), the first case
    // above.
    EXPECT_EQ(View.Client_To_Coord(Point2D(-70, -185)), Coordinate(256, 0, 0));
    EXPECT_EQ(View.World_Pixel_To_Coord(Point2D(30, 15)), Coordinate(256, 0, 0));
    // A point at or past the view's width or height gives a zero coordinate, while the negative
    // point above is still converted.
    EXPECT_EQ(View.Client_To_Coord(Point2D(800, 10)), Coordinate());
    EXPECT_EQ(View.Client_To_Coord(Point2D(10, 600)), Coordinate());
    // Zero as well, although this world pixel would be client (-90, 400), short of both limits.
    EXPECT_EQ(View.World_Pixel_To_Coord(Point2D(10, 600)), Coordinate());
}

TEST_F(TacticalTest, ClientPixelsReachHalfAViewBeyondTheEdges)
{
    // With the corner at the origin, client and world pixels are the same. The cases then show
    // margins of 360 pixels left and right and 180 above and below, limits included: 800 + 360 =
    // 1160 passes and 1161 does not.
    Place_Top_Left(Point2D(0, 0));
    const struct {
        Coordinate coord;
        Point2D client;
        bool on_screen;
    } cases[] = {
        {{-1536, 1536, 0}, {-360, 0}, true},   {{-1541, 1541, 0}, {-361, 0}, false},
        {{4950, -4950, 0}, {1160, 0}, true},   {{4955, -4955, 0}, {1161, 0}, false},
        {{-1536, -1536, 0}, {0, -180}, true},  {{-1545, -1545, 0}, {0, -181}, false},
        {{6656, 6656, 0}, {0, 780}, true},     {{6665, 6665, 0}, {0, 781}, false},
    };
    for (const auto& c : cases) {
        Point2D client;
        EXPECT_EQ(View.Coord_To_Client(c.coord, client), c.on_screen) << c.client.X << "," << c.client.Y;
        // The client point is filled in even when the answer is false.
        EXPECT_EQ(client, c.client);
    }
}

TEST_F(TacticalTest, CentresStayInTheLocalArea)
{
    const struct {
        Point2D asked;
        Point2D centre;
    } cases[] = {
        {{0, 0}, {0, MIN_CENTRE.Y}},
        {{-5000, 5000}, {MIN_CENTRE.X, MAX_CENTRE.Y}},
        {{5000, -5000}, {MAX_CENTRE.X, MIN_CENTRE.Y}},
        {{100, 2000}, {100, 2000}},
        {MAX_CENTRE, MAX_CENTRE},
    };
    for (const auto& c : cases) {
        // Cleared so that the flag checked at the end comes from this call, not from an earlier
        // one.
        View.IsViewChanged = false;
        View.Set_Tactical_Centre(c.asked);
        EXPECT_EQ(View.Centre, c.centre) << c.asked.X << "," << c.asked.Y;
        // The request is stored after clamping, so a later reapplication starts from the clamped
        // point.
        EXPECT_EQ(View.RequestedCentre, c.centre);
        EXPECT_EQ(View.TopLeft, c.centre - Point2D(400, 300));
        EXPECT_EQ(View.Centre_Offset(), Point2D(400, 300));
        EXPECT_TRUE(View.IsViewChanged);
    }

    View.Set_Tactical_Centre(Point2D(0, 0));
    // Directions count clockwise from 0 for north; 2 is east and 4 is south. The centre sits at
    // the minimum Y here, so north is refused, and 8 is refused as no direction at all.
    EXPECT_EQ(View.Can_Scroll(0), -1) << "north of the top";
    EXPECT_NE(View.Can_Scroll(4), -1);
    EXPECT_EQ(View.Can_Scroll(8), -1);

    // A view larger than the local area sits at its minimum.
    GameMap.LocalRect = TRect<int32_t>(2, 4, 10, 10);
    // Ten cells are 600 pixels, less than the view's 800, so the maximum falls below the minimum.
    // The minimum has to win whichever side the request comes from.
    for (const Point2D asked : {Point2D(-10000, -10000), Point2D(10000, 10000), Point2D(-2480, 1700)}) {
        View.Set_Tactical_Centre(asked);
        EXPECT_EQ(View.Centre, MIN_CENTRE) << asked.X << "," << asked.Y;
    }

    // Editing lifts both the clamp and the scroll limit.
    MapEditing = true;
    View.Set_Tactical_Centre(Point2D(-7, -9));
    EXPECT_EQ(View.Centre, Point2D(-7, -9));
    EXPECT_EQ(View.TopLeft, Point2D(-407, -309));
    EXPECT_NE(View.Can_Scroll(0), -1);
}

TEST_F(TacticalTest, ANewViewRectangleReappliesTheRequestedCentre)
{
    View.Set_Tactical_Centre(Point2D(100, 2000));
    View.Set_View_Rect(TRect<int32_t>(0, 0, 400, 200));
    EXPECT_EQ(View.Centre, Point2D(100, 2000));
    // Half of the new 400 x 200 view is (200, 100), taken from the unchanged centre.
    EXPECT_EQ(View.TopLeft, Point2D(-100, 1900));
    View.Set_Tactical_Position(Coordinate(23040, 17920, 104));
    // X is (23040 - 17920) * 30 / 256 = 600. Y is 40960 * 15 / 256 = 2400, less 15 for the one
    // level of height.
    EXPECT_EQ(View.Centre, Point2D(600, 2385));
}

TEST_F(TacticalTest, APanReachesItsTargetAndEnds)
{
    const Coordinate target(23040, 17920, 0);  // world pixel (600, 2400)
    const Point2D target_pixel(600, 2400);
    for (const int32_t speed : {4, 9}) {
        View.Set_Tactical_Centre(Point2D(0, 2000));
        GameFrame = 0;
        // Uses up frame 0 before the pan starts, so that the pan's first step falls on frame 1.
        View.AI();
        View.Focus_On(target, speed);
        EXPECT_EQ(View.PanRate, 0.06f) << "speed " << speed;
        EXPECT_EQ(View.PanStart, Point2D(0, 2000));
        // At 0.06 a frame, 16 steps reach 0.96 and the seventeenth passes 1. If the second AI call
        // in a frame also moved the pan, it would end by frame 9.
        for (int32_t frame = 1; frame <= 16; ++frame) {
            GameFrame = frame;
            View.AI();
            View.AI();  // once per frame
        }
        EXPECT_NE(View.Centre, target_pixel) << "speed " << speed;
        EXPECT_EQ(View.PanTarget, target_pixel);
        GameFrame = 17;
        View.AI();
        EXPECT_EQ(View.Centre, target_pixel) << "speed " << speed;
        // Arrival zeroes the pan's fields, which is how a finished pan reads afterwards.
        EXPECT_EQ(View.PanTarget, Point2D());
        EXPECT_EQ(View.PanStart, Point2D());
        EXPECT_EQ(View.PanRate, 0);
        EXPECT_EQ(View.PanProgress, 0);
    }

    // Speeds outside 0 to 4 take the rate of the nearer end: -3 acts as 0, and 1000 as 4.
    const struct {
        int32_t speed;
        float rate;
    } rates[] = {{0, 0.0015f}, {1, 0.003f}, {2, 0.0075f}, {3, 0.03f}, {-3, 0.0015f}, {1000, 0.06f}};
    for (const auto& r : rates) {
        View.Focus_On(target, r.speed);
        EXPECT_EQ(View.PanRate, r.rate) << "speed " << r.speed;
    }

    // No game, no pan.
    GameActive = false;
    // The last Focus_On above left a pan pending, so a view that ignored GameActive would move
    // here.
    const Point2D before = View.Centre;
    GameFrame = 100;
    View.AI();
    EXPECT_EQ(View.Centre, before);
}

TEST_F(TacticalTest, AScrollDuringAPanIsLost)
{
    View.Set_Tactical_Centre(Point2D(0, 2000));
    GameFrame = 1;
    // Scroll only records a request; the centre moves at the next AI.
    View.Scroll(2, 50);
    View.AI();
    EXPECT_EQ(View.Centre, Point2D(50, 2000));
    View.Scroll(4, 10);
    // 11 is not a direction and is dropped, leaving the 10 pixels south from the line before.
    View.Scroll(11, 10);
    View.AI();  // the same frame: requests still apply
    EXPECT_EQ(View.Centre, Point2D(50, 2010));

    View.Focus_On(Coordinate(23040, 17920, 0), 4);
    View.Scroll(2, 50);
    GameFrame = 2;
    View.AI();
    // One pan step from (50, 2010) towards (600, 2400). 0.06 as a float is slightly low, so 550 *
    // 0.06 comes to just under 33 and truncates to 32; 390 * 0.06 = 23.4 gives 23. With the scroll
    // kept, X would be near 132.
    EXPECT_EQ(View.Centre, Point2D(82, 2033));
    EXPECT_EQ(View.RequestedCentre, View.Centre);
}

TEST_F(TacticalTest, PlaybackLeavesTheViewAlone)
{
    TacticalRows.Playback_Active = [] { return true; };
    View.Set_Tactical_Centre(Point2D(0, 2000));
    View.Scroll(2, 50);
    GameFrame = 5;
    View.AI();
    EXPECT_EQ(View.Centre, Point2D(0, 2000));
    // AI returns before noting the frame, so the field keeps its starting value.
    EXPECT_EQ(View.LastAIFrame, -1);
}

TEST_F(TacticalTest, TheAnimationFrameAdvancesOnItsTimer)
{
    TestRules.WaypointAnimationSpeed = 11;
    Set_Clock_Source(Fake_Clock);
    FakeMsec = 16 * 100;
    // The first call advances at once, then 11 ticks must pass: 10 at tick 110 are too few, 11 at
    // 111 are enough. The second call in frame 3 does nothing, even at tick 200. Had it restarted
    // the timer, tick 122 could not give 3, since the step from 111 to 122 is what completes the
    // next 11.
    const struct {
        int32_t frame;
        uint32_t tick;
        int32_t animation;
    } steps[] = {{1, 100, 1}, {2, 110, 1}, {3, 111, 2}, {3, 200, 2}, {4, 121, 2}, {5, 122, 3}};
    for (const auto& s : steps) {
        GameFrame = s.frame;
        FakeMsec = 16 * s.tick;
        View.AI();
        EXPECT_EQ(View.AnimationFrame, s.animation) << "frame " << s.frame << ", tick " << s.tick;
    }
    // The rules' WaypointAnimationSpeed times the markers.
    EXPECT_EQ(View.AnimationTimer.Duration, 11);
}

TEST_F(TacticalTest, TheVisibleListHoldsFiveHundredOnScreen)
{
    ViewedObject object;
    Place_Top_Left(Point2D(100, 200));
    // Points are taken up to 32 pixels beyond each edge of the 800 x 600 view, limits included.
    const struct {
        int32_t x;
        int32_t y;
        bool taken;
    } cases[] = {
        {-32, -32, true}, {-33, 0, false}, {0, -33, false}, {832, 632, true}, {833, 0, false}, {0, 633, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(View.Register_Visible_Object(&object, c.x, c.y), c.taken) << c.x << "," << c.y;
    }
    ASSERT_EQ(View.Visible_Object_Count(), 2);
    // Entries hold world pixels, not client ones: -32 + 100 = 68 and -32 + 200 = 168.
    EXPECT_EQ(Tactical::VisibleObjects[0].X, 68);
    EXPECT_EQ(Tactical::VisibleObjects[0].Y, 168);
    EXPECT_EQ(Tactical::VisibleObjects[1].X, 932);
    EXPECT_EQ(Tactical::VisibleObjects[1].Y, 832);

    // The same object may be listed repeatedly; duplicates use up places like any other entry.
    while (View.Visible_Object_Count() < Tactical::MAX_VISIBLE_OBJECTS) {
        ASSERT_TRUE(View.Register_Visible_Object(&object, 10, 10));
    }
    EXPECT_FALSE(View.Register_Visible_Object(&object, 10, 10)) << "the 501st";
    EXPECT_EQ(View.Visible_Object_Count(), 500);
    EXPECT_EQ(View.Visible_Object(499), &object);
    EXPECT_EQ(View.Visible_Object(500), nullptr);
    EXPECT_EQ(View.Visible_Object(-1), nullptr);
}

TEST_F(TacticalTest, DetachForgetsTheObject)
{
    ViewedObject gone;
    ViewedObject kept;
    ASSERT_TRUE(View.Register_Visible_Object(&gone, 0, 0));
    ASSERT_TRUE(View.Register_Visible_Object(&kept, 0, 0));
    // Listed twice on purpose: Detach has to clear both entries, not just the first.
    ASSERT_TRUE(View.Register_Visible_Object(&gone, 0, 0));

    // The last cell, (0x7FFF, 0x7FFF), ends the list.
    const Cell footprint[] = {Cell(0, 0), Cell(1, 0), Cell(0x7FFF, 0x7FFF)};
    GameMap.Set_Cursor_Shape(footprint);
    GameMap.PlaceObject = &gone;
    GameMap.PlaceHouse = 3;

    View.Detach(&kept, true);
    EXPECT_EQ(View.Visible_Object(1), nullptr);
    EXPECT_EQ(GameMap.PlaceObject, &gone) << "another object's placement stays";
    EXPECT_NE(GameMap.CursorList, nullptr);

    View.Detach(&gone, true);
    EXPECT_EQ(View.Visible_Object(0), nullptr);
    EXPECT_EQ(View.Visible_Object(2), nullptr);
    // Entries are nulled in place and the count stays, so code walking the list must expect null
    // objects.
    EXPECT_EQ(View.Visible_Object_Count(), 3);
    EXPECT_EQ(GameMap.PlaceObject, nullptr);
    EXPECT_EQ(GameMap.PlaceType, nullptr);
    EXPECT_EQ(GameMap.PlaceHouse, -1);
    EXPECT_EQ(GameMap.CursorList, nullptr);
}

TEST_F(TacticalTest, TheCentreMessageKeepsSixtyThreeUnits)
{
    // Longer than the 64-unit buffer, whose last unit is kept for the terminator.
    const std::u16string long_text(70, u'A');
    View.Set_Centre_Message(long_text.c_str(), 3);
    EXPECT_EQ(std::u16string(View.CentreText), std::u16string(63, u'A'));
    EXPECT_EQ(View.CentreShapeFrame, 3);
    EXPECT_EQ(View.LastAIFrame, -1) << "the field after the text";

    View.Set_Centre_Message(u"TXT_SCENARIO_WON", 2);
    // The text is stored as given, with no lookup of the name, and no tail of the longer message
    // shows.
    EXPECT_EQ(std::u16string(View.CentreText), u"TXT_SCENARIO_WON");
    View.Set_Centre_Message(nullptr, -1);
    EXPECT_EQ(View.CentreText[0], 0);
    EXPECT_EQ(View.CentreShapeFrame, -1);
}

// Records the effect lines drawn on it.
class LineSurface : public Surface {
public:
    LineSurface()
        : Surface(800, 600)
    {
    }
    bool Put_Pixel_Clipped(const Point2D&, unsigned, const TRect<int>&) override { return false; }
    unsigned Get_Pixel_Clipped(const Point2D&, const TRect<int>&) override { return 0; }
    // Keeps the arguments of the latest call and counts calls, so a test can tell one line from
    // several. Returning true lets the caller report success.
    bool Draw_Line_Special_A(const TRect<int>& window, const Point2D& p1, const Point2D& p2, unsigned color,
                             int height1, int height2, bool write_depth) override
    {
        Window = window;
        From = p1;
        To = p2;
        Color = color;
        Depths[0] = height1;
        Depths[1] = height2;
        WriteDepth = write_depth;
        ++Lines;
        return true;
    }
    TRect<int> Window;
    Point2D From;
    Point2D To;
    unsigned Color = 0;
    int Depths[2] = {};
    bool WriteDepth = false;
    int Lines = 0;
};

TEST_F(TacticalTest, CoordinateLinesAreDepthTestedInClientPixels)
{
    LineSurface surface;
    Surface* const previous = DrawingSurface;
    DrawingSurface = &surface;
    Place_Top_Left(Point2D(100, 200));
    EXPECT_TRUE(View.Draw_Coord_Line(Coordinate(256, 0, 104), Coordinate(0, 0, 0), 0xF800, true));
    // Restored before the checks, since surface is local and the global must not keep pointing at
    // it.
    DrawingSurface = previous;

    EXPECT_EQ(surface.Lines, 1);
    EXPECT_EQ(surface.Window, TacticalRect);
    // World pixel (30, 15 - 15) less the top-left (100, 200). The ends are passed on unclipped,
    // with the tactical rectangle as the window.
    EXPECT_EQ(surface.From, Point2D(-70, -200));
    EXPECT_EQ(surface.To, Point2D(-100, -200));
    EXPECT_EQ(surface.Color, 0xF800u);
    // The two ends share a pixel row, yet their depths differ by 15, the pixel height of the
    // raised end's one level.
    EXPECT_EQ(surface.Depths[0], -1);
    EXPECT_EQ(surface.Depths[1], 14);
    EXPECT_TRUE(surface.WriteDepth);
}

TEST_F(TacticalTest, LoadingReappliesTheCentre)
{
    TestCell first;
    TestCell second;
    ViewedObject object;
    Place_Top_Left(Point2D(-400, -300));  // centre (0, 0), outside the local area
    View.Set_Centre_Message(u"Won", 2);
    View.Focus_On(Coordinate(23040, 17920, 0), 2);
    View.DirtyCellCount = 2;
    View.DirtyCells[0] = &first;
    View.DirtyCells[1] = &second;
    View.IsViewReset = false;
    View.IsViewChanged = false;
    View.BandStart = Point2D(1, 2);
    View.BandEnd = Point2D(3, 4);
    View.AnimationFrame = 7;
    View.LastAIFrame = 9;
    ASSERT_TRUE(View.Register_Visible_Object(&object, 0, 0));

    const Bytes bytes = Save(View);
    ASSERT_EQ(bytes.size(), RECORD_SIZE);
    // Asks for the keys the record already holds in place of the two cell pointers.
    const int32_t first_key = SwizzleManager.Save_Key(&first);
    const int32_t second_key = SwizzleManager.Save_Key(&second);

    Set_Clock_Source(Fake_Clock);
    FakeMsec = 16 * 300;
    // This constructor leaves the fields to be filled by Load.
    Tactical loaded{NoInitClass()};
    ASSERT_EQ(Load(loaded, bytes), S_OK);
    // Load leaves requests for the saved keys, Here_I_Am says where those objects now live, and
    // Reset writes the addresses into DirtyCells. The checks on the cells hold only after that
    // order.
    SwizzleManager.Here_I_Am(first_key, &first);
    SwizzleManager.Here_I_Am(second_key, &second);
    ASSERT_EQ(SwizzleManager.Reset(), S_OK);

    EXPECT_EQ(std::u16string(loaded.CentreText), u"Won");
    EXPECT_EQ(loaded.CentreShapeFrame, 2);
    EXPECT_EQ(loaded.LastAIFrame, 9);
    EXPECT_EQ(loaded.PanStart, Point2D(0, 0));
    EXPECT_EQ(loaded.PanTarget, Point2D(600, 2400));
    EXPECT_EQ(loaded.PanRate, 0.0075f);
    EXPECT_EQ(loaded.DirtyCellCount, 2);
    EXPECT_EQ(loaded.DirtyCells[0], &first);
    EXPECT_EQ(loaded.DirtyCells[1], &second);
    EXPECT_EQ(loaded.DirtyCells[2], nullptr);
    EXPECT_FALSE(loaded.IsViewReset);
    EXPECT_EQ(loaded.BandStart, Point2D(1, 2));
    EXPECT_EQ(loaded.BandEnd, Point2D(3, 4));
    EXPECT_EQ(loaded.AnimationFrame, 7);
    // The timer counts from the clock at loading, 4800 ms or tick 300, so the tick it was saved at
    // does not matter.
    EXPECT_EQ(loaded.AnimationTimer.Started, 300);
    EXPECT_EQ(loaded.AnimationTimer.Duration, 0);
    // The object registered before saving does not come back; the list is rebuilt by drawing, not
    // read from the record.
    EXPECT_EQ(loaded.VisibleObjectCount, 0);
    EXPECT_EQ(std::memcmp(loaded.PixelToLepton.Row, View.PixelToLepton.Row, sizeof(View.PixelToLepton.Row)), 0);
    EXPECT_EQ(loaded.Zoom, 1.0);
    // Saved at (0, 0) while the map was edited; clamped now.
    EXPECT_EQ(loaded.Centre, Point2D(0, MIN_CENTRE.Y));
    EXPECT_EQ(loaded.RequestedCentre, loaded.Centre);
    EXPECT_EQ(loaded.TopLeft, Point2D(-400, MIN_CENTRE.Y - 300));
    EXPECT_TRUE(loaded.IsViewChanged);
    EXPECT_EQ(Save(loaded).size(), RECORD_SIZE);
}

TEST_F(TacticalTest, LoadRefusesBadRecords)
{
    const Bytes good = Save(View);
    ASSERT_EQ(good.size(), RECORD_SIZE);

    // The cuts fall at nothing, inside the common part, right after it, inside the dirty-cell
    // count and one byte before the end.
    for (const size_t cut : {size_t(0), COMMON_SIZE - 1, COMMON_SIZE, DIRTY_CELL_COUNT_AT + 2, RECORD_SIZE - 1}) {
        Tactical loaded{NoInitClass()};
        EXPECT_TRUE(FAILED(Load(loaded, Bytes(good.begin(), good.begin() + cut)))) << cut << " bytes";
    }

    const struct {
        const char* what;
        size_t at;
        uint32_t value;
        bool loads;
    } cases[] = {
        {"799 dirty cells", DIRTY_CELL_COUNT_AT, 799, true},
        {"800 dirty cells", DIRTY_CELL_COUNT_AT, 800, false},
        {"a negative dirty-cell count", DIRTY_CELL_COUNT_AT, 0xFFFFFFFFu, false},
        {"a NaN pan rate", PAN_RATE_AT, std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN()), false},
        {"an infinite pan progress", PAN_PROGRESS_AT, std::bit_cast<uint32_t>(std::numeric_limits<float>::infinity()),
         false},
    };
    // One four-byte field is overwritten in a good record, so a refusal can only come from that
    // value. The count must stay below 800, the number of slots, which makes 799 the largest that
    // loads.
    for (const auto& c : cases) {
        Bytes bytes = good;
        std::memcpy(&bytes[c.at], &c.value, 4);
        Tactical loaded{NoInitClass()};
        const HRESULT result = Load(loaded, bytes);
        EXPECT_EQ(result, c.loads ? S_OK : E_FAIL) << c.what;
        if (c.loads) {
            EXPECT_EQ(loaded.DirtyCellCount, 799);
        }
    }

    // A text without a terminator is cut to the last unit.
    Bytes unterminated = good;
    // 128 bytes fill the 64 text units, leaving no zero among them.
    std::memset(&unterminated[COMMON_SIZE], 'x', 128);
    Tactical loaded{NoInitClass()};
    ASSERT_EQ(Load(loaded, unterminated), S_OK);
    EXPECT_EQ(std::u16string(loaded.CentreText).size(), 63u);
}

// The overlay pass's steps that other work draws, with their owners; a row
// leaves this list when its owner fills it.
TEST(TacticalPass2Rows, StepsStillMissing)
{
    // What start-up installs of the map view's own drawing.
    const TacticalPass2RowTable kept = TacticalPass2Rows;
    // Both calls fill rows in the global table, so it was copied first and is put back at the end.
    Install_Tactical_Overlay_Rows();
    Install_Tactical_Pick_Rows();
    std::vector<std::string> missing;
    for (const RowOwner& row : Tactical_Pass2_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    const std::string ion = "Ion blasts, alpha-light shapes, building lights, parasites and grapple";
    const std::string lines = "Waves and screen effect lines";
    const std::string plans = "Running/input/drawing plans, player list, beacons";
    // Compared as a whole, so the order of the rows matters as well as their names and owners.
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "Draw_Ion_Blasts: " + ion,
                           "Draw_Laser_Lines: " + lines,
                           "Draw_Electric_Bolts: " + lines,
                           "Draw_Line_Trails: " + lines,
                           "Draw_Radiation_Beams: " + lines,
                           "Draw_Beacons: " + plans,
                           "Is_Planning_Mode_Active: Command bar, credits counter, planning model and building plans",
                           "Planning_Draw_Shadows: " + plans,
                           "Planning_Draw_Plans: " + plans,
                           "Planning_Draw_Highlights: " + plans,
                           "Draw_Alpha_Shapes: " + ion,
                       }));
    TacticalPass2Rows = kept;
}

}  // namespace
