#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_fixture.h"
#include "objects/core/techno.h"
#include "rules/movement_zone_type.h"
#include "rules/unit_type.h"
#include "tile_fixture.h"
#include "world/test_world.h"

namespace {

std::string World_Of(const std::vector<std::string>& rows)
{
    std::string text = "world queries\npicture\n";
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

std::vector<Cell> Spots(const DynamicVectorClass<Cell>& spots)
{
    std::vector<Cell> out;
    for (int32_t i = 0; i < spots.Count(); ++i) {
        out.push_back(spots[i]);
    }
    return out;
}

// A lake of 12 cells, a pond of 4 and one of 4 more: the lake wins whoever
// comes first, and a dry world has no water zone at all.
TEST(WaterQueries, LargestWaterZoneCountsTheBiggestBody)
{
    {
        // Water on the picture's border would run on past it.
        TestWorld w = TestWorld::From_Text(World_Of({
            "..........",
            ".~~.......",
            ".~~.......",
            "..........",
            "....~~~~..",
            "....~~~~..",
            "....~~~~..",
            "..........",
            ".~~....~~.",
            ".~~....~~.",
            "..........",
        }));
        ASSERT_TRUE(w.Loaded()) << w.Error();
        int32_t zone = -7;
        EXPECT_EQ(TheMap.Largest_Water_Zone(zone), 12);
        EXPECT_EQ(zone, TheMap.Zone_At(w.At(5, 5), MZONE_WATER, false));
        EXPECT_NE(zone, TheMap.Zone_At(w.At(1, 1), MZONE_WATER, false));
    }
    {
        TestWorld w = TestWorld::From_Text(World_Of({"....", "...."}));
        ASSERT_TRUE(w.Loaded()) << w.Error();
        int32_t zone = 5;
        EXPECT_EQ(TheMap.Largest_Water_Zone(zone), 0);
        EXPECT_EQ(zone, -1);
    }
}

// Around a shore cell left of a 6 x 4 lake: ring 1 meets the lake's first
// column at rows 1..3; a spot must hold its whole rectangle in water.
TEST(WaterQueries, WaterSpotsRingByRing)
{
    TestWorld w = TestWorld::From_Text(World_Of({
        "..........",
        "..~~~~~~..",
        "..~~~~~~..",
        "..~~~~~~..",
        "..~~~~~~..",
        "..........",
    }));
    ASSERT_TRUE(w.Loaded()) << w.Error();
    const int32_t lake = TheMap.Zone_At(w.At(3, 2), MZONE_WATER, false);
    struct Case {
        const char* Name;
        int32_t Radius, Enough, Width, Height;
        std::vector<std::pair<int32_t, int32_t>> Expected;  // picture cells, in order
    };
    const Case cases[] = {
        {"radius 0 looks nowhere", 0, 0, 1, 1, {}},
        // The three of ring 1 already pass `enough`: ring 2 is not walked.
        {"a whole ring before stopping", 5, 1, 1, 1, {{2, 1}, {2, 2}, {2, 3}}},
        {"rectangles reaching the shore", 1, 9, 1, 4, {{2, 1}}},
        {"two wide, two high", 1, 9, 2, 2, {{2, 1}, {2, 2}, {2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DynamicVectorClass<Cell> out;
        TheMap.Find_Water_Spots(w.At(1, 2), c.Radius, c.Enough, MZONE_WATER, lake, out, c.Width, c.Height);
        std::vector<Cell> expected;
        for (const auto& [col, row] : c.Expected) {
            expected.push_back(w.At(col, row));
        }
        EXPECT_EQ(Spots(out), expected);
    }
    // Ring 2 reaches the lake's second column: more spots when ring 1 did
    // not suffice.
    DynamicVectorClass<Cell> wide;
    TheMap.Find_Water_Spots(w.At(1, 2), 2, 3, MZONE_WATER, lake, wide, 1, 1);
    EXPECT_GT(wide.Count(), 3);
}

// A 2 x 2 base area of clear ground, spoiled one way at a time.
TEST(AreaQueries, AreaClearForAHouse)
{
    TestWorld w = TestWorld::From_Text(World_Of({
        "........",
        "........",
        "........",
        ".....~..",
        "........",
    }));
    ASSERT_TRUE(w.Loaded()) << w.Error();
    const Cell corner = w.At(1, 1);
    const TRect<int32_t> base(corner.X, corner.Y, 2, 2);

    // A cell outside the local area, straight left of the picture, with
    // the fields of open ground.
    Cell outside = w.At(0, 1);
    while (TheMap.In_Local_Area(outside, true) && outside.X > 0) {
        outside.X -= 1;
    }
    ASSERT_FALSE(TheMap.In_Local_Area(outside, true));
    ASSERT_TRUE(TheMap.In_Map(outside));
    TheMap[outside]->PassabilityClass = 0;

    struct Case {
        const char* Name;
        TRect<int32_t> Rect;
        int32_t House;
        std::function<void(CellClass&)> Spoil;  // applied to the rectangle's last cell
        bool Expected;
    };
    const auto none = [](CellClass&) {};
    const Case cases[] = {
        {"clear", base, 3, none, true},
        {"the house's mark", base, 3, [](CellClass& c) { c.HouseMarks = 1u << 3; }, false},
        {"another house's mark", base, 2, [](CellClass& c) { c.HouseMarks = 1u << 3; }, true},
        {"an overlay", base, 3, [](CellClass& c) { c.OverlayTypeIndex = 0; }, false},
        {"a slope", base, 3, [](CellClass& c) { c.SlopeType = 1; }, false},
        {"water", TRect<int32_t>(w.At(4, 3).X, w.At(4, 3).Y, 2, 1), 3, none, false},
        {"house 31", base, 31, none, true},
        // A house number past the mark word has no bit to test.
        {"house 32", base, 32, none, false},
        {"house -1", base, -1, none, false},
        {"off the local area", TRect<int32_t>(outside.X, outside.Y, 1, 1), 3, none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CellClass& last = *TheMap[Cell(c.Rect.X + c.Rect.Width - 1, c.Rect.Y + c.Rect.Height - 1)];
        c.Spoil(last);
        EXPECT_EQ(TheMap.Is_Area_Clear_For(c.Rect, c.House), c.Expected);
        last.HouseMarks = 0;
        last.OverlayTypeIndex = -1;
        last.SlopeType = 0;
    }
}

TEST(AreaQueries, ObjectsNearACell)
{
    TestWorld w = TestWorld::From_Text(World_Of({"........", "........", "........", "........", "........"}));
    ASSERT_TRUE(w.Loaded()) << w.Error();
    auto tank = w.Make(w.Type<UnitTypeClass>("TANK"), w.House("Azure"), 2, 2);
    ASSERT_NE(tank, nullptr);
    // Placing marks no cell of a test object: its cell takes it by hand.
    CellClass& cell = w.Cell(2, 2);
    cell.Add_Object(tank.get(), false);
    EXPECT_TRUE(MapClass::Any_Objects_Near(w.At(2, 2), 0));
    EXPECT_TRUE(MapClass::Any_Objects_Near(w.At(3, 1), 1));
    EXPECT_FALSE(MapClass::Any_Objects_Near(w.At(4, 2), 1));
    EXPECT_TRUE(MapClass::Any_Objects_Near(w.At(4, 4), 2));
    cell.Remove_Object(tank.get(), false);
    tank->Remove_From_Map();
}

class EdgeQueries : public MapTest {
protected:
    EdgeQueries() { Make_Map(30, 30); }
    static Cell Local(int32_t col, int32_t row) { return TheMap.Local_Cell_To_Cell(Cell(col, row)); }
    // Three steps of (dx, dy) past the local area's edge.
    static Cell Beyond(Cell cell, int32_t dx, int32_t dy)
    {
        int32_t extra = 3;
        while (extra > 0) {
            cell = Cell(cell.X + dx, cell.Y + dy);
            extra -= TheMap.In_Local_Area(cell, true) ? 0 : 1;
        }
        return cell;
    }
};

TEST_F(EdgeQueries, LocalEdgeCellMovesToTheNearerEdge)
{
    const int32_t lw = TheMap.LocalRect.Width;
    const int32_t lh = TheMap.LocalRect.Height;
    const int32_t hw = lw / 2;
    const int32_t hh = lh / 2;
    struct Case {
        const char* Name;
        Cell From;  // local (column, row)
        bool Inset;
        Cell Expected;
    };
    const Case cases[] = {
        // The column moves only for a strictly smaller column offset.
        {"the centre moves its row", Cell(hw, hh), false, Cell(hw, lh)},
        {"the centre, inset", Cell(hw, hh), true, Cell(hw, lh - 1)},
        {"near the top", Cell(hw + 1, 1), false, Cell(lw, 1)},
        {"near the top, left half", Cell(hw - 1, 1), true, Cell(1, 1)},
        {"near the left", Cell(1, hh + 1), false, Cell(1, lh)},
        {"near the left, upper half", Cell(1, hh - 2), true, Cell(1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TheMap.Cell_To_Local_Cell(TheMap.Local_Edge_Cell(Local(c.From.X, c.From.Y), c.Inset)), c.Expected);
    }
}

TEST_F(EdgeQueries, ClampBringsCellsIntoTheLocalArea)
{
    const Cell inside = Local(TheMap.LocalRect.Width / 2, TheMap.LocalRect.Height / 2);
    ASSERT_TRUE(TheMap.In_Local_Area(inside, true));
    EXPECT_EQ(TheMap.Clamp_To_Local_Area(inside), inside);

    // From above the top edge and below the bottom one: along the diagonal.
    const Cell above = Beyond(inside, -1, -1);
    const Cell below = Beyond(inside, 1, 1);
    for (const Cell& from : {above, below}) {
        ASSERT_FALSE(TheMap.In_Local_Area(from, true));
        const Cell to = TheMap.Clamp_To_Local_Area(from);
        EXPECT_TRUE(TheMap.In_Local_Area(to, true));
        EXPECT_EQ(to.X - from.X, to.Y - from.Y);
    }
    // Off to the side: moved across into the area's columns.
    const Cell side = Beyond(inside, 1, -1);
    ASSERT_FALSE(TheMap.In_Local_Area(side, true));
    EXPECT_TRUE(TheMap.In_Local_Area(TheMap.Clamp_To_Local_Area(side), true));

    // An empty local area holds no cell to step to.
    TheMap.LocalRect = TRect<int32_t>(2, 2, 0, 0);
    EXPECT_EQ(TheMap.Clamp_To_Local_Area(above), above);
}

// The hand-made 2 x 2 tile lacks sub-tile 1, its (1, 0) cell.
TEST_F(EdgeQueries, NearestTileCell)
{
    using namespace tile_fixture;
    const Bytes bytes = Hand_Made_Tile();
    auto tile = std::make_unique<IsometricTileTypeClass>(0, -9, 0, "tile01", false);
    tile->Take_Image(bytes.data(), int32_t(bytes.size()), false);
    ASSERT_EQ(IsoTileTypes.Count(), 1);

    const Cell first = Local(TheMap.LocalRect.Width / 2, TheMap.LocalRect.Height / 2);
    const auto at = [&](int32_t dx, int32_t dy) { return Cell(first.X + dx, first.Y + dy); };
    CellClass& cell = *TheMap[at(1, 1)];
    cell.IsoTileTypeIndex = 0;
    cell.IsoTileSubIndex = 3;
    struct Case {
        const char* Name;
        Cell From;
        Cell Expected;
    };
    const Case cases[] = {
        // The missing (1, 0) would be nearer still.
        {"from the east", at(5, 0), at(1, 1)},
        {"from the west", at(-3, 0), at(0, 0)},
        {"from the south", at(0, 6), at(0, 1)},
        // (0, 0) and (1, 1) lie equally far: the earlier row wins.
        {"a tie", at(2, -1), at(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TheMap.Nearest_Tile_Cell(at(1, 1), c.From), c.Expected);
    }

    // Outside the local area no cell of the tile is offered.
    const Cell left = Local(0, TheMap.LocalRect.Height / 2);
    const Cell far(left.X - 2, left.Y + 2);
    ASSERT_TRUE(TheMap.In_Map(far));
    for (const Cell& part : {far, Cell(far.X + 1, far.Y), Cell(far.X, far.Y + 1), Cell(far.X + 1, far.Y + 1)}) {
        ASSERT_FALSE(TheMap.In_Local_Area(part, true));
    }
    CellClass& corner = *TheMap[far];
    corner.IsoTileTypeIndex = 0;
    corner.IsoTileSubIndex = 0;
    EXPECT_EQ(TheMap.Nearest_Tile_Cell(far, first), Cell());

    // A clear cell, or a tile type with no cells, answers with the cell.
    cell.IsoTileTypeIndex = CellClass::CLEAR_TILE;
    EXPECT_EQ(TheMap.Nearest_Tile_Cell(at(1, 1), at(5, 0)), at(1, 1));
    cell.IsoTileTypeIndex = 0;
    tile->Width = 0;
    EXPECT_EQ(TheMap.Nearest_Tile_Cell(at(1, 1), at(5, 0)), at(1, 1));
    tile->Width = 2;
    cell.IsoTileTypeIndex = CellClass::CLEAR_TILE;
    corner.IsoTileTypeIndex = CellClass::CLEAR_TILE;
    tile.reset();
    IsometricTileTypeClass::Init_Theater(THEATER_NONE, true);
}

TEST_F(EdgeQueries, LowestLevelIsWorkedOutOnceAfterAClear)
{
    // The scenario clear forgets the level.
    TheMap.LowestLevel = MapClass::LEVEL_UNKNOWN;
    const Cell a = Local(4, 4);
    const Cell b = Local(6, 6);
    TheMap[a]->Level = 3;
    for (int32_t i = 0; i < TheMap.Cells.Capacity; ++i) {
        if (TheMap.Cells[i] != nullptr && TheMap.Cells[i] != TheMap[a]) {
            TheMap.Cells[i]->Level = 5;
        }
    }
    EXPECT_EQ(TheMap.Get_Lowest_Level(), 3);
    TheMap[b]->Level = 1;
    EXPECT_EQ(TheMap.Get_Lowest_Level(), 3);  // kept
    TheMap.Lower_Lowest_Level(2);
    EXPECT_EQ(TheMap.Get_Lowest_Level(), 2);
    TheMap.Lower_Lowest_Level(4);
    EXPECT_EQ(TheMap.Get_Lowest_Level(), 2);
    TheMap.Lower_Lowest_Level(-3);
    EXPECT_EQ(TheMap.LowestLevel, 0);

    TheMap.LowestLevel = MapClass::LEVEL_UNKNOWN;
    EXPECT_EQ(TheMap.Get_Lowest_Level(), 1);
    TheMap[b]->Level = -2;
    TheMap.LowestLevel = MapClass::LEVEL_UNKNOWN;
    EXPECT_EQ(TheMap.Get_Lowest_Level(), 0);
}

TEST(MovementZones, CommonMovementZone)
{
    const struct {
        int32_t A, B, Expected;
    } cases[] = {
        {MZONE_FLY, MZONE_WATER, MZONE_WATER},
        {MZONE_WATER, MZONE_FLY, MZONE_WATER},
        {MZONE_NORMAL, MZONE_NORMAL, MZONE_NORMAL},
        // Equal zones give the lowest zone entering the same classes.
        {MZONE_FLY, MZONE_FLY, MZONE_FLY},
        {MZONE_AMPHIBIOUS, MZONE_CRUSHER, MZONE_NORMAL},
        {MZONE_AMPHIBIOUS_CRUSHER, MZONE_DESTROYER, MZONE_CRUSHER},
        {MZONE_WATER_BEACH, MZONE_AMPHIBIOUS, MZONE_WATER_BEACH},
        // No class in common.
        {MZONE_WATER, MZONE_INFANTRY, -1},
        {MZONE_NONE, MZONE_NORMAL, -1},
        {MZONE_COUNT, MZONE_NORMAL, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Common_Movement_Zone(c.A, c.B), c.Expected) << c.A << " " << c.B;
    }
}

} // namespace

TEST_F(EdgeQueries, RefreshReachesTheDiagonalCellsDrawnOverTheSameSpot)
{
    const Cell base = Local(6, 10);
    auto at = [&](int32_t k) { return TheMap[Cell(base.X + k, base.Y + k)]; };
    for (int32_t i = 0; i < TheMap.Cells.Capacity; ++i) {
        if (TheMap.Cells[i] != nullptr) TheMap.Cells[i]->Flags2 |= CELL2_FOGGED_OBJECTS;
    }
    TheMap[base]->Level = 1;
    // (step, level, reached): the window is 2k - 1 to 2k + 1 above the cell.
    const struct {
        int32_t Step;
        int8_t Level;
        bool Reached;
    } cases[] = {{1, 2, true}, {2, 1, false}, {3, 8, true}, {4, 10, true}, {5, 13, false}, {6, 12, true},
                 {7, 15, false}};
    for (const auto& c : cases) at(c.Step)->Level = c.Level;
    CellClass* beside = TheMap[Cell(base.X + 1, base.Y)];
    beside->Level = 1;

    TheMap[base]->Refresh_Diagonal();
    EXPECT_EQ(TheMap[base]->Flags2 & CELL2_FOGGED_OBJECTS, 0u);
    for (const auto& c : cases) {
        EXPECT_EQ((at(c.Step)->Flags2 & CELL2_FOGGED_OBJECTS) == 0, c.Reached) << "step " << c.Step;
    }
    EXPECT_NE(beside->Flags2 & CELL2_FOGGED_OBJECTS, 0u);

    // The whole map: every cell is at least its own first step.
    TheMap.Refresh_All_Cells();
    for (int32_t i = 0; i < TheMap.Cells.Capacity; ++i) {
        if (TheMap.Cells[i] != nullptr) {
            EXPECT_EQ(TheMap.Cells[i]->Flags2 & CELL2_FOGGED_OBJECTS, 0u);
            TheMap.Cells[i]->Level = 0;
        }
    }
}
