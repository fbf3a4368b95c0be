// Tile smoothing and the attributes a cell derives from its tile, overlay and
// neighbours.
#include <gtest/gtest.h>

#include "cell_world_fixture.h"
#include "map/cell_flags.h"
#include "map/zone_records.h"

namespace {

using namespace cell_world;

const std::vector<std::pair<char, int32_t>> Legend = {
    {'c', CLEAR}, {'r', ROUGH}, {'g', GREEN_LAT}, {'s', SHORE}, {'w', WATER}, {'R', RAMP_BASE + 1},
};

class CellAttributesTest : public CellWorldTest {};

TEST_F(CellAttributesTest, TheaterLaysOutTheSets)
{
    ASSERT_EQ(IsoTileTypes.Count(), TILE_COUNT);
    EXPECT_EQ(ClearToRoughLat, ROUGH_LAT);
    EXPECT_EQ(RampSmooth, RAMP_SMOOTH);
    EXPECT_EQ(ClearToSandLat, -1);
    EXPECT_EQ(PavedRoads, -1);
}

// The ground steps: the mask's bit is set for each side that is not the
// same ground (bit 0 north, 1 east, 2 south, 3 west).
TEST_F(CellAttributesTest, SmoothTileGroundMasks)
{
    const struct Row {
        const char* Name;
        std::vector<std::string> Picture;
        int32_t Expected;
        bool Changed;
    } rows[] = {
        {"rough all round", {"rrr", "rrr", "rrr"}, ROUGH, false},
        {"clear north and west", {"ccc", "crr", "crr"}, ROUGH_LAT + 9, true},
        {"clear everywhere", {"ccc", "crc", "ccc"}, ROUGH_LAT + 15, true},
        {"green among shore pieces", {"sss", "sgs", "sss"}, GREEN, true},
        {"green lat, water south", {"sss", "sgs", "sws"}, GREEN_LAT + 4, true},
    };
    for (const Row& row : rows) {
        Lay(Cell(19, 19), row.Picture, Legend);
        CellClass& cell = At(20, 20);
        EXPECT_EQ(cell.Smooth_Tile(), row.Changed) << row.Name;
        EXPECT_EQ(cell.IsoTileTypeIndex, row.Expected) << row.Name;
        EXPECT_FALSE(cell.Smooth_Tile()) << row.Name << ": again";
    }
    // Without a sand transition set sand tiles stay as they are.
    SandTile = ROUGH;
    Lay(Cell(19, 19), {"ccc", "crc", "ccc"}, Legend);
    RoughTile = -1;
    ClearToRoughLat = -1;
    EXPECT_FALSE(At(20, 20).Recalc_LAT());
    EXPECT_EQ(At(20, 20).IsoTileTypeIndex, ROUGH);
}

// Ramps: slope 2 looks north and south; flat neighbours pick the smooth
// tiles. A slope of 0 or past the table, or a missing smooth tile, keeps
// the tile.
TEST_F(CellAttributesTest, SmoothTileRamps)
{
    const struct Row {
        uint8_t Slope;
        uint8_t North, South, East, West;
        int32_t Expected;
    } rows[] = {
        {2, 0, 0, 1, 1, RAMP_SMOOTH + 5},
        {2, 1, 1, 0, 0, RAMP_BASE + 1},
        {2, 0, 1, 1, 1, RAMP_SMOOTH + 3},
        {1, 1, 1, 0, 1, RAMP_SMOOTH + 1},
        {4, 0, 1, 1, 1, RAMP_SMOOTH + 10},
        {7, 0, 0, 0, 0, RAMP_BASE + 6},
        {0, 0, 0, 0, 0, RAMP_BASE + 1},
        {21, 0, 0, 0, 0, RAMP_BASE + 1},
        {255, 0, 0, 0, 0, RAMP_BASE + 1},
    };
    for (const Row& row : rows) {
        CellClass& cell = At(20, 20);
        cell.IsoTileTypeIndex = RAMP_BASE + 1;
        cell.SlopeType = row.Slope;
        At(20, 19).SlopeType = row.North;
        At(20, 21).SlopeType = row.South;
        At(21, 20).SlopeType = row.East;
        At(19, 20).SlopeType = row.West;
        cell.Smooth_Tile();
        EXPECT_EQ(cell.IsoTileTypeIndex, row.Expected) << int(row.Slope);
    }
    // A smooth tile that the theater lacks: the tile stays.
    RampSmooth = TILE_COUNT - 2;
    CellClass& cell = At(20, 20);
    cell.IsoTileTypeIndex = RAMP_BASE + 1;
    cell.SlopeType = 2;
    At(20, 19).SlopeType = 0;
    At(20, 21).SlopeType = 0;
    EXPECT_FALSE(cell.Smooth_Tile());
    EXPECT_EQ(cell.IsoTileTypeIndex, RAMP_BASE + 1);
}

// Tile, sub-tile and level cases, each on a fresh cell over flat clear land.
TEST_F(CellAttributesTest, RecalcFromTheTile)
{
    Set_Land(LAND_CLEAR, 1.0f);
    Set_Land(LAND_ROAD, 1.0f);
    const struct Row {
        const char* Name;
        int32_t Tile;
        uint8_t SubTile;
        int32_t Level;
        int32_t ExpectedTile;
        LandType Land;
        uint8_t Slope;
        int8_t ExpectedLevel;
        int8_t HeightOffset;
    } rows[] = {
        {"clear tile", CellClass::CLEAR_TILE, 0, 3, CellClass::CLEAR_TILE, LAND_CLEAR, 0, 1, 0},
        {"negative index", -5, 0, -1, CellClass::CLEAR_TILE, LAND_CLEAR, 0, 1, 0},
        {"index past the list", TILE_COUNT, 0, -1, CellClass::CLEAR_TILE, LAND_CLEAR, 0, 1, 0},
        {"missing sub-tile", HOLE, 1, 3, CellClass::CLEAR_TILE, LAND_CLEAR, 0, 1, 0},
        {"road, level 3", ROAD, 0, 3, ROAD, LAND_ROAD, 0, 3, 0},
        {"road, level kept", ROAD, 0, -1, ROAD, LAND_ROAD, 0, 1, 0},
        {"water", WATER, 0, -1, WATER, LAND_WATER, 0, 1, 0},
        {"raised drawing", TALL, 0, -1, TALL, LAND_CLEAR, 0, 1, 2},
        {"ramp 25 is flat", BAD_RAMP, 0, -1, BAD_RAMP, LAND_CLEAR, 0, 1, 0},
        {"ramp 3, smoothed", RAMP_BASE + 2, 0, -1, RAMP_SMOOTH + 8, LAND_CLEAR, 3, 1, 0},
    };
    for (const Row& row : rows) {
        CellClass& cell = At(20, 20);
        cell.IsoTileTypeIndex = row.Tile;
        cell.IsoTileSubIndex = row.SubTile;
        cell.Level = 1;
        cell.SlopeType = 9;
        cell.TileHeightOffset = 0;
        cell.Recalc_Attributes(row.Level);
        EXPECT_EQ(cell.IsoTileTypeIndex, row.ExpectedTile) << row.Name;
        EXPECT_EQ(cell.LandType, row.Land) << row.Name;
        EXPECT_EQ(cell.SlopeType, row.Slope) << row.Name;
        EXPECT_EQ(cell.Level, row.ExpectedLevel) << row.Name;
        EXPECT_EQ(cell.TileHeightOffset, row.HeightOffset) << row.Name;
    }
}

// The grid entries carry the class and level at the cell's zone index; a
// cell off the local area is class 7.
TEST_F(CellAttributesTest, RecalcWritesTheGrids)
{
    Set_Land(LAND_CLEAR, 1.0f);
    CellClass& cell = At(20, 20);
    cell.IsoTileTypeIndex = WATER;
    cell.Recalc_Attributes(2);
    const int32_t index = (20 + 20 + 1) * 20 + 20;
    EXPECT_EQ(TheMap.Zone_Grid_Index(Cell(20, 20)), index);
    EXPECT_EQ(TheMap.PassabilityGrid[index].Passability, PASSABILITY_WATER);
    EXPECT_EQ(TheMap.PassabilityGrid[index].Level, 2);
    EXPECT_EQ(TheMap.SubzoneGrid[index].Level, 2);

    // The index stays inside the grid.
    EXPECT_EQ(TheMap.Zone_Grid_Index(Cell(-1, -1)), 0);
    EXPECT_EQ(TheMap.Zone_Grid_Index(Cell(400, 400)), TheMap.PassabilityGridSize - 1);

    CellClass& corner = At(1, 20);
    ASSERT_TRUE(TheMap.Cell_Exists(Cell(1, 20)));
    corner.Recalc_Attributes();
    EXPECT_EQ(corner.PassabilityClass, PASSABILITY_OUTSIDE);
}

// First match wins: overlays, then land.
TEST_F(CellAttributesTest, PassabilityClasses)
{
    Set_Land(LAND_CLEAR, 1.0f);
    Set_Land(LAND_ROUGH, 0.01f);
    Set_Land(LAND_ROAD, 0.02f);
    OverlayTypeClass& crushable = Add_Overlay();
    crushable.Crushable = true;
    crushable.Land = LAND_WATER;
    OverlayTypeClass& wall = Add_Overlay();
    wall.Wall = true;
    OverlayTypeClass& rock = Add_Overlay();
    rock.Land = LAND_ROCK;
    OverlayTypeClass& rubble = Add_Overlay();
    rubble.IsRubble = true;
    rubble.Land = LAND_CLEAR;

    const struct Row {
        const char* Name;
        LandType Land;
        int32_t Overlay;
        int32_t Expected;
    } rows[] = {
        {"clear", LAND_CLEAR, -1, PASSABILITY_OPEN},
        {"water", LAND_WATER, -1, PASSABILITY_WATER},
        {"beach", LAND_BEACH, -1, PASSABILITY_BEACH},
        {"wheel 0.01", LAND_ROUGH, -1, PASSABILITY_ROCK},
        {"wheel 0.02", LAND_ROAD, -1, PASSABILITY_OPEN},
        {"crushable on water", LAND_WATER, 0, PASSABILITY_CRUSHABLE},
        {"wall", LAND_CLEAR, 1, PASSABILITY_DESTROYABLE},
        {"overlay land wheel 0", LAND_CLEAR, 2, PASSABILITY_ROCK},
        {"rubble over water land", LAND_WATER, 3, PASSABILITY_OPEN},
        {"overlay naming no type", LAND_WATER, 40, PASSABILITY_WATER},
    };
    for (const Row& row : rows) {
        CellClass& cell = At(20, 20);
        cell.LandType = row.Land;
        cell.OverlayTypeIndex = row.Overlay;
        cell.Recalc_Passability();
        EXPECT_EQ(cell.PassabilityClass, row.Expected) << row.Name;
    }
}

// Ground four levels under a neighbour turns to rock with the rule at 2,
// unless it is road; the short (overlay) form turns any land.
TEST_F(CellAttributesTest, CliffBackImpassability)
{
    Set_Land(LAND_CLEAR, 1.0f);
    Set_Land(LAND_ROAD, 1.0f);
    OverlayTypeClass& railway = Add_Overlay();
    railway.Land = LAND_RAILROAD;
    const struct Row {
        int8_t Rule;
        int32_t Tile;
        int32_t Overlay;
        int8_t Neighbour;
        LandType Expected;
    } rows[] = {
        {2, CLEAR, -1, 4, LAND_ROCK},  {1, CLEAR, -1, 4, LAND_CLEAR}, {0, CLEAR, -1, 4, LAND_CLEAR},
        {2, CLEAR, -1, 3, LAND_CLEAR}, {2, ROAD, -1, 4, LAND_ROAD},   {2, WATER, -1, 4, LAND_ROCK},
        {2, ROAD, 0, 4, LAND_ROCK},
    };
    for (const Row& row : rows) {
        RulesObject.CliffBackImpassability = row.Rule;
        CellClass& cell = At(20, 20);
        cell.IsoTileTypeIndex = row.Tile;
        cell.OverlayTypeIndex = row.Overlay;
        cell.Level = 0;
        At(22, 22).Level = row.Neighbour;
        cell.Recalc_Attributes();
        EXPECT_EQ(cell.LandType, row.Expected) << int(row.Rule) << " tile " << row.Tile << " over " << int(row.Neighbour);
    }
}

// Tunnel tiles hand their tube's facing to the tube row once the row is
// there; a tile animation marks the cell once.
TEST_F(CellAttributesTest, TunnelTilesMakeTubes)
{
    static std::vector<int32_t> facings;
    facings.clear();
    MapRows.Create_Tube = [](CellClass&, int32_t facing) { facings.push_back(facing); };
    for (int32_t p = 0; p < 4; ++p) {
        CellClass& cell = At(20, 20);
        cell.IsoTileTypeIndex = TUNNEL + p;
        cell.Recalc_Attributes();
        EXPECT_EQ(cell.LandType, LAND_TUNNEL);
    }
    EXPECT_EQ(facings, (std::vector<int32_t>{2, 4, 6, 0}));
}

}  // namespace
