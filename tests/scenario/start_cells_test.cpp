/*
 * Checks which start cells a session gets and how an object is set down near a given cell, each
 * against a small test world. Every expectation about random places rests on seeding
 * Scen->RandomNumber just before the call, since the search draws from that shared generator. The
 * first two tests compare the list with the scenario's own waypoints; the PlaceNear tests predict
 * the drawn direction from a copy of the generator and compare the cell the object ends on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "ai/house.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/object.h"
#include "rules/infantry_type.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "scenario/start_cells.h"
#include "world/test_world.h"

namespace {

std::vector<Cell> Waypoints(int32_t count)
{
    std::vector<Cell> cells;
    for (int32_t i = 0; i < count; ++i) {
        Cell cell;
        Scen->Get_Waypoint_Location(cell, i);
        cells.push_back(cell);
    }
    return cells;
}

// Copied into a std::vector so that whole lists compare with == and go through the standard
// algorithms.
std::vector<Cell> Start_Cells(bool official)
{
    DynamicVectorClass<Cell> list;
    Get_Start_Cells(official, list);
    std::vector<Cell> cells;
    for (int32_t i = 0; i < list.Count(); ++i) {
        cells.push_back(list[i]);
    }
    return cells;
}

// The standard map sets start waypoints 0..3 and leaves 4..7 empty.
TEST(StartCells, WaypointsFirstThenRandomFreePlaces)
{
    TestWorld world("demo4");
    ASSERT_TRUE(world.Loaded());
    ASSERT_TRUE(Scen->Is_Valid_Waypoint(3));
    ASSERT_FALSE(Scen->Is_Valid_Waypoint(4));
    const std::vector<Cell> waypoints = Waypoints(4);

    struct Case {
        int32_t Humans;
        int32_t Computers;
        bool Official;
        size_t Cells;
    };
    // With the map's four waypoints, an official game of 2 + 4 players needs two random places
    // more, 6 in all; 2 + 0 still lists all four. Not official, the same 2 + 0 gives 8.
    for (const Case& c : {Case{1, 3, true, 4}, Case{2, 0, true, 4}, Case{2, 0, false, 8}, Case{2, 4, true, 6}}) {
        SCOPED_TRACE(testing::Message() << c.Humans << " + " << c.Computers << " official " << c.Official);
        world.Session_Setup(GAME_SKIRMISH, 1, c.Humans, c.Computers);
        Scen->RandomNumber = R250RandomClass(41);
        const std::vector<Cell> cells = Start_Cells(c.Official);
        ASSERT_EQ(cells.size(), c.Cells);
        // Reads four entries of cells without an end of its own; the size check above must stay
        // first, and no case expects fewer than 4.
        EXPECT_TRUE(std::equal(waypoints.begin(), waypoints.end(), cells.begin()));
        for (size_t i = waypoints.size(); i < cells.size(); ++i) {
            EXPECT_TRUE(TheMap.In_Local_Area(cells[i], false)) << cells[i].X << "," << cells[i].Y;
            // The count runs over the whole list, so a random place may repeat neither another one
            // nor a waypoint.
            EXPECT_EQ(std::count(cells.begin(), cells.end(), cells[i]), 1);
        }
        // The same seed gives the same places.
        Scen->RandomNumber = R250RandomClass(41);
        EXPECT_EQ(Start_Cells(c.Official), cells);
    }
}

// Water everywhere and a playable area far narrower than the margins: no
// free place is ever found, and the search still ends.
TEST(StartCells, NoFreePlaceGivesFewerCells)
{
    std::string text = "world flood\nrules tiny\npicture\n";
    for (int row = 0; row < 12; ++row) {
        text += row == 5 ? "~~0~~~~~~~~~\n" : "~~~~~~~~~~~~\n";
    }
    TestWorld world = TestWorld::From_Text(text);
    ASSERT_TRUE(world.Loaded()) << world.Error();
    ASSERT_LT(TheMap.LocalRect.Width, 20);
    world.Session_Setup(GAME_SKIRMISH, 1, 1, 1);
    Scen->RandomNumber = R250RandomClass(3);
    const std::vector<Cell> cells = Start_Cells(false);
    // The waypoint alone remains, where the same flag on the standard map fills the list to 8.
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0], Waypoints(1)[0]);
}

class PlaceNear : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded());
        // The houses come from this setup, so Houses[0] is read only after it.
        World.Session_Setup(GAME_SKIRMISH, 1, 1, 0);
        Tank = World.Type<UnitTypeClass>("TANK");
        Rifle = World.Type<InfantryTypeClass>("RIFLE");
        ASSERT_NE(Tank, nullptr);
        ASSERT_NE(Rifle, nullptr);
        House = Houses[0];
        Start = World.At(40, 40);
    }
    // A new object of the type, left to the world once placed.
    ObjectClass* Make(ObjectTypeClass* type) { return type->Create_One_Of(House); }
    // A cell is 256 units wide: X 10368, which is 40 * 256 + 128, gives cell 40.
    Cell Where(const ObjectClass& object) const { return Cell(object.Coord.X / 256, object.Coord.Y / 256); }

    TestWorld World{"demo4"};
    UnitTypeClass* Tank = nullptr;
    InfantryTypeClass* Rifle = nullptr;
    HouseClass* House = nullptr;
    Cell Start;
};

TEST_F(PlaceNear, FreeCellTakesTheObjectAndInfantryShares)
{
    ObjectClass* const first = Make(Rifle);
    ASSERT_TRUE(Place_Object_Near(first, Start, 1));
    EXPECT_EQ(Where(*first), Start);
    ObjectClass* const second = Make(Rifle);
    ASSERT_TRUE(Place_Object_Near(second, Start, 1));
    EXPECT_EQ(Where(*second), Start);
    EXPECT_FALSE(Place_Object_Near(nullptr, Start, 1));
}

// An occupied cell sends the object to the first ring, in the first
// direction drawn: on the open plain the first try stands.
TEST_F(PlaceNear, OccupiedCellGoesToTheRingInTheDrawnDirection)
{
    // Offsets by direction, from 0 at smaller Y round through larger X. Direction 3 at radius 4
    // from (40, 40) is (44, 44).
    static constexpr int32_t DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int32_t DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    // This tank stays on Start through all the seeds and keeps the cell occupied.
    ASSERT_TRUE(Place_Object_Near(Make(Tank), Start, 1));
    for (int32_t radius : {1, 4}) {
        SCOPED_TRACE(radius);
        for (uint32_t seed : {5u, 6u, 7u}) {
            ObjectClass* const object = Make(Tank);
            Scen->RandomNumber = R250RandomClass(seed);
            // Drawing from a copy leaves the scenario's generator where the placing will find it.
            // The object is made before the seeding, so its creation cannot shift the draw.
            R250RandomClass copy = Scen->RandomNumber;
            const int32_t direction = copy(0, 7);
            ASSERT_TRUE(Place_Object_Near(object, Start, radius));
            const Cell at = Where(*object);
            EXPECT_EQ(at, Cell(Start.X + DX[direction] * radius, Start.Y + DY[direction] * radius));
            // Taken off again, so that the next seed finds the ring free.
            object->Remove_From_Map();
        }
    }
}

}  // namespace
