// The cell passes over the tiny world's plateau edge, ramp and water with a
// wall on them, drawn for real into a 16-bit surface: what the screen shows
// is frozen as a checksum, under the scenario's light and under a tinted
// one.
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/crc.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_sets.h"
#include "rules/overlay_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

constexpr int32_t WIDTH = 640;
constexpr int32_t HEIGHT = 400;
// The picture's columns 13 to 20 and rows 6 to 13: the plateau's east edge
// with its rock ring, the ramp's row, plain ground and the water strip.
const TRect<int32_t> AREA(13, 6, 8, 8);
constexpr int32_t SANDBAG_WALL = 0;

int32_t Screen_Crc(BSurface& screen)
{
    CRCAccumulator crc;
    crc.Add_Buffer(screen.Lock(0, 0), WIDTH * HEIGHT * 2);
    return crc.Value();
}

int32_t Drawn_Pixels(BSurface& screen)
{
    const auto* pixels = static_cast<const uint16_t*>(screen.Lock(0, 0));
    int32_t drawn = 0;
    for (int32_t i = 0; i < WIDTH * HEIGHT; ++i) {
        drawn += pixels[i] != 0 ? 1 : 0;
    }
    return drawn;
}

TEST(CellDrawing, TinyWorldGoldenPixels)
{
    TestWorld world("tiny");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    // Ramps load flat until the zone rebuild recalculates every cell.
    for (int32_t row = AREA.Y; row < AREA.Y + AREA.Height; ++row) {
        for (int32_t col = AREA.X; col < AREA.X + AREA.Width; ++col) {
            world.Cell(col, row).Recalc_Attributes();
        }
    }
    CellClass& wall = world.Cell(17, 9);
    wall.OverlayTypeIndex = SANDBAG_WALL;
    wall.OverlayData = 5;

    BSurface screen(WIDTH, HEIGHT, 2);
    world.Draw_Cells(AREA, screen);
    const int32_t plain = Screen_Crc(screen);
    // The ground is there: more than half of the 64 diamonds' pixels.
    EXPECT_GT(Drawn_Pixels(screen), 64 * 900 / 2);

    // The same area drawn again gives the same picture.
    BSurface again(WIDTH, HEIGHT, 2);
    world.Draw_Cells(AREA, again);
    EXPECT_EQ(Screen_Crc(again), plain);

    // A reddish, darker light with a level term.
    Scen->Ambient = 70;
    Scen->Red = 130;
    Scen->Green = 90;
    Scen->Blue = 80;
    Scen->Level = 32;
    IsometricTileTypeClass::Recalc_Lighting();
    BSurface lit(WIDTH, HEIGHT, 2);
    world.Draw_Cells(AREA, lit);
    const int32_t tinted = Screen_Crc(lit);
    EXPECT_NE(tinted, plain);

    EXPECT_EQ(plain, -1931889158) << "the scenario's light";
    EXPECT_EQ(tinted, -13290126) << "tinted";
}

// The theater brings its four ramp depth shapes, one cell's diamond box
// each, and lets them go with the next theater; overlay pictures carry
// their shadows after their frames.
TEST(CellDrawing, TheaterArtForTheCellPasses)
{
    {
        TestWorld world("tiny");
        ASSERT_TRUE(world.Loaded()) << world.Error();
        for (const ShapeFile* shape : RampDepthShapes) {
            ASSERT_NE(shape, nullptr);
            EXPECT_EQ(shape->Get_Frame_Count(), 1);
            EXPECT_EQ(shape->Get_Width(), 60);
            EXPECT_EQ(shape->Get_Height(), 30);
            EXPECT_FALSE(shape->Is_Frame_Packed(0));
        }
        const ShapeFile* const wall = OverlayTypeRegistry[SANDBAG_WALL]->Get_Image();
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->Get_Frame_Count(), 2 * 32);
    }
    for (const ShapeFile* shape : RampDepthShapes) {
        EXPECT_EQ(shape, nullptr);
    }
}

}  // namespace
