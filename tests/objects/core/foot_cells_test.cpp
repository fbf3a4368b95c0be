// A foot object on the map: neighbour counters and the tracker on placement
// and removal, what settling in a cell does, waypoint following, planned
// destinations and the resource ring searches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "foundation/map_constants.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/land_type.h"
#include "map/map.h"
#include "map/objects/xelorite.h"
#include "rules/overlay_type.h"
#include "objects/core/fire_error.h"
#include "objects/core/foot.h"
#include "objects/core/foot_cells_rows.h"
#include "objects/core/techno_tracker.h"
#include "rules/unit_type.h"
#include "scenario/waypoint_path.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// A cell is 256 units wide and 128 is its middle, so a cell with X 6 gives 6 * 256 + 128 = 1664. X
// and Y must be set before the height is asked for, since the ground height depends on the place.
Coordinate Ground_Centre(const Cell& cell)
{
    Coordinate centre(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
    centre.Z = TheMap.Get_Height_At(centre);
    return centre;
}

class FootCellsTest : public ::testing::Test {
protected:
    // The lookups of the type and the houses have already run as member initialisers, so their
    // results can be checked here. A fatal failure in SetUp keeps the test body from running on
    // null pointers.
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Tank && Azure && Crimson);
        World.Set_Player(Azure);
    }
    void TearDown() override { World.Set_Player(nullptr); }

    // The caller owns the object, which is already on the map. A failed placement is only a
    // non-fatal failure, because the fatal macros cannot be used in a function that returns a
    // value.
    std::unique_ptr<TestFoot> Make(HouseClass* house, int32_t col, int32_t row)
    {
        auto foot = std::make_unique<TestFoot>(Tank, house);
        foot->Init();
        EXPECT_TRUE(World.Place(*foot, col, row));
        return foot;
    }
    // The neighbour counters of the 5 x 5 cells around `centre`.
    static std::vector<int32_t> Counters(const Cell& centre)
    {
        // Row by row from the upper left, 25 entries: the cell at offset dx, dy is found at (dy +
        // 2) * 5 + dx + 2.
        std::vector<int32_t> counts;
        for (int32_t dy = -2; dy <= 2; ++dy) {
            for (int32_t dx = -2; dx <= 2; ++dx) {
                counts.push_back(TheMap[Cell(int16_t(centre.X + dx), int16_t(centre.Y + dy))]->AdjacentCount);
            }
        }
        return counts;
    }

    // Must stay the first member: the three initialisers below call it, and members are
    // initialised in the order of declaration.
    TestWorld World{"tiny"};
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
};

// ---- Placement ----

TEST_F(FootCellsTest, PlacementAndRemovalLeaveTheNeighbourCountersAsTheyWere)
{
    // The flag belongs to the type, not to one object, so it is saved here and put back after the
    // cases.
    const bool considered = Tank->ConsideredAircraft;
    const struct {
        const char* Name;
        int32_t Height;
        bool ConsideredAircraft;
        // Tracking needs both conditions, height and the type's flag. The first row has only the
        // flag and the second only the height, so neither may be tracked.
        bool Tracked;
    } cases[] = {
        {"ground", 0, true, false},
        {"air", 1024, false, false},
        {"air, considered an aircraft", 1024, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Tank->ConsideredAircraft = c.ConsideredAircraft;
        const Cell cell = World.At(6, 6);
        const std::vector<int32_t> before = Counters(cell);
        TestFoot foot(Tank, Azure);
        foot.Init();
        // Height is added to the ground level, so a case with 0 stands exactly on the ground
        // whatever its elevation.
        Coordinate where = Ground_Centre(cell);
        where.Z += c.Height;
        ASSERT_TRUE(foot.Place_On_Map(where, 0));
        EXPECT_EQ(foot.In_Air(), c.Height > 0);
        for (int32_t direction = 0; direction < 8; ++direction) {
            const Cell next = Adjacent_Cell(cell, direction);
            // The index follows the layout of Counters: for the neighbour at offset (1, 0) it is
            // (0 + 2) * 5 + 1 + 2 = 13.
            EXPECT_EQ(TheMap[next]->AdjacentCount, before[size_t((next.Y - cell.Y + 2) * 5 + next.X - cell.X + 2)] + 1);
        }
        EXPECT_EQ(foot.LastCell, cell);
        // A default Cell stands for "not tracked", so the test only asks whether a cell was noted.
        EXPECT_EQ(foot.TrackedCell != Cell(), c.Tracked);
        ASSERT_TRUE(foot.Remove_From_Map());
        // All 25 cells are compared, so a counter left raised outside the eight neighbours would
        // show as well.
        EXPECT_EQ(Counters(cell), before);
        EXPECT_EQ(foot.TrackedCell, Cell());
    }
    Tank->ConsideredAircraft = considered;
}

TEST_F(FootCellsTest, SensorsCountTheOwnersCellsWithinTheirSight)
{
    const int32_t sight = Tank->SensorsSight;
    // Has to be set before the object is made, because placement is what adds the sensor counts.
    Tank->SensorsSight = 3;
    const Cell cell = World.At(8, 6);
    auto foot = Make(Azure, 8, 6);
    // dx² + dy² < 9 around the cell; the ring at distance 3 stays out.
    for (int32_t dy = -3; dy <= 3; ++dy) {
        for (int32_t dx = -3; dx <= 3; ++dx) {
            // The bound is strict: offset (2, 2) gives 8 and is covered, while (3, 0) gives 9 and
            // is not.
            const bool inside = dx * dx + dy * dy < 9;
            EXPECT_EQ(TheMap[Cell(int16_t(cell.X + dx), int16_t(cell.Y + dy))]->Count_Is_Positive(Azure->ID), inside)
                << dx << "," << dy;
        }
    }
    // Counts are kept per house, so Azure's sensors must not show up under Crimson's ID.
    EXPECT_FALSE(TheMap[cell]->Count_Is_Positive(Crimson->ID));
    foot->Per_Cell_Process(2);
    EXPECT_EQ(TheMap[cell]->SensorCounts[Azure->ID], 1) << "settling takes the old sensors back first";
    foot->Remove_From_Map();
    EXPECT_FALSE(TheMap[cell]->Count_Is_Positive(Azure->ID));
    Tank->SensorsSight = sight;
}

// ---- Settling in a cell ----

// The player has not mapped the cell (nor its neighbours drawn over it).
void Hide(CellClass& cell)
{
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            TheMap[Cell(int16_t(cell.MapCoords.X + dx), int16_t(cell.MapCoords.Y + dy))]->Flags &= ~CELL_MAPPED;
        }
    }
    // Confirms that clearing the 3 x 3 cells was enough. A failure here returns from this helper
    // only; the calling test goes on.
    ASSERT_TRUE(cell.Is_Shrouded());
}

TEST_F(FootCellsTest, StopsToFireOnlyInHuntingMissionsWithNothingQueued)
{
    auto enemy = Make(Crimson, 8, 6);
    const struct {
        MissionType Mission;
        bool Queued;
        bool Stops;
    } cases[] = {
        {MISSION_ATTACK, false, true},  {MISSION_HUNT, false, true},  {MISSION_AREA_GUARD, false, true},
        {MISSION_RESCUE, false, true},  {MISSION_ATTACK, true, false}, {MISSION_MOVE, false, false},
        {MISSION_GUARD, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Mission) + (c.Queued ? " queued" : ""));
        auto foot = Make(Azure, 7, 6);
        foot->Mission = c.Mission;
        foot->Assign_Target(enemy.get());
        // Makes sure that the shot is possible, so that a case which does not stop is explained by
        // its mission or its queue and not by a weapon that cannot fire.
        ASSERT_EQ(foot->Can_Fire(enemy.get(), foot->Get_Weapon_Index(enemy.get()), true), FIRE_OK);
        // A destination and a first path step are filled in so that stopping has something to
        // clear; -1 in Path[0] is the mark of an empty path.
        foot->Destination = TheMap[World.At(12, 6)];
        foot->Path[0] = 2;
        if (c.Queued) {
            // This one entry is the only difference between the two attack cases, and it has to
            // keep the object moving.
            foot->DestinationQueue.Add(TheMap[World.At(12, 8)]);
        }
        foot->Per_Cell_Process(2);
        EXPECT_EQ(foot->Destination == nullptr, c.Stops);
        EXPECT_EQ(foot->Path[0] == -1, c.Stops);
        // Frees the cell, since the next case places its own object at the same spot.
        foot->Remove_From_Map();
    }
}

TEST_F(FootCellsTest, SettlingFallsOffAMissingBridgeAndUnselectsHiddenStrangers)
{
    auto foot = Make(Azure, 7, 6);
    // Set by hand, with no bridge put under the object. Settling has to notice the mismatch, clear
    // the flag and start the fall.
    foot->OnBridge = true;
    foot->Per_Cell_Process(2);
    EXPECT_TRUE(foot->IsFalling);
    EXPECT_FALSE(foot->OnBridge);

    auto stranger = Make(Crimson, 9, 6);
    CellClass* const cell = stranger->Get_Cell_Ptr();
    // Both objects are hidden and selected in the same way. They differ in their house: the player
    // is Azure, so only the Crimson one loses its selection.
    Hide(*cell);
    stranger->IsSelected = true;
    stranger->Per_Cell_Process(2);
    EXPECT_FALSE(stranger->IsSelected);

    auto own = Make(Azure, 10, 6);
    Hide(*own->Get_Cell_Ptr());
    own->IsSelected = true;
    own->Per_Cell_Process(2);
    EXPECT_TRUE(own->IsSelected) << "the player's own objects stay selected";
}

// ---- Waypoints ----

TEST_F(FootCellsTest, FollowingAWaypointPathTracksTheWaypoint)
{
    auto path = std::make_unique<WaypointPathClass>(0);
    // The house is given a bare pointer while ownership stays here, so the path must live as long
    // as anything looks it up.
    Azure->WaypointPaths[0] = path.get();
    path->Add_Waypoint(Ground_Centre(World.At(12, 6)));
    path->Add_Waypoint(Ground_Centre(World.At(12, 9)));
    auto foot = Make(Azure, 7, 6);

    foot->Set_Waypoint_Path(0, 0);
    EXPECT_EQ(foot->WaypointCell, World.At(12, 6));
    foot->Advance_Waypoint();
    EXPECT_EQ(foot->CurrentWaypoint, 1);
    EXPECT_EQ(Cell_Plus(World.At(12, 9), foot->WaypointOffset), Cell_Plus(foot->WaypointCell, foot->WaypointOffset));
    EXPECT_EQ(foot->WaypointCell, World.At(12, 9));

    // The player moves the waypoint: the next cell entered heads again.
    path->Set_Waypoint(1, WaypointClass(Ground_Centre(World.At(14, 9))));
    // With 0 the call stands for entering a cell, as opposed to the 2 used for settling. It has to
    // read the waypoint from the path again instead of trusting the stored cell.
    foot->Per_Cell_Process(0);
    EXPECT_EQ(foot->WaypointCell, World.At(14, 9));
    EXPECT_EQ(foot->CurrentWaypointPath, 0);

    // Gone: the following ends.
    path->Remove_Waypoint(1);
    // A non-zero offset is planted so that the reset to the default can be seen. The object still
    // follows waypoint 1, which no longer exists.
    foot->WaypointOffset = Cell(1, 1);
    foot->Per_Cell_Process(0);
    EXPECT_EQ(foot->CurrentWaypointPath, -1);
    EXPECT_EQ(foot->CurrentWaypoint, 0);
    EXPECT_EQ(foot->WaypointCell, Cell());
    EXPECT_EQ(foot->WaypointOffset, Cell());

    // Without a player's house there is no path to look up.
    foot->Set_Waypoint_Path(0, 0);
    // The path still exists and Azure still holds it; only the player is gone, and that alone has
    // to end the following.
    World.Set_Player(nullptr);
    foot->Per_Cell_Process(0);
    EXPECT_EQ(foot->CurrentWaypointPath, -1);
    foot->Set_Waypoint_Path(0, 0);
    EXPECT_EQ(foot->WaypointCell, Cell());
    // No check follows: the call only has to return when there is no player's house.
    foot->Advance_Waypoint();
}

// ---- Edge cases of the planned queue, waypoints and searches ----

TEST_F(FootCellsTest, EdgeCases)
{
    // The blocks share this object and the two cells, so each block that changes land, overlay,
    // destination or queue puts them back before the next one.
    auto foot = Make(Azure, 7, 6);
    const Cell here = World.At(7, 6);
    CellClass* const east = TheMap[World.At(8, 6)];
    CellClass* const own = TheMap[here];

    {
        SCOPED_TRACE("own resource cell");
        own->LandType = LAND_XELORITE;
        EXPECT_EQ(foot->Search_For_Xelorite(5, false), here);
        // True means the object already stands on the resource, so no destination is set. In the
        // next block the result is false because it first has to travel.
        EXPECT_TRUE(foot->Go_To_Xelorite(5, false));
        EXPECT_EQ(foot->Destination, nullptr);
        own->LandType = LAND_CLEAR;
    }
    {
        SCOPED_TRACE("radius 1 looks at no ring");
        east->LandType = LAND_XELORITE;
        // The radius is exclusive: ring 1, where the east cell lies, is searched only from radius
        // 2 on. A default Cell means that nothing was found.
        EXPECT_EQ(foot->Search_For_Xelorite(1, false), Cell());
        EXPECT_EQ(foot->Search_For_Xelorite(2, false), east->MapCoords);
        EXPECT_FALSE(foot->Go_To_Xelorite(2, false));
        EXPECT_EQ(foot->Destination, east);
        foot->Destination = nullptr;
        east->LandType = LAND_CLEAR;
    }
    {
        SCOPED_TRACE("weeds ripen at 48");
        east->LandType = LAND_WEEDS;
        // The two values on either side of the limit: at 47 nothing is found, at 48 the cell is.
        for (const int32_t value : {47, 48}) {
            east->OverlayData = uint8_t(value);
            EXPECT_EQ(foot->Search_For_Weeds(3), value >= 48 ? east->MapCoords : Cell()) << value;
        }
        east->LandType = LAND_CLEAR;
        east->OverlayData = 0;
    }
    {
        SCOPED_TRACE("planned queue with the object itself");
        foot->Mission = MISSION_MOVE;
        // With an empty queue there is nothing to repeat, so the object is stored like any other
        // entry. Queued again after another destination, it only turns the loop on and the count
        // stays at 2.
        foot->Queue_Planned(foot.get());
        EXPECT_EQ(foot->PlannedQueue.Count(), 1);
        EXPECT_FALSE(foot->IsPlannedLoop);
        foot->Queue_Planned(east);
        foot->Queue_Planned(foot.get());
        EXPECT_EQ(foot->PlannedQueue.Count(), 2);
        EXPECT_TRUE(foot->IsPlannedLoop);
        foot->Clear_Planned();
    }
    {
        SCOPED_TRACE("path -1");
        // Filled with values other than the defaults so that the reset is visible. With path -1
        // the waypoint argument 4 is ignored and 0 is stored.
        foot->CurrentWaypointPath = 2;
        foot->CurrentWaypoint = 3;
        foot->WaypointCell = Cell(5, 5);
        foot->WaypointOffset = Cell(1, 0);
        foot->Set_Waypoint_Path(-1, 4);
        EXPECT_EQ(foot->CurrentWaypointPath, -1);
        EXPECT_EQ(foot->CurrentWaypoint, 0);
        EXPECT_EQ(foot->WaypointCell, Cell());
        EXPECT_EQ(foot->WaypointOffset, Cell());
    }
}

TEST_F(FootCellsTest, PlannedLoopReplaysTheDestinations)
{
    auto foot = Make(Azure, 7, 6);
    foot->Mission = MISSION_MOVE;
    CellClass* const a = TheMap[World.At(10, 6)];
    CellClass* const b = TheMap[World.At(10, 8)];
    foot->Queue_Planned(a);
    foot->Queue_Planned(b);
    foot->Queue_Planned(foot.get());
    std::vector<AbstractClass*> taken;
    for (int32_t i = 0; i < 3; ++i) {
        foot->Next_Planned();
        taken.push_back(foot->Destination);
        // If this call took an entry anyway, b would be used up while a is held, and the result
        // would be a, a, a instead of a, b, a.
        foot->Next_Planned();  // a destination is held: nothing taken
        foot->Destination = nullptr;
    }
    EXPECT_EQ(taken, (std::vector<AbstractClass*>{a, b, a}));
    // Three destinations were taken from two entries, so a loop must keep its entries instead of
    // using them up.
    EXPECT_EQ(foot->PlannedQueue.Count(), 2);
}

TEST_F(FootCellsTest, RingSearchTakesTheNearestRingsRichestCell)
{
    auto foot = Make(Azure, 5, 4);
    const Cell here = World.At(5, 4);
    const auto at = [&](int32_t dx, int32_t dy) { return TheMap[Cell(int16_t(here.X + dx), int16_t(here.Y + dy))]; };
    // Both checks are fatal because the field helper below follows these pointers.
    ASSERT_GT(Xelorites.Count(), 0);
    ASSERT_NE(Xelorites[0]->Image, nullptr);
    // A field of the first resource at the given stage.
    const auto field = [&](CellClass* cell, int32_t stage) {
        cell->OverlayTypeIndex = Xelorites[0]->Image->ArrayIndex;
        cell->OverlayData = uint8_t(stage);
        // The land type makes the cell a candidate, while the overlay and its stage decide how
        // rich it is.
        cell->LandType = LAND_XELORITE;
    };
    // Ring 2 is richest, but ring 1 holds candidates: its richest wins, and
    // of equals the first scanned (the row above, from the left).
    field(at(2, 2), 11);
    field(at(1, 1), 3);
    field(at(-1, -1), 5);
    field(at(1, -1), 5);
    // Ring 1 holds the stages 5, 5 and 3, and the 11 in ring 2 does not count against them. The
    // tie goes to the upper left cell.
    EXPECT_EQ(foot->Search_For_Xelorite(5, false), at(-1, -1)->MapCoords);
    EXPECT_EQ(foot->Search_For_Xelorite(2, false), at(-1, -1)->MapCoords);
    for (CellClass* cell : {at(1, 1), at(-1, -1), at(1, -1)}) {
        // Changing the land type is enough to drop a candidate; the overlay and its stage stay in
        // place.
        cell->LandType = LAND_CLEAR;
    }
    EXPECT_EQ(foot->Search_For_Xelorite(5, false), at(2, 2)->MapCoords);
    EXPECT_EQ(foot->Search_For_Xelorite(3, false), at(2, 2)->MapCoords);
    // Ring 1 is empty now, and radius 2 ends before ring 2, so the rich cell found with radius 3
    // is out of reach.
    EXPECT_EQ(foot->Search_For_Xelorite(2, false), Cell());
}

// ---- Rows ----

TEST(FootCellsRows, StepsStillMissing)
{
    // Joined into text so that a failure prints the row and its owner. No fixture is used, so no
    // world is loaded for this test.
    std::vector<std::string> missing;
    for (const RowOwner& row : Foot_Cells_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(missing, (std::vector<std::string>{}));
}

}  // namespace
