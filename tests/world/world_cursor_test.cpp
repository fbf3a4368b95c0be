// The cursor on rendered frames of the demo world: drawn by the software
// mouse at the pointer, in the row's frame of "MOUSE.SHP".
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/mouse.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/mouse/mouse_system.h"
#include "graphics/shape/shape.h"
#include "objects/core/save_game.h"
#include "scenario/scenario.h"
#include "ui/options.h"
#include "world/test_world.h"

namespace {

// The demo2 frame with the "Move" cursor (row 18) at (400, 300). When the
// picture changes on purpose, take the value the failure prints
// (XE_FRAME_PNG=folder shows the frame).
constexpr uint32_t MOVE_CURSOR_CRC = 0xceb3dd44;

class WorldCursor : public ::testing::Test {
protected:
    void SetUp() override
    {
        Detail = Options.DetailLevel;
        Options.DetailLevel = 0;
        ASSERT_TRUE(World.Loaded()) << World.Error();
        World.Render(800, 600);
        World.Frame(2);
    }
    void TearDown() override { Options.DetailLevel = Detail; }

    TestWorld World = TestWorld::Start_Skirmish("demo2", 2);
    int32_t Detail = 0;
};

TEST_F(WorldCursor, TheMoveCursorShowsAtThePointer)
{
    ASSERT_NE(MouseClass::MouseShapes, nullptr) << "no MOUSE.SHP in the demo archives";
    ASSERT_NE(Mouse, nullptr);
    // Hidden as it starts: the frame is the game's alone.
    const uint32_t bare = World.Render();
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<uint32_t> without = World.Shown_Frame(width, height);

    GameMap.Override_Mouse_Shape(MOUSE_MOVE, false);
    World.Show_Cursor_At(400, 300);
    const uint32_t crc = World.Render();
    const std::vector<uint32_t> with = World.Shown_Frame(width, height);
    EXPECT_NE(crc, bare);
    EXPECT_EQ(crc, MOVE_CURSOR_CRC) << "the cursor's frame is now 0x" << std::hex << crc;
    EXPECT_EQ(Mouse->ShapeNumber, 31u);

    // Only the frame's box around the hotspot changed.
    const ShapeFile& shapes = *MouseClass::MouseShapes;
    Point2D hotspot;
    MouseClass::Get_Mouse_Hotspot(hotspot, MOUSE_MOVE);
    const TRect<int> box(400 - hotspot.X, 300 - hotspot.Y, shapes.Get_Width(), shapes.Get_Height());
    int32_t changed = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            if (with[i] == without[i]) {
                continue;
            }
            ++changed;
            EXPECT_TRUE(x >= box.X && x < box.X + box.Width && y >= box.Y && y < box.Y + box.Height)
                << "changed outside the cursor at " << x << ", " << y;
        }
    }
    EXPECT_GT(changed, 0);

    // The animation steps the frame the next frames show (input locked: the
    // map's tracking would pick the cursor for what lies under the pointer).
    InputLocked = true;
    World.Frame(4);
    InputLocked = false;
    EXPECT_NE(Mouse->ShapeNumber, 31u);
    EXPECT_GE(Mouse->ShapeNumber, 31u);
    EXPECT_LT(Mouse->ShapeNumber, 41u);
}

}  // namespace

namespace {

// A saved game keeps the cursor's form, rows and frame with the rest.
TEST(WorldCursorSave, TheCursorComesBackWithTheGame)
{
    TestWorld world{"battle"};
    ASSERT_TRUE(world.Loaded()) << world.Error();
    world.Frame(30);
    GameMap.IsSmall = true;
    GameMap.CurrentMouseShape = MOUSE_ATTACK;
    GameMap.NormalMouseShape = MOUSE_GUARD_AREA;
    GameMap.Frame = 4;
    const uint32_t before = world.State_Digest(false);
    ASSERT_TRUE(world.Save_Load());
    EXPECT_EQ(world.State_Digest(false), before);
    // Changed between the save and the load: the load puts them back.
    ASSERT_TRUE(Save_Game("world.sav", u"cursor"));
    GameMap.IsSmall = false;
    GameMap.CurrentMouseShape = MOUSE_SELL;
    GameMap.NormalMouseShape = MOUSE_NORMAL;
    GameMap.Frame = 1;
    ASSERT_TRUE(Load_Game("world.sav"));
    EXPECT_TRUE(GameMap.IsSmall);
    EXPECT_EQ(GameMap.CurrentMouseShape, MOUSE_ATTACK);
    EXPECT_EQ(GameMap.NormalMouseShape, MOUSE_GUARD_AREA);
    EXPECT_EQ(GameMap.Frame, 4);
    GameMap.IsSmall = false;
    GameMap.CurrentMouseShape = MOUSE_NORMAL;
    GameMap.NormalMouseShape = MOUSE_NORMAL;
    GameMap.Frame = 0;
}

}  // namespace
