#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "map/cell.h"
#include "map/generator/rmg_grid.h"
#include "map/generator/rmg_random.h"
#include "map/map.h"
#include "map/theater/tile_sets.h"
#include "mapgen/rmg_generate.h"
#include "mapgen/rmg_hash.h"
#include "mapgen/rmg_sea.h"
#include "mapgen/rmg_settings.h"
#include "mapgen_fixture.h"
#include "world/test_world.h"

namespace {

// Count 4 makes 2 x 2 areas; 5 makes 3 columns in 2 rows, the short row
// shifted by half an item; either strip direction.
TEST(RMGSea, SplitAreaRows)
{
    const TRect<int32_t> area(0, 0, 60, 60);
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        RMG_Random_Reseed(seed);
        std::vector<TRect<int32_t>> four;
        RMG_Split_Area(four, 4, area);
        ASSERT_EQ(four.size(), 4u);
        for (const TRect<int32_t>& r : four) {
            EXPECT_EQ(r.Width, 26);
            EXPECT_EQ(r.Height, 26);
        }
        std::vector<TRect<int32_t>> five;
        RMG_Split_Area(five, 5, area);
        ASSERT_EQ(five.size(), 5u);
        // Items of a third along the rows, rows of half across.
        const bool vertical = five[0].Width == 26;
        for (const TRect<int32_t>& r : five) {
            EXPECT_EQ(vertical ? r.Height : r.Width, 16) << seed;
            EXPECT_EQ(vertical ? r.Width : r.Height, 26) << seed;
        }
        // The short row starts half an item (10) in.
        int32_t shifted = 0;
        for (const TRect<int32_t>& r : five) {
            shifted += (vertical ? r.Y : r.X) == 12 ? 1 : 0;
        }
        EXPECT_EQ(shifted, 1) << seed;
    }
}

TestWorld Sea_World()
{
    return TestWorld::From_Text("world sea\npicture\n..........\n..........\n..........\n..........\n..........\n");
}

// A grid bound to the world's cells, body 1 next, for the scope.
class BoundGrid {
public:
    BoundGrid()
    {
        if (RMG_Grid_Alloc_For_Map()) {
            RMG_Settings.WaterBodies = 1;
        }
    }
    ~BoundGrid()
    {
        RMG_Grid_Free();
        RMG_Settings_Init();
    }
    BoundGrid(const BoundGrid&) = delete;
    BoundGrid& operator=(const BoundGrid&) = delete;
    bool Ready() const { return RMG_Grid != nullptr; }
};

// A grower looking for a random start on a map without free water tries
// 199 cells, then gives up having changed nothing; an area less than a cell
// wide grows nothing and draws nothing.
TEST(RMGSea, GrowersWithoutRoomChangeNothing)
{
    TestWorld w = Sea_World();
    ASSERT_TRUE(w.Loaded()) << w.Error();
    BoundGrid grid;
    ASSERT_TRUE(grid.Ready());
    RMG_Random_Reseed(3);
    const int32_t before = RMG_Map_Hash();
    EXPECT_EQ(RMG_Grow_Land(RMG_Settings, 500, RMG_No_Area, Cell(), false, Cell(), 0.25, false), 0);
    EXPECT_EQ(RMG_Map_Hash(), before);
    EXPECT_EQ(RMG_Settings.WaterBodies, 1);

    RMG_Random_Reseed(3);
    const uint32_t next = RMG_Random();
    RMG_Random_Reseed(3);
    for (const TRect<int32_t>& empty : {TRect<int32_t>(5, 5, 0, 10), TRect<int32_t>(5, 5, 10, -1)}) {
        EXPECT_EQ(RMG_Grow_Land(RMG_Settings, 500, empty, Cell(), true, Cell(30, 30), 0.75, true), 0);
    }
    EXPECT_EQ(RMG_Random(), next);
}

// Land grown into a flooded map: at least 400 cells, laid as clear land of
// its body; the cost at the area's centre is 0.
TEST(RMGSea, LandGrowsIntoTheSea)
{
    TestWorld w = Sea_World();
    ASSERT_TRUE(w.Loaded()) << w.Error();
    BoundGrid grid;
    ASSERT_TRUE(grid.Ready());
    TheMap.Reset_Cell_Iterator();
    while (CellClass* const cell = TheMap.Next_Cell()) {
        cell->IsoTileTypeIndex = WaterSet;
    }
    const TRect<int32_t> area(TheMap.LocalRect.X, TheMap.LocalRect.Y, TheMap.LocalRect.Width,
                              TheMap.LocalRect.Height);
    const Cell centre(TheMap.MapRect.Width / 2 + TheMap.MapRect.Height / 2 + 1,
                      TheMap.MapRect.Width / 2 + TheMap.MapRect.Height / 2);
    EXPECT_EQ(RMG_Land_Cost(Cell(3, 4), centre, area, centre, 1.0f, 1.2f), 0.0f);
    RMG_Random_Reseed(11);
    const int32_t made = RMG_Grow_Land(RMG_Settings, 10, RMG_No_Area, centre, false, centre, 0.25, false);
    EXPECT_GE(made, 400);
    EXPECT_EQ(RMG_Settings.WaterBodies, 2);
    int32_t land = 0;
    TheMap.Reset_Cell_Iterator();
    while (CellClass* const cell = TheMap.Next_Cell()) {
        if (RMGCell_Get_Value(cell->MapCoords) == 1) {
            ++land;
            ASSERT_FALSE(cell->Is_Water_Or_Shore_Tile());
        }
    }
    EXPECT_GE(land, 400);
    EXPECT_EQ(RMGCell_Get_Value(centre), 1);
}

// Green spreading takes a third of the clear cells next to green ones, at
// most 1000.
TEST(RMGSea, GreenSpreadsFromTheShoreStrips)
{
    TestWorld w = Sea_World();
    ASSERT_TRUE(w.Loaded()) << w.Error();
    BoundGrid grid;
    ASSERT_TRUE(grid.Ready());
    CellClass& seed = w.Cell(4, 2);
    seed.IsoTileTypeIndex = GreenTile;
    RMG_Random_Reseed(2);
    RMG_Prepare_Land(RMG_Settings);
    // Four clear neighbours: one of them turns green.
    int32_t green = 0;
    TheMap.Reset_Cell_Iterator();
    while (CellClass* const cell = TheMap.Next_Cell()) {
        green += cell->IsoTileTypeIndex == GreenTile ? 1 : 0;
    }
    EXPECT_EQ(green, 2);
}

// A two-by-two block of plain water takes the block tile m / 40 of its
// draw, 7 for m = 240 and 6 for m = 241 (the seed is found whose draws give
// m).
TEST(RMGSea, FinishWaterBlockTiles)
{
    const struct {
        int32_t M, Index;
    } cases[] = {{239, 5}, {240, 7}, {241, 6}};
    for (const auto& c : cases) {
        uint32_t seed = 1;
        for (;; ++seed) {
            RMG_Random_Reseed(seed);
            if (RMG_Random_Between(1, 10) != 1 && RMG_Random_Between(0, 241) == c.M) {
                break;
            }
        }
        TestWorld w = TestWorld::From_Text("world water\npicture\n....\n.~~.\n.~~.\n....\n");
        ASSERT_TRUE(w.Loaded()) << w.Error();
        RMG_Random_Reseed(seed);
        RMG_Finish_Water(RMG_Settings);
        for (int32_t n = 0; n < 4; ++n) {
            const CellClass& cell = w.Cell(1 + n % 2, 1 + n / 2);
            EXPECT_EQ(cell.IsoTileTypeIndex, WaterSet + c.Index) << c.M;
            EXPECT_EQ(cell.IsoTileSubIndex, n) << c.M;
        }
    }
}

// The water maps' sea and land as generated from demo data, checked
// against tests/mapgen/golden_water.txt (twice in one process).
TEST(RMGSea, GoldenWaterHashes)
{
    UserFolderScope folder;
    std::ifstream in(XE_GOLDEN_WATER);
    ASSERT_TRUE(in) << XE_GOLDEN_WATER;
    std::string line;
    int32_t rows = 0;
    std::ostringstream now;
    bool update = std::getenv("XE_UPDATE_GOLDEN") != nullptr;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            now << line << "\n";
            continue;
        }
        int32_t type = 0, seed = 0;
        long long expected = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %d %lld", &type, &seed, &expected), 3) << line;
        MapSeedClass settings;
        settings.NumPlayers = 4;
        settings.Width = 1;
        settings.Height = 1;
        settings.MapType = type;
        settings.Seed = seed;
        int32_t hashes[2] = {};
        for (int32_t& hash : hashes) {
            RMGStepScope scope;
            scope.Clear_From(8);
            TestWorld world = TestWorld::From_Seed(settings, "demo4", 2);
            ASSERT_TRUE(world.Loaded()) << world.Error();
            hash = RMG_Map_Hash();
        }
        EXPECT_EQ(hashes[0], hashes[1]) << line;
        if (!update) {
            EXPECT_EQ(hashes[0], int32_t(expected)) << "type " << type << " seed " << seed;
        }
        now << type << " " << seed << " " << hashes[0] << "\n";
        ++rows;
    }
    EXPECT_EQ(rows, 6);
    in.close();
    if (update) {
        std::ofstream(XE_GOLDEN_WATER) << now.str();
    }
    RMG_Settings_Init();
}

}  // namespace
