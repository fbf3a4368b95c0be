// Which theater tile set a cell's tile belongs to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/cell.h"
#include "map/map.h"
#include "map/theater/tile_sets.h"
#include "tile_fixture.h"

namespace {

using Predicate = bool (CellClass::*)() const;

// Every set start is missing while a test runs, and as it was afterwards.
class CellTilesTest : public ::testing::Test {
protected:
    CellTilesTest()
    {
        for (const TheaterSetKey& key : Theater_Set_Keys()) {
            Saved.push_back(*key.Global);
            *key.Global = key.Default;
        }
    }
    ~CellTilesTest() override
    {
        for (size_t i = 0; i < Saved.size(); ++i) {
            *Theater_Set_Keys()[i].Global = Saved[i];
        }
    }

    bool Ask(Predicate predicate, int32_t tile, uint8_t subtile = 0)
    {
        Cell.IsoTileTypeIndex = tile;
        Cell.IsoTileSubIndex = subtile;
        return (Cell.*predicate)();
    }

    std::vector<int32_t> Saved;
    CellClass Cell;
};

// Each predicate over each set it tests: nothing while the set is missing,
// then exactly the set's tiles from its start.
TEST_F(CellTilesTest, PredicatesCoverTheirSetsOnly)
{
    const struct Row {
        const char* Name;
        Predicate Test;
        int32_t* Start;
        int32_t Count;
    } rows[] = {
        {"water", &CellClass::Is_Water_Set_Tile, &WaterSet, 14},
        {"ramp base", &CellClass::Is_Ramp_Tile, &RampBase, 20},
        {"ramp smooth", &CellClass::Is_Ramp_Tile, &RampSmooth, 12},
        {"shore", &CellClass::Is_Shore_Tile, &ShorePieces, 42},
        {"water or shore: shore", &CellClass::Is_Water_Or_Shore_Tile, &ShorePieces, 42},
        {"water or shore: water", &CellClass::Is_Water_Or_Shore_Tile, &WaterSet, 14},
        {"water or shore: east fall", &CellClass::Is_Water_Or_Shore_Tile, &WaterfallEast, 4},
        {"water or shore: west fall", &CellClass::Is_Water_Or_Shore_Tile, &WaterfallWest, 4},
        {"water or shore: south fall", &CellClass::Is_Water_Or_Shore_Tile, &WaterfallSouth, 4},
        {"water or shore: north fall", &CellClass::Is_Water_Or_Shore_Tile, &WaterfallNorth, 4},
        {"misc pave", &CellClass::Is_Misc_Pave_Tile, &MiscPaveTile, 14},
        {"pave", &CellClass::Is_Pave_Tile, &PaveTile, 16},
        {"dirt junction", &CellClass::Is_Dirt_Road_Tile, &DirtRoadJunction, 11},
        {"dirt curve", &CellClass::Is_Dirt_Road_Tile, &DirtRoadCurve, 24},
        {"dirt straight", &CellClass::Is_Dirt_Road_Tile, &DirtRoadStraight, 66},
        {"paved road", &CellClass::Is_Paved_Road_Tile, &PavedRoads, 15},
        {"paved road end", &CellClass::Is_Paved_Road_End_Tile, &PavedRoadEnds, 4},
        {"paved road slope", &CellClass::Is_Paved_Road_Slope_Tile, &PavedRoadSlopes, 4},
        {"median", &CellClass::Is_Median_Tile, &Medians, 14},
        {"bridge", &CellClass::Is_Bridge_Tile, &BridgeSet, 16},
        {"wood bridge", &CellClass::Is_Wood_Bridge_Tile, &WoodBridgeSet, 16},
        {"clear to sand", &CellClass::Is_Clear_To_Sand_Tile, &ClearToSandLat, 16},
        {"green", &CellClass::Is_Green_Tile, &GreenTile, 1},
        {"clear to green", &CellClass::Is_Green_Tile, &ClearToGreenLat, 16},
        {"destroyable cliff", &CellClass::Is_Destroyable_Cliff, &DestroyableCliffs, 2},
        {"cliff-like: cliff", &CellClass::Is_Cliff_Like, &CliffSet, 40},
        {"cliff-like: ramps", &CellClass::Is_Cliff_Like, &CliffRamps, 20},
        {"cliff-like: caves", &CellClass::Is_Cliff_Like, &WaterCaves, 4},
        {"cliff-like: bridge", &CellClass::Is_Cliff_Like, &BridgeSet, 16},
        {"cliff-like: wood bridge", &CellClass::Is_Cliff_Like, &WoodBridgeSet, 16},
        {"cliff-like: destroyable", &CellClass::Is_Cliff_Like, &DestroyableCliffs, 2},
        {"cliff-like: water cliffs", &CellClass::Is_Cliff_Like, &WaterCliffs, 28},
    };
    for (const Row& row : rows) {
        const int32_t missing = *row.Start;
        for (const int32_t tile : {-2, -1, 0, 1, 100, 65535}) {
            EXPECT_FALSE(Ask(row.Test, tile)) << row.Name << " missing, tile " << tile;
        }
        *row.Start = 100;
        EXPECT_FALSE(Ask(row.Test, 99)) << row.Name;
        EXPECT_TRUE(Ask(row.Test, 100)) << row.Name;
        EXPECT_TRUE(Ask(row.Test, 100 + row.Count - 1)) << row.Name;
        EXPECT_FALSE(Ask(row.Test, 100 + row.Count)) << row.Name;
        *row.Start = missing;
    }
}

TEST_F(CellTilesTest, ClearTileAndGround)
{
    for (const int32_t tile : {0, 65535}) {
        EXPECT_TRUE(Ask(&CellClass::Is_Clear_Tile, tile)) << tile;
    }
    for (const int32_t tile : {-1, 1, 65534}) {
        EXPECT_FALSE(Ask(&CellClass::Is_Clear_Tile, tile)) << tile;
    }
    // Without a water set every tile is ground, the clear tile 0 too.
    EXPECT_TRUE(Ask(&CellClass::Is_Clear_Tile, 0) && Cell.On_Ground());
    WaterSet = 10;
    Cell.IsoTileTypeIndex = 23;
    EXPECT_FALSE(Cell.On_Ground());
    Cell.IsoTileTypeIndex = 24;
    EXPECT_TRUE(Cell.On_Ground());
}

// The end tiles of a waterfall are cliffs but on two sides; the middle ones
// always. A waterfall's "no" is final, for cells and for the map.
TEST_F(CellTilesTest, WaterfallSides)
{
    const struct {
        const char* Name;
        int32_t* Start;
        int32_t Open[2];
    } falls[] = {
        {"east", &WaterfallEast, {0, 4}},
        {"west", &WaterfallWest, {1, 3}},
        {"south", &WaterfallSouth, {0, 1}},
        {"north", &WaterfallNorth, {2, 3}},
    };
    for (const auto& fall : falls) {
        *fall.Start = 200;
        // Water cliffs over the same tiles do not overrule the waterfall.
        WaterCliffs = 200;
        for (int32_t side = 0; side <= 5; ++side) {
            const bool open = side == fall.Open[0] || side == fall.Open[1];
            for (const int32_t piece : {0, 3}) {
                EXPECT_EQ(Ask(&CellClass::Is_Cliff_Like, 200 + piece, uint8_t(side)), !open)
                    << fall.Name << " piece " << piece << " side " << side;
                EXPECT_EQ(MapClass::Is_Cliff_Tile(200 + piece, side), !open) << fall.Name;
            }
            for (const int32_t piece : {1, 2}) {
                EXPECT_TRUE(Ask(&CellClass::Is_Cliff_Like, 200 + piece, uint8_t(side))) << fall.Name;
                EXPECT_TRUE(MapClass::Is_Cliff_Tile(200 + piece, side)) << fall.Name;
            }
        }
        WaterCliffs = -1;
        EXPECT_FALSE(Ask(&CellClass::Is_Cliff_Like, 204)) << fall.Name;
        *fall.Start = -1;
    }
}

TEST_F(CellTilesTest, MapTileTests)
{
    // Missing sets hold no tile: -1 is no shore and no cliff.
    EXPECT_FALSE(MapClass::Is_Shore_Tile(-1));
    EXPECT_FALSE(MapClass::Is_Cliff_Tile(-1, 0));
    ShorePieces = 50;
    EXPECT_TRUE(MapClass::Is_Shore_Tile(91));
    EXPECT_FALSE(MapClass::Is_Shore_Tile(92));
    CliffSet = 0;
    CliffRamps = 40;
    WaterCaves = 60;
    EXPECT_TRUE(MapClass::Is_Cliff_Tile(39, 0));
    EXPECT_TRUE(MapClass::Is_Cliff_Tile(59, 0));
    // The map's test stops at the cliff ramps; the cell's goes on.
    EXPECT_FALSE(MapClass::Is_Cliff_Tile(60, 0));
    EXPECT_TRUE(Ask(&CellClass::Is_Cliff_Like, 60));
}

// The variant of a tile's cell comes from the tile's first cell divided by
// the tile's size (sub-tile 0 takes its own cell as it is).
TEST_F(CellTilesTest, VariantsFollowTheTilesFirstCell)
{
    const tile_fixture::Bytes file = tile_fixture::Hand_Made_Tile();
    IsometricTileTypeClass tile(0, -9, 0, "tile01", false);
    tile.Take_Image(file.data(), int32_t(file.size()), false);
    for (const int32_t count : {3, 8}) {
        Cell.MapCoords = ::Cell(5, 10);
        Cell.IsoTileSubIndex = 0;
        const int32_t expected = Cell.Tile_Variant(0, count);
        EXPECT_GE(expected, 0);
        EXPECT_LT(expected, count <= 4 ? 4 : 8);
        for (int32_t n = 1; n < 4; ++n) {
            Cell.MapCoords = ::Cell(10 + n % 2, 20 + n / 2);
            Cell.IsoTileSubIndex = uint8_t(n);
            EXPECT_EQ(Cell.Tile_Variant(0, count), expected) << count << " " << n;
        }
    }
    // A tile without its file shows variant 0.
    Cell.IsoTileSubIndex = 1;
    EXPECT_EQ(Cell.Tile_Variant(1, 8), 0);
}

}  // namespace
