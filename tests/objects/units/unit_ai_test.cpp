// A vehicle's per-frame logic: dying, sinking, tube travel, the fire check's
// answers, turret and body rotation, leaving the map.
#include "objects/units/unit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/countdown.h"
#include "locomotion/drive_rows.h"
#include "locomotion/tube.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "objects/core/detach.h"
#include "objects/units/building.h"
#include "objects/units/unit_ai_rows.h"
#include "objects/effects/anim.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/weapon_type.h"
#include "world/test_world.h"

namespace {

// A vehicle whose fire check answers what the test says and which counts
// its shots.
class ScriptedUnit : public UnitClass {
public:
    using UnitClass::UnitClass;
    // The arguments are ignored, so a test picks the branch Firing_AI takes by setting Answer,
    // whatever the real range, facing or reload state is.
    FireError Can_Fire(AbstractClass*, int32_t, bool) const override { return Answer; }
    // The shot is only counted. No bullet is made, so none is left behind for TearDown to clear.
    BulletClass* Fire_At(AbstractClass*, int32_t) override
    {
        ++Shots;
        return nullptr;
    }
    // A null killer is stored too: the sinking test expects exactly one entry, and that entry
    // null.
    int32_t Record_Kill(TechnoClass* killer) override
    {
        Killers.push_back(killer);
        return 0;
    }
    FireError Answer = FIRE_OK;
    int32_t Shots = 0;
    std::vector<TechnoClass*> Killers;
};

constexpr FireError FIRE_FACING = static_cast<FireError>(2);

// Vehicles are held by raw pointer because the game itself may end one during AI. Each is then
// either still in Owned, and deleted by TearDown, or taken out by Gone and left to
// Delete_Dead_Objects. Leaving a dead vehicle in Owned would delete it twice.
class UnitAITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Tank && Mcv && Azure && Crimson);
        Register_Class_Factories();
    }
    void TearDown() override
    {
        // Tests put their own functions into this global table. A fresh table keeps them from
        // answering in the next test.
        UnitAIRows = UnitAIStepRows();
        for (UnitClass* unit : Owned) {
            // A vehicle still on the map is taken off it before its memory goes. Some tests have
            // already done so themselves.
            if (!unit->InLimbo) {
                unit->Remove_From_Map();
            }
            delete unit;
        }
        Delete_Dead_Objects();
        // The wakes and explosions are the test's too.
        while (AnimList.Count() > 0) {
            // The loop ends because a deleted anim leaves AnimList. Taking the last one means no
            // other entry has to move.
            delete AnimList[AnimList.Count() - 1];
        }
        Revoke_Class_Factories();
    }

    // A vehicle of the type on the map; the test keeps it until it goes.
    template <class T = UnitClass>
    T* Make(UnitTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        // T may be ScriptedUnit, which inherits the constructors. A failed placement is reported
        // but does not stop the test, and the vehicle is still put in Owned so that it gets
        // deleted.
        T* unit = new T(type, house);
        EXPECT_TRUE(World.Place(*unit, col, row));
        Owned.push_back(unit);
        return unit;
    }
    // The vehicle left the game: Delete_Dead_Objects deletes it now.
    bool Gone(UnitClass* unit)
    {
        // Call this before Delete_Dead_Objects: the inactive vehicle's fields can still be read
        // afterwards, but only until that call frees it.
        if (unit->IsActive) {
            return false;
        }
        std::erase(Owned, unit);
        return true;
    }

    // World must stay the first member. Members are initialised in the order of declaration, and
    // the type and house pointers below are looked up in it.
    TestWorld World{"tiny"};
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    UnitTypeClass* Mcv = World.Type<UnitTypeClass>("MCV");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    std::vector<UnitClass*> Owned;
};

// Each AI call adds one to DeathCounter until it equals MaxDeathCounter, and the call after that
// removes the vehicle. With a maximum of 3, three calls leave it active at 3 and the fourth ends
// it; with 0 the first call does.
TEST_F(UnitAITest, ADyingVehicleGoesWhenItsCounterReachesTheMaximum)
{
    // The destruction effects show as the one explosion of the type.
    Tank->Explosion.Add(AnimTypeClass::Find_Or_Make("DEATHBOOM"));
    for (const int32_t maximum : {0, 3}) {
        SCOPED_TRACE(maximum);
        // Taken anew for each case, because the explosion of the case before may still be in the
        // list.
        const int32_t anims = AnimList.Count();
        Tank->MaxDeathCounter = maximum;
        UnitClass* unit = Make(Tank, Azure, 4, 6);
        unit->DeathCounter = 0;
        for (int32_t call = 0; call < maximum; ++call) {
            unit->AI();
            ASSERT_TRUE(unit->IsActive) << "call " << call;
        }
        EXPECT_EQ(unit->DeathCounter, maximum);
        unit->AI();
        EXPECT_TRUE(Gone(unit));
        EXPECT_TRUE(unit->InLimbo);
        EXPECT_EQ(AnimList.Count(), anims + 1);
        // Frees the vehicle that Gone has taken out of Owned. It must come after the checks above,
        // which still read it.
        Delete_Dead_Objects();
    }
    Tank->Explosion.Clear();
}

// The vehicle drops 5 a frame, and a wake appears on frames divisible by 4. After 80 frames it is
// 400 down and still active; the next step, to 405 down, ends it.
TEST_F(UnitAITest, ASinkingVehicleLeavesWakesAndGoesBelowTheFloor)
{
    ASSERT_GT(AnimTypeRegistry.Count(), 0);
    Rules->Wake = AnimTypeRegistry[0];
    ScriptedUnit* unit = Make<ScriptedUnit>(Tank, Azure, 4, 6);
    const int32_t ground = unit->Coord.Z;
    unit->IsSinking = true;
    GameFrame = 1;
    int32_t frames = 0;
    // The limit of 200 keeps a vehicle that never goes from hanging the test; the frame count
    // below would then fail.
    while (unit->IsActive && frames < 200) {
        const int32_t anims = AnimList.Count();
        const int32_t frame = GameFrame;
        unit->AI();
        ++frames;
        // The last call removes the vehicle, so its height and the number of new anims are
        // compared only while it is active.
        if (unit->IsActive) {
            EXPECT_EQ(unit->Coord.Z, ground - 5 * frames);
            EXPECT_EQ(AnimList.Count() - anims, frame % 4 == 0 ? 1 : 0) << "frame " << frame;
        }
        // The test calls AI directly, so it advances the frame number itself. Without this the
        // wake rhythm could not be seen.
        ++GameFrame;
    }
    // 80 frames reach -400, still above the floor; the 81st goes below.
    EXPECT_EQ(frames, 81);
    // Gone only drops the pointer from Owned. The object lives until TearDown, so Killers can
    // still be read below.
    EXPECT_TRUE(Gone(unit));
    // Nobody is credited.
    EXPECT_EQ(unit->Killers, std::vector<TechnoClass*>{nullptr});
}

// Adds a tube of three steps in direction 2 from picture cell (4, 6), which comes out at (7, 6).
// Traveller puts a vehicle inside it by hand, and Run_Out then drives it with nothing but AI
// calls.
class UnitTubeTest : public UnitAITest {
protected:
    void SetUp() override
    {
        UnitAITest::SetUp();
        Entrance = World.At(4, 6);
        Pipe = new TubeClass(Entrance, 2);
        for (int32_t step = 0; step < 3; ++step) {
            Pipe->Add_Direction(2);
        }
    }
    void TearDown() override
    {
        delete Pipe;
        UnitAITest::TearDown();
    }
    // A vehicle that has just gone down the entrance.
    UnitClass* Traveller()
    {
        // The state of a vehicle on its first step is built directly: lifted off its cell,
        // carrying the entrance cell's tube number, at step 0, with AuxCoord at the centre of the
        // cell that the first direction leads to.
        UnitClass* unit = Make(Tank, Azure, 4, 6);
        unit->Mark(MARK_UP);
        unit->TubeIndex = int8_t(TheMap[Entrance]->TubeIndex);
        unit->TubeStep = 0;
        unit->AuxCoord = TheMap[Adjacent_Cell(Entrance, Pipe->Directions[0])]->Center_Coord();
        return unit;
    }
    // AI calls until the vehicle is out, at most `limit`.
    static int32_t Run_Out(UnitClass& unit, int32_t limit)
    {
        // A result below the limit proves that the vehicle came out. A result equal to the limit
        // does not tell, as it may have come out on the last call, so such callers look at
        // TubeIndex as well.
        int32_t calls = 0;
        while (unit.TubeIndex != -1 && calls < limit) {
            unit.AI();
            ++calls;
        }
        return calls;
    }

    Cell Entrance;
    TubeClass* Pipe = nullptr;
};

TEST_F(UnitTubeTest, InsideATubeNothingElseRunsAndTheVehicleComesOutAtTheExit)
{
    UnitClass* unit = Traveller();
    // The firing frame and a spinning turret serve as witnesses. If the rest of the AI ran in the
    // tube, the turret would have moved on after the call; both must stay as they were.
    unit->FiringFrame = 5;
    Tank->TurretSpins = true;
    const DirStruct turret = unit->FacingC.Current();
    unit->AI();
    EXPECT_EQ(unit->FiringFrame, 5);
    EXPECT_EQ(unit->FacingC.Current(), turret);
    EXPECT_NE(unit->TubeIndex, -1);

    EXPECT_LT(Run_Out(*unit, 500), 500);
    EXPECT_EQ(unit->Get_Cell(), Pipe->ExitCell);
    EXPECT_EQ(unit->Coord, TheMap[Pipe->ExitCell]->Center_Coord());
    EXPECT_TRUE(unit->IsDown);
}

// The waiting vehicle keeps its tube number and has speed 0 for all 500 calls. Once the blocker is
// off the map, fewer than 10 more calls bring it out, so waiting does not lose its progress.
TEST_F(UnitTubeTest, AnOccupiedExitMakesTheVehicleWait)
{
    UnitClass* blocker = Make(Mcv, Azure, 7, 6);
    ASSERT_EQ(blocker->Get_Cell(), Pipe->ExitCell);
    UnitClass* unit = Traveller();
    EXPECT_EQ(Run_Out(*unit, 500), 500);
    EXPECT_EQ(unit->TubeIndex, TheMap[Entrance]->TubeIndex);
    EXPECT_EQ(unit->SpeedFraction, 0.0);
    blocker->Remove_From_Map();
    EXPECT_LT(Run_Out(*unit, 10), 10);
    EXPECT_EQ(unit->Get_Cell(), Pipe->ExitCell);
}

TEST_F(UnitTubeTest, ATubeIsWalkedNoFurtherThanItsCount)
{
    // A record without its end mark, and one without steps.
    for (int32_t& dir : Pipe->Directions) {
        // Every slot now holds a direction, so no end mark can stop the walk. Only the tube's
        // count of 3 can, and TubeStep must end at 3.
        dir = 2;
    }
    UnitClass* unit = Traveller();
    EXPECT_LT(Run_Out(*unit, 500), 500);
    EXPECT_EQ(unit->Get_Cell(), Pipe->ExitCell);
    EXPECT_EQ(unit->TubeStep, 3);

    // The same vehicle goes in again, this time into a tube with no steps whose exit is its
    // entrance. One AI call must be enough to bring it out.
    unit->Remove_From_Map();
    ASSERT_TRUE(World.Place(*unit, 4, 6));
    unit->Mark(MARK_UP);
    Pipe->DirCount = 0;
    Pipe->ExitCell = Entrance;
    unit->TubeIndex = int8_t(TheMap[Entrance]->TubeIndex);
    unit->TubeStep = 0;
    EXPECT_EQ(Run_Out(*unit, 1), 1);
    EXPECT_EQ(unit->TubeIndex, -1);
}

// Firing_AI is called by itself, so that each scripted answer can be checked for its own effect.
// The steps share one tank and build on each other: its target must last until the illegal answer
// drops it.
TEST_F(UnitAITest, TheFireChecksAnswerIsActedOn)
{
    ScriptedUnit* tank = Make<ScriptedUnit>(Tank, Azure, 4, 6);
    ScriptedUnit* mcv = Make<ScriptedUnit>(Mcv, Azure, 4, 9);
    UnitClass* enemy = Make(Tank, Crimson, 8, 7);
    const DirStruct toward = tank->Direction_To(enemy);

    // Ready: it fires.
    tank->Assign_Target(enemy);
    tank->Answer = FIRE_OK;
    tank->Firing_AI();
    EXPECT_EQ(tank->Shots, 1);

    // Wrong facing: a turret turns; a turretless body turns when it stands.
    tank->Answer = FIRE_FACING;
    const DirStruct body = tank->BodyFacing.Desired();
    tank->Firing_AI();
    EXPECT_EQ(tank->FacingC.Desired(), toward);
    EXPECT_EQ(tank->BodyFacing.Desired(), body);
    // The turretless type borrows the tank's weapon so that it has something to aim. Its body then
    // takes the turn, and FacingC is given the same direction.
    Mcv->Weapons[0] = Tank->Weapons[0];
    mcv->Assign_Target(enemy);
    mcv->Answer = FIRE_FACING;
    mcv->Firing_AI();
    EXPECT_EQ(mcv->BodyFacing.Desired(), mcv->Direction_To(enemy));
    EXPECT_EQ(mcv->FacingC.Desired(), mcv->BodyFacing.Desired());

    // Cloaked: it uncloaks.
    tank->Answer = FIRE_CLOAKED;
    tank->CloakState = 2;
    tank->Firing_AI();
    EXPECT_EQ(tank->CloakState, 3);

    // Reloading: the spawn manager's update runs only when there is one.
    static int32_t updates;
    // The counter is static so that the lambda can use it without a capture. It therefore outlives
    // the test and is set to zero here.
    updates = 0;
    UnitAIRows.Spawn_Update = [](UnitClass&) { ++updates; };
    tank->Answer = FIRE_CANT;
    tank->Firing_AI();
    EXPECT_EQ(updates, 0);

    // Illegal: the target goes, unless a repair weapon waits on a damaged
    // vehicle.
    tank->Answer = FIRE_ILLEGAL;
    tank->Firing_AI();
    EXPECT_EQ(tank->Target, nullptr);
    WeaponTypeClass* cannon = Tank->Weapons[0].Weapon;
    ASSERT_NE(cannon, nullptr);
    // Negative damage turns the cannon into a repair weapon. At half strength the enemy still
    // needs it and stays the target; at full strength there is nothing to repair and the target is
    // dropped.
    cannon->Damage = -cannon->Damage;
    enemy->Strength = Tank->Strength / 2;
    tank->Assign_Target(enemy);
    tank->Firing_AI();
    EXPECT_EQ(tank->Target, enemy);
    enemy->Strength = Tank->Strength;
    tank->Firing_AI();
    EXPECT_EQ(tank->Target, nullptr);
    // Still the one shot from the first step: none of the other answers fired.
    EXPECT_EQ(tank->Shots, 1);
}

// Both the ready and the wrong-facing answer must queue the unload mission and fire nothing, so
// deploying comes before turning as well as before shooting.
TEST_F(UnitAITest, AVehicleThatMustDeployToFireDeploysFirst)
{
    ScriptedUnit* tank = Make<ScriptedUnit>(Tank, Azure, 4, 6);
    UnitClass* enemy = Make(Tank, Crimson, 8, 7);
    // A DeployToFire type that may deploy where it stands.
    Tank->DeployToFire = true;
    tank->Assign_Target(enemy);
    for (const FireError answer : {FIRE_OK, FIRE_FACING}) {
        tank->Answer = answer;
        tank->Set_Mission(MISSION_GUARD);
        tank->Firing_AI();
        EXPECT_EQ(tank->MissionQueue, MISSION_UNLOAD);
        EXPECT_EQ(tank->Shots, 0);
    }
}

TEST_F(UnitAITest, TurretsSpinAndTurretlessTrackBodiesSettleOnTheTarget)
{
    UnitClass* tank = Make(Tank, Azure, 4, 6);
    Tank->TurretSpins = true;
    // A spin step is 8 of 256 facings and wraps round: 250 + 8 = 258, which is 2, and the next
    // step gives 10.
    tank->FacingC.Set_Immediate(DirStruct(250 << 8));
    tank->Rotation_AI();
    EXPECT_EQ(tank->FacingC.Current().Get_Facing(), 2);
    tank->Rotation_AI();
    EXPECT_EQ(tank->FacingC.Current().Get_Facing(), 10);

    // A body whose turn passes over the target's way stops there, only for
    // a Track vehicle.
    UnitClass* enemy = Make(Tank, Crimson, 8, 6);
    for (const SpeedType speed : {SPEED_TRACK, SPEED_WHEEL}) {
        SCOPED_TRACE(int(speed));
        Mcv->SpeedType = speed;
        UnitClass* mcv = Make(Mcv, Azure, 4, 9);
        mcv->Target = enemy;
        const DirStruct toward = mcv->Direction_To(enemy);
        mcv->BodyFacing.Set_Turn_Rate(4);
        // The body starts exactly on the target's direction and is ordered a quarter turn (0x4000
        // of 0x10000) away. After one step the Track body is ordered back to the target, while the
        // Wheel body keeps its order.
        mcv->BodyFacing.Set_Immediate(toward);
        const DirStruct away = toward + DirStruct(0x4000);
        mcv->BodyFacing.Set_Target(away);
        mcv->Rotation_AI();
        EXPECT_EQ(mcv->BodyFacing.Desired(), speed == SPEED_TRACK ? toward : away);
        // Frees the cell for the vehicle of the next case. This one stays in Owned until TearDown.
        mcv->Remove_From_Map();
    }
}

TEST_F(UnitAITest, AnIdleTurretFollowsTheDestinationOrTheBody)
{
    UnitClass* tank = Make(Tank, Azure, 4, 6);
    tank->BodyFacing.Set_Immediate(DirStruct(0x2000));
    tank->Rotation_AI();
    EXPECT_EQ(tank->FacingC.Desired(), DirStruct(0x2000));
    CellClass& there = World.Cell(4, 12);
    tank->Destination = &there;
    tank->VehicleFlagA = false;
    // Ends the turn towards the body at once, so that the next call starts with a turret at rest.
    tank->FacingC.Set_Immediate(tank->FacingC.Desired());
    tank->Rotation_AI();
    DirStruct toward;
    Coord_Direction(toward, tank->Center_Coord(), there.Center_Coord());
    EXPECT_EQ(tank->FacingC.Desired(), toward);
    tank->Destination = nullptr;
}

TEST_F(UnitAITest, AReinforcementLeavesOnceOffThePlayableArea)
{
    UnitClass* unit = Make(Tank, Azure, 4, 6);
    unit->Set_Mission(MISSION_GUARD);
    unit->IsLeaving = true;
    unit->AI();
    ASSERT_TRUE(unit->IsActive);
    // The coordinate is written directly to put the vehicle outside the playable area without
    // driving it there. The first AI call showed that IsLeaving alone does not remove a vehicle
    // inside it.
    unit->Coord = Coordinate(0, 0, unit->Coord.Z);
    ASSERT_FALSE(TheMap.In_Map_Coord(unit->Coord));
    unit->AI();
    EXPECT_TRUE(Gone(unit));
}

TEST_F(UnitAITest, AnOpenRampClosesWhenNobodyComesAboard)
{
    UnitTypeClass* apc = World.Type<UnitTypeClass>("APC");
    ASSERT_TRUE(apc && apc->Passengers > 0);
    apc->DeployTime = 0.01;
    UnitClass* unit = Make(apc, Azure, 4, 6);
    // Start followed by Update brings the transition to its end, which stands for a fully open
    // ramp. One AI call on guard with nobody boarding must then start it in reverse.
    unit->TransitionA.Start(1.0);
    unit->TransitionA.Update();
    ASSERT_TRUE(unit->TransitionA.Is_Done());
    unit->Set_Mission(MISSION_GUARD);
    unit->AI();
    EXPECT_EQ(unit->TransitionA.State, TimedTransitionClass::REVERSE);
}

TEST_F(UnitAITest, VisceroidsMergeWithANeighbourOrWander)
{
    // The visceroid flags belong to the type, so the test borrows the MCV type and switches them
    // on. The small one stays where it is and calls its neighbour over, giving up its own
    // wandering.
    Mcv->SmallVisceroid = true;
    UnitClass* small = Make(Mcv, Azure, 4, 6);
    UnitClass* partner = Make(Mcv, Azure, 5, 6);
    small->Stage = 0;
    small->WanderFacing = 3;
    small->Visceroid_AI();
    EXPECT_EQ(partner->Destination, small);
    EXPECT_EQ(small->WanderFacing, -1);
    EXPECT_EQ(small->Destination, nullptr);

    // A large one wanders to a neighbouring cell.
    Mcv->SmallVisceroid = false;
    Mcv->LargeVisceroid = true;
    UnitClass* large = Make(Mcv, Azure, 7, 10);
    large->Stage = 0;
    large->Visceroid_AI();
    // The wander direction is random, so both outcomes are accepted: -1 with no destination, or 0
    // to 7 with the neighbouring cell on that side.
    if (large->WanderFacing == -1) {
        EXPECT_EQ(large->Destination, nullptr);
    } else {
        ASSERT_GE(large->WanderFacing, 0);
        ASSERT_LT(large->WanderFacing, 8);
        EXPECT_EQ(large->Destination, TheMap[Adjacent_Cell(large->Get_Cell(), large->WanderFacing)]);
    }

    // The stage cycle: the end of a run restarts at a random idle run; the
    // middle of an attack run does nothing else.
    for (const int32_t stage : {29, 94}) {
        // Idle runs are 30 stages long and start at 0, 30 or 60. Stage 29 ends an idle run and 94
        // the attack run; from either, the new stage must be one of those starts.
        large->Destination = nullptr;
        large->Stage = stage;
        large->Visceroid_AI();
        EXPECT_EQ(large->Stage % 30, 0) << stage;
        EXPECT_LE(large->Stage, 60) << stage;
        EXPECT_EQ(large->StageRate, 1) << stage;
    }
    large->Destination = nullptr;
    large->Stage = 92;
    large->Visceroid_AI();
    EXPECT_EQ(large->Stage, 92);
    EXPECT_EQ(large->Destination, nullptr);
}

TEST_F(UnitAITest, ADamagedComputerGuardGoesToARepairDepot)
{
    World.Set_Player(Azure);
    auto depot = World.Make(World.Type<BuildingTypeClass>("FACTORY"), Crimson, 10, 10);
    ASSERT_TRUE(depot);
    static BuildingClass* found;
    // The lambda in the table has no capture, so it reaches the building through a static. A
    // factory plays the depot, since the search is replaced.
    found = static_cast<BuildingClass*>(depot.get());
    UnitAIRows.Find_Repair_Depot = [](UnitClass&) { return found; };
    struct Case {
        HouseClass* House;
        int32_t Strength;
        bool Goes;
    };
    // Azure is the player here. Only the badly damaged computer vehicle goes; the player's at the
    // same strength and the computer's at 300 stay.
    const Case cases[] = {{Crimson, 100, true}, {Azure, 100, false}, {Crimson, 300, false}};
    for (const Case& c : cases) {
        UnitClass* unit = Make(Tank, c.House, 4, 6);
        unit->Strength = c.Strength;
        unit->Set_Mission(MISSION_GUARD);
        GameFrame = 32;
        unit->AI();
        EXPECT_EQ(unit->MissionQueue == MISSION_ENTER, c.Goes) << c.Strength;
        EXPECT_EQ(unit->Destination == depot.get(), c.Goes) << c.Strength;
        // A vehicle that goes for repair also keeps the cell it stood on in ArchiveTarget.
        EXPECT_EQ(unit->ArchiveTarget == &World.Cell(4, 6), c.Goes) << c.Strength;
        unit->Destination = nullptr;
        unit->Remove_From_Map();
    }
    depot->Remove_From_Map();
}

// LinkedUnit leads from the head to its wagon, and IsLinked marks the wagon as a follower. The
// head itself is neither in the list of followers nor a follower.
TEST_F(UnitAITest, ATrainsWagonsAreItsLinkedVehicles)
{
    UnitClass* head = Make(Tank, Azure, 4, 6);
    UnitClass* wagon = Make(Tank, Azure, 5, 6);
    head->LinkedUnit = wagon;
    wagon->IsLinked = true;
    EXPECT_EQ(Train_Followers(*head), std::vector<FootClass*>{wagon});
    EXPECT_TRUE(DriveRows.Is_Follower(*wagon));
    EXPECT_FALSE(DriveRows.Is_Follower(*head));
    head->IsDumping = true;
    EXPECT_TRUE(DriveRows.Is_Unloading(*head));
    EXPECT_EQ(DriveRows.Infantry_Aim(*head, *wagon), wagon->Target_Coord());
    head->LinkedUnit = nullptr;
}

// The list is compared whole and in order, so giving one of these rows an implementation means
// taking its line out here too.
TEST(UnitAIRows, StillMissing)
{
    const std::vector<std::string> expected = {
        "Spawn_Update Aircraft II, rocket locomotor, kamikaze tracker, spawn manager",
        "Clear_Refinery_Dock Harvesting and deploying, building capture, crate pick-up",
    };
    std::vector<std::string> listed;
    for (const RowOwner& row : Unit_AI_Missing_Rows()) {
        listed.push_back(std::string(row.Row) + " " + row.Owner);
    }
    EXPECT_EQ(listed, expected);
}

}  // namespace
