// The cursor layer: which frame of "MOUSE.SHP" the software mouse is given,
// with which hotspot, and how the rows animate on the tick clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/mouse.h"
#include "foundation/clock.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/shape/shape.h"
#include "scenario/scenario.h"

namespace {

uint32_t Now = 0;
uint32_t Test_Clock()
{
    return Now;
}
// One tick of the animation timer.
constexpr uint32_t TICK_MS = 16;

// A shape file of no frames whose frames are 55 x 41: the header alone
// (a word, width, height, count).
const std::vector<uint8_t> SHAPE_BYTES = {0, 0, 55, 0, 41, 0, 0, 0};

class CursorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Set_Clock_Source(Test_Clock);
        Now = 1000;
        KeptMouse = Mouse;
        Mouse = &Software;
        MouseClass::MouseShapes = &Shapes;
        MouseClass::MouseRequested = false;
        GameMap.CurrentMouseShape = MOUSE_NORMAL;
        GameMap.NormalMouseShape = MOUSE_NORMAL;
        GameMap.IsSmall = false;
        GameMap.Frame = 0;
        // The map's own tracking picks cursors of its own: locked input keeps
        // these frames to the cursor layer alone.
        KeptLock = InputLocked;
        InputLocked = true;
    }
    void TearDown() override
    {
        InputLocked = KeptLock;
        MouseClass::MouseShapes = nullptr;
        MouseClass::MouseRequested = false;
        Mouse = KeptMouse;
        Set_Clock_Source(nullptr);
    }
    // Runs the layer's frame after `ms` more milliseconds.
    void Frame_After(uint32_t ms)
    {
        Now += ms;
        int32_t key = 0;
        Point2D point;
        GameMap.AI(key, point);
    }
    uint32_t Shown() const { return Software.ShapeNumber; }

    ShapeFile Shapes{SHAPE_BYTES.data(), int32_t(SHAPE_BYTES.size())};
    KXMouseClass Software{nullptr, nullptr};
    KXMouseClass* KeptMouse = nullptr;
    bool KeptLock = false;
};

TEST_F(CursorTest, RowsGiveTheirFrameFormAndHotspot)
{
    const struct {
        int32_t Row;
        bool Small;
        uint32_t Frame;
        bool IsSmall;
        int32_t HotX;
        int32_t HotY;
    } cases[] = {
        {MOUSE_NORMAL, false, 0, false, 0, 0},
        {MOUSE_NORMAL, true, 1, true, 0, 0},
        {MOUSE_MOVE, true, 42, true, 27, 20},  // a small form
        {MOUSE_SELECT, true, 18, false, 27, 20},  // none: the normal form
        {MOUSE_N, false, 2, false, 27, 0},
        {MOUSE_SE, false, 5, false, 55, 41},
        {MOUSE_NO_W, false, 16, false, 0, 20},
        {MOUSE_PLACE_BEACON, false, 435, false, 27, 20},
        // Outside the table: row 0.
        {MOUSE_COUNT, false, 0, false, 0, 0},
        {-1, true, 1, true, 0, 0},
        {100000, false, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        // From another row, so that each case changes the cursor.
        GameMap.Override_Mouse_Shape(MOUSE_SELL, false);
        EXPECT_TRUE(GameMap.Override_Mouse_Shape(MouseType(c.Row), c.Small)) << "row " << c.Row;
        EXPECT_EQ(Shown(), c.Frame) << "row " << c.Row;
        EXPECT_EQ(GameMap.IsSmall, c.IsSmall) << "row " << c.Row;
        EXPECT_EQ(Software.HotSpotX, c.HotX) << "row " << c.Row;
        EXPECT_EQ(Software.HotSpotY, c.HotY) << "row " << c.Row;
        EXPECT_EQ(Software.MouseShape, &Shapes);
        EXPECT_GE(GameMap.CurrentMouseShape, 0);
        EXPECT_LT(GameMap.CurrentMouseShape, MOUSE_COUNT);
    }
}

TEST_F(CursorTest, AnimatedRowsStepOnTheirRate)
{
    ASSERT_TRUE(GameMap.Override_Mouse_Shape(MOUSE_SELECT, false));
    std::vector<uint32_t> frames = {Shown()};
    for (int32_t i = 0; i < 13; ++i) {
        Frame_After(3 * TICK_MS);
        EXPECT_EQ(Shown(), frames.back()) << "stepped before 4 ticks";
        Frame_After(TICK_MS);
        frames.push_back(Shown());
    }
    const std::vector<uint32_t> expected = {18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 18};
    EXPECT_EQ(frames, expected);

    // Asking for the same row again changes nothing, the animation included.
    Frame_After(4 * TICK_MS);
    EXPECT_EQ(GameMap.Frame, 1);
    EXPECT_FALSE(GameMap.Override_Mouse_Shape(MOUSE_SELECT, false));
    EXPECT_FALSE(GameMap.Override_Mouse_Shape(MOUSE_SELECT, true));  // no small form: the same
    EXPECT_EQ(GameMap.Frame, 1);
    EXPECT_EQ(Shown(), 19u);

    // Row 0 never moves.
    ASSERT_TRUE(GameMap.Override_Mouse_Shape(MOUSE_NORMAL, false));
    for (int32_t i = 0; i < 20; ++i) {
        Frame_After(4 * TICK_MS);
        EXPECT_EQ(Shown(), 0u);
    }
}

TEST_F(CursorTest, SmallFormsKeepTheFrame)
{
    ASSERT_TRUE(GameMap.Override_Mouse_Shape(MOUSE_NORMAL, false));
    GameMap.Mouse_Small(true);
    EXPECT_EQ(Shown(), 1u);
    EXPECT_TRUE(GameMap.IsSmall);

    ASSERT_TRUE(GameMap.Override_Mouse_Shape(MOUSE_MOVE, false));
    Frame_After(4 * TICK_MS);
    Frame_After(4 * TICK_MS);
    EXPECT_EQ(Shown(), 33u);
    GameMap.Mouse_Small(true);
    EXPECT_EQ(Shown(), 44u);
    Frame_After(4 * TICK_MS);
    EXPECT_EQ(Shown(), 45u);
    GameMap.Mouse_Small(false);
    EXPECT_EQ(Shown(), 34u);
}

TEST_F(CursorTest, TheDefaultRowAndItsReturn)
{
    GameMap.Set_Default_Mouse(MOUSE_GUARD_AREA, false);
    EXPECT_EQ(GameMap.Get_Mouse_Shape(), MOUSE_GUARD_AREA);
    GameMap.Override_Mouse_Shape(MOUSE_SELL, false);
    GameMap.Revert_Mouse_Shape();
    EXPECT_EQ(GameMap.CurrentMouseShape, MOUSE_GUARD_AREA);
    EXPECT_EQ(Shown(), 68u);

    // A new scenario: row 0 is the default again; the row shown stays.
    GameMap.IsSmall = true;
    GameMap.Init_Clear();
    EXPECT_EQ(GameMap.Get_Mouse_Shape(), MOUSE_NORMAL);
    EXPECT_FALSE(GameMap.IsSmall);
    EXPECT_EQ(GameMap.CurrentMouseShape, MOUSE_GUARD_AREA);
    GameMap.Revert_Mouse_Shape();
    EXPECT_EQ(Shown(), 0u);

    GameMap.Set_Default_Mouse(MouseType(MOUSE_COUNT + 3), false);
    EXPECT_EQ(GameMap.Get_Mouse_Shape(), MOUSE_NORMAL);
}

TEST_F(CursorTest, NothingReachesTheMouseWithoutShapes)
{
    MouseClass::MouseShapes = nullptr;
    Software.ShapeNumber = 77;
    // The first request goes through; nothing is handed over.
    EXPECT_TRUE(GameMap.Override_Mouse_Shape(MOUSE_MOVE, true));
    EXPECT_EQ(GameMap.CurrentMouseShape, MOUSE_MOVE);
    EXPECT_FALSE(GameMap.Override_Mouse_Shape(MOUSE_ATTACK, false));
    EXPECT_EQ(GameMap.CurrentMouseShape, MOUSE_MOVE);
    GameMap.Mouse_Small(false);
    Frame_After(4 * TICK_MS);
    EXPECT_EQ(Software.ShapeNumber, 77u);
    EXPECT_EQ(Software.MouseShape, nullptr);
    Point2D hotspot(5, 5);
    MouseClass::Get_Mouse_Hotspot(hotspot, MOUSE_MOVE);
    EXPECT_EQ(hotspot, Point2D(0, 0));
}

}  // namespace
