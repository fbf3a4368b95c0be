#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "map/cell.h"
#include "map/generator/rmg_grid.h"
#include "map/map.h"
#include "map/theater/tile_sets.h"
#include "mapgen/rmg_bodies.h"
#include "mapgen/rmg_hash.h"
#include "mapgen/rmg_settings.h"
#include "world/test_world.h"

namespace {

const TRect<int32_t> EVERYWHERE(0, 0, 512, 512);

// A 9 x 9 drawn world, its grid bound with every record free (Region 0);
// body 1 is the centre cell.
class BodyWorld {
public:
    explicit BodyWorld(const std::string& picture) : World(TestWorld::From_Text("world bodies\npicture\n" + picture))
    {
        if (World.Loaded() && RMG_Grid_Alloc_For_Map()) {
            Set(4, 4, 1);
        }
    }
    ~BodyWorld() { RMG_Grid_Free(); }
    bool Ready() const { return RMG_Grid != nullptr; }
    void Set(int32_t col, int32_t row, int32_t body) { RMGCell_Set_Value(World.At(col, row), body); }
    int32_t Body(int32_t col, int32_t row) const { return RMGCell_Get_Value(World.At(col, row)); }

    TestWorld World;
};


std::string Picture_With(char ground, int32_t col, int32_t row)
{
    std::string text;
    for (int32_t r = 0; r < 9; ++r) {
        std::string line(9, '.');
        if (r == row) {
            line[size_t(col)] = ground;
        }
        text += line + "\n";
    }
    return text;
}

// A ring round body 2 (the centre cell) east of which lies one cell: what
// that cell is decides whether the ring is claimed.
TEST(RMGBodies, RingsClaimFreeClearCellsOnly)
{
    const struct {
        char Ground;
        int32_t EastBody;
        bool Merge, Ok;
        const char* Why;
    } cases[] = {
        {'.', 0, false, true, "free clear land"},
        {',', 0, false, false, "a free cell that is not clear"},
        {'.', 3, false, false, "another body"},
        {'~', 1, true, true, "merging: the water of body - 1"},
        {'~', 1, false, false, "the same cell without merging"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        BodyWorld w(Picture_With(c.Ground, 5, 4));
        ASSERT_TRUE(w.Ready()) << w.World.Error();
        w.Set(4, 4, 2);
        w.Set(5, 4, c.EastBody);
        EXPECT_EQ(RMG_Grow_Rings(2, 1, EVERYWHERE, c.Merge, 8), c.Ok);
        // North, north-east and east come first; what was taken stays.
        EXPECT_EQ(w.Body(4, 3), 2);
        EXPECT_EQ(w.Body(5, 3), 2);
        EXPECT_EQ(w.Body(5, 4), c.Ok ? 2 : c.EastBody);
        EXPECT_EQ(w.Body(3, 3), c.Ok ? 2 : 0);
        EXPECT_EQ(w.Body(3, 2), 0);
        // Merged clear cells take the level given.
        EXPECT_EQ(w.World.Cell(4, 3).Level, c.Merge ? 8 : 0);
    }
}

// Peeling body 0 (the free land) marks and clears the two rings round
// every other body.
TEST(RMGBodies, PeelingTheFreeLandClearsTheRingsRoundBodies)
{
    BodyWorld w(Picture_With('"', 6, 4));
    ASSERT_TRUE(w.Ready()) << w.World.Error();
    EXPECT_TRUE(RMG_Peel_Rings(RMG_Settings, 0, 2, -2));
    for (int32_t r = 1; r <= 7; ++r) {
        for (int32_t c = 1; c <= 7; ++c) {
            const int32_t ring = std::max(std::abs(c - 4), std::abs(r - 4));
            EXPECT_EQ(w.Body(c, r), ring == 0 ? 1 : ring <= 2 ? -2 : 0) << c << "," << r;
        }
    }
    EXPECT_TRUE(w.World.Cell(6, 4).Is_Clear_Tile());
    EXPECT_EQ(w.World.Cell(6, 4).Level, RMG_Settings.BaseLevel);
    EXPECT_EQ(RMGCell_Get_Mark(w.World.At(5, 5)), 0);
}

// A valley's heading comes from where its area lies.
TEST(RMGBodies, ValleyHeadingByArea)
{
    const double pi = std::acos(-1.0);
    const struct {
        TRect<int32_t> Area;
        double Heading;
    } cases[] = {
        {TRect<int32_t>(10, 0, 100, 512), 0.0},
        {TRect<int32_t>(0, 0, 100, 512), pi},
        {TRect<int32_t>(0, 10, 100, 100), 3 * pi / 2},
        {TRect<int32_t>(10, 0, 100, 100), pi / 2},
        {EVERYWHERE, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RMG_Valley_Heading(c.Area), c.Heading) << c.Area.X << "," << c.Area.Y;
    }
}

// A body without cells has no edge: rings and valley succeed and change
// nothing.
TEST(RMGBodies, ABodyWithoutEdgeChangesNothing)
{
    BodyWorld w(Picture_With('.', 0, 0));
    ASSERT_TRUE(w.Ready()) << w.World.Error();
    const int32_t before = RMG_Map_Hash();
    EXPECT_TRUE(RMG_Grow_Rings(5, 3, EVERYWHERE, false, 4));
    EXPECT_TRUE(RMG_Grow_Valley(RMG_Settings, 5, 0.5f, EVERYWHERE, w.World.At(4, 4), true));
    EXPECT_EQ(RMG_Map_Hash(), before);
    for (int32_t r = 0; r < 9; ++r) {
        for (int32_t c = 0; c < 9; ++c) {
            ASSERT_EQ(w.Body(c, r), c == 4 && r == 4 ? 1 : 0);
        }
    }
}

}  // namespace
