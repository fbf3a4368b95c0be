/*
 * Checks the arithmetic of moving between cells: single steps, facings, whole paths, coordinate
 * sums and the index into the half-resolution grid. Directions 0 to 7 go clockwise from one row
 * up, and 8 goes through a tube from its entrance to its exit. Steps through tubes need a map,
 * because the cell holds the index of its tube, so those tests build the map first and the tubes
 * after it.
 */
#include "map/cell_step.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "locomotion/tube.h"
#include "map_fixture.h"

namespace {

class CellStepTest : public MapTest {
protected:
    ~CellStepTest() override
    {
        // The fixture owns the tubes it made and deletes them before the MapTest destructor runs.
        for (TubeClass* tube : Made) {
            delete tube;
        }
    }

    // A tube from the cell to the exit, listed in Tubes.
    void Make_Tube(const Cell& entrance, const Cell& exit)
    {
        auto* tube = new TubeClass(entrance, 2);
        tube->ExitCell = exit;
        Made.push_back(tube);
    }

    std::vector<TubeClass*> Made;
};

TEST_F(CellStepTest, NeighboursAndTheTubeStep)
{
    Make_Map(30, 30);
    const Cell entrance(20, 20);
    const Cell plain(21, 21);
    Make_Tube(entrance, Cell(25, 18));
    // An index past the list is no tube.
    TheMap[Cell(22, 22)]->TubeIndex = 5;

    // A tube step from a cell without a tube gives the default cell, while a direction outside 0
    // to 8 gives back the starting cell.
    const struct {
        Cell From;
        int Direction;
        Cell To;
    } cases[] = {
        {Cell(10, 10), 0, Cell(10, 9)},  {Cell(10, 10), 1, Cell(11, 9)},  {Cell(10, 10), 2, Cell(11, 10)},
        {Cell(10, 10), 3, Cell(11, 11)}, {Cell(10, 10), 4, Cell(10, 11)}, {Cell(10, 10), 5, Cell(9, 11)},
        {Cell(10, 10), 6, Cell(9, 10)},  {Cell(10, 10), 7, Cell(9, 9)},   {entrance, 8, Cell(25, 18)},
        {plain, 8, Cell()},              {Cell(22, 22), 8, Cell()},       {Cell(10, 10), 9, Cell(10, 10)},
        {Cell(10, 10), -1, Cell(10, 10)}, {Cell(10, 10), 1000, Cell(10, 10)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Adjacent_Cell(c.From, c.Direction), c.To) << "direction " << c.Direction;
    }
    // Off the grid a tube step reads the null cell, which has none.
    EXPECT_EQ(Adjacent_Cell(Cell(-5, 600), 8), Cell());
}

TEST_F(CellStepTest, FacingBetweenUndoesEachStep)
{
    const Cell from(100, 100);
    for (int direction = 0; direction < 8; ++direction) {
        // The first argument is the cell to reach, the second the one to start from. Swapped, the
        // facing turns by half a circle: for direction 6, (6 + 4) & 7 = 2.
        EXPECT_EQ(Facing_Between(Adjacent_Cell(from, direction), from), direction);
        // The opposite step leads back.
        EXPECT_EQ(Facing_Between(from, Adjacent_Cell(from, direction)), (direction + 4) & 7);
    }
    EXPECT_EQ(Facing_Between(Cell(5, 4), Cell(5, 5)), 0);
    // Two cells that don't touch can be joined only by a tube, so the answer is 8 whatever the
    // distance; the same cell twice gives -1.
    EXPECT_EQ(Facing_Between(Cell(7, 7), Cell(5, 5)), 8);
    EXPECT_EQ(Facing_Between(Cell(5, 7), Cell(5, 5)), 8);
    EXPECT_EQ(Facing_Between(Cell(9, 9), Cell(9, 9)), -1);
}

TEST_F(CellStepTest, FollowPathStepsTubesAndStopsAtBadEntries)
{
    Make_Map(30, 30);
    Make_Tube(Cell(20, 20), Cell(24, 20));
    const Cell start(19, 20);

    // East, tube, east runs 19,20 to 20,20, through the tube to 24,20 and on to 25,20. Unlike a
    // single step, a path ignores a tube entry where there is no tube and carries on; an entry
    // outside 0 to 8 ends it at the cell reached so far.
    const struct {
        const char* What;
        std::vector<int32_t> Path;
        int32_t Count;
        Cell End;
    } cases[] = {
        {"count 0", {2, 2}, 0, start},
        {"count -3", {2, 2}, -3, start},
        {"east, then the tube", {2, 8, 2}, 3, Cell(25, 20)},
        {"only the first entries", {2, 2, 2}, 2, Cell(21, 20)},
        {"a tube step without a tube stays", {8, 4}, 2, Cell(19, 21)},
        {"the end mark", {2, -1, 2}, 3, Cell(20, 20)},
        {"an entry past the tube step", {4, 9, 4}, 3, Cell(19, 21)},
        {"a negative entry", {0, -7, 0}, 3, Cell(19, 19)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Follow_Path(start, c.Count, c.Path.data()), c.End) << c.What;
    }
}

TEST_F(CellStepTest, CellPlusWrapsInSixteenBits)
{
    // Each axis wraps by itself: 32767 + 1 becomes -32768, and -32768 - 1 becomes 32767.
    EXPECT_EQ(Cell_Plus(Cell(32767, 0), Cell(1, 0)), Cell(-32768, 0));
    EXPECT_EQ(Cell_Plus(Cell(3, -32768), Cell(-4, -1)), Cell(-1, 32767));
}

// The half-resolution grid gives each cell of the diamond its own entry
// inside the grid's size.
TEST_F(CellStepTest, MapGridIndexCoversTheDiamondOnce)
{
    // The values fit (x + y - 101) * 100 + (x - y + 99) / 2 for width 100: 0 + 118 / 2 = 59, then
    // 100 + 117 / 2 = 158 with the half dropped.
    EXPECT_EQ(Map_Grid_Index(Cell(60, 41), 100), 59);
    EXPECT_EQ(Map_Grid_Index(Cell(60, 42), 100), 158);

    // A fixed seed keeps the sizes the same from run to run, so a failure can be repeated.
    std::mt19937 random(126);
    for (int round = 0; round < 12; ++round) {
        const int32_t width = std::uniform_int_distribution<int32_t>(1, 120)(random);
        const int32_t height = std::uniform_int_distribution<int32_t>(1, 120)(random);
        Make_Map(width, height);
        ASSERT_EQ(Map_Grid_Size(), 2 * width * (height + 4));
        std::set<int32_t> seen;
        // The loops walk a square that encloses the diamond, and In_Map drops its corners.
        for (int32_t y = 0; y < width + height + 2; ++y) {
            for (int32_t x = 0; x < width + height + 2; ++x) {
                if (!TheMap.In_Map(Cell(x, y))) {
                    continue;
                }
                const int32_t index = Map_Grid_Index(Cell(x, y));
                ASSERT_GE(index, 0) << width << "x" << height << " " << x << "," << y;
                ASSERT_LT(index, Map_Grid_Size()) << width << "x" << height << " " << x << "," << y;
                // The insert reports false for an index already in the set, so two cells sharing
                // an entry fail here.
                ASSERT_TRUE(seen.insert(index).second) << width << "x" << height << " " << x << "," << y;
            }
        }
    }
}

}  // namespace
