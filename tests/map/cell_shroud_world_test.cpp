// The generated darkness and placement shapes, read back through the
// archive and the shape reader, and the shroud pass of a generated world.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "ai/house.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/ring_buffer.h"
#include "io/file/game_file.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "net/session/session.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

std::vector<uint8_t> Read_File(const char* name)
{
    GameFileClass file(name);
    std::vector<uint8_t> bytes(size_t(file.Is_Available() ? file.Size() : 0));
    if (!bytes.empty() && file.Read(bytes.data(), int32_t(bytes.size())) != int32_t(bytes.size())) {
        bytes.clear();
    }
    return bytes;
}

TEST(GeneratedDarkness, TheShapesHoldTheFramesTheCellsDraw)
{
    TestWorld world("tiny");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    struct Darkness {
        const char* Name;
        uint8_t Solid;
    };
    for (const Darkness& d : {Darkness{"SHROUD.SHP", 0x00}, Darkness{"FOG.SHP", 0x20}}) {
        SCOPED_TRACE(d.Name);
        const std::vector<uint8_t> bytes = Read_File(d.Name);
        const ShapeFile shape(bytes.data(), int32_t(bytes.size()));
        ASSERT_EQ(shape.Get_Frame_Count(), 47);
        for (int32_t f = 0; f < 47; ++f) {
            const ShapeFrameHeader* header = shape.Get_Frame_Header(f);
            ASSERT_NE(header, nullptr) << f;
            EXPECT_FALSE(shape.Is_Frame_Packed(f)) << f;
            ASSERT_EQ(Shape_Frame_Rect(&shape, f), TRect<int>(0, 0, 60, 30)) << f;
            const uint8_t* pixels = shape.Get_Frame_Data(f);
            ASSERT_NE(pixels, nullptr) << f;
            // See-through (for both writers) outside the diamond and in the
            // clear frame; darkening values within it.
            EXPECT_EQ(pixels[0], 0xFE) << f;
            EXPECT_EQ(pixels[60 * 30 - 1], 0xFE) << f;
            const uint8_t centre = pixels[15 * 60 + 30];
            if (f == 0) {
                EXPECT_EQ(centre, 0xFE);
            } else {
                EXPECT_LE(centre, 0x7F) << f;
                EXPECT_GE(centre, d.Solid) << f;
            }
            if (f == 15) {
                EXPECT_EQ(centre, d.Solid);
            }
        }
    }
    const std::vector<uint8_t> bytes = Read_File("PLACE.SHP");
    const ShapeFile place(bytes.data(), int32_t(bytes.size()));
    ASSERT_EQ(place.Get_Frame_Count(), 23) << "allowed, queued, refused on each slope 0 to 20";
    for (int32_t f = 0; f < 23; ++f) {
        EXPECT_TRUE(place.Is_Frame_Packed(f)) << f;
        EXPECT_NE(place.Get_Frame_Data(f), nullptr) << f;
    }
}

// The darkness values of the alpha ring after the world's cells are drawn,
// by how many pixels hold each.
std::map<uint16_t, int32_t> Darkness_Values(TestWorld& world)
{
    BSurface screen(320, 200, 2);
    world.Draw_Cells(TRect<int32_t>(4, 4, 4, 4), screen);
    std::map<uint16_t, int32_t> values;
    const ABufferClass& ring = *world.Alpha_Buffer();
    for (int y = 0; y < ring.Height; ++y) {
        for (int x = 0; x < ring.Width; ++x) {
            ++values[*ring.Get_Buffer(x, y)];
        }
    }
    return values;
}

template <class Action>
void Each_Cell(Action action)
{
    TheMap.Reset_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Cell()) {
        action(*cell);
    }
}

TEST(GeneratedDarkness, TheWorldsShroudPassDarkensWhatThePlayerHasNotSeen)
{
    TestWorld world("tiny");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    ASSERT_NE(PlayerPtr, nullptr);
    ASSERT_NE(Scen, nullptr);

    // Nothing seen: the shroud shape's solid frame over every diamond.
    Each_Cell([](CellClass& cell) {
        cell.Flags &= ~(CELL_MAPPED | CELL_SEEN);
        cell.Flags2 &= ~(CELL2_FOG_CLEAR | CELL2_FOG_EDGELESS);
    });
    std::map<uint16_t, int32_t> values = Darkness_Values(world);
    EXPECT_EQ(values.size(), 2u);
    EXPECT_GT(values[0x00], 16 * 60 * 30 / 2 - 100) << "sixteen diamonds";

    // Everything seen, the fog over it: nothing without fog of war ...
    Each_Cell([](CellClass& cell) { cell.Flags |= CELL_MAPPED | CELL_SEEN; });
    values = Darkness_Values(world);
    EXPECT_EQ(values, (std::map<uint16_t, int32_t>{{ABufferClass::NEUTRAL, 320 * 200}}));
    world.Cell(5, 5).Draw_Shroud_Fog(Point2D(0, 0), TRect<int32_t>(0, 0, 320, 200));
    EXPECT_EQ(world.Cell(5, 5).ShroudFrame, -1);
    EXPECT_EQ(world.Cell(5, 5).FogFrame, -2);

    // ... the fog shape's solid frame with it ...
    Scen->Special.IsFogOfWar = true;
    values = Darkness_Values(world);
    EXPECT_EQ(values.size(), 2u);
    EXPECT_GT(values[0x20], 16 * 60 * 30 / 2 - 100);

    // ... and nothing for a defeated player who watches a multiplayer game.
    Session.Type = GAME_SKIRMISH;
    PlayerPtr->IsDefeated = true;
    ObserverMode = true;
    values = Darkness_Values(world);
    EXPECT_EQ(values, (std::map<uint16_t, int32_t>{{ABufferClass::NEUTRAL, 320 * 200}}));
    Session.Type = GAME_NORMAL;
    PlayerPtr->IsDefeated = false;
    ObserverMode = false;
    Scen->Special.IsFogOfWar = false;
}

}  // namespace
