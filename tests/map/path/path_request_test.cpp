// A mover's path request: where its new path starts, and what reaches the
// path finder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/house.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/mission_type.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"

#include "map/path/path_request.h"
#include "path_world.h"
#include "world/test_world.h"

namespace {

class PathRequestTest : public PathWorldTest {
protected:
    // Open ground throughout, so a refusal in these tests comes from the request and not from the
    // terrain.
    void SetUp() override { Load(Field(16, 16)); }
};

TEST_F(PathRequestTest, TheStartMovesAlongTheKeptDirections)
{
    // State is the number of directions to keep, and Expected is an offset from the start. With
    // {2, 2, 4, -1} and a state of 2, two steps east give (2, 0). A state of 6 takes the third
    // step, south, to (2, 1) and stops at the -1, leaving the two directions after it unused.
    struct Case {
        const char* Name;
        std::vector<int32_t> Current;
        int32_t Flag;
        int32_t State;
        bool NullState;
        Cell Expected;  // from the start
    };
    // Has no end mark, so only the limit of 24 stops the walk before the state of 30 does.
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
        // A writable copy, since the cases are const and the call takes a plain pointer.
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
    // Each search moves the stamp on, so an unchanged stamp proves that the null buffer was
    // refused before any search began.
    const uint32_t stamp = PathFinder.Stamp;
    EXPECT_EQ(Find_Path_From_Object(Mover.get(), &goal, nullptr, 2000, 0, 1, 0), nullptr);
    EXPECT_EQ(PathFinder.Stamp, stamp) << "the path finder was asked";
    EXPECT_EQ(Mover->Asked, 0);

    // Has the mover's coordinate and is given the same goal and a usable buffer, so the refusal
    // comes from the kind of object alone.
    TestTechno structure(Tank(), World->House("Azure"));
    structure.Coord = Mover->Coord;
    EXPECT_EQ(Find_Path_From_Object(&structure, &goal, Moves, 2000, 0, 1, 0), nullptr);

    // Two steps east kept: the new path starts two cells on.
    Moves[0] = 2;
    Moves[1] = 2;
    Moves[2] = 4;
    Moves[3] = DIRECTION_END;
    // Keeps the first two directions only; the step south in Moves[2] is dropped, so the start is
    // (4, 2) and not (4, 3).
    Mover->PathState = 2;
    const PathRecord* path = Find_Path_From_Object(Mover.get(), &goal, Moves, 2000, 0, 1, 0);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->Start, At(4, 2));
    EXPECT_EQ(path->Moves, Moves);
    // The new directions begin at Moves[0], written over the kept ones, so they must be followed
    // from path->Start and not from the mover's cell.
    EXPECT_EQ(Follow_Path(path->Start, path->Length - 1, Moves), goal);
}

// Two plants of Crimson's, one on open ground and one filling a pond's
// island; soldiers of Azure's west and east of the first.
const char* const ENTRY_WORLD =
    "world entry\nplayer Azure\nhouse Azure country=Azure control=player\n"
    "house Crimson country=Crimson control=computer\n"
    "objects\nCrimson POWER 7,3\nCrimson POWER 15,3\nAzure ENGINEER 1,3\nAzure ENGINEER 12,4\nAzure RIFLE 1,6\n"
    "picture\n"
    "....................\n"
    "....................\n"
    "..............~~~~..\n"
    "..............~..~..\n"
    "..............~..~..\n"
    "..............~~~~..\n"
    "....................\n"
    "....................\n";

// The picture column of the building cell that a path ends in (its only
// cell of the building), or what else the path does.
std::string Ending(const TestWorld& world, const PathRecord* path, const int32_t* moves, const ObjectClass& building)
{
    if (path == nullptr) {
        return "none";
    }
    Cell at = path->Start;
    for (int32_t i = 0; i < path->Length - 1; ++i) {
        at = Adjacent_Cell(at, moves[i]);
        // Length counts the end mark, so a path of length 7 has six steps and the last is i = 5.
        // The two sides must agree at each step: a building cell at the last one, none at the
        // others.
        if ((TheMap[at]->Cell_Building() == &building) != (i == path->Length - 2)) {
            return "a building cell before the end, or none at it";
        }
    }
    int32_t col = 0;
    int32_t row = 0;
    world.Picture_Of(at, col, row);
    return "column " + std::to_string(col);
}

TEST(PathRequestEntry, APathIntoABuildingEndsInItsFirstCellOnTheWay)
{
    TestWorld world = TestWorld::From_Text(ENTRY_WORLD);
    ASSERT_TRUE(world.Loaded()) << world.Error();
    // Checked before the registries are indexed below; the indices follow the order of the object
    // lines in the world text.
    ASSERT_EQ(Infantry.Count(), 3);
    ASSERT_EQ(Buildings.Count(), 2);
    InfantryClass* const west = Infantry[0];
    InfantryClass* const east = Infantry[1];
    InfantryClass* const rifle = Infantry[2];
    BuildingClass* const plant = Buildings[0];
    BuildingClass* const pond = Buildings[1];
    struct Case {
        const char* Name;
        InfantryClass* Mover;
        MissionType Mission;
        BuildingClass* Into;
        std::string Expected;
    };
    // The first plant covers columns 7 and 8, so a soldier from the west enters at 7 and one from
    // the east at 8, though both are given the same goal. The second plant fills the land inside
    // the ring of water, which leaves no cell beside it to step in from.
    const Case cases[] = {
        {"from the west", west, MISSION_CAPTURE, plant, "column 7"},
        {"from the east", east, MISSION_CAPTURE, plant, "column 8"},
        {"told to enter", west, MISSION_ENTER, plant, "column 7"},
        // The cells stay rock to the zones for everything else.
        {"not sent in", west, MISSION_GUARD, nullptr, "none"},
        {"a soldier walking there", rifle, MISSION_MOVE, nullptr, "none"},
        {"no cell beside it in reach", east, MISSION_CAPTURE, pond, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases without a building to enter still aim at the plant, so only the mission and
        // the destination differ from those that get in.
        BuildingClass* const goal_building = c.Into != nullptr ? c.Into : plant;
        c.Mover->Mission = c.Mission;
        c.Mover->Destination = c.Into;
        const Cell from = c.Mover->Get_Cell();
        const Cell goal = Cell_Of(goal_building->Center_Coord());
        int32_t moves[AStarPathFinderClass::PATH_BUFFER_SIZE] = {};
        const PathRecord* path = PathFinder.Find_Path(&from, &goal, c.Mover, moves, -1, -1, 0);
        EXPECT_EQ(Ending(world, path, moves, *goal_building), c.Expected);
        // Asked while the mission and destination are still set, because the answer has to match
        // the search made under the same orders.
        EXPECT_EQ(c.Mover->Is_Reachable(goal_building->Center_Coord()), path != nullptr);
        // The same soldiers serve several cases, so no destination may carry over; the mission is
        // overwritten at the start of each.
        c.Mover->Destination = nullptr;
    }
}

}  // namespace
