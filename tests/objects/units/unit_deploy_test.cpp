// A transport letting its passengers out, a construction vehicle becoming
// its yard, the search for a spot where the yard fits, the deployer's hunt,
// and a foundation with a building or units in its way.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "display/action_type.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/land_type.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/units/building.h"
#include "objects/units/building_frames.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

// At namespace scope so that the lambda in SetUp can add to it without a capture. SetUp empties it
// for each test.
std::vector<std::string> Spoken;

constexpr int32_t COL = 5, ROW = 6;
// Half a turn from 0, so facing south. A vehicle at this facing deploys at once; any other must
// turn first.
constexpr DirStruct DEPLOY_FACING{0x8000};
// An overlay that no building may stand on.
constexpr int32_t BLOCKING_OVERLAY = 1;

// Starts each test on a map without vehicles or buildings, so that a building found later came
// from the test. Vehicles owns what the helpers make until a vehicle deploys; from then on
// Delete_Dead_Objects owns it.
class UnitDeployTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Mcv && Tank && Apc && Yard && Power && Turret && Azure && Crimson);
        // The tests compare buildings with Yard, so the MCV type must really deploy into it.
        ASSERT_EQ(Mcv->DeploysInto, Yard);
        World.Clear_Vehicles();
        Delete_All_Buildings();
        Register_Class_Factories();
        World.Set_Player(Azure);
        Spoken.clear();
        // Records the names of spoken messages, so that a test can check what was announced and
        // that nothing was.
        HouseRows.Speak_Name = [](const char* name, int32_t, int32_t) { Spoken.push_back(name); };
        // The tests use tanks as passengers, so the transport must accept their size.
        Apc->SizeLimit = Tank->Size;
    }
    void TearDown() override
    {
        for (const Cell& cell : Blocked) {
            TheMap[cell]->OverlayTypeIndex = -1;
        }
        // Releasing a dead vehicle keeps it from being deleted twice. It leaves null pointers in
        // the vector, and these are erased before the live vehicles are cleared together with the
        // buildings.
        for (auto& unit : Vehicles) {
            // A deployed vehicle waits for Delete_Dead_Objects.
            if (!unit->IsActive) {
                unit.release();
            }
        }
        std::erase(Vehicles, nullptr);
        Clear_Buildings_And(Vehicles);
        // The table, the session type and the game flag are global. They are put back so that the
        // next test does not inherit them.
        HouseRows = HouseRowTable();
        Session.Type = GAME_NORMAL;
        GameActive = false;
        Revoke_Class_Factories();
    }

    UnitClass* Vehicle(UnitTypeClass* type, HouseClass* house, int32_t col = COL, int32_t row = ROW)
    {
        // The returned pointer stays good when Vehicles grows, because growth moves the owning
        // pointers and not the vehicles.
        Vehicles.push_back(World.Make_Unit(type, house, col, row));
        return Vehicles.back().get();
    }
    UnitClass* Mcv_Facing(HouseClass* house, DirStruct facing, int32_t col = COL, int32_t row = ROW)
    {
        UnitClass* const mcv = Vehicle(Mcv, house, col, row);
        mcv->BodyFacing.Set_Immediate(facing);
        return mcv;
    }
    // A passenger in limbo, aboard.
    UnitClass* Board(UnitClass& transport)
    {
        // The passenger is never placed on the map. Vehicles owns it even while it is aboard, so a
        // test that leaves passengers in the cargo has to detach them.
        Vehicles.push_back(std::make_unique<UnitClass>(Tank, transport.Owner));
        UnitClass* const passenger = Vehicles.back().get();
        transport.Attach_Passenger(passenger);
        return passenger;
    }
    void Block(int32_t col, int32_t row)
    {
        const Cell cell = World.At(col, row);
        TheMap[cell]->OverlayTypeIndex = BLOCKING_OVERLAY;
        // Remembered so that the overlay can be taken away again, by TearDown or by a test that
        // goes on to another case.
        Blocked.push_back(cell);
    }
    // Null means either no building or more than one, so a non-null result also proves that there
    // is exactly one.
    BuildingClass* Only_Building() const { return Buildings.Count() == 1 ? Buildings[0] : nullptr; }

    TestWorld World{"tiny"};
    UnitTypeClass* Mcv = World.Type<UnitTypeClass>("MCV");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    UnitTypeClass* Apc = World.Type<UnitTypeClass>("APC");
    BuildingTypeClass* Yard = World.Type<BuildingTypeClass>("YARD");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    BuildingTypeClass* Turret = World.Type<BuildingTypeClass>("TURRET");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    std::vector<std::unique_ptr<UnitClass>> Vehicles;
    std::vector<Cell> Blocked;
};

// ---- Finding a spot ----

TEST_F(UnitDeployTest, DeploySpotIsTheFirstOffsetWhereTheYardFits)
{
    // Offsets count from the vehicle's cell, and the yard covers -1 to 1 around it. With (1, 1)
    // blocked, one step north covers rows -2 to 0 and fits. With (1, -2) blocked too, one, two and
    // three steps north all cover that cell, while (-1, -2) covers columns -2 to 0 and misses
    // both.
    struct Offset {
        int32_t X, Y;
    };
    const struct {
        const char* What;
        std::vector<Offset> Blocked;
        bool Here;
        Offset Stand;  // meaningful when not Here and Found
        bool Found;
    } cases[] = {
        {"room where it stands", {}, true, {}, true},
        {"the first offset, north", {{1, 1}}, false, {0, -1}, true},
        {"three north offsets blocked", {{1, 1}, {1, -2}}, false, {-1, -2}, true},
        // Every 3 x 3 square holds a cell with both coordinates even.
        {"nowhere", {}, false, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        for (const Offset& at : c.Blocked) {
            Block(COL + at.X, ROW + at.Y);
        }
        if (!c.Found) {
            for (int32_t y = -6; y <= 6; y += 2) {
                for (int32_t x = -4; x <= 6; x += 2) {
                    Block(COL + x, ROW + y);
                }
            }
        }
        UnitClass* const mcv = Mcv_Facing(Azure, DEPLOY_FACING);
        // True means that the yard fits on the spot. False covers both a place found elsewhere and
        // none at all; the destination tells these two apart.
        EXPECT_EQ(mcv->Find_Deploy_Spot(), c.Here);
        if (c.Here || !c.Found) {
            // A human's vehicle is not sent away.
            EXPECT_EQ(mcv->Destination, nullptr);
        } else {
            EXPECT_EQ(mcv->Destination, &World.Cell(COL + c.Stand.X, ROW + c.Stand.Y));
        }
        // The vehicle is back on its cell.
        EXPECT_EQ(World.Cell(COL, ROW).Cell_Unit(false), mcv);
        // The next case uses the same cells, so the vehicle and the overlays of this one have to
        // go first.
        mcv->Remove_From_Map();
        for (const Cell& cell : Blocked) {
            TheMap[cell]->OverlayTypeIndex = -1;
        }
        Blocked.clear();
    }
}

TEST_F(UnitDeployTest, ComputerThatNeedsABaseHeadsForItsBase)
{
    Crimson->IsBaseNeeded = true;
    // A cell is 256 wide, so adding 128 gives the centre of picture cell (12, 20).
    Crimson->BaseCenter = Coordinate(World.At(12, 20).X * 256 + 128, World.At(12, 20).Y * 256 + 128, 0);
    UnitClass* const mcv = Mcv_Facing(Crimson, DEPLOY_FACING);
    EXPECT_FALSE(mcv->Find_Deploy_Spot());
    EXPECT_FALSE(Crimson->IsBaseNeeded);
    ASSERT_NE(mcv->Destination, nullptr);
    const Cell stand = Cell_Of(mcv->Destination->Center_Coord());
    // The yard's corner lies one cell off the vehicle in direction 7, so the fit is tested from
    // there and not from the destination itself.
    EXPECT_TRUE(Yard->Can_Occupy_Footprint(Adjacent_Cell(stand, 7), Crimson));
    EXPECT_LE(std::abs(stand.X - World.At(12, 20).X), 4);
    EXPECT_LE(std::abs(stand.Y - World.At(12, 20).Y), 4);
}

// ---- Deploying ----

TEST_F(UnitDeployTest, WrongFacingTurnsFirstThenTheYardTakesOver)
{
    // The vehicle starts half a turn away from the deploy facing. The first call only orders the
    // turn, yet it returns true like the call that deploys, so the return value alone does not
    // tell whether a yard stands.
    UnitClass* const mcv = Mcv_Facing(Azure, DirStruct(0));
    mcv->Strength = 500;
    mcv->Select();
    // An enemy aiming at the vehicle shows that its target is handed on to the yard instead of
    // being lost.
    UnitClass* const enemy = Vehicle(Tank, Crimson, COL + 4, ROW);
    enemy->Assign_Target(mcv);

    EXPECT_TRUE(mcv->Try_To_Deploy());
    EXPECT_TRUE(mcv->IsDeploying);
    EXPECT_EQ(mcv->BodyFacing.Desired(), DEPLOY_FACING);
    EXPECT_EQ(Buildings.Count(), 0);
    EXPECT_TRUE(mcv->IsActive);

    // Completes the turn at once, without running any frames.
    mcv->BodyFacing.Set_Immediate(DEPLOY_FACING);
    EXPECT_TRUE(mcv->Try_To_Deploy());
    EXPECT_FALSE(mcv->IsActive);
    BuildingClass* const yard = Only_Building();
    ASSERT_NE(yard, nullptr);
    EXPECT_EQ(yard->Type, Yard);
    EXPECT_EQ(yard->Owner, Azure);
    // The 3 x 3 yard has its corner one column and one row before the vehicle, which puts the
    // vehicle's cell in the middle.
    EXPECT_EQ(yard->Get_Cell(), World.At(COL - 1, ROW - 1));
    // The vehicle had 500 of 1000, and the yard gets the same half of its own full strength.
    EXPECT_EQ(yard->Strength, Yard->Strength / 2);
    EXPECT_TRUE(yard->IsFromVehicle);
    EXPECT_TRUE(yard->IsSelected);
    EXPECT_EQ(enemy->Target, yard);
    EXPECT_TRUE(Spoken.empty());
}

TEST_F(UnitDeployTest, YardStrengthFollowsTheHealthRatioAndIsAtLeastOne)
{
    const int32_t yard_strength = Yard->Strength;
    // The yard gets its full strength times the vehicle's health ratio: 250 of 1000 gives 250 out
    // of 1000. A vehicle at 50 of 1000 with a yard of 10 works out at 0.5, which is raised to 1 so
    // that the yard does not start with no strength.
    const struct {
        int32_t Vehicle, Yard, Expected;
    } cases[] = {{250, 1000, 250}, {1000, 1000, 1000}, {50, 10, 1}};
    for (const auto& c : cases) {
        Yard->Strength = c.Yard;
        UnitClass* const mcv = Mcv_Facing(Azure, DEPLOY_FACING);
        mcv->Strength = c.Vehicle;
        ASSERT_TRUE(mcv->Try_To_Deploy());
        ASSERT_NE(Only_Building(), nullptr);
        EXPECT_EQ(Only_Building()->Strength, c.Expected) << c.Vehicle << " of " << Mcv->Strength;
        // Only_Building needs exactly one building, and the next vehicle deploys on the same
        // cells.
        delete Only_Building();
    }
    // The strength was changed on the type, which other code reads too.
    Yard->Strength = yard_strength;
}

TEST_F(UnitDeployTest, RefusedCellIsAnnouncedToThePlayerOnly)
{
    Block(COL, ROW - 1);
    for (HouseClass* house : {Azure, Crimson}) {
        Spoken.clear();
        UnitClass* const mcv = Mcv_Facing(house, DEPLOY_FACING);
        // Set beforehand so that the check below proves that a refusal clears it. The vehicle must
        // also be back on its cell, still active.
        mcv->IsDeploying = true;
        EXPECT_FALSE(mcv->Try_To_Deploy());
        EXPECT_FALSE(mcv->IsDeploying);
        EXPECT_TRUE(mcv->IsActive);
        EXPECT_EQ(World.Cell(COL, ROW).Cell_Unit(false), mcv);
        EXPECT_EQ(Buildings.Count(), 0);
        EXPECT_EQ(Spoken, house == Azure ? std::vector<std::string>{"EVA_CannotDeployHere"}
                                         : std::vector<std::string>{});
        mcv->Remove_From_Map();
    }
}

TEST_F(UnitDeployTest, ComputerYardInAMultiplayerGameBecomesTheBaseCentre)
{
    for (const GameType game : {GAME_NORMAL, GAME_SKIRMISH}) {
        Session.Type = game;
        // Cleared for each game type, so that a centre found afterwards was set by this
        // deployment.
        Crimson->BaseCenter = Coordinate();
        UnitClass* const mcv = Mcv_Facing(Crimson, DEPLOY_FACING);
        ASSERT_TRUE(mcv->Try_To_Deploy());
        BuildingClass* const yard = Only_Building();
        ASSERT_NE(yard, nullptr);
        EXPECT_TRUE(yard->IsComputerBuilt);
        const Cell at = yard->Get_Cell();
        if (game == GAME_NORMAL) {
            // The placement worked the centre out from the buildings.
            const Coordinate placed = Crimson->BaseCenter;
            // Working the centre out again from the same buildings must give the same point. In
            // the skirmish case the centre is instead the middle of the yard's own cell.
            Crimson->Recalc_Center();
            EXPECT_NE(placed, Coordinate());
            EXPECT_EQ(placed, Crimson->BaseCenter);
        } else {
            EXPECT_EQ(Crimson->BaseCenter, Coordinate(at.X * 256 + 128, at.Y * 256 + 128, 0));
        }
        delete yard;
    }
}

TEST_F(UnitDeployTest, DeployerUnloadTurnsDeploysOrGivesUp)
{
    {
        SCOPED_TRACE("turns, then deploys on a later call");
        UnitClass* const mcv = Mcv_Facing(Azure, DirStruct(0));
        mcv->Set_Mission(MISSION_UNLOAD);
        mcv->Mission_Unload();
        // The first call starts the turn and leaves Status at 2; the call made after the turn
        // deploys.
        EXPECT_EQ(mcv->Status, 2);
        EXPECT_TRUE(mcv->IsDeploying);
        mcv->BodyFacing.Set_Immediate(DEPLOY_FACING);
        mcv->Mission_Unload();
        EXPECT_FALSE(mcv->IsActive);
        ASSERT_NE(Only_Building(), nullptr);
        delete Only_Building();
    }
    Block(COL, ROW - 1);
    // With the footprint blocked, the next mission depends on house and game: just the computer's
    // vehicle in a skirmish goes hunting, while the player's, and the computer's in a normal game,
    // stand guard.
    const struct {
        HouseClass* House;
        GameType Game;
        MissionType Next;
    } refused[] = {
        {Azure, GAME_SKIRMISH, MISSION_GUARD},
        {Crimson, GAME_NORMAL, MISSION_GUARD},
        {Crimson, GAME_SKIRMISH, MISSION_HUNT},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE("refused");
        Session.Type = c.Game;
        UnitClass* const mcv = Mcv_Facing(c.House, DEPLOY_FACING);
        mcv->Set_Mission(MISSION_UNLOAD);
        mcv->Mission_Unload();
        EXPECT_EQ(mcv->MissionQueue, c.Next);
        EXPECT_TRUE(mcv->IsActive);
        mcv->Remove_From_Map();
    }
}

// Status 0 looks for a spot and 1 waits for the turn. Waiting repeats for as long as IsDeploying
// holds; if that is dropped, the hunt falls back to 0, and the next call with the right facing
// deploys.
TEST_F(UnitDeployTest, HuntLoopsUntilTheVehicleHasDeployed)
{
    UnitClass* const mcv = Mcv_Facing(Azure, DirStruct(0));
    mcv->Set_Mission(MISSION_HUNT);
    mcv->Mission_Hunt();
    EXPECT_EQ(mcv->Status, 1);
    mcv->Mission_Hunt();
    EXPECT_EQ(mcv->Status, 1);
    // The turn was given up: it looks again.
    mcv->IsDeploying = false;
    mcv->Mission_Hunt();
    EXPECT_EQ(mcv->Status, 0);
    mcv->BodyFacing.Set_Immediate(DEPLOY_FACING);
    mcv->Mission_Hunt();
    EXPECT_FALSE(mcv->IsActive);
    EXPECT_NE(Only_Building(), nullptr);
}

TEST_F(UnitDeployTest, HumanTankHuntsInsteadOfLookingForASpot)
{
    UnitClass* const tank = Vehicle(Tank, Azure);
    UnitClass* const enemy = Vehicle(Tank, Crimson, COL + 2, ROW);
    tank->Set_Mission(MISSION_HUNT);
    tank->Mission_Hunt();
    EXPECT_EQ(tank->Target, enemy);
}

// Arriving in a cell deploys a vehicle only if it was already deploying. The first call, with the
// flag off, leaves it alone even though facing and ground would allow it.
TEST_F(UnitDeployTest, PerCellArrivalTriesADeployingVehicleAgain)
{
    UnitClass* const mcv = Mcv_Facing(Azure, DEPLOY_FACING);
    mcv->Per_Cell_Process(2);
    EXPECT_TRUE(mcv->IsActive);
    mcv->IsDeploying = true;
    mcv->Per_Cell_Process(2);
    EXPECT_FALSE(mcv->IsActive);
    EXPECT_NE(Only_Building(), nullptr);
}

TEST_F(UnitDeployTest, IdleDeployingVehicleKeepsItsMission)
{
    for (const bool deploying : {false, true}) {
        // The flag counts as 0 or 1, so the vehicles stand in columns 5 and 11 and the second does
        // not land on the first.
        UnitClass* const mcv = Mcv_Facing(Azure, DEPLOY_FACING, COL + 6 * deploying, ROW);
        mcv->Set_Mission(MISSION_HUNT);
        mcv->IsDeploying = deploying;
        mcv->IsInIdleMode = false;
        mcv->Enter_Idle_Mode(false, false);
        EXPECT_EQ(mcv->MissionQueue == MISSION_GUARD, !deploying) << deploying;
    }
}

TEST_F(UnitDeployTest, SelfActionOffersDeployOnlyWhereTheYardFits)
{
    UnitClass* const mcv = Mcv_Facing(Azure, DEPLOY_FACING);
    ASSERT_TRUE(mcv->Select());
    EXPECT_EQ(mcv->What_Action_Object(mcv, true), ActionType::Self);
    // This cell is a corner of the yard's footprint, so one blocked cell there is enough to change
    // the action.
    Block(COL + 1, ROW + 1);
    EXPECT_EQ(mcv->What_Action_Object(mcv, true), ActionType::NoDeploy);
    // Asking for the action must not disturb the map: the vehicle still holds its cell.
    EXPECT_EQ(World.Cell(COL, ROW).Cell_Unit(false), mcv);
    mcv->Unselect();
}

// ---- Transports ----

TEST_F(UnitDeployTest, TransportTurnsThenLetsItsPassengersOut)
{
    // A transport with a turret keeps one passenger back, so of two aboard one leaves. A lone
    // passenger gets out all the same.
    const struct {
        int32_t Turrets, Passengers, LeftAboard;
    } cases[] = {{0, 2, 0}, {1, 2, 1}, {1, 1, 0}};
    const int32_t turrets = Apc->TurretCount;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Turrets) + " turrets, " + std::to_string(c.Passengers) + " aboard");
        Apc->TurretCount = c.Turrets;
        UnitClass* const apc = Vehicle(Apc, Azure);
        apc->BodyFacing.Set_Immediate(DirStruct(0));
        std::vector<UnitClass*> passengers;
        for (int32_t i = 0; i < c.Passengers; ++i) {
            passengers.push_back(Board(*apc));
        }
        apc->Set_Mission(MISSION_UNLOAD);
        // Status steps through the unloading: 1 while it turns, 3 when it faces the right way, and
        // 4 once the passengers are out. The call made at 4 queues guard.
        EXPECT_EQ(apc->Mission_Unload(), 1);
        EXPECT_EQ(apc->Status, 1);
        Cell exit;
        const int32_t direction = apc->Unload_Direction(nullptr, &exit);
        // Eight directions share the 65536 steps of a full turn, so each is 8192 apart; direction
        // 4, for example, gives 0x8000.
        EXPECT_EQ(apc->BodyFacing.Desired(), DirStruct(direction * 8192));
        apc->BodyFacing.Set_Immediate(DirStruct(direction * 8192));
        EXPECT_EQ(apc->Mission_Unload(), 1);
        EXPECT_EQ(apc->Status, 3);
        // One call lets out everybody who may leave, so two passengers do not need two calls.
        apc->Mission_Unload();
        EXPECT_EQ(apc->Status, 4);
        EXPECT_EQ(apc->Cargo.Count, c.LeftAboard);
        int32_t out = 0;
        for (UnitClass* passenger : passengers) {
            if (passenger->InLimbo) {
                continue;
            }
            ++out;
            EXPECT_EQ(passenger->MissionQueue, MISSION_MOVE);
            EXPECT_NE(passenger->Destination, nullptr);
            EXPECT_LE(std::abs(passenger->Get_Cell().X - apc->Get_Cell().X), 1);
            EXPECT_LE(std::abs(passenger->Get_Cell().Y - apc->Get_Cell().Y), 1);
        }
        EXPECT_EQ(out, c.Passengers - c.LeftAboard);
        apc->Mission_Unload();
        EXPECT_EQ(apc->MissionQueue, MISSION_GUARD);
        // A passenger kept aboard belongs to Vehicles as well as to the cargo, so the cargo lets
        // go of it before the case ends.
        while (apc->Cargo.Count > 0) {
            apc->Detach_Passenger(apc->Cargo.Attached_Object());
        }
        // Those who got out stand next to the transport and would occupy exit cells in the next
        // case.
        for (UnitClass* passenger : passengers) {
            if (!passenger->InLimbo) {
                passenger->Remove_From_Map();
            }
        }
        apc->Remove_From_Map();
    }
    Apc->TurretCount = turrets;
}

TEST_F(UnitDeployTest, TransportOnWaterEmptyOrHemmedIn)
{
    UnitClass* const apc = Vehicle(Apc, Azure);
    apc->BodyFacing.Set_Immediate(DirStruct(0));
    apc->Set_Mission(MISSION_UNLOAD);
    {
        SCOPED_TRACE("empty: it guards");
        apc->Mission_Unload();
        EXPECT_EQ(apc->MissionQueue, MISSION_GUARD);
        apc->Set_Mission(MISSION_UNLOAD);
    }
    UnitClass* const passenger = Board(*apc);
    CellClass& here = World.Cell(COL, ROW);
    {
        SCOPED_TRACE("on water it drives ashore first");
        here.LandType = LAND_WATER;
        // Status stays 0, so the unloading starts from the beginning after the drive. Only the
        // land type of the transport's own cell was changed.
        EXPECT_EQ(apc->Mission_Unload(), 10);
        EXPECT_EQ(apc->Status, 0);
        ASSERT_NE(apc->Destination, nullptr);
        EXPECT_NE(apc->Destination, &here);
        here.LandType = LAND_CLEAR;
        apc->Assign_Destination(nullptr, true);
    }
    {
        SCOPED_TRACE("no side takes the passenger: it stays aboard");
        // The land types of all eight neighbours are kept in order of direction, so that they can
        // be put back below.
        std::vector<LandType> lands;
        for (int32_t direction = 0; direction < 8; ++direction) {
            CellClass& side = *TheMap[Adjacent_Cell(apc->Get_Cell(), direction)];
            lands.push_back(side.LandType);
            side.LandType = LAND_ROCK;
        }
        // Starts directly at the step that lets passengers out. With every side closed, Status
        // stays at 3 and the passenger stays aboard in limbo, so a later call can try again.
        apc->Status = 3;
        apc->Mission_Unload();
        EXPECT_EQ(apc->Status, 3);
        EXPECT_EQ(apc->Cargo.Count, 1);
        EXPECT_TRUE(passenger->InLimbo);
        for (int32_t direction = 0; direction < 8; ++direction) {
            TheMap[Adjacent_Cell(apc->Get_Cell(), direction)]->LandType = lands[direction];
        }
    }
    apc->Detach_Passenger(passenger);
}

TEST_F(UnitDeployTest, UnloadDirectionScoresEachNeighbour)
{
    // Result is the direction the body should face and Exit the side the passengers use, which
    // lies opposite: 3 + 4 = 7, 0 + 4 = 4, and 7 + 4 = 11, which wraps to 3. With every side
    // closed the result is the present facing, 4, and there is no exit.
    const struct {
        const char* What;
        int32_t Facing;
        std::vector<int32_t> Closed;
        int32_t Result, Exit;  // Exit -1: none
    } cases[] = {
        // Behind a north-facing body lies south; straight south loses 100.
        {"facing north", 0x0000, {}, 7, 3},
        {"facing south", 0x8000, {}, 4, 0},
        {"facing south, north closed", 0x8000, {0}, 3, 7},
        {"every side closed", 0x8000, {0, 1, 2, 3, 4, 5, 6, 7}, 4, -1},
    };
    UnitClass* const apc = Vehicle(Apc, Azure);
    const Cell here = apc->Get_Cell();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        apc->BodyFacing.Set_Immediate(DirStruct(c.Facing));
        for (const int32_t direction : c.Closed) {
            // One occupation bit closes a side. It is set and cleared by itself so that the cell's
            // other bits keep their values.
            TheMap[Adjacent_Cell(here, direction)]->OccupyFlags |= 0x20;
        }
        Cell exit;
        EXPECT_EQ(apc->Unload_Direction(nullptr, &exit), c.Result);
        // The exit starts as a default cell and must still be one when no side is open.
        EXPECT_EQ(exit, c.Exit < 0 ? Cell() : Adjacent_Cell(here, c.Exit));
        for (const int32_t direction : c.Closed) {
            TheMap[Adjacent_Cell(here, direction)]->OccupyFlags &= ~0x20;
        }
    }
}

// ---- A foundation in the way ----

TEST_F(UnitDeployTest, FoundationWithUnitsOrAPowerUpBuildingInTheWay)
{
    const Cell at = World.At(COL, ROW);
    // The answer is 0 for clear ground, 1 when only allied vehicles that can leave are in the way,
    // and 2 when it is blocked.
    EXPECT_EQ(Yard->Is_Foundation_Clear(at, Azure), 0);
    {
        SCOPED_TRACE("an allied vehicle standing is told to leave");
        UnitClass* const tank = Vehicle(Tank, Azure, COL + 1, ROW + 1);
        EXPECT_EQ(Yard->Is_Foundation_Clear(at, Azure), 1);
        ASSERT_NE(tank->Destination, nullptr);
        // A destination on its own cell would not clear the ground, so it must be another one.
        EXPECT_NE(tank->Destination, TheMap[tank->Get_Cell()]);
        tank->Remove_From_Map();
    }
    {
        SCOPED_TRACE("one already heading elsewhere keeps its way");
        UnitClass* const tank = Vehicle(Tank, Azure, COL + 1, ROW + 1);
        CellClass* const away = &World.Cell(COL + 8, ROW);
        // Set directly, so that the vehicle counts as under way. The answer is still 1, but its
        // order must not be replaced.
        tank->Destination = away;
        EXPECT_EQ(Yard->Is_Foundation_Clear(at, Azure), 1);
        EXPECT_EQ(tank->Destination, away);
        tank->Destination = nullptr;
        tank->Remove_From_Map();
    }
    {
        SCOPED_TRACE("an enemy blocks");
        UnitClass* const tank = Vehicle(Tank, Crimson, COL + 1, ROW + 1);
        EXPECT_EQ(Yard->Is_Foundation_Clear(at, Azure), 2);
        // An enemy is not asked to leave, so it gets no destination.
        EXPECT_EQ(tank->Destination, nullptr);
        tank->Remove_From_Map();
    }
    {
        SCOPED_TRACE("the house's building that the type powers up lets it pass");
        // The name lives in the shared type, so a copy is kept and written back at the end.
        const std::string powers = Turret->PowersUpBuilding;
        std::snprintf(Turret->PowersUpBuilding, sizeof(Turret->PowersUpBuilding), "%s", "POWER");
        BuildingClass* const power = Put_Building(World, Power, Azure, COL, ROW, false);
        EXPECT_EQ(Turret->Is_Foundation_Clear(at, Azure), 0);
        // The same building blocks the other house, because it is not that house's own.
        EXPECT_EQ(Turret->Is_Foundation_Clear(at, Crimson), 2);
        std::snprintf(Turret->PowersUpBuilding, sizeof(Turret->PowersUpBuilding), "%s", "");
        EXPECT_EQ(Turret->Is_Foundation_Clear(at, Azure), 2);
        std::snprintf(Turret->PowersUpBuilding, sizeof(Turret->PowersUpBuilding), "%s", powers.c_str());
        delete power;
    }
}

}  // namespace
