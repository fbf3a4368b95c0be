#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/display.h"
#include "display/mouse.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "world/test_world.h"

namespace {

// A 6 x 4 picture on a map 10 wide with the local rectangle (2, 2, 6, 5):
// the local area's edges are X + Y = 15 (north) and 26 (south), X - Y = 5
// (east) and -5 (west), just outside the picture. With `river` the picture's
// column 2 is water, which splits the ground at X = 10.
constexpr const char* PLAIN = "world edge\npicture\n......\n......\n......\n......\n";
constexpr const char* RIVER = "world edge\npicture\n..~...\n..~...\n..~...\n..~...\n";

TEST(EdgeCell, NearestUsableCellAlongTheEdge)
{
    struct Case {
        const char* Name;
        bool River;
        int32_t Edge;
        Cell Near;
        Cell ZoneOf;
        SpeedType Speed;
        bool SameZone;
        int32_t Limit;
        std::vector<Cell> Taken;  // cells given an occupant
        Cell Expected;
    };
    const Case cases[] = {
        // No reference: the middle; X - Y = 0 holds no cell of the north
        // row, -1 and 1 tie and the lower wins.
        {"north, middle", false, 0, Cell(), Cell(), SPEED_TRACK, false, 0, {}, Cell(7, 8)},
        {"east, middle", false, 1, Cell(), Cell(), SPEED_TRACK, false, 0, {}, Cell(12, 7)},
        {"south, middle", false, 2, Cell(), Cell(), SPEED_TRACK, false, 0, {}, Cell(13, 13)},
        {"west, middle", false, 3, Cell(), Cell(), SPEED_TRACK, false, 0, {}, Cell(7, 12)},
        {"north, below the reference", false, 0, Cell(13, 8), Cell(), SPEED_TRACK, false, 0, {}, Cell(10, 5)},
        {"north, a tie", false, 0, Cell(13, 13), Cell(), SPEED_TRACK, false, 0, {}, Cell(7, 8)},
        {"reference past the end", false, 1, Cell(30, 2), Cell(), SPEED_TRACK, false, 0, {}, Cell(15, 10)},
        {"taken, the next one", false, 0, Cell(13, 8), Cell(), SPEED_TRACK, false, 0, {Cell(10, 5)}, Cell(9, 6)},
        {"limit 1", false, 0, Cell(13, 8), Cell(), SPEED_TRACK, false, 1, {Cell(10, 5)}, Cell()},
        {"limit 2", false, 0, Cell(13, 8), Cell(), SPEED_TRACK, false, 2, {Cell(10, 5)}, Cell(9, 6)},
        {"nothing floats", false, 2, Cell(), Cell(), SPEED_FLOAT, false, 0, {}, Cell()},
        {"bad edge", false, 4, Cell(), Cell(), SPEED_TRACK, false, 0, {}, Cell()},
        {"west zone, west edge", true, 3, Cell(), Cell(8, 8), SPEED_TRACK, true, 0, {}, Cell(7, 12)},
        {"west zone, east edge", true, 1, Cell(), Cell(8, 8), SPEED_TRACK, true, 0, {}, Cell()},
        {"east zone, east edge", true, 1, Cell(), Cell(13, 8), SPEED_TRACK, true, 0, {}, Cell(12, 7)},
        {"zone not asked", true, 1, Cell(), Cell(8, 8), SPEED_TRACK, false, 0, {}, Cell(12, 7)},
        {"no zone cell", true, 1, Cell(), Cell(), SPEED_TRACK, true, 0, {}, Cell(12, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TestWorld w = TestWorld::From_Text(c.River ? RIVER : PLAIN);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        ASSERT_EQ(TheMap.MapRect.Width, 10);
        ASSERT_EQ(TheMap.LocalRect, TRect<int32_t>(2, 2, 6, 5));
        for (const Cell& cell : c.Taken) {
            TheMap[cell]->OccupyFlags = OCCUPY_VEHICLE;
        }
        const Cell found = GameMap.Find_Edge_Cell(c.Edge, c.Near, c.ZoneOf, c.Speed, c.SameZone, c.Limit);
        EXPECT_EQ(found, c.Expected) << found.X << "," << found.Y;
        for (const Cell& cell : c.Taken) {
            TheMap[cell]->OccupyFlags = 0;
        }
    }
}

}  // namespace
