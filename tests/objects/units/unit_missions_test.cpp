// The vehicle's missions, when a queued mission may start, the action it
// offers on a cell, stepping aside and crushing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "display/action_type.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "locomotion/tube.h"
#include "map/land_type.h"
#include "map/map.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// Runs vehicles through single steps of their missions, the action they offer on a cell,
// scattering and crushing, with Azure as the player's house and Crimson as the computer's. Most
// tests walk a table: a row sets flags on a type record, a house or the rules, one method is
// called, and the queued mission, destination or verdict is compared with the row. Those records
// are shared by all units of a test, so loops and tests put back what they changed before the next
// row or check. The scatter fixture builds on this one and predicts the random step by copying the
// scenario's generator.
class UnitMissionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Tank && Harv && Mcv && Rifle && Refinery && Yard && Azure && Crimson);
        Register_Class_Factories();
        World.Set_Player(Azure);
    }
    void TearDown() override
    {
        GameActive = false;
        Revoke_Class_Factories();
    }

    // A house counts its buildings by the type's index in the registry, so the tests need this
    // index to fake owning one.
    static int32_t Index_Of(BuildingTypeClass* type) { return BuildingTypeRegistry.Index_Of(type); }

    // Declared before the pointers because they are looked up in it while the fixture is being
    // constructed.
    TestWorld World{"tiny"};
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    UnitTypeClass* Harv = World.Type<UnitTypeClass>("HARV");
    UnitTypeClass* Mcv = World.Type<UnitTypeClass>("MCV");
    InfantryTypeClass* Rifle = World.Type<InfantryTypeClass>("RIFLE");
    BuildingTypeClass* Refinery = World.Type<BuildingTypeClass>("REFINERY");
    BuildingTypeClass* Yard = World.Type<BuildingTypeClass>("YARD");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
};

// ---- Guard ----

TEST_F(UnitMissionsTest, GuardSendsComputerHarvestersBackAndDeploysConstructionVehicles)
{
    // The link from harvester to refinery and from construction vehicle to yard is made by hand
    // for the whole table, and undone after the loop.
    Harv->Dock.Add(Refinery);
    Mcv->DeploysInto = Yard;
    // The two blocked rows have the same inputs and differ only in the expected mission. The loop
    // reads that expectation to decide whether a field is laid out, so Queued is an input as well
    // as a result.
    const struct {
        const char* Name;
        bool Computer, OwnsDock, Blocked, BaseNeeded, Mcv;
        MissionType Queued;
    } cases[] = {
        {"computer harvester with its refinery", true, true, false, false, false, MISSION_HARVEST},
        {"computer harvester with nothing to gather", true, true, true, false, false, MISSION_NONE},
        {"computer harvester of a blocked house with a field in reach", true, true, true, false, false,
         MISSION_HARVEST},
        {"computer harvester without a refinery", true, false, false, false, false, MISSION_NONE},
        {"human harvester", false, true, false, false, false, MISSION_NONE},
        {"computer construction vehicle of a house needing a base", true, false, false, true, true, MISSION_UNLOAD},
        {"computer construction vehicle of a settled house", true, false, false, false, true, MISSION_NONE},
        {"human construction vehicle", false, false, false, true, true, MISSION_NONE},
    };
    for (const auto& c : cases) {
        // Azure was made the player's house in SetUp, so a computer row has to use Crimson.
        HouseClass* const house = c.Computer ? Crimson : Azure;
        if (c.OwnsDock) {
            house->BuildingsOwned.Increment(Index_Of(Refinery));
        }
        house->HarvesterBlock = c.Blocked;
        house->IsBaseNeeded = c.BaseNeeded;
        // A blocked harvester looks again, three cells around.
        const int32_t far_scan = Rules->XeloriteFarScan;
        CellClass& field = World.Cell(6, 6);
        if (c.Blocked) {
            // The unit stands at column 4 and the field at column 6, two cells apart, so a scan of
            // 3 * 256 = 768 leptons reaches it.
            Rules->XeloriteFarScan = 3 * 256;
            if (c.Queued == MISSION_HARVEST) {
                ASSERT_TRUE(field.Place_Xelorite(0, 3));
            }
        }
        auto unit = World.Make_Unit(c.Mcv ? Mcv : Harv, house, 4, 6);
        unit->Set_Mission(MISSION_GUARD);
        // Taken before the guard step, while guard is the current mission, as the base for the
        // delay check below.
        const int32_t rate = unit->Mission_Rate_Frames();
        const int32_t delay = unit->Mission_Guard();
        EXPECT_EQ(unit->MissionQueue, c.Queued) << c.Name;
        if (c.Queued == MISSION_HARVEST) {
            EXPECT_EQ(delay, 1) << c.Name;
        }
        // The delay may lie up to 2 frames above the mission's rate, so it is checked as a range
        // and not as one number.
        if (c.Queued == MISSION_UNLOAD) {
            EXPECT_GE(delay, rate) << c.Name;
            EXPECT_LE(delay, rate + 2) << c.Name;
        }
        if (c.OwnsDock) {
            // Has to match the increment above: the row "computer harvester without a refinery"
            // would otherwise still find the one counted for Crimson by an earlier row.
            house->BuildingsOwned.Decrement(Index_Of(Refinery));
        }
        house->HarvesterBlock = false;
        house->IsBaseNeeded = false;
        Rules->XeloriteFarScan = far_scan;
        // Empties the field so that no later row finds it by chance; on rows that laid none there
        // is nothing to take.
        field.Reduce_Xelorite(100);
    }
    Harv->Dock.Clear();
    Mcv->DeploysInto = nullptr;
}

// A player's weeder that was let go by its team goes back to gathering,
// once; one that never was in a team keeps guarding.
TEST_F(UnitMissionsTest, GuardSendsAWeederLetGoByItsTeamBackToWork)
{
    Harv->Weeder = true;
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "left its team" : "never in a team");
        auto unit = World.Make_Unit(Harv, Azure, 4, 6);
        // The same player's weeder is tried with and without the flag, so the flag alone makes the
        // difference between harvest and guard.
        unit->HasLeftTeam = left;
        unit->Set_Mission(MISSION_GUARD);
        unit->Mission_Guard();
        EXPECT_EQ(unit->MissionQueue, left ? MISSION_HARVEST : MISSION_NONE);
        // The guard step uses the flag up, which is why the weeder is sent back to work once and
        // not at each later guard step.
        EXPECT_FALSE(unit->HasLeftTeam);
    }
    Harv->Weeder = false;
}

// ---- Move, patrol, repair ----

TEST_F(UnitMissionsTest, MoveAndPatrolUndeployFirst)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 6);
    Tank->DeployTime = 0.05;
    for (const MissionType mission : {MISSION_MOVE, MISSION_PATROL}) {
        tank->Set_Mission(mission);
        tank->IsHarvesting = true;
        // A long transition, so that it is still running when the mission step is called; REVERSE
        // afterwards shows that the step turned it round instead of waiting for its end.
        tank->TransitionA.Start(10.0);
        if (mission == MISSION_MOVE) {
            tank->Mission_Move();
        } else {
            tank->Mission_Patrol();
        }
        EXPECT_EQ(tank->TransitionA.State, TimedTransitionClass::REVERSE) << Name_From_Mission(mission);
        EXPECT_FALSE(tank->IsHarvesting);
        // Back to idle before the patrol pass, which would otherwise begin with the transition
        // already reversed by the move pass and prove nothing.
        tank->TransitionA = TimedTransitionClass();
    }
    // An idle transition stays idle.
    tank->Mission_Move();
    EXPECT_TRUE(tank->TransitionA.Is_Idle());
    Tank->DeployTime = 0.0;
}

TEST_F(UnitMissionsTest, RepairWithoutABayIdlesOnlyWhenTheRulesNameOne)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 6);
    tank->Set_Mission(MISSION_REPAIR);
    // The rules are shared, so their own repair bay is kept here and put back at the end.
    BuildingTypeClass* const bay = Rules->RepairBay;

    Rules->RepairBay = nullptr;
    // Cleared before each call, so that the value read afterwards comes from this call. The delay
    // is the ordinary mission rate in both halves; only the idle flag tells them apart.
    tank->IsInIdleMode = false;
    EXPECT_EQ(tank->Mission_Repair(), tank->Mission_Rate_Frames());
    EXPECT_FALSE(tank->IsInIdleMode);

    // Any building type will do as the bay: no such building is placed, so the tank has nowhere to
    // go and falls idle.
    Rules->RepairBay = Refinery;
    tank->IsInIdleMode = false;
    EXPECT_EQ(tank->Mission_Repair(), tank->Mission_Rate_Frames());
    EXPECT_TRUE(tank->IsInIdleMode);
    Rules->RepairBay = bay;
}

// ---- Commencing ----

TEST_F(UnitMissionsTest, AQueuedMissionWaitsForStickyDumpingAndDeploying)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 6);
    // Sticky and rescue hold the queue back by the mission itself. The last two rows use guard,
    // which is ready in the first row, so there the flag or the running transition must be the
    // cause.
    const struct {
        const char* Name;
        MissionType Mission;
        bool Dumping;
        bool Deploying;
        bool Ready;
    } cases[] = {
        {"guarding", MISSION_GUARD, false, false, true},
        {"sticky", MISSION_STICKY, false, false, false},
        {"rescuing", MISSION_RESCUE, false, false, false},
        {"dumping", MISSION_GUARD, true, false, false},
        {"deploying", MISSION_GUARD, false, true, false},
    };
    for (const auto& c : cases) {
        tank->Set_Mission(c.Mission);
        // Queued behind the row's mission, which Set_Mission has just made the current one;
        // Ready_To_Commence is asked whether this move may begin.
        tank->Assign_Mission(MISSION_MOVE, false);
        tank->IsDumping = c.Dumping;
        // One tank serves all the rows, so the transition is reset before the deploying row starts
        // its own.
        tank->TransitionA = TimedTransitionClass();
        if (c.Deploying) {
            tank->TransitionA.Start(1.0);
        }
        EXPECT_EQ(tank->Ready_To_Commence(), c.Ready) << c.Name;
    }
    tank->IsDumping = false;
    tank->TransitionA = TimedTransitionClass();
}

// ---- Cell actions ----

TEST_F(UnitMissionsTest, CellActionsByOwnerAndType)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 6);
    auto harv = World.Make_Unit(Harv, Azure, 4, 8);
    auto enemy = World.Make_Unit(Tank, Crimson, 4, 10);
    const Cell open = World.At(6, 6);
    const Cell field = World.At(18, 2);
    // Marks 24 by 12 cells as mapped, which covers both cells asked about, (6, 6) and (18, 2).
    for (int32_t row = 0; row < 12; ++row) {
        for (int32_t col = 0; col < 24; ++col) {
            World.Cell(col, row).Flags |= CELL_MAPPED;
        }
    }

    // The enemy's tank belongs to Crimson and the player is Azure, so it offers no action where
    // the player's own tank offers a move.
    EXPECT_EQ(enemy->What_Action_Cell(open, false, true), ActionType::None);
    EXPECT_EQ(tank->What_Action_Cell(open, false, true), ActionType::Move);
    EXPECT_EQ(tank->What_Action_Cell(field, false, true), ActionType::Move);
    EXPECT_EQ(harv->What_Action_Cell(field, false, true), ActionType::Harvest);
    EXPECT_EQ(harv->What_Action_Cell(open, false, true), ActionType::Move);

    // A tube entrance takes the vehicle in.
    CellClass& entrance = World.Cell(6, 6);
    const LandType land = entrance.LandType;
    {
        TubeClass tube(open, 2);
        // Changing the land type of the very cell that gave Move above shows that the tunnel
        // entrance alone changes the answer. It is put back by hand, and the last check proves
        // that the cell is ordinary again.
        entrance.LandType = LAND_TUNNEL;
        EXPECT_EQ(tank->What_Action_Cell(open, false, true), ActionType::EnterTunnel);
        entrance.LandType = land;
    }
    EXPECT_EQ(tank->What_Action_Cell(open, false, true), ActionType::Move);
}

// ---- Scatter ----

// A vehicle that may enter no cell once blocked.
class BlockedUnit : public UnitClass {
public:
    using UnitClass::UnitClass;
    int32_t Can_Enter_Cell(CellClass* cell, int32_t facing, int32_t level, int32_t ignore_moving,
                           int32_t locomotor_check) override
    {
        return Blocked ? 7 : UnitClass::Can_Enter_Cell(cell, facing, level, ignore_moving, locomotor_check);
    }
    // Stays false until the unit has been placed, so that placing it goes by the ordinary entry
    // rules.
    bool Blocked = false;
};

class UnitScatterTest : public UnitMissionsTest {
protected:
    // Where the vehicle goes when the threat stands one cell away in
    // `direction`, with the next draw of the scenario's generator.
    Cell Expected_Step(const Cell& here, int32_t direction) const
    {
        // Draws from a copy, so the scenario's own generator does not advance and Scatter gets the
        // same number that was predicted here.
        R250RandomClass copy = Scen->RandomNumber;
        // Directions are eighths of a turn, so adding 4 gives the opposite one: a threat in
        // direction 6 gives (6 + 4) % 8 = 2.
        const int32_t away = (direction + 4) % 8;
        // The draw of 0 to 2 less 1 turns the step by one eighth either way or not at all. With
        // away = 0 and a draw of 0 the sum is -1, and -1 % 8 stays -1 in C++, so 8 is added before
        // the second remainder to give 7.
        return Adjacent_Cell(here, ((away + copy(0, 2) - 1) % 8 + 8) % 8);
    }
};

TEST_F(UnitScatterTest, ThreatsFromEightDirectionsSendItAway)
{
    auto tank = World.Make_Unit(Tank, Azure, 6, 6);
    const Cell here = tank->Get_Cell();
    for (int32_t direction = 0; direction < 8; ++direction) {
        tank->Set_Mission(MISSION_GUARD);
        // A destination left over from the last direction would make the next scatter do nothing,
        // as the following test shows.
        tank->Clear_Destination_Fields();
        Coordinate threat = tank->Center_Coord();
        threat += AdjacentLeptonOffsets[direction];
        // Must be worked out before Scatter, which takes its own draw from the generator.
        const Cell expected = Expected_Step(here, direction);
        tank->Scatter(threat, true, false);
        EXPECT_EQ(tank->MissionQueue, MISSION_MOVE) << direction;
        ASSERT_NE(tank->Destination, nullptr) << direction;
        EXPECT_EQ(Cell_Of(tank->Destination->Center_Coord()), expected) << direction;
    }
}

TEST_F(UnitScatterTest, BlockedOrUnthreatenedScatterKeepsTheMission)
{
    auto tank = World.Make_Unit(Tank, Azure, 6, 6);
    tank->Set_Mission(MISSION_GUARD);

    // No threat: a free cell nearby, the mission as it was.
    tank->Scatter(Coordinate(0, 0, 0), true, false);
    // Without a threat the tank gets a destination but no queued move, so it shifts aside while
    // still on guard.
    EXPECT_NE(tank->Destination, nullptr);
    EXPECT_EQ(tank->MissionQueue, MISSION_NONE);
    EXPECT_EQ(tank->Mission, MISSION_GUARD);

    // A destination holds it unless the scatter is meant.
    AbstractClass* const before = tank->Destination;
    Coordinate threat = tank->Center_Coord();
    threat += AdjacentLeptonOffsets[0];
    // The same call sends a tank without a destination away; here the destination left by the
    // unthreatened scatter holds it.
    tank->Scatter(threat, true, false);
    EXPECT_EQ(tank->Destination, before);
    EXPECT_EQ(tank->MissionQueue, MISSION_NONE);

    // Every neighbour refused: nothing changes.
    BlockedUnit boxed(Tank, Azure);
    ASSERT_TRUE(World.Place(boxed, 10, 4));
    boxed.Blocked = true;
    boxed.Set_Mission(MISSION_GUARD);
    threat = boxed.Center_Coord();
    threat += AdjacentLeptonOffsets[0];
    // The third argument is true, so this is a scatter that is meant, and it still ends without a
    // destination because no neighbouring cell may be entered.
    boxed.Scatter(threat, true, true);
    EXPECT_EQ(boxed.Destination, nullptr);
    EXPECT_EQ(boxed.MissionQueue, MISSION_NONE);
    // The unit is a local object, so it has to leave the map before it goes out of scope.
    boxed.Remove_From_Map();
}

// ---- Crushing ----

TEST_F(UnitMissionsTest, CrushingTakesOnlyStrangersUnlessATrainComes)
{
    Rifle->Crushable = true;
    // Offset is the distance in leptons along X between tank and rifleman: 100 is close enough to
    // crush, while 128, half of a 256-lepton cell, is already out of reach.
    const struct {
        const char* Name;
        bool Crusher;
        bool Train;
        bool Allied;
        int32_t Offset;
        bool Crushed;
    } cases[] = {
        {"enemy under a crusher", true, false, false, 100, true},
        {"ally under a crusher", true, false, true, 100, false},
        {"ally under a train", true, true, true, 100, true},
        {"enemy out of reach", true, false, false, 128, false},
        {"enemy under a plain vehicle", false, false, false, 100, false},
    };
    for (const auto& c : cases) {
        Tank->Crusher = c.Crusher;
        Tank->IsTrain = c.Train;
        auto tank = World.Make_Unit(Tank, Azure, 6, 6);
        std::unique_ptr<TechnoClass> rifle = World.Make(Rifle, c.Allied ? Azure : Crimson, 7, 6);
        // The test object keeps out of the cell's chain by itself.
        CellClass& cell = World.Cell(7, 6);
        cell.Add_Object(rifle.get(), false);
        // The coordinate is written directly, without moving the tank on the map, so that the
        // exact offset decides the case.
        tank->Coord = rifle->Coord;
        tank->Coord.X -= c.Offset;
        tank->Crush_Cell(rifle->Get_Cell(), false);
        EXPECT_EQ(!rifle->IsActive, c.Crushed) << c.Name;
        cell.Remove_Object(rifle.get(), false);
        // A crushed rifleman will be deleted by the world, so the pointer must give him up or he
        // would be deleted twice. A survivor still belongs to the pointer and only has to leave
        // the map.
        if (!rifle->IsActive) {
            // Dead objects are the world's now.
            rifle.release();
        } else {
            rifle->Remove_From_Map();
        }
        // Puts the tank back at the centre of the cell where it was made before the pass ends.
        tank->Coord = TheMap[World.At(6, 6)]->Center_Coord();
    }
    Tank->Crusher = false;
    Tank->IsTrain = false;
    Rifle->Crushable = false;
}

TEST_F(UnitMissionsTest, DrivingOverAnAttackerFollowsTheCrushRules)
{
    Rifle->Crushable = true;
    Tank->Crusher = true;
    auto computer = World.Make_Unit(Tank, Crimson, 6, 6);
    auto human = World.Make_Unit(Tank, Azure, 6, 10);
    std::unique_ptr<TechnoClass> near_computer = World.Make(Rifle, Azure, 7, 6);
    std::unique_ptr<TechnoClass> near_human = World.Make(Rifle, Crimson, 7, 10);
    const int32_t crush = Rules->Crush;
    const bool player_auto = Rules->PlayerAutoCrush;
    const int32_t iq = Rules->AutoCrush;
    // Each attacker stands one cell, 256 leptons, from its tank, so 512 brings it within reach;
    // the 100 set further down leaves the same neighbours outside.
    Rules->Crush = 512;

    // The rules ask for an IQ of 3, so a computer with 5 crushes and one with 1 does not. The
    // human rows with IQ 0 still crush, because there the rules' or the type's auto-crush decides.
    const struct {
        const char* Name;
        bool Human;
        bool PlayerAutoCrush;
        bool TypeAutoCrush;
        int32_t IQ;
        int32_t AIMode;
        bool Disguised;
        bool Crush;
    } cases[] = {
        {"computer of enough IQ", false, false, false, 5, 0, false, true},
        {"computer of too little IQ", false, false, false, 1, 0, false, false},
        {"computer in AI mode 2", false, false, false, 5, 2, false, false},
        {"computer against a disguise", false, false, false, 5, 0, true, false},
        {"human without auto-crush", true, false, false, 5, 0, false, false},
        {"human with the rules' auto-crush", true, true, false, 0, 0, false, true},
        {"human with an auto-crush type", true, false, true, 0, 0, false, true},
    };
    for (const auto& c : cases) {
        Rules->PlayerAutoCrush = c.PlayerAutoCrush;
        Tank->AutoCrush = c.TypeAutoCrush;
        Rules->AutoCrush = 3;
        // Each tank is paired with a neighbour of the other house, so no row is refused because of
        // an alliance.
        UnitClass& unit = c.Human ? *human : *computer;
        TechnoClass& attacker = c.Human ? *near_human : *near_computer;
        unit.Owner->IQ = c.IQ;
        unit.Owner->AIMode = c.AIMode;
        attacker.IsDisguised = c.Disguised;
        EXPECT_EQ(unit.Should_Crush(&attacker), c.Crush) << c.Name;
        // The rows share both tanks and both attackers, so a mode or disguise left set would leak
        // into the next row.
        unit.Owner->AIMode = 0;
        attacker.IsDisguised = false;
    }
    // A computer crusher drives onto a crushable target in reach; out of
    // reach it approaches as any vehicle.
    computer->Owner->IQ = 5;
    computer->Target = near_computer.get();
    computer->Approach_Target();
    // The target itself is the destination: the tank means to drive over it, not to stop at firing
    // distance.
    EXPECT_EQ(computer->Destination, near_computer.get());
    computer->Clear_Destination_Fields();
    Rules->Crush = 100;
    computer->Approach_Target();
    EXPECT_NE(computer->Destination, near_computer.get());
    computer->Target = nullptr;
    computer->Clear_Destination_Fields();

    // Opens the player's way to crushing, so that the refusals below come from distance, a null
    // attacker and an uncrushable type in turn.
    Rules->PlayerAutoCrush = true;
    EXPECT_FALSE(human->Should_Crush(near_human.get())) << "too far";
    EXPECT_FALSE(human->Should_Crush(nullptr));
    // Brings the neighbour back within reach, leaving the missing Crushable flag as the only
    // reason to refuse.
    Rules->Crush = 512;
    Rifle->Crushable = false;
    EXPECT_FALSE(human->Should_Crush(near_human.get())) << "not crushable";

    Rules->Crush = crush;
    Rules->PlayerAutoCrush = player_auto;
    Rules->AutoCrush = iq;
    Tank->Crusher = false;
    Tank->AutoCrush = false;
}

}  // namespace
