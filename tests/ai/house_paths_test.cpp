#include <gtest/gtest.h>

#include <cstdint>

#include "ai/house.h"
#include "ai/house_fixture.h"
#include "display/screen_rows.h"
#include "foundation/coordinate.h"
#include "scenario/waypoint_path.h"

namespace {

class HousePathTest : public HouseTest {
protected:
    HousePathTest() { TestRules.MaxWaypointPathLength = 3; }

    // A point in the middle of the cell.
    static Coordinate At(int32_t x, int32_t y) { return Coordinate(x * 256 + 128, y * 256 + 128, 0); }

    HouseClass& House = *new HouseClass(Country(nullptr));
};

TEST_F(HousePathTest, AFreeSlotIsMadeOnDemand)
{
    EXPECT_EQ(House.WaypointPaths[0], nullptr);
    EXPECT_EQ(House.Waypoint_Path_Free_Slot(), 0);
    ASSERT_NE(House.WaypointPaths[0], nullptr);
    EXPECT_EQ(House.WaypointPaths[1], nullptr) << "the search stops at the first free path";

    for (int32_t path = 0; path < HouseClass::WAYPOINT_PATH_COUNT; ++path) {
        House.CurrentWaypointPath = path;
        House.Add_To_Current_Path(At(path, 1));
    }
    EXPECT_EQ(House.Waypoint_Path_Free_Slot(), -1);
}

// The lower path's point wins a shared cell, and is found again by
// identity; closing there is the lower path's business only.
TEST_F(HousePathTest, PointsAreSearchedInPathOrder)
{
    House.CurrentWaypointPath = 3;
    House.Add_To_Current_Path(At(2, 2));
    House.Add_To_Current_Path(At(5, 5));
    House.CurrentWaypointPath = 1;
    House.Add_To_Current_Path(At(4, 4));
    House.Add_To_Current_Path(At(5, 5));

    WaypointClass* const point = House.Find_Path_Waypoint(Cell(5, 5));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point, House.WaypointPaths[1]->Get_Waypoint(1));
    EXPECT_EQ(House.Find_Path_Waypoint(Cell(9, 9)), nullptr);

    int32_t path = 7;
    uint8_t position = 7;
    EXPECT_TRUE(House.Find_Waypoint_Location(point, path, position));
    EXPECT_EQ(path, 1);
    EXPECT_EQ(position, 1);
    const WaypointClass stranger(At(5, 5));
    EXPECT_FALSE(House.Find_Waypoint_Location(&stranger, path, position)) << "an equal point is not the point";
    EXPECT_EQ(path, -1);
    EXPECT_EQ(position, 0);

    // Path 3 drawing: the cell's first point is path 1's, so nothing closes.
    House.CurrentWaypointPath = 3;
    House.Close_Current_Path(At(5, 5));
    EXPECT_EQ(House.WaypointPaths[3]->LoopIndex, -1);
    EXPECT_EQ(House.WaypointPaths[1]->LoopIndex, -1);
    EXPECT_FALSE(House.Cell_Free_Of_Other_Paths(Cell(4, 4)));
    EXPECT_TRUE(House.Cell_Free_Of_Other_Paths(Cell(2, 2))) << "the current path's own point";
    House.Close_Current_Path(At(2, 2));
    EXPECT_EQ(House.WaypointPaths[3]->LoopIndex, 0);
}

TEST_F(HousePathTest, OnlyAnOpenShortCurrentPathGrows)
{
    const struct {
        int32_t Current;
        int32_t Points;
        bool Closed;
        bool Grows;
    } cases[] = {
        {0, 0, false, true}, {0, 2, false, true}, {0, 3, false, false}, {0, 2, true, false},
        {11, 1, false, true}, {-1, 0, false, false}, {12, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Current << " " << c.Points << " " << c.Closed);
        for (WaypointPathClass*& path : House.WaypointPaths) {
            delete path;
            path = nullptr;
        }
        House.CurrentWaypointPath = c.Current;
        for (int32_t i = 0; i < c.Points; ++i) {
            House.Add_To_Current_Path(At(i, 0));
        }
        if (c.Closed) {
            House.Close_Current_Path(At(0, 0));
        }
        EXPECT_EQ(House.Can_Extend_Waypoint_Path(), c.Grows);
    }
}

// No current path (-1) or a number past the paths: nothing is added and no
// slot outside the twelve is touched.
TEST_F(HousePathTest, AddingWithoutACurrentPathDoesNothing)
{
    for (const int32_t current : {-1, 12, -2}) {
        House.CurrentWaypointPath = current;
        House.Add_To_Current_Path(At(1, 1));
    }
    EXPECT_EQ(House.Find_Path_Waypoint(Cell(1, 1)), nullptr);
}

// The waypoint mode takes a free path, keeps the one being drawn, and
// stays off without either or without a local house.
TEST_F(HousePathTest, TheWaypointModeTakesAFreePath)
{
    EXPECT_FALSE(ScreenRows.Take_Waypoint_Path());
    PlayerPtr = &House;
    EXPECT_TRUE(ScreenRows.Take_Waypoint_Path());
    EXPECT_EQ(House.CurrentWaypointPath, 0);
    for (int32_t path = 0; path < HouseClass::WAYPOINT_PATH_COUNT; ++path) {
        House.CurrentWaypointPath = path;
        House.Add_To_Current_Path(At(path, 1));
    }
    EXPECT_TRUE(ScreenRows.Take_Waypoint_Path());
    EXPECT_EQ(House.CurrentWaypointPath, 11);
    House.CurrentWaypointPath = -1;
    EXPECT_FALSE(ScreenRows.Take_Waypoint_Path());
}

}  // namespace
