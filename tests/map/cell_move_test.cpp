// What movers, tunnellers, builders and jump-jets may do in a cell, and the
// cell's geometry.
#include <gtest/gtest.h>

#include "cell_world_fixture.h"
#include "display/dirty_area.h"
#include "display/tactical.h"
#include "locomotion/tube.h"
#include "map/cell_flags.h"
#include "map/cell_geometry.h"

namespace {

using namespace cell_world;

// Owns the tubes a test creates and draws tunnel entrances onto the map. A test must call
// Add_Tubes before it relies on an entrance, because an index with no tube behind it does not
// count as one.
class CellMoveTest : public CellWorldTest {
protected:
    // Runs before the base fixture is torn down. The tubes are deleted through Made, the owning
    // list, and Tubes is then emptied so that no later test finds a pointer to a deleted tube.
    ~CellMoveTest() override
    {
        for (TubeClass* tube : Made) {
            delete tube;
        }
        Tubes.Clear();
    }

    // A new tube enters the global Tubes by being constructed, so after three calls the valid
    // indices are 0 to 2. Made only remembers what has to be deleted.
    void Add_Tubes(int count)
    {
        for (int i = 0; i < count; ++i) {
            Made.push_back(new TubeClass());
        }
    }

    // Tube entrances where the picture has 'T'.
    void Entrances(const Cell& corner, const std::vector<std::string>& rows)
    {
        // Rows run along Y and columns along X from the corner. A cell without a 'T' is written as
        // well, which wipes the entrances of the picture before it.
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                CellClass& cell = *TheMap[Cell(corner.X + int(c), corner.Y + int(r))];
                const bool entrance = rows[r][c] == 'T';
                // An entrance needs both a valid tube index and tunnel land, so the two are set
                // together. Index 0 is the one tube the area test adds.
                cell.TubeIndex = int16_t(entrance ? 0 : -1);
                cell.LandType = entrance ? LAND_TUNNEL : LAND_CLEAR;
            }
        }
    }

    std::vector<TubeClass*> Made;
};

// Shortens the calls that do not care about zones by passing -1 as the required zone, which turns
// that check off. A level of -1 likewise asks for no particular level.
bool Usual(const CellClass& cell, int32_t speed, int32_t movement_zone = 0, int32_t level = -1, bool bridge = true,
           bool infantry = false, bool vehicles = false)
{
    return cell.Is_Clear_To_Move(::SpeedType(speed), infantry, vehicles, -1, movement_zone, level, bridge);
}

TEST_F(CellMoveTest, ClearToMove)
{
    Set_Land(LAND_CLEAR, 1.0f);
    LandCharacteristics[LAND_WATER].Speeds[SPEED_FLOAT] = 1.0f;
    // The rows name overlays by index: this wall is 0 and the crushable fence is 1, so the two
    // must be added in this order.
    OverlayTypeClass& wall = Add_Overlay();
    wall.Wall = true;
    OverlayTypeClass& fence = Add_Overlay();
    fence.Wall = true;
    fence.Crushable = true;

    CellClass& cell = At(20, 20);
    // One cell is rewritten for each row. Occupation 0x05 gives way when infantry is ignored and
    // 0x20 when vehicles are, but 0x40 blocks even with both ignored. A speed of -1 or 8 and a
    // land of 40 lie outside the tables and are refused. A wall stops normal movers; movement zone
    // 2 passes it even on rock, while zone 4 passes only because the fence is crushable.
    const struct Row {
        const char* Name;
        LandType Land;
        uint8_t Occupy;
        int32_t Overlay;
        int32_t Speed;
        int32_t MovementZone;
        bool IgnoreInfantry, IgnoreVehicles;
        bool Expected;
    } rows[] = {
        {"winged over buildings", LAND_ROCK, 0xFF, 0, SPEED_WINGED, 0, false, false, true},
        {"track on clear", LAND_CLEAR, 0, -1, SPEED_TRACK, 0, false, false, true},
        {"track on water", LAND_WATER, 0, -1, SPEED_TRACK, 0, false, false, false},
        {"float on water", LAND_WATER, 0, -1, SPEED_FLOAT, 0, false, false, true},
        {"speed -1", LAND_CLEAR, 0, -1, -1, 0, false, false, false},
        {"speed 8", LAND_CLEAR, 0, -1, 8, 0, false, false, false},
        {"land past the table", LandType(40), 0, -1, SPEED_TRACK, 0, false, false, false},
        {"infantry spots", LAND_CLEAR, 0x05, -1, SPEED_TRACK, 0, false, false, false},
        {"infantry ignored", LAND_CLEAR, 0x05, -1, SPEED_TRACK, 0, true, false, true},
        {"vehicle ignored", LAND_CLEAR, 0x20, -1, SPEED_TRACK, 0, false, true, true},
        {"other object stays", LAND_CLEAR, 0x40, -1, SPEED_TRACK, 0, true, true, false},
        {"wall, normal", LAND_CLEAR, 0, 0, SPEED_TRACK, 0, false, false, false},
        {"wall, destroyer", LAND_ROCK, 0, 0, SPEED_TRACK, 2, false, false, true},
        {"wall, crusher", LAND_CLEAR, 0, 0, SPEED_TRACK, 1, false, false, false},
        {"crushable wall, crusher", LAND_CLEAR, 0, 1, SPEED_TRACK, 4, false, false, true},
    };
    for (const Row& row : rows) {
        cell.LandType = row.Land;
        cell.OccupyFlags = row.Occupy;
        cell.OverlayTypeIndex = row.Overlay;
        EXPECT_EQ(Usual(cell, row.Speed, row.MovementZone, -1, true, row.IgnoreInfantry, row.IgnoreVehicles),
                  row.Expected)
            << row.Name;
    }
}

// A bridge cell at level 2 over water: the deck's occupation counts on the
// deck (level 6 or any), the ground's below, where the land counts again.
TEST_F(CellMoveTest, BridgeLevels)
{
    CellClass& cell = At(20, 20);
    // The deck lies four levels above the ground, so level 2 puts it at 6.
    cell.Level = 2;
    cell.LandType = LAND_WATER;
    cell.Flags2 |= CELL2_BRIDGE_DECK;
    // A ground vehicle, 0x20, does not block the deck, and the water's speed of 0 is not asked
    // about there. Level -1 is treated as the deck while bridges are allowed. Levels 3 and 5 match
    // neither ground nor deck and are refused even with passable water. Level 2 passes below the
    // deck only if the water has a speed and the bridge argument is true.
    const struct Row {
        int32_t Level;
        bool Bridge;
        uint8_t Ground, Deck;
        float Water;
        bool Expected;
    } rows[] = {
        {6, true, 0x20, 0, 0.0f, true},   {6, true, 0, 0x20, 0.0f, false}, {-1, true, 0x20, 0, 0.0f, true},
        {-1, true, 0, 0x80, 0.0f, false}, {2, true, 0, 0, 1.0f, true},     {2, false, 0, 0, 1.0f, false},
        {2, true, 0, 0, 0.0f, false},     {3, true, 0, 0, 1.0f, false},    {5, true, 0, 0, 1.0f, false},
    };
    for (const Row& row : rows) {
        cell.OccupyFlags = row.Ground;
        cell.AltOccupyFlags = row.Deck;
        LandCharacteristics[LAND_WATER].Speeds[SPEED_TRACK] = row.Water;
        EXPECT_EQ(Usual(cell, SPEED_TRACK, 0, row.Level, row.Bridge), row.Expected) << row.Level << " " << row.Bridge;
    }
    // Without a deck a level other than the cell's is refused.
    cell.Flags2 = 0;
    LandCharacteristics[LAND_WATER].Speeds[SPEED_TRACK] = 1.0f;
    // Level 6 was the deck's height; with the flag gone the ground at 2 is the one level left.
    EXPECT_FALSE(Usual(cell, SPEED_TRACK, 0, 6));
    EXPECT_TRUE(Usual(cell, SPEED_TRACK, 0, 2, false));
}

TEST_F(CellMoveTest, ZoneRowDecides)
{
    Set_Land(LAND_CLEAR, 1.0f);
    MapRows.Zone_At = [](const Cell&, int32_t movement_zone, bool) { return movement_zone + 10; };
    const CellClass& cell = At(20, 20);
    EXPECT_TRUE(cell.Is_Clear_To_Move(SPEED_TRACK, false, false, 13, 3, -1, true));
    EXPECT_FALSE(cell.Is_Clear_To_Move(SPEED_TRACK, false, false, 12, 3, -1, true));
}

TEST_F(CellMoveTest, TheMapsOwnZonesDecide)
{
    // Makes sure the map's real zone function is installed, since a replacement like the one in
    // the test above would make the rest meaningless.
    ASSERT_EQ(MapRows.Zone_At, Map_Zone_At);
    Set_Land(LAND_CLEAR, 1.0f);
    // A line of cells four levels up parts the ground on its two sides.
    for (int32_t y = 1; y < 40; ++y) {
        TheMap[Cell(20, y)]->Level = 4;
    }
    // The zones are worked out from the levels, so the rebuild has to come after the ridge is
    // raised.
    ASSERT_TRUE(TheMap.Rebuild_Zone_Data());
    const CellClass& right = At(22, 20);
    const int32_t here = TheMap.Zone_At(Cell(22, 20), 3, false);
    const int32_t there = TheMap.Zone_At(Cell(18, 20), 3, false);
    // If both sides had the same zone, the two expectations below would contradict each other.
    ASSERT_NE(here, there);
    EXPECT_TRUE(right.Is_Clear_To_Move(SPEED_TRACK, false, false, here, 3, -1, false));
    EXPECT_FALSE(right.Is_Clear_To_Move(SPEED_TRACK, false, false, there, 3, -1, false));
}

// From each neighbour and the cell itself; diagonals bent by cliffs two
// levels above the source; far points give -1.
TEST_F(CellMoveTest, DirectionFromCoord)
{
    const CellClass& target = At(20, 20);
    // The odd offsets of 100 and 30 leptons lie inside the cell, so they show that only the cell
    // of a point matters and not its place within it.
    auto from = [](int x, int y) { return Coordinate(x * 256 + 100, y * 256 + 30, 0); };
    // The result is the direction of the step from the point's cell to the target: 0 is north and
    // the numbers go clockwise, so coming from the west gives 2, east. The same cell, or one more
    // than a step away, gives -1.
    const struct Row {
        int X, Y;
        int32_t Expected;
    } rows[] = {
        {19, 20, 2}, {20, 21, 0}, {21, 21, 7}, {19, 19, 3}, {20, 20, -1},
        {21, 19, 5}, {18, 20, -1}, {20, 23, -1}, {400, 400, -1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(target.Direction_From_Coord(from(row.X, row.Y)), row.Expected) << row.X << "," << row.Y;
    }
    // South-east step from (19, 19): A is (20, 19) (east), B is (19, 20).
    At(20, 19).Level = 2;
    // A raised neighbour A turns the diagonal one direction back, from 3 to 2, and a raised B
    // turns it one on, to 4. With both raised the two cancel and 3 returns. A at level 1 is too
    // low to count.
    EXPECT_EQ(target.Direction_From_Coord(from(19, 19)), 2);
    At(19, 20).Level = 2;
    EXPECT_EQ(target.Direction_From_Coord(from(19, 19)), 3);
    At(20, 19).Level = 1;
    EXPECT_EQ(target.Direction_From_Coord(from(19, 19)), 4);
    // North-east step from (19, 21): A is (18, 21), B is (19, 22).
    At(18, 21).Level = 2;
    EXPECT_EQ(target.Direction_From_Coord(from(19, 21)), 0);
}

TEST_F(CellMoveTest, TubeEntrances)
{
    Add_Tubes(3);
    CellClass& cell = At(20, 20);
    // With three tubes this is one past the last index, so it must be refused and not looked up.
    cell.TubeIndex = 3;
    cell.LandType = LAND_TUNNEL;
    EXPECT_FALSE(cell.Is_Tube_Entrance());
    EXPECT_EQ(cell.Get_Tube(), nullptr);
    cell.TubeIndex = 2;
    EXPECT_TRUE(cell.Is_Tube_Entrance());
    cell.LandType = LAND_CLEAR;
    EXPECT_FALSE(cell.Is_Tube_Entrance());
    // Get_Tube goes by the index alone; the land type matters only to Is_Tube_Entrance.
    EXPECT_EQ(cell.Get_Tube(), Tubes[2]);
    cell.TubeIndex = -1;
    EXPECT_EQ(cell.Get_Tube(), nullptr);
    EXPECT_TRUE(cell.Can_Enter_Tube(nullptr));
}

// The cell tested is the centre of each 7 x 7 picture, at (20, 20).
TEST_F(CellMoveTest, TubeAreaTests)
{
    Add_Tubes(1);
    // The neighbour test is true for one or two entrances to the north but false for three in a
    // row, and it does not see the diagonal ones. The block test looks south and east: offsets (0,
    // 0), (2, 1), (1, 2) and (2, 2) count, while (3, 3) is too far and the north is ignored.
    const struct Row {
        const char* Name;
        std::vector<std::string> Picture;
        bool Neighbour, Block;
    } rows[] = {
        {"nothing", {".......", ".......", ".......", ".......", ".......", ".......", "......."}, false, false},
        {"one north", {".......", ".......", "...T...", ".......", ".......", ".......", "......."}, true, false},
        {"one, two north", {".......", "...T...", "...T...", ".......", ".......", ".......", "......."}, true, false},
        {"one, two, three north", {"...T...", "...T...", "...T...", ".......", ".......", ".......", "......."},
         false, false},
        {"two west", {".......", ".......", ".......", ".T.....", ".......", ".......", "......."}, true, false},
        {"here", {".......", ".......", ".......", "...T...", ".......", ".......", "......."}, true, true},
        {"two south-east", {".......", ".......", ".......", ".......", ".......", ".....T.", "......."}, false,
         true},
        {"(2, 1)", {".......", ".......", ".......", ".......", ".....T.", ".......", "......."}, false, true},
        {"(1, 2)", {".......", ".......", ".......", ".......", ".......", "....T..", "......."}, false, true},
        {"(3, 3)", {".......", ".......", ".......", ".......", ".......", ".......", "......T"}, false, false},
    };
    for (const Row& row : rows) {
        Entrances(Cell(17, 17), row.Picture);
        EXPECT_EQ(At(20, 20).Tube_Neighbour_Test(), row.Neighbour) << row.Name;
        EXPECT_EQ(At(20, 20).Tube_Block_Test(), row.Block) << row.Name;
    }
}

TEST_F(CellMoveTest, BurrowBuildAndClearance)
{
    Set_Land(LAND_CLEAR, 1.0f, true);
    Set_Land(LAND_WATER, 1.0f, false);
    CellClass& cell = At(20, 20);
    cell.Level = 2;
    // The two questions differ in what stops them: a no-dig tile, a deck or a bridge gap forbids
    // only digging, water forbids only building, and a ramp forbids both.
    const struct Row {
        const char* Name;
        int32_t Tile;
        uint8_t Slope;
        uint32_t Flags2;
        LandType Land;
        bool Burrow, Build;
    } rows[] = {
        {"flat clear", CLEAR, 0, 0, LAND_CLEAR, true, true},
        {"no-dig set", NO_DIG, 0, 0, LAND_CLEAR, false, true},
        {"clear tile index", CellClass::CLEAR_TILE, 0, 0, LAND_CLEAR, true, true},
        {"ramp", CLEAR, 3, 0, LAND_CLEAR, false, false},
        {"under a deck", CLEAR, 0, CELL2_BRIDGE_DECK, LAND_CLEAR, false, true},
        {"bridge gap", CLEAR, 0, CELL2_BRIDGE_GAP, LAND_CLEAR, false, true},
        {"water", CLEAR, 0, 0, LAND_WATER, true, false},
    };
    for (const Row& row : rows) {
        cell.IsoTileTypeIndex = row.Tile;
        cell.SlopeType = row.Slope;
        cell.Flags2 = row.Flags2;
        cell.LandType = row.Land;
        EXPECT_EQ(cell.Can_Burrow(), row.Burrow) << row.Name;
        EXPECT_EQ(cell.Is_Buildable_Land(), row.Build) << row.Name;
    }
    // Off the local area anything may be dug.
    CellClass& edge = At(1, 20);
    // The same slope that refuses digging in the table, so the answer below can only come from the
    // cell's place at the edge.
    edge.SlopeType = 3;
    EXPECT_TRUE(edge.Can_Burrow());

    cell.SlopeType = 0;
    EXPECT_EQ(cell.Jumpjet_Clearance_Height(), 208);
    // The kind queries find no objects outside a game, so the objects added next would go
    // unnoticed.
    GameActive = true;
    MapObject unit(RTTI_UNIT, cell.Center_Coord());
    cell.Add_Object(&unit, false);
    // The bare ground at level 2 gives 208 and a unit adds 85.
    EXPECT_EQ(cell.Jumpjet_Clearance_Height(), 293);
    MapObject building(RTTI_BUILDING, cell.Center_Coord());
    cell.Add_Object(&building, false);
    MapRows.Building_Height = [](const ObjectClass&) { return 300; };
    // The building's own height takes the place of the unit's 85: 208 + 300 = 508.
    EXPECT_EQ(cell.Jumpjet_Clearance_Height(), 508);
    EXPECT_FALSE(cell.Can_Burrow());
    EXPECT_FALSE(cell.Is_Buildable_Land());
    // Both objects live on the stack, so they leave the chain before they are destroyed; the cell
    // would otherwise keep pointers to them.
    cell.Remove_Object(&building, false);
    cell.Remove_Object(&unit, false);
    GameActive = false;
}

TEST(CellGeometry, StepsAndVectors)
{
    EXPECT_EQ(Cell_In_Direction(Cell(10, 10), 5), Cell(9, 11));
    // Directions wrap by eight in both ways: 13 is 5, 8 is 0 and -1 is 7.
    EXPECT_EQ(Cell_In_Direction(Cell(10, 10), 13), Cell(9, 11));
    EXPECT_EQ(Cell_In_Direction(Cell(10, 10), 8), Cell(10, 9));
    EXPECT_EQ(Cell_In_Direction(Cell(10, 10), -1), Cell(9, 9));
    const Point2D difference = Coord_Minus_2D(Coordinate(512, 768, 100), Coordinate(256, 256, 0));
    EXPECT_EQ(difference.X, 256);
    EXPECT_EQ(difference.Y, 512);
    // Height is left out: 256 * sqrt(2) is about 362.04, cut to 362.
    EXPECT_EQ(Coord_Length_2D(Coordinate(256, 256, 9)), 362);
}

// The cell's rectangle goes to the dirty areas relative to the view; the
// radar row is told the cell.
TEST_F(CellMoveTest, RedrawCell)
{
    // Static, so that the lambda below can write to it without a capture.
    static Cell marked;
    Clear_Dirty_Areas();
    const TRect<int32_t> saved = TacticalRect;
    TacticalRect = TRect<int32_t>(40, 10, 600, 400);
    // No function supplies the cell's rectangle yet, so there is nothing to mark.
    At(20, 20).Redraw_Cell();
    EXPECT_EQ(DirtyAreas.Count(), 0);

    MapRows.Cell_Rect = [](CellClass&) { return TRect<int32_t>(100, 50, 60, 30); };
    MapRows.Radar_Mark_Cell = [](const Cell& cell) { marked = cell; };
    At(20, 20).Redraw_Cell();
    // Must stop the test on failure, because the next line reads the first entry.
    ASSERT_EQ(DirtyAreas.Count(), 1);
    // The view starts at (40, 10), so (100, 50) becomes (60, 40); the size stays as it is.
    EXPECT_EQ(DirtyAreas[0].Rect, TRect<int32_t>(60, 40, 60, 30));
    EXPECT_EQ(marked, Cell(20, 20));
    Clear_Dirty_Areas();
    TacticalRect = saved;
}

}  // namespace
