// A vehicle's new destination: the re-assign rule, long and short trips,
// the legs of a trip under ground; and the vehicle's answers to the foot's
// and techno's rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "locomotion/drive_rows.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "objects/core/foot_move_rows.h"
#include "objects/core/game_flags.h"
#include "objects/core/techno_action_rows.h"
#include "objects/core/techno_order_rows.h"
#include "objects/units/unit.h"
#include "objects/units/unit_missions_rows.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

// Gtest builds a new fixture, and so a new world, for each test. The row tables and class
// factories are global, so what SetUp and the tests change there has to be undone in TearDown.
class UnitDestinationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so the bodies can use Tank and
        // Azure without checking them. TearDown still runs.
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Tank && Azure);
        Register_Class_Factories();
        // The player sees everything: nearby-cell searches end at the
        // first ring.
        for (int32_t row = 0; row < 24; ++row) {
            for (int32_t col = 0; col < 24; ++col) {
                World.Cell(col, row).Flags |= CELL_MAPPED;
            }
        }
    }
    void TearDown() override
    {
        // The wagon test installs a lambda that reads a static pointer to one of its own units.
        // Putting default rows back keeps a later test from reaching that unit after it is gone.
        DriveRows = DriveLocomotionRows();
        // Needed by tests that forbid burrowing and do not put it back themselves. After an
        // earlier call both lists are empty and this does nothing.
        Allow_Burrowing();
        Revoke_Class_Factories();
    }

    // A cell where nothing may burrow: it takes a tile type that forbids
    // it (the last one, which the picture does not use); put back by
    // Allow_Burrowing.
    void No_Burrowing(int32_t col, int32_t row) { No_Burrowing(World.Cell(col, row)); }
    // The permission belongs to the tile type, not to the cell, so the cell is moved to the spare
    // type and that type is forbidden. Both old values are recorded first. A second call finds the
    // type already forbidden and records false, so only the oldest record holds the real value.
    void No_Burrowing(CellClass& cell)
    {
        IsometricTileTypeClass* const spare = IsoTileTypes[IsoTileTypes.Count() - 1];
        Forbidden.push_back({spare, spare->AllowBurrowing});
        spare->AllowBurrowing = false;
        Retiled.push_back({&cell, cell.IsoTileTypeIndex});
        cell.IsoTileTypeIndex = IsoTileTypes.Count() - 1;
    }
    void No_Burrowing_Anywhere()
    {
        for (int32_t i = 0; i < TheMap.Cells.Length(); ++i) {
            // The cell array has null slots, which are skipped.
            if (TheMap.Cells[i] != nullptr) {
                No_Burrowing(*TheMap.Cells[i]);
            }
        }
    }
    void Allow_Burrowing()
    {
        // The newest records are undone first, so the oldest value is written last. Two calls on a
        // type that allowed burrowing record true, then false; going backwards writes false, then
        // true. Forward order would leave it forbidden.
        for (auto it = Retiled.rbegin(); it != Retiled.rend(); ++it) {
            it->first->IsoTileTypeIndex = it->second;
        }
        for (auto it = Forbidden.rbegin(); it != Forbidden.rend(); ++it) {
            it->first->AllowBurrowing = it->second;
        }
        // Emptied so that a second call does not write old values over later changes.
        Retiled.clear();
        Forbidden.clear();
    }
    CellClass* At(int32_t col, int32_t row) { return &World.Cell(col, row); }

    // Must stay the first member: Tank and Azure are initialised from it, and members are
    // initialised in the order they are declared.
    TestWorld World{"tiny"};
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* Azure = World.House("Azure");
    std::vector<std::pair<CellClass*, int32_t>> Retiled;
    std::vector<std::pair<IsometricTileTypeClass*, bool>> Forbidden;
};

TEST_F(UnitDestinationTest, TheSameDestinationAgainCountsOnlyWhenReassigned)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 6);
    CellClass* const cell = At(8, 6);
    tank->Assign_Destination(cell, true);
    ASSERT_EQ(tank->Destination, cell);

    // The skip flag shows whether the foot's assignment ran.
    tank->IsToSkipMove = true;
    // The flag is still set afterwards, so the repeated destination was dropped before the foot's
    // assignment, which would have cleared it.
    tank->Assign_Destination(cell, true);
    EXPECT_TRUE(tank->IsToSkipMove);

    // FlagC lets the same destination through once: the assignment runs, clears the skip flag and
    // takes FlagC down again.
    tank->FlagC = true;
    tank->Assign_Destination(cell, true);
    EXPECT_FALSE(tank->IsToSkipMove);
    EXPECT_FALSE(tank->FlagC);
}

TEST_F(UnitDestinationTest, EnteringAVehicleMakesItTheEnterTarget)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 6);
    auto apc = World.Make_Unit(World.Type<UnitTypeClass>("APC"), Azure, 6, 6);
    // Set beforehand so that the null check below shows the order cleared it, and not that it was
    // empty from the start.
    tank->ArchiveTarget = At(8, 8);
    tank->Set_Mission(MISSION_ENTER);
    tank->Assign_Destination(apc.get(), true);
    EXPECT_EQ(tank->EnterTarget, apc.get());
    EXPECT_EQ(tank->ArchiveTarget, nullptr);
    EXPECT_EQ(tank->Destination, nullptr);

    // Outside Enter the entry's step index is reset.
    tank->Set_Mission(MISSION_MOVE);
    // Any value other than -1 would do; it has to differ from the reset value for the check to
    // mean something.
    tank->ReservedWord = 3;
    tank->Assign_Destination(At(8, 6), true);
    EXPECT_EQ(tank->ReservedWord, -1);
    EXPECT_EQ(tank->Destination, At(8, 6));
}

TEST_F(UnitDestinationTest, LongAndShortTrips)
{
    // The tank stands at one place for the whole table: the answer comes from the two cells passed
    // in, not from where it is. Distance alone does not decide. Columns 2 to 7 and 18 to 23 are
    // both five apart, but the second trip crosses water and is long.
    auto tank = World.Make_Unit(Tank, Azure, 2, 6);
    const struct {
        const char* Name;
        int32_t FromCol, FromRow, ToCol, ToRow;
        bool Long;
    } cases[] = {
        {"same cell", 4, 6, 4, 6, false},
        {"next cell", 4, 6, 5, 7, false},
        {"five cells on open ground", 2, 6, 7, 6, false},
        {"twelve cells", 2, 6, 14, 6, true},
        {"across the water", 18, 6, 23, 6, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tank->Is_Long_Trip(World.At(c.FromCol, c.FromRow), World.At(c.ToCol, c.ToRow)), c.Long) << c.Name;
    }
    // Under ground every trip is long.
    tank->Coord.Z -= 300;
    // Neighbouring cells make a short trip on the surface, so the true answer here comes from the
    // tank's height alone. This check stays last because the tank is not raised again.
    EXPECT_TRUE(tank->Is_Long_Trip(World.At(4, 6), World.At(5, 6)));
}

TEST_F(UnitDestinationTest, TunnelRoutesByWhereTheVehicleMayBurrow)
{
    const struct {
        const char* Name;
        bool BurrowHere;
        bool BurrowThere;
        // False retiles the whole map, and the two burrow fields above are then not looked at.
        bool Anywhere;
        int32_t ToCol;
        bool Underground;
        // Legs: the first one returned, then PlannedQueue; "T" the target,
        // "near S" / "near T" a cell next to the start or the target,
        // "0" no route.
        std::vector<std::string> Legs;
    } cases[] = {
        {"5: both ends burrow", true, true, true, 16, false, {"T"}},
        {"5: short trip", true, true, true, 4, false, {"T"}},
        {"6: the end does not", true, false, true, 16, false, {"near T", "T"}},
        {"8: the start does not", false, true, true, 16, false, {"near S", "T"}},
        {"9: neither end", false, false, true, 16, false, {"near S", "near T", "T"}},
        {"9: short trip", false, false, true, 4, false, {"T"}},
        {"9: nowhere to dig, over the surface", false, false, false, 16, false, {"T"}},
        {"9: nowhere to dig, across water", false, false, false, 23, false, {"near T"}},
        {"9: across water from under ground", false, false, false, 23, true, {"0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new tank for each case starts with an empty PlannedQueue, so no legs are carried over
        // from the case before.
        auto tank = World.Make_Unit(Tank, Azure, 2, 6);
        if (!c.Anywhere) {
            No_Burrowing_Anywhere();
        } else {
            if (!c.BurrowHere) {
                No_Burrowing(2, 6);
            }
            if (!c.BurrowThere) {
                No_Burrowing(c.ToCol, 6);
            }
        }
        const Cell here = tank->Get_Cell();
        const Cell there = World.At(c.ToCol, 6);
        if (c.Underground) {
            tank->Coord.Z -= 300;
        }
        CellClass* const target = At(c.ToCol, 6);
        AbstractClass* const first = tank->Plan_Tunnel_Route(target);

        // The route comes back in two pieces: the first leg is the return value and the later ones
        // wait in PlannedQueue in travel order. Joined, they can be compared with one list.
        std::vector<AbstractClass*> legs{first};
        for (int32_t i = 0; i < tank->PlannedQueue.Count(); ++i) {
            legs.push_back(tank->PlannedQueue[i]);
        }
        std::vector<std::string> names;
        for (AbstractClass* leg : legs) {
            if (leg == nullptr) {
                // The target is recognised by its pointer before distances are measured. It is 0
                // cells from itself, so by distance it would be called "near T" or even "near S".
                names.push_back("0");
            } else if (leg == target) {
                names.push_back("T");
            } else {
                const Cell cell = Cell_Of(leg->Center_Coord());
                // The larger of the two axis differences, so diagonal steps count as one: 3 cells
                // off in X and 1 in Y is a distance of 3.
                const int32_t to_start = std::max(std::abs(cell.X - here.X), std::abs(cell.Y - here.Y));
                const int32_t to_end = std::max(std::abs(cell.X - there.X), std::abs(cell.Y - there.Y));
                // The start is tested first and wins if both ends are near. A leg close to neither
                // end becomes "elsewhere", a name no case expects, so it fails the comparison.
                names.push_back(to_start <= 2 ? "near S" : to_end <= 5 ? "near T" : "elsewhere");
            }
        }
        EXPECT_EQ(names, c.Legs);
        if (c.Underground) {
            tank->Coord.Z += 300;
        }
        // The next case sets up its own forbidden cells and must begin with the tiles as they
        // were.
        Allow_Burrowing();
    }
}

TEST_F(UnitDestinationTest, ATunnellerTakesItsFirstLegUnlessItDigsStraightThere)
{
    Tank->IsSubterranean = true;
    auto tank = World.Make_Unit(Tank, Azure, 2, 6);
    CellClass* const target = At(16, 6);

    tank->Assign_Destination(target, true);
    EXPECT_EQ(tank->Destination, target);
    EXPECT_EQ(tank->PlannedQueue.Count(), 0);

    // With the start cell forbidden the tank has to drive off it first, so the target moves from
    // Destination into the queue.
    No_Burrowing(2, 6);
    // Clears the old destination first. Without this the same target would be dropped as a repeat
    // and no new route planned.
    tank->Assign_Destination(nullptr, true);
    tank->Assign_Destination(target, true);
    // Null also differs from the target, so the next check alone would pass with no destination at
    // all.
    ASSERT_NE(tank->Destination, nullptr);
    EXPECT_NE(tank->Destination, target);
    ASSERT_EQ(tank->PlannedQueue.Count(), 1);
    EXPECT_EQ(tank->PlannedQueue[0], target);

    // Without a target nothing stays planned.
    tank->Assign_Destination(nullptr, true);
    EXPECT_EQ(tank->PlannedQueue.Count(), 0);
    Tank->IsSubterranean = false;
}

TEST_F(UnitDestinationTest, WagonsFollowTheLeaderAndAnswerTheEarlierRows)
{
    auto leader = World.Make_Unit(Tank, Azure, 4, 6);
    auto wagon = World.Make_Unit(Tank, Azure, 3, 6);
    wagon->LinkedUnit = leader.get();
    leader->IsLinked = true;
    static UnitClass* next = nullptr;
    // Static, because a lambda without captures can read a static but not a local variable.
    next = wagon.get();
    // Asked about the wagon it answers null, which ends the train after one wagon; otherwise the
    // wagon would be its own follower.
    DriveRows.Next_Follower = [](const FootClass& unit) -> FootClass* { return &unit == next ? nullptr : next; };

    // The leader's last step went east (2): the wagon goes one cell west of
    // the destination.
    const Cell destination = World.At(10, 6);
    FootMoveRows.Pass_To_Followers(*leader, destination, 2);
    EXPECT_EQ(wagon->MissionQueue, MISSION_MOVE);
    // Of the eight ways, 6 is the opposite of 2 (2 + 4), so the wagon is sent to the cell behind
    // the leader.
    EXPECT_EQ(wagon->Destination, TheMap[Adjacent_Cell(destination, 6)]);

    EXPECT_TRUE(TechnoOrderRows.Follows_Leader(*wagon));
    // Being linked is not enough: the leader has IsLinked set, but only the wagon has a LinkedUnit
    // to follow.
    EXPECT_FALSE(TechnoOrderRows.Follows_Leader(*leader));

    // With no transition begun the state is -1 and the test is false. The test is true while the
    // state is FORWARD and false again once it is DONE, so it reports a deployment under way, not
    // a finished one.
    EXPECT_EQ(TechnoActionRows.Unit_Deploy_State(*leader), -1);
    EXPECT_FALSE(TechnoActionRows.Unit_Deploy_Test(*leader));
    leader->TransitionA.Start(10.0);
    EXPECT_EQ(TechnoActionRows.Unit_Deploy_State(*leader), TimedTransitionClass::FORWARD);
    EXPECT_TRUE(TechnoActionRows.Unit_Deploy_Test(*leader));
    leader->TransitionA.State = TimedTransitionClass::DONE;
    EXPECT_FALSE(TechnoActionRows.Unit_Deploy_Test(*leader));
    // Undone by hand so that the wagon is not destroyed with the link still standing.
    wagon->LinkedUnit = nullptr;
}

TEST(UnitMissionRows, StillMissing)
{
    std::vector<std::string> rows;
    // Names and order must both match, so a row added, removed or moved in the list has to be
    // changed here too.
    for (const RowOwner& row : Unit_Mission_Missing_Rows()) {
        rows.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    const std::string tunnels = "Tunnel, drop-pod and teleport locomotors";
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Stop_Before_Tunnel: " + tunnels,
                        "Finish_Surfacing: " + tunnels,
                        "Teleporter_Locomotor: " + tunnels,
                        "Tunnel_Or_Drive: " + tunnels,
                    }));
}

// A tunnelling trip onto a bridge deck goes by the ground end of the bridge
// there: the deck is no place to come up.
TEST(UnitBridgeRoute, ATripOntoADeckGoesByTheBridgesEnd)
{
    // Row 2 of the picture carries the deck over the water, with land at both sides. Cell (5, 2)
    // is on the deck, while the tank at (0, 5) and the later target (1, 5) are on the bottom row,
    // off the bridge.
    TestWorld w = TestWorld::From_Text(
        "world route\nplayer Azure\nhouse Azure country=Azure credits=0 control=player\npicture\n"
        "..~~~~~..\n..~~~~~..\n.=======.\n..~~~~~..\n..~~~~~..\n.........\n");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    Register_Class_Factories();
    {
        // The inner block destroys the tank before the class factories are revoked below.
        auto tank = w.Make_Unit(w.Type<UnitTypeClass>("TANK"), w.House("Azure"), 0, 5);
        ASSERT_NE(tank, nullptr);
        CellClass* const target = &w.Cell(5, 2);
        ASSERT_NE(target->Has_Bridge_Deck(), 0);
        const Cell end = TheMap.Bridge_End_For_Unit(target->MapCoords, target->MapCoords);
        // If the tank already stood on the bridge's end, the first leg would lead to its own cell
        // and prove nothing.
        ASSERT_NE(end, tank->Get_Cell());
        AbstractClass* const first = tank->Plan_Tunnel_Route(target);
        EXPECT_EQ(first, TheMap[end]);
        ASSERT_EQ(tank->PlannedQueue.Count(), 1);
        EXPECT_EQ(tank->PlannedQueue[0], target);
        // Off every bridge the landed cases plan alone: the target, one leg.
        tank->PlannedQueue.Clear();
        EXPECT_EQ(tank->Plan_Tunnel_Route(&w.Cell(1, 5)), &w.Cell(1, 5));
    }
    Revoke_Class_Factories();
}

}  // namespace
