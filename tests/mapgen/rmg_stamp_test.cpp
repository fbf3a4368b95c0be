/*
 * Checks how RMG_Stamp_Tile writes a tile to the map and how RMG_Area_Is_Clear and
 * RMG_Area_Is_Flat_Clear judge an area. SetUp makes a small map, a grid for the region values and
 * three tile types, of which just type 1 gets an image. A stamp shows in two places, the cell's
 * own fields and the grid's region value, so the tests read both. The tile list, the grid and the
 * set numbers are globals, which TearDown empties or puts back.
 */
#include "mapgen/rmg_stamp.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "map/generator/rmg_grid.h"
#include "map/map_fixture.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_sets.h"
#include "map/theater/tile_writer.h"

namespace {

class Stamping : public MapTest {
protected:
    void SetUp() override
    {
        Make_Map(20, 20, 4);
        ASSERT_TRUE(RMG_Grid_Alloc(TheMap.MapRect.Width + TheMap.MapRect.Height));
        // A 2 x 2 tile whose third cell is a hole: heights 0, 1, -, 3 and
        // slopes 0, 2, -, 4.
        TileImage tile;
        tile.Width = 2;
        tile.Height = 2;
        // Height is n and RampType 2 * n, so sub-tiles 0, 1 and 3 carry heights 0, 1, 3 and slopes
        // 0, 2, 6. A mixed-up index or field then shows in the result.
        for (int32_t n = 0; n < 4; ++n) {
            if (n == 2) {
                tile.SubTiles.push_back(std::nullopt);
                continue;
            }
            TileSubTileImage sub;
            Default_SubTile_Box(n % 2, n / 2, 2, sub.X, sub.Y);
            sub.Height = int8_t(n);
            sub.RampType = int8_t(2 * n);
            tile.SubTiles.push_back(sub);
        }
        ASSERT_TRUE(Build_Tile_Image(tile, File));
        for (int32_t i = 0; i < 3; ++i) {
            Types.push_back(std::make_unique<IsometricTileTypeClass>(i, 0, 0, "RMGT", false));
        }
        // Take_Image gets a bare pointer into File, so File is a member and stays unchanged while
        // the types live.
        Types[1]->Take_Image(File.data(), int32_t(File.size()), false);
        ASSERT_EQ(Types[1]->Width, 2);
        Kept[0] = PavedRoads;
        Kept[1] = PavedRoadEnds;
        Kept[2] = PaveTile;
        Kept[3] = MiscPaveTile;
    }
    void TearDown() override
    {
        PavedRoads = Kept[0];
        PavedRoadEnds = Kept[1];
        PaveTile = Kept[2];
        MiscPaveTile = Kept[3];
        Types.clear();
        IsoTileTypes.Clear();
        RMG_Grid_Free();
    }
    // A row of the cell array is 512 wide: (3, 2) is entry 2 * 512 + 3 = 1027. There is no bounds
    // check, so the cell must exist.
    static CellClass& At(int32_t x, int32_t y) { return *TheMap.Cells[(y << 9) + x]; }

    std::vector<uint8_t> File;
    std::vector<std::unique_ptr<IsometricTileTypeClass>> Types;
    int32_t Kept[4] = {};
};

TEST_F(Stamping, ATileWritesItsSubTilesAndSkipsItsHoles)
{
    const Cell o = Cell_With_Room(3);
    // The tile's hole falls on this cell. No sub-tile has height 9, so a write here would be seen.
    At(o.X, o.Y + 1).Level = 9;
    RMG_Stamp_Tile(1, o, 5, 4);
    const struct {
        int32_t Dx, Dy, Sub, Level, Slope, Tile, Region;
    } expected[] = {
        {0, 0, 0, 0, 0, 1, 5},
        {1, 0, 1, 1, 2, 1, 5},
        {0, 1, 0, 9, 0, CellClass::CLEAR_TILE, 0},  // the hole: untouched
        {1, 1, 3, 3, 6, 1, 5},
    };
    for (const auto& e : expected) {
        const CellClass& cell = At(o.X + e.Dx, o.Y + e.Dy);
        EXPECT_EQ(cell.IsoTileSubIndex, e.Sub) << e.Dx << "," << e.Dy;
        EXPECT_EQ(cell.Level, e.Level) << e.Dx << "," << e.Dy;
        EXPECT_EQ(cell.SlopeType, e.Slope) << e.Dx << "," << e.Dy;
        EXPECT_EQ(cell.IsoTileTypeIndex, e.Tile) << e.Dx << "," << e.Dy;
        EXPECT_EQ(RMGCell_Get_Value(Cell(o.X + e.Dx, o.Y + e.Dy)), e.Region) << e.Dx << "," << e.Dy;
    }
    // Base -1 keeps the levels.
    At(o.X + 1, o.Y + 1).Level = 7;
    RMG_Stamp_Tile(1, o, 6, -1);
    EXPECT_EQ(At(o.X + 1, o.Y + 1).Level, 7);
    EXPECT_EQ(RMGCell_Get_Value(Cell(o.X + 1, o.Y + 1)), 6);
    // A type without a template and an index outside the list write nothing.
    RMG_Stamp_Tile(2, o, 8, 4);
    RMG_Stamp_Tile(99, o, 8, 4);
    // The 6 is left from the stamp before; an 8 would mean that one of the two calls wrote.
    EXPECT_EQ(RMGCell_Get_Value(o), 6);
}

TEST_F(Stamping, ATileAcrossTheEdgeIsCutOff)
{
    // At the diamond's top corner only (W, 1) of the tile's four cells
    // lies inside.
    const int32_t w = TheMap.MapRect.Width;
    for (const Cell outside : {Cell(w - 1, 0), Cell(w, 0), Cell(w - 1, 1)}) {
        ASSERT_FALSE(RMG_In_Map(outside));
    }
    ASSERT_TRUE(RMG_In_Map(Cell(w, 1)));
    // The origin itself lies outside, so the stamp has to test cell by cell: sub-tile 3 lands one
    // right and one down, on (W, 1), and is written.
    RMG_Stamp_Tile(1, Cell(w - 1, 0), 3, 4);
    EXPECT_EQ(At(w, 1).IsoTileTypeIndex, 1);
    EXPECT_EQ(At(w, 1).IsoTileSubIndex, 3);
    EXPECT_EQ(RMGCell_Get_Value(Cell(w, 1)), 3);
    EXPECT_EQ(RMGCell_Get_Value(Cell(w - 1, 1)), 0);
}

TEST_F(Stamping, AreasTestTheirCornersAndEveryCell)
{
    PavedRoads = 40;
    PavedRoadEnds = 60;
    PaveTile = 80;
    MiscPaveTile = 100;
    const Cell o = Cell_With_Room(4);
    const TRect<int32_t> area(o.X, o.Y, 4, 4);
    EXPECT_TRUE(RMG_Area_Is_Clear(area, false, false));
    EXPECT_TRUE(RMG_Area_Is_Flat_Clear(area, false));

    // Column 2, row 1 is no corner of the 4 x 4 area, so testing the corners alone would miss a
    // bad tile here.
    CellClass& cell = At(o.X + 2, o.Y + 1);
    struct Case {
        int32_t Tile;
        int32_t Level;
        bool Clear[4];  // (roads, ends): (no, no), (yes, no), (no, yes), (yes, yes)
        bool Flat[2];   // roads no, yes
    };
    const Case cases[] = {
        {80, 4, {true, true, true, true}, {true, true}},       // pave
        {100, 4, {true, true, true, true}, {true, true}},      // misc pave
        {40, 4, {false, true, false, true}, {false, true}},    // a road
        {60, 4, {false, false, true, true}, {false, true}},    // a road end
        {5, 4, {false, false, false, false}, {false, false}},  // another tile
        {0, 6, {true, true, true, true}, {false, false}},      // clear, higher
    };
    for (const Case& k : cases) {
        cell.IsoTileTypeIndex = k.Tile;
        cell.Level = int8_t(k.Level);
        // Bit 0 of f allows roads and bit 1 road ends: f = 2 is (no, yes), so tile 60 passes and
        // tile 40 fails.
        for (int32_t f = 0; f < 4; ++f) {
            EXPECT_EQ(RMG_Area_Is_Clear(area, f & 1, f & 2), k.Clear[f]) << k.Tile << " flags " << f;
        }
        // The flat test has one flag for roads and road ends together, and it looks at levels too:
        // the clear tile at level 6 passes above and fails here.
        EXPECT_EQ(RMG_Area_Is_Flat_Clear(area, false), k.Flat[0]) << k.Tile;
        EXPECT_EQ(RMG_Area_Is_Flat_Clear(area, true), k.Flat[1]) << k.Tile;
    }
    cell.IsoTileTypeIndex = CellClass::CLEAR_TILE;
    cell.Level = 4;

    // A corner outside fails though every cell inside is clear; an empty
    // area whose corners pass holds nothing that fails.
    const int32_t w = TheMap.MapRect.Width;
    EXPECT_FALSE(RMG_Area_Is_Clear(TRect<int32_t>(w, 0, 2, 3), true, true));
    EXPECT_FALSE(RMG_Area_Is_Flat_Clear(TRect<int32_t>(w, 0, 2, 3), true));
    EXPECT_TRUE(RMG_Area_Is_Clear(TRect<int32_t>(o.X + 1, o.Y + 1, 0, 3), false, false));
    EXPECT_TRUE(RMG_Area_Is_Flat_Clear(TRect<int32_t>(o.X + 1, o.Y + 1, 3, 0), false));
}

}  // namespace
