// A mover's path request: where its new path starts, and what reaches the
// path finder.
#include <gtest/gtest.h>

#include <vector>

#include "map/path/path_request.h"
#include "path_world.h"
#include "world/test_world.h"

namespace {

class PathRequestTest : public PathWorldTest {
protected:
    void SetUp() override { Load(Field(16, 16)); }
};

TEST_F(PathRequestTest, TheStartMovesAlongTheKeptDirections)
{
    struct Case {
        const char* Name;
        std::vector<int32_t> Current;
        int32_t Flag;
        int32_t State;
        bool NullState;
        Cell Expected;  // from the start
    };
    const std::vector<int32_t> thirty(30, 2);
    const Case cases[] = {
        {"two kept", {2, 2, 4, -1}, 1, 2, false, Cell(2, 0)},
        {"none kept", {2, 2, 4, -1}, 1, 0, false, Cell(0, 0)},
        {"no destination", {2, 2, 4, -1}, 1, -1, false, Cell(0, 0)},
        {"flag off", {2, 2, 4, -1}, 0, 2, false, Cell(0, 0)},
        {"no state", {2, 2, 4, -1}, 1, 2, true, Cell(0, 0)},
        {"not past the end mark", {2, 2, 4, -1, 4, 4}, 1, 6, false, Cell(2, 1)},
        {"at most 24", thirty, 1, 30, false, Cell(24, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<int32_t> current = c.Current;
        int32_t* buffer = current.data();
        int32_t state = c.State;
        const Cell start = At(4, 4);
        EXPECT_EQ(Path_Start_Cell(buffer, &start, c.Flag, c.NullState ? nullptr : &state),
                  Cell(start.X + c.Expected.X, start.Y + c.Expected.Y));
        EXPECT_EQ(buffer, current.data());
    }
}

TEST_F(PathRequestTest, ARequestSearchesFromTheKeptEnd)
{
    Stand(2, 2);
    const Cell goal = At(10, 2);
    const uint32_t stamp = PathFinder.Stamp;
    EXPECT_EQ(Find_Path_From_Object(Mover.get(), &goal, nullptr, 2000, 0, 1, 0), nullptr);
    EXPECT_EQ(PathFinder.Stamp, stamp) << "the path finder was asked";
    EXPECT_EQ(Mover->Asked, 0);

    TestTechno structure(Tank(), World->House("Azure"));
    structure.Coord = Mover->Coord;
    EXPECT_EQ(Find_Path_From_Object(&structure, &goal, Moves, 2000, 0, 1, 0), nullptr);

    // Two steps east kept: the new path starts two cells on.
    Moves[0] = 2;
    Moves[1] = 2;
    Moves[2] = 4;
    Moves[3] = DIRECTION_END;
    Mover->PathState = 2;
    const PathRecord* path = Find_Path_From_Object(Mover.get(), &goal, Moves, 2000, 0, 1, 0);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->Start, At(4, 2));
    EXPECT_EQ(path->Moves, Moves);
    EXPECT_EQ(Follow_Path(path->Start, path->Length - 1, Moves), goal);
}

}  // namespace
