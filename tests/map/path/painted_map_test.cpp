// The corridor search on a large map painted in place (bench/path_map.h):
// its work grows with the distance between the ends, whatever their
// alignment to the subzone blocks, and a search that would outgrow the node
// pool fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "../../../bench/path_map.h"
#include "map/cell_step.h"

namespace {

// The middle of the map's diamond.
constexpr int32_t MID = 255;

Cell Mid(int32_t dx, int32_t dy)
{
    return Cell(MID + dx, MID + dy);
}

int32_t Regular(const Cell& from, const Cell& to)
{
    return PathFinder.Find_Path_Regular(&from, &to, nullptr, false, false, MZONE_NORMAL);
}

class PaintedMapTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Make_Grid_Map(255, 255); }
    static void TearDownTestSuite() { TheMap.Free_Cells(); }
};

// A diagonal step between blocks costs no less than a straight one, and each
// finer layer keeps to the children of the coarser corridor: an odd number
// of blocks apart on one axis is as cheap to find as an even number, and a
// route across the map as a short one.
TEST_F(PaintedMapTest, TheCorridorSearchStaysNearItsEnds)
{
    Paint_Grid_Map([](CellClass& cell) { Set_Grid_Cell(cell, PASSABILITY_OPEN, 0); });
    struct Case {
        Cell From, To;
    };
    const Case cases[] = {
        {Mid(-5, 0), Mid(5, 0)},   {Mid(-10, 0), Mid(10, 0)}, {Mid(0, -7), Mid(0, 8)},
        {Mid(-6, -3), Mid(7, 4)},  {Mid(3, 3), Mid(-18, 9)},  {Mid(-30, 0), Mid(31, 0)},
        {Mid(-110, -60), Mid(110, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.From.X << "," << c.From.Y << ") to (" << c.To.X << "," << c.To.Y
                                        << ")");
        ASSERT_TRUE(TheMap.In_Local_Area(c.From, true) && TheMap.In_Local_Area(c.To, true));
        const int32_t straight = std::max(std::abs(c.To.X - c.From.X), std::abs(c.To.Y - c.From.Y));
        const int32_t estimate = Regular(c.From, c.To);
        EXPECT_GE(estimate, straight);
        EXPECT_LE(estimate, straight + 2);
        // Layer 0 (2 x 2 blocks): a few nodes for each block of the way.
        EXPECT_LE(PathFinder.SubzoneNodeCount, 16 * (straight / 2 + 1));

        // The cell search keeps to the corridor.
        GridFoot foot;
        foot.Coord = Coordinate(c.From.X * 256 + 128, c.From.Y * 256 + 128, 0);
        int32_t moves[AStarPathFinderClass::PATH_BUFFER_SIZE];
        const PathRecord* path = PathFinder.Find_Path(&c.From, &c.To, &foot, moves, MZONE_NORMAL, MZONE_NORMAL, 0);
        ASSERT_NE(path, nullptr);
        EXPECT_GT(PathFinder.CorridorLength[0], 0);
        EXPECT_EQ(path->Length, straight + 1);
        EXPECT_EQ(Follow_Path(path->Start, path->Length - 1, moves), c.To);
    }
}

// Columns of levels 0 and 2 in turn never join but through a row of level 1
// across the middle: every 8 x 8 block holds eight subzones of the coarsest
// layer, and the search from one column's foot to another's far away meets
// more of them than the pool holds.
TEST_F(PaintedMapTest, ASearchPastTheNodePoolFails)
{
    Paint_Grid_Map([](CellClass& cell) {
        const int32_t level = cell.MapCoords.Y == MID ? 1 : (cell.MapCoords.X & 1) * 2;
        Set_Grid_Cell(cell, PASSABILITY_OPEN, level);
    });
    EXPECT_NE(Regular(Mid(-4, 10), Mid(4, 10)), AStarPathFinderClass::NO_ROUTE);
    EXPECT_EQ(Regular(Mid(-60, 60), Mid(60, 60)), AStarPathFinderClass::NO_ROUTE);
    EXPECT_EQ(PathFinder.SubzoneNodeCount, AStarPathFinderClass::SUBZONE_POOL);
}

}  // namespace
