// Finding, bounding, walking and converting cells of the map.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "display/mouse.h"
#include "map/cell_flags.h"
#include "map_fixture.h"
#include "scenario/tag.h"

namespace {

using Position = std::pair<int32_t, int32_t>;

std::vector<Position> Walk_Whole_Map()
{
    std::vector<Position> cells;
    TheMap.Reset_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Cell()) {
        cells.emplace_back(cell->MapCoords.X, cell->MapCoords.Y);
    }
    return cells;
}

class MapGridTest : public MapTest {};

// A miss gives the null cell, which reads back the asked position; nothing
// aliases into another row.
TEST_F(MapGridTest, LookupsMissIntoTheNullCell)
{
    Make_Map(101, 100);
    ASSERT_TRUE(TheMap.In_Map(Cell(1, 101)));
    const Cell misses[] = {Cell(-1, 0), Cell(0, 512), Cell(513, 100), Cell(0, 0), Cell(400, 5), Cell(-32768, 32767)};
    for (const Cell& miss : misses) {
        CellClass* cell = TheMap[miss];
        EXPECT_EQ(cell, &MapClass::NullCell) << miss.X << "," << miss.Y;
        EXPECT_EQ(cell->MapCoords, miss);
        EXPECT_FALSE(TheMap.Cell_Exists(miss)) << miss.X << "," << miss.Y;
    }
    EXPECT_NE(TheMap[Cell(1, 101)], &MapClass::NullCell);
    EXPECT_EQ(TheMap[Cell(1, 101)]->MapCoords, Cell(1, 101));
    EXPECT_TRUE(TheMap.Cell_Exists(Cell(1, 101)));

    const struct {
        Coordinate Point;
        Cell Asked;
        bool Hit;
    } points[] = {
        // Truncation toward zero: -1 leptons is column 0.
        {Coordinate(-1, 101 * 256 + 5, 0), Cell(0, 101), false},
        {Coordinate(1 * 256 + 255, 101 * 256, 0), Cell(1, 101), true},
        {Coordinate(513 * 256, 100 * 256, 0), Cell(513, 100), false},
        {Coordinate(1 * 256, (512 + 101) * 256, 0), Cell(1, 613), false},
        // A cell of 65536 + 1 would alias to 1 when narrowed first.
        {Coordinate((65536 + 1) * 256, 101 * 256, 0), Cell(1, 101), false},
    };
    for (const auto& p : points) {
        CellClass* cell = TheMap.Cell_At_Coord(p.Point);
        EXPECT_EQ(cell != &MapClass::NullCell, p.Hit) << p.Point.X << "," << p.Point.Y;
        EXPECT_EQ(cell->MapCoords, p.Asked) << p.Point.X << "," << p.Point.Y;
        EXPECT_EQ(TheMap.In_Map_Coord(p.Point), p.Hit) << p.Point.X << "," << p.Point.Y;
    }
}

TEST_F(MapGridTest, TheDiamondAndItsFirstCell)
{
    std::mt19937 random(201);
    for (int round = 0; round < 20; ++round) {
        const int32_t width = std::uniform_int_distribution<int32_t>(2, 300)(random);
        const int32_t height = std::uniform_int_distribution<int32_t>(1, 511 - width)(random);
        TheMap.MapRect = TRect<int32_t>(0, 0, width, height);
        EXPECT_FALSE(TheMap.In_Map(Cell(0, 0)));
        EXPECT_TRUE(TheMap.In_Map(Cell(1, width)));
        // The last row lies at X + Y = W + 2H.
        const Cell last(height + width / 2 + width % 2, height + width / 2);
        EXPECT_TRUE(TheMap.In_Map(last)) << width << "x" << height;
        EXPECT_FALSE(TheMap.In_Map(Cell(last.X + 1, last.Y))) << width << "x" << height;
    }
}

TEST_F(MapGridTest, WholeMapWalkGoesRowByRow)
{
    Make_Map(4, 3);
    const std::vector<Position> walk = Walk_Whole_Map();
    const std::vector<Position> start = {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {2, 4}, {3, 3}, {4, 2},
                                         {2, 5}, {3, 4}, {4, 3}, {5, 2}};
    ASSERT_GE(walk.size(), start.size());
    EXPECT_EQ(std::vector<Position>(walk.begin(), walk.begin() + long(start.size())), start);
    EXPECT_EQ(walk.size(), size_t(4 * 3 + 3 * 3));
    EXPECT_EQ(TheMap.Next_Cell(), nullptr);
}

// On random sizes the walk meets every cell of the diamond once, in rows
// of W and W - 1 cells, each row one further down.
TEST_F(MapGridTest, WholeMapWalkVisitsEachCellOnce)
{
    std::mt19937 random(2011);
    for (int round = 0; round < 25; ++round) {
        const int32_t width = std::uniform_int_distribution<int32_t>(2, 200)(random);
        const int32_t height = std::uniform_int_distribution<int32_t>(1, 511 - width)(random);
        Make_Map(width, height);
        const std::vector<Position> walk = Walk_Whole_Map();
        ASSERT_EQ(int32_t(walk.size()), Diamond_Size()) << width << "x" << height;
        ASSERT_EQ(std::set<Position>(walk.begin(), walk.end()).size(), walk.size());
        std::vector<int32_t> rows;
        int32_t last_sum = -1;
        for (const Position& p : walk) {
            const int32_t sum = p.first + p.second;
            if (sum != last_sum) {
                ASSERT_EQ(sum, last_sum < 0 ? width + 1 : last_sum + 1) << width << "x" << height;
                rows.push_back(0);
                last_sum = sum;
            }
            ++rows.back();
        }
        ASSERT_EQ(int32_t(rows.size()), 2 * height);
        for (size_t row = 0; row < rows.size(); ++row) {
            ASSERT_EQ(rows[row], row % 2 == 0 ? width : width - 1) << width << "x" << height << " row " << row;
        }
    }
}

// The local walk hands out exactly the cells that pass the height-aware
// local test, whatever their levels and slopes.
TEST_F(MapGridTest, LocalWalkMeetsTheLocalAreaWithHeight)
{
    std::mt19937 random(2012);
    for (int round = 0; round < 12; ++round) {
        const int32_t width = std::uniform_int_distribution<int32_t>(12, 120)(random);
        const int32_t height = std::uniform_int_distribution<int32_t>(12, 120)(random);
        Make_Map(width, height);
        TheMap.Reset_Cell_Iterator();
        while (CellClass* cell = TheMap.Next_Cell()) {
            cell->Level = int8_t(std::uniform_int_distribution<int32_t>(0, 6)(random));
            cell->SlopeType = uint8_t(std::uniform_int_distribution<int32_t>(0, 3)(random) == 0
                                          ? std::uniform_int_distribution<int32_t>(1, 20)(random)
                                          : 0);
        }
        std::set<Position> expected;
        for (int32_t y = 0; y < MapClass::GRID_SIDE; ++y) {
            for (int32_t x = 0; x < MapClass::GRID_SIDE; ++x) {
                if (TheMap.In_Local_Area(Cell(x, y), true)) {
                    expected.emplace(x, y);
                }
            }
        }
        std::vector<Position> walked;
        TheMap.Reset_Local_Cell_Iterator();
        while (CellClass* cell = TheMap.Next_Local_Cell()) {
            walked.emplace_back(cell->MapCoords.X, cell->MapCoords.Y);
        }
        EXPECT_EQ(std::set<Position>(walked.begin(), walked.end()), expected) << width << "x" << height;
        EXPECT_EQ(walked.size(), expected.size()) << width << "x" << height;
    }
}

TEST_F(MapGridTest, LocalAreaBoundsWithAndWithoutHeight)
{
    Make_Map(50, 50);
    TheMap.Set_Map_Dimensions(TRect<int32_t>(5, 5, 20, 20));
    // Top edge: X + Y > W + 2 * LY; bottom: X + Y <= W + 2 * (LY + LH) + 2;
    // sides X - Y < 2 * (LX + LW) - W and Y - X < W - 2 * LX: -40 < X - Y < 0.
    const Cell top(30, 31);
    const Cell above(29, 31);
    const Cell bottom(50, 52);
    const Cell below(50, 53);
    EXPECT_TRUE(TheMap.In_Local_Area(top, false));
    EXPECT_FALSE(TheMap.In_Local_Area(above, false));
    EXPECT_TRUE(TheMap.In_Local_Area(bottom, false));
    EXPECT_FALSE(TheMap.In_Local_Area(below, false));

    // A raised cell is drawn higher, so the area reaches further down for it.
    TheMap[below]->Level = 1;
    EXPECT_TRUE(TheMap.In_Local_Area(below, true));
    EXPECT_FALSE(TheMap.In_Local_Area(below, false));
    TheMap[top]->Level = 1;
    EXPECT_FALSE(TheMap.In_Local_Area(top, true));
    // A slope near the top edge counts one level more.
    CellClass* near_top = TheMap[Cell(30, 32)];
    EXPECT_TRUE(TheMap.Cell_In_Local_Area(*near_top, true));
    near_top->Level = 1;
    EXPECT_TRUE(TheMap.Cell_In_Local_Area(*near_top, true));
    near_top->SlopeType = 3;
    EXPECT_FALSE(TheMap.Cell_In_Local_Area(*near_top, true));
    EXPECT_TRUE(TheMap.In_Local_Area_Coord(Coordinate(40 * 256, 42 * 256, 0)));
    EXPECT_FALSE(TheMap.In_Local_Area_Coord(Coordinate(40 * 256, 40 * 256, 0)));

    EXPECT_TRUE(TheMap.Rect_In_Local_Area(TRect<int32_t>(33, 40, 5, 5), false));
    EXPECT_FALSE(TheMap.Rect_In_Local_Area(TRect<int32_t>(33, 40, 20, 5), false));
    EXPECT_TRUE(TheMap.In_Area(TRect<int32_t>(0, 0, 50, 50), above, false));
}

TEST_F(MapGridTest, RectanglePositionsRoundTrip)
{
    std::mt19937 random(2013);
    for (int round = 0; round < 200; ++round) {
        const int32_t width = std::uniform_int_distribution<int32_t>(1, 300)(random);
        TheMap.MapRect = TRect<int32_t>(0, 0, width, 100);
        TheMap.LocalRect = TRect<int32_t>(std::uniform_int_distribution<int32_t>(0, 20)(random),
                                          std::uniform_int_distribution<int32_t>(0, 20)(random), 30, 30);
        const Cell cell(std::uniform_int_distribution<int32_t>(0, 511)(random),
                        std::uniform_int_distribution<int32_t>(0, 511)(random));
        EXPECT_EQ(TheMap.Rect_Cell_To_Cell(TheMap.Cell_To_Rect_Cell(cell)), cell) << width;
        EXPECT_EQ(TheMap.Local_Cell_To_Cell(TheMap.Cell_To_Local_Cell(cell)), cell) << width;
        const Point2D point(cell.X, cell.Y);
        EXPECT_EQ(TheMap.Rect_Point_To_Cell(TheMap.Cell_To_Rect_Point(point)), point) << width;
    }
    // The first cell of the diamond is row 1 of the rectangle's middle column.
    TheMap.MapRect = TRect<int32_t>(0, 0, 100, 80);
    EXPECT_EQ(TheMap.Cell_To_Rect_Cell(Cell(1, 100)), Cell(0, 1));
    EXPECT_EQ(TheMap.Cell_To_Rect_Cell(Cell(100, 1)), Cell(99, 1));
    EXPECT_EQ(TheMap.Rect_Cell_To_Cell(Cell(0, 1)), Cell(1, 100));
}

TEST_F(MapGridTest, RegionIndexTruncatesTowardZero)
{
    const struct {
        Cell At;
        int32_t Region;
    } cases[] = {
        {Cell(0, 0), 131}, {Cell(3, 3), 131}, {Cell(4, 0), 132}, {Cell(0, 4), 261}, {Cell(-3, -3), 131},
        {Cell(-4, 0), 130}, {Cell(511, 511), 127 * 130 + 127 + 131},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapClass::Region_Index(c.At), c.Region) << c.At.X << "," << c.At.Y;
    }
}

TEST_F(MapGridTest, NearestObjectWithinReach)
{
    Make_Map(50, 50);
    GameActive = true;
    // These stand-ins are no technos: the cloak test stays out until the
    // case below gives one of its own.
    MapRows.Hidden_From_Pick = nullptr;
    const Coordinate point(40 * 256 + 128, 40 * 256 + 128, 0);
    MapObject building(RTTI_BUILDING, Coordinate(40 * 256 + 128, 40 * 256 + 128, 0));
    MapObject far_unit(RTTI_UNIT, point + Coordinate(190, 0, 0));
    MapObject near_unit(RTTI_UNIT, point + Coordinate(0, 120, 0));
    MapObject twin_unit(RTTI_UNIT, point + Coordinate(120, 0, 0));

    // A building counts from its cell's centre: 200 leptons is too far.
    TheMap[Cell(40, 40)]->Add_Object(&building, false);
    EXPECT_EQ(TheMap.Nearest_Object(point - Coordinate(0, 200, 0)), nullptr);
    EXPECT_EQ(TheMap.Nearest_Object(point - Coordinate(0, 180, 0)), &building);
    TheMap[Cell(40, 40)]->Remove_Object(&building, false);

    // So is any other object 190 leptons away.
    TheMap[Cell(40, 40)]->Add_Object(&far_unit, false);
    EXPECT_EQ(TheMap.Nearest_Object(point), nullptr);

    // The first met of equals wins: the cell's own chain comes first.
    TheMap[Cell(40, 40)]->Add_Object(&twin_unit, false);
    TheMap[Cell(40, 41)]->Add_Object(&near_unit, false);
    EXPECT_EQ(TheMap.Nearest_Object(point), &twin_unit);

    // The building inside its reach is nearest of all.
    TheMap[Cell(40, 40)]->Add_Object(&building, false);
    EXPECT_EQ(TheMap.Nearest_Object(point), &building);

    MapRows.Hidden_From_Pick = [](const ObjectClass& object) { return object.Get_RTTI() == RTTI_BUILDING; };
    EXPECT_EQ(TheMap.Nearest_Object(point), &twin_unit);
}

TEST_F(MapGridTest, GridCellSnapsToTheLocalLattice)
{
    Make_Map(100, 80);
    TheMap.LocalRect = TRect<int32_t>(10, 10, 60, 30);
    const Cell anchor(21, 100);
    EXPECT_EQ(TheMap.Grid_Cell(Cell(37, 95), 1, false)->MapCoords, Cell(37, 95));
    EXPECT_EQ(TheMap.Grid_Cell(anchor, 4, false)->MapCoords, anchor);
    // Each axis moves up by step - ((A - cell) mod step).
    EXPECT_EQ(TheMap.Grid_Cell(Cell(22, 99), 4, true)->MapCoords, Cell(23, 102));
    EXPECT_EQ(TheMap.Grid_Cell(Cell(23, 98), 4, true)->MapCoords, Cell(25, 100));
    // Low in the area (X + Y from A + 20 on) the cell moves back: by step / 2
    // up to A + 40, by step - 1 beyond.
    EXPECT_EQ(TheMap.Grid_Cell(Cell(33, 112), 4, false)->MapCoords, Cell(31, 110));
    EXPECT_EQ(TheMap.Grid_Cell(Cell(45, 124), 4, false)->MapCoords, Cell(42, 121));
    EXPECT_EQ(TheMap.Grid_Cell(Cell(45, 124), 2, false)->MapCoords, Cell(44, 123));
    EXPECT_EQ(TheMap.Grid_Cell(Cell(45, 124), 4, true)->MapCoords, Cell(45, 124));
}

TEST_F(MapGridTest, LocalSectorsCutTheAreaInNine)
{
    Make_Map(100, 80);
    TheMap.LocalRect = TRect<int32_t>(10, 10, 60, 30);
    const Cell anchor(21, 100);
    EXPECT_EQ(TheMap.Local_Sector(anchor), 1);
    std::map<int32_t, int32_t> count;
    for (int32_t y = 0; y < MapClass::GRID_SIDE; ++y) {
        for (int32_t x = 0; x < MapClass::GRID_SIDE; ++x) {
            if (TheMap.In_Local_Area(Cell(x, y), false)) {
                const int32_t sector = TheMap.Local_Sector(Cell(x, y));
                ASSERT_GE(sector, 1) << x << "," << y;
                ASSERT_LE(sector, 9) << x << "," << y;
                ++count[sector];
            }
        }
    }
    EXPECT_EQ(count.size(), 9u);
    for (int32_t sector = 1; sector <= 9; ++sector) {
        Cell centre;
        TheMap.Local_Sector_Center(centre, sector);
        EXPECT_EQ(TheMap.Local_Sector(centre), sector) << sector;
        EXPECT_TRUE(TheMap.In_Local_Area(centre, false)) << sector;
    }
    // 119 half-cells split 39 a column: on the right edge the quotient is 3,
    // which is still the last column.
    ASSERT_TRUE(TheMap.In_Local_Area(Cell(81, 42), false));
    EXPECT_EQ(TheMap.Local_Sector(Cell(81, 42)), 3);
}

TEST_F(MapGridTest, VisibilityHeightAndTheRedrawStamp)
{
    Make_Map(20, 20);
    CellClass* cell = TheMap[Cell(15, 15)];
    EXPECT_FALSE(TheMap.Is_Visible(Cell(15, 15)));
    cell->Flags |= CELL_MAPPED;
    EXPECT_TRUE(TheMap.Is_Visible(Cell(15, 15)));
    EXPECT_FALSE(TheMap.Is_Visible(Cell(-4, 3)));

    cell->Level = 2;
    cell->SlopeType = 1;
    EXPECT_EQ(TheMap.Get_Height_At(Coordinate(15 * 256 + 255, 15 * 256 + 9, 77)), 208 + 103);
    EXPECT_EQ(TheMap.Get_Height_At(Coordinate(-5, 10, 0)), 0);

    TheMap.RedrawStamp = 255;
    GameMap.Flag_To_Redraw(1);
    EXPECT_EQ(TheMap.RedrawStamp, 0);
    GameMap.Flag_To_Redraw(0);
    EXPECT_EQ(TheMap.RedrawStamp, 0);
    EXPECT_FALSE(TheMap.Is_View_Panning());
}

// A tag leaves every cell that carries it, and each cell's entry leaves the
// list once; other objects are not the map's business.
TEST_F(MapGridTest, DetachOfATagClearsItsCells)
{
    Make_Map(20, 20);
    static int32_t count;
    count = 0;
    static AbstractClass* forgotten;
    forgotten = nullptr;
    MapRows.Count_Tag = [](TagClass&, int32_t change) { count += change; };
    MapRows.Forget_Cell_Tag = [](AbstractClass* tag) { forgotten = tag; };
    Concrete<TagClass> tag;
    Concrete<TagClass> other;
    TheMap[Cell(10, 12)]->Set_Tag(&tag);
    TheMap[Cell(11, 12)]->Set_Tag(&other);
    TheMap[Cell(12, 12)]->Set_Tag(&tag);
    ASSERT_EQ(count, 3);

    MapObject unit;
    TheMap.Detach(&unit, true);
    EXPECT_EQ(TheMap.TaggedCells.Count(), 3);
    EXPECT_EQ(forgotten, nullptr);

    TheMap.Detach(&tag, true);
    EXPECT_EQ(TheMap[Cell(10, 12)]->AttachedTag, nullptr);
    EXPECT_EQ(TheMap[Cell(12, 12)]->AttachedTag, nullptr);
    EXPECT_EQ(TheMap[Cell(11, 12)]->AttachedTag, &other);
    ASSERT_EQ(TheMap.TaggedCells.Count(), 1);
    EXPECT_EQ(TheMap.TaggedCells[0], Cell(11, 12));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(forgotten, &tag);
}

}  // namespace
