// A building's frame logic and missions: build-up, damage look, cash,
// linked infantry, delayed death, guard and attack, the missile launch and
// the gate.
#include "objects/units/building.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/debug.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "locomotion/drive_rows.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/core/move_type.h"
#include "objects/core/techno_damage.h"
#include "objects/effects/anim.h"
#include "objects/effects/bullet.h"
#include "objects/units/building_ai_rows.h"
#include "objects/units/building_frames.h"
#include "objects/units/infantry.h"
#include "objects/units/unit_reaction_rows.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/weapon_type.h"
#include "world/test_world.h"

namespace {

// Fixture for building tests on the "tiny" world, emptied of its own vehicles and buildings before
// a test starts. Tests place buildings finished or in play, then either step one building alone
// through Frame or the whole world through World.Logic_Step when other objects have to act too.
// Several tests write to shared types, houses or hook tables, so they set those values back or
// leave that to TearDown.
class BuildingLogicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here or on the next line keeps the test body from running, so the tests
        // use the type and house pointers without checking them again.
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Power && Turret && Gate && Silo && House && Tank && Azure && Crimson);
        World.Clear_Vehicles();
        // An empty building list also makes the first building a test places Buildings[0], which
        // the linked infantry test relies on.
        Delete_All_Buildings();
        Register_Class_Factories();
    }
    void TearDown() override
    {
        // Puts default hooks back, since LinkedInfantryPowerTheBuilding installs its own
        // Linked_Building and leaves it in place.
        BuildingAIRows = BuildingAIStepRows();
        Clear_Buildings_And(Units);
        // The count is read again on every pass and the last entry is deleted, so the loop ends
        // only because deleting a bullet takes it off the list. The animation loop below works the
        // same way.
        while (Bullets.Count() > 0) {
            delete Bullets[Bullets.Count() - 1];
        }
        while (AnimList.Count() > 0) {
            delete AnimList[AnimList.Count() - 1];
        }
        Revoke_Class_Factories();
    }

    // With in_play left false the building is placed under the set-up scope and stands finished;
    // true makes it start with its build-up.
    BuildingClass* Put(BuildingTypeClass* type, HouseClass* house, int32_t col, int32_t row, bool in_play = false)
    {
        return Put_Building(World, type, house, col, row, in_play);
    }
    UnitClass* Vehicle(HouseClass* house, int32_t col, int32_t row)
    {
        // Units owns the vehicle and the caller gets a borrowed pointer, valid until TearDown
        // clears the vector.
        Units.push_back(World.Make_Unit(Tank, house, col, row));
        return Units.back().get();
    }
    // Runs only this building's AI and advances GameFrame once per pass. Vehicles and bullets do
    // not move meanwhile, which keeps timer arithmetic exact.
    static void Frame(BuildingClass& building, int32_t n = 1) { Building_Frames(building, n); }

    // World has to stay the first member: members are initialised in declaration order, and the
    // type and house pointers below are looked up in it.
    TestWorld World{"tiny"};
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    BuildingTypeClass* Turret = World.Type<BuildingTypeClass>("TURRET");
    BuildingTypeClass* Gate = World.Type<BuildingTypeClass>("GATE");
    BuildingTypeClass* Silo = World.Type<BuildingTypeClass>("SILO");
    BuildingTypeClass* House = World.Type<BuildingTypeClass>("CIVHOUSE");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    std::vector<std::unique_ptr<UnitClass>> Units;
};

// ---- Rows and types ----

TEST(BuildingLogicRows, StepsOfLaterWorkAreListed)
{
    constexpr const char* AIRCRAFT = "Aircraft I and the fly locomotor";
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Free_Aircraft", AIRCRAFT},
        {"Exit_Aircraft", AIRCRAFT},
    };
    std::vector<std::pair<std::string, std::string>> listed;
    // The names are copied into strings so that the comparison is by text and not by pointer; the
    // order of the rows counts too.
    for (const RowOwner& row : Building_AI_Missing_Rows()) listed.emplace_back(row.Row, row.Owner);
    EXPECT_EQ(listed, expected);
    // The gate, delayed-death and vehicle-entry rows are the building's.
    EXPECT_NE(MapRows.Is_Open_Gate, nullptr);
    EXPECT_NE(DriveRows.Can_Pass_Gates, nullptr);
    EXPECT_NE(TechnoDamageRows.Delay_Kill, nullptr);
    EXPECT_NE(UnitReactionRows.Building_Entry, nullptr);
    // A row that is filled in must also be gone from the lists of missing rows, so both lists are
    // searched for the two gate names.
    for (const auto& list : {Map_Missing_Rows(), Drive_Missing_Rows()}) {
        for (const RowOwner& row : list) {
            EXPECT_STRNE(row.Row, "Is_Open_Gate");
            EXPECT_STRNE(row.Row, "Can_Pass_Gates");
        }
    }
}

TEST_F(BuildingLogicTest, TestTypesCarryTheirKeys)
{
    EXPECT_TRUE(Gate->Gate);
    // The delay times 900 gives frames: 0.05 * 900 = 45. Adding 0.5 before the cast rounds to the
    // nearest frame, as a product a hair under 45 would otherwise be cut to 44.
    EXPECT_EQ(int32_t(Gate->GateCloseDelay * 900.0 + 0.5), 45);
    EXPECT_TRUE(Silo->NukeSilo);
    EXPECT_EQ(Silo->SuperWeapon, Turret->SuperWeapon);
    EXPECT_TRUE(House->CanBeOccupied);
    EXPECT_EQ(House->MaxNumberOccupants, 3);
    const BuildingAnimRecord& active = House->Anims[3];
    EXPECT_STREQ(active.Anim, "SMOKE");
    EXPECT_STREQ(active.Damaged, "EXPSMALL");
    EXPECT_STREQ(active.Garrisoned, "EXPMED");
    EXPECT_EQ(Silo->AnimControls[2].Start, 1);
    EXPECT_EQ(Silo->AnimControls[2].Count, 2);
    EXPECT_EQ(Silo->AnimControls[2].Rate, 4);
}

// ---- Build-up ----

TEST_F(BuildingLogicTest, PlacedInPlayBuildsUpThenGuardsAndPays)
{
    // Set before placement so that the cash timer can be seen at zero until the build-up is over,
    // and running from its 300 frames afterwards.
    Power->ProduceCashAmount = 20;
    Power->ProduceCashDelay = 300;
    BuildingClass* plant = Put(Power, Azure, 6, 6, true);
    EXPECT_EQ(plant->Get_Mission(), MISSION_CONSTRUCTION);
    EXPECT_EQ(plant->CurrentMode, 0);
    EXPECT_EQ(plant->CashTimer.Remaining(), 0);
    EXPECT_FALSE(plant->IsPlayerCounted);
    // A factory takes production requests once built up.
    EXPECT_FALSE(plant->IsFactoryReady);

    Frame(*plant, 2);
    EXPECT_EQ(plant->Mission, MISSION_CONSTRUCTION);
    EXPECT_TRUE(plant->IsBusy);
    // Marked as placed once its build-up begins: its power counts.
    EXPECT_TRUE(plant->IsPlayerCounted);
    const BuildingAnimControl& buildup = Power->AnimControls[0];
    // The build-up animation lasts its frame count times its rate; the 4 extra frames leave room
    // for the mission to change over to guard.
    Frame(*plant, buildup.Count * buildup.Rate + 4);
    EXPECT_FALSE(plant->IsBusy);
    EXPECT_EQ(plant->Mission, MISSION_GUARD);
    EXPECT_EQ(plant->CurrentMode, 1);
    EXPECT_TRUE(plant->IsFactoryReady);
    // The cash period starts when the build-up ends.
    EXPECT_GT(plant->CashTimer.Remaining(), 280);
    // The type is shared by every power plant, so the cash values are zeroed before the second
    // plant is placed.
    Power->ProduceCashAmount = 0;
    Power->ProduceCashDelay = 0;

    BuildingClass* standing = Put(Power, Azure, 10, 6);
    EXPECT_EQ(standing->Get_Mission(), MISSION_GUARD);
    EXPECT_EQ(standing->CurrentMode, 1);
    EXPECT_FALSE(standing->IsBusy);
    EXPECT_TRUE(standing->IsPlayerCounted);
    EXPECT_TRUE(standing->IsFactoryReady);
}

// ---- Frame steps ----

TEST_F(BuildingLogicTest, DamageLookThresholdsAndRecovery)
{
    // Between red and yellow a garrisonable house does not look damaged.
    Rules->ConditionRed = 0.25;
    Rules->ConditionYellow = 0.5;
    // Halfway between the limits: (0.25 + 0.5) / 2 = 0.375. At that ratio the power plant looks
    // damaged and the house does not. The house is also tried at exactly 0.25, which shows that
    // the red limit itself counts as damaged.
    const double between = (Rules->ConditionRed + Rules->ConditionYellow) / 2;
    const struct {
        BuildingTypeClass* Type;
        double Ratio;
        bool Damaged;
    } cases[] = {
        {Power, between, true}, {House, between, false}, {House, Rules->ConditionRed, true}, {Power, 1.0, false},
    };
    for (const auto& c : cases) {
        BuildingClass* building = Put(c.Type, Azure, 6, 6);
        building->Set_Health_Ratio(c.Ratio);
        Frame(*building);
        EXPECT_EQ(building->ShowsDamage, c.Damaged) << c.Type->IniName << " at " << c.Ratio;
        // Frees the cells at (6, 6) for the building of the next case.
        delete building;
    }

    // Repaired above yellow in one frame: every fire goes.
    BuildingClass* plant = Put(Power, Azure, 6, 6);
    plant->Set_Health_Ratio(between);
    Frame(*plant);
    ASSERT_TRUE(plant->ShowsDamage);
    // Taking the slots by reference fills the building's own array, so the check at the end can
    // tell that the building emptied it.
    for (AnimClass*& fire : plant->FireAnims) fire = new AnimClass();
    plant->Strength = Power->Strength;
    Frame(*plant);
    EXPECT_FALSE(plant->ShowsDamage);
    for (AnimClass* fire : plant->FireAnims) EXPECT_EQ(fire, nullptr);
}

TEST_F(BuildingLogicTest, CashAtOneFrameLeft)
{
    BuildingClass* plant = Put(Power, Azure, 6, 6);
    const struct {
        int32_t Amount;
        bool Defeated;
        int32_t Gain;
    } cases[] = {{50, false, 50}, {0, false, 0}, {-30, false, -30}, {50, true, 0}};
    // A negative amount takes money away: 1000 - 30 = 970. A defeated house gets nothing, yet its
    // timer restarts like the others.
    for (const auto& c : cases) {
        Power->ProduceCashAmount = c.Amount;
        Power->ProduceCashDelay = 100;
        Azure->IsDefeated = c.Defeated;
        Azure->Credits = 1000;
        // With 2 frames left the first pass pays nothing and moves the clock on. The second pass
        // sees 1 frame left, pays and restarts the timer at 100, and the clock then moves once
        // more, which leaves 99.
        plant->CashTimer.Start(2);
        Frame(*plant);
        EXPECT_EQ(Azure->Credits, 1000) << "two frames left pay nothing";
        Frame(*plant);
        EXPECT_EQ(Azure->Credits, 1000 + c.Gain) << c.Amount;
        EXPECT_EQ(plant->CashTimer.Remaining(), 100 - 1) << "restarted a frame ago";
    }
    Azure->IsDefeated = false;
    Power->ProduceCashAmount = 0;
    Power->ProduceCashDelay = 0;
}

TEST_F(BuildingLogicTest, LinkedInfantryPowerTheBuilding)
{
    BuildingClass* plant = Put(Power, Azure, 6, 6);
    InfantryClass men[3];
    for (InfantryClass& man : men) man.Target = plant;
    const struct {
        int32_t Linked;
        bool Powered;
        bool FullPower;
        bool Flag;
    } cases[] = {
        {3, false, false, true}, {1, true, true, true}, {1, false, true, false},
        {2, true, false, false}, {0, true, true, false},
    };
    // Three linked men raise the flag even with the building switched off and the house at 50
    // power against a drain of 100. One man is enough only when the building is on and the house
    // has full power; two men at half power are not, and with nobody linked full power does not
    // help.
    for (const auto& c : cases) {
        plant->LinkedInfantry.Clear();
        for (int32_t i = 0; i < c.Linked; ++i) plant->LinkedInfantry.Add(&men[i]);
        plant->IsPowered = c.Powered;
        Azure->Power = c.FullPower ? 100 : 50;
        Azure->Drain = 100;
        Frame(*plant);
        EXPECT_EQ(plant->PowerFlag, c.Flag) << c.Linked << " linked";
    }

    // Infantry serving another building leave the list.
    BuildingAIRows.Linked_Building = [](const InfantryClass& man) -> BuildingClass* {
        // A lambda used as a plain hook cannot capture the plant, so it finds it as Buildings[0],
        // the only building on the map. Strength 1 serves as the mark of a man who serves
        // elsewhere.
        return man.Strength == 1 ? nullptr : Buildings[0];
    };
    plant->LinkedInfantry.Clear();
    for (InfantryClass& man : men) plant->LinkedInfantry.Add(&man);
    men[1].Strength = 1;
    Azure->Power = 50;
    Frame(*plant);
    ASSERT_EQ(plant->LinkedInfantry.Count(), 2);
    EXPECT_EQ(plant->LinkedInfantry[0], &men[0]);
    EXPECT_EQ(plant->LinkedInfantry[1], &men[2]);
    EXPECT_FALSE(plant->PowerFlag);
    // The men are locals that die with the test body, while the plant lives until TearDown;
    // clearing the list keeps it from holding dangling pointers.
    plant->LinkedInfantry.Clear();
}

TEST_F(BuildingLogicTest, DelayedDeathWaitsItsCountdown)
{
    BuildingClass* plant = Put(Power, Azure, 6, 6);
    TechnoDamageRows.Delay_Kill(*plant, 10);
    // The later request must not lengthen the countdown: 10 stays, 50 is ignored.
    TechnoDamageRows.Delay_Kill(*plant, 50);
    EXPECT_TRUE(plant->IsDelayedDeath);
    EXPECT_EQ(plant->DelayTimer.Remaining(), 10) << "the sooner end is kept";
    // Nine of the ten frames pass and the plant still has full strength; the two frames after that
    // carry it over the end of the countdown.
    Frame(*plant, 9);
    EXPECT_TRUE(plant->IsActive);
    EXPECT_EQ(plant->Strength, Power->Strength);
    Frame(*plant, 2);
    EXPECT_LE(plant->Strength, 0);
}

TEST_F(BuildingLogicTest, FencePostsSayOnceThatTheyLayNoSections)
{
    // Static because the sink lambda captures nothing, and cleared at the start because a static
    // keeps its lines if the test is repeated in one process.
    static std::vector<std::string> said;
    said.clear();
    Set_Mono_Sink([](const char* text) { said.emplace_back(text); });
    Power->LaserFencePost = true;
    BuildingClass* post = Put(Power, Azure, 6, 6);
    // Three separate losses of strength, each followed by a frame, must still give a single line
    // of output.
    for (int32_t hit = 0; hit < 3; ++hit) {
        post->Strength -= 10;
        Frame(*post);
    }
    Power->LaserFencePost = false;
    Set_Mono_Sink(nullptr);
    EXPECT_EQ(said, (std::vector<std::string>{"Laser fence posts build no sections\n"}));
}

// ---- Missions ----

TEST_F(BuildingLogicTest, TurretAttacksAnEnemyTank)
{
    // Both carry a primary weapon only; the turret guards without orders.
    ASSERT_EQ(Turret->Weapons[1].Weapon, nullptr);
    ASSERT_EQ(Tank->Weapons[1].Weapon, nullptr);
    BuildingClass* turret = Put(Turret, Crimson, 6, 6);
    UnitClass* tank = Vehicle(Azure, 9, 6);
    EXPECT_TRUE(turret->Has_Weapon());
    EXPECT_TRUE(tank->Has_Weapon());
    tank->Set_Mission(MISSION_GUARD);
    const int32_t full = tank->Strength;
    // The whole world is stepped here, since the turret has to find its target by itself and its
    // shots have to travel and hit.
    World.Logic_Step(40);
    EXPECT_EQ(turret->Mission, MISSION_ATTACK);
    EXPECT_EQ(turret->Target, tank);
    World.Logic_Step(200);
    EXPECT_LT(tank->Strength, full);

    // A building without a weapon only waits.
    BuildingClass* plant = Put(Power, Crimson, 8, 8);
    World.Logic_Step(40);
    EXPECT_EQ(plant->Mission, MISSION_GUARD);
    EXPECT_EQ(plant->Target, nullptr);
}

TEST_F(BuildingLogicTest, MissileLaunchSteps)
{
    BuildingClass* silo = Put(Silo, Crimson, 6, 6);
    UnitClass* tank = Vehicle(Azure, 15, 10);
    silo->Assign_Target(tank);
    silo->Set_Mission(MISSION_MISSILE);
    const int32_t bullets = Bullets.Count();
    // Expected state after each direct call, starting from status 0. The first two calls queue
    // modes 2 and 4, the third fires the one bullet and queues no mode, the fourth queues mode 5,
    // and the fifth returns to status 0 with mode 1 and drops the busy flag. NewBullets is a
    // running total, so it stays at 1 after the launch.
    const struct {
        int32_t Status;
        bool Busy;
        int32_t Queued;
        int32_t NewBullets;
    } steps[] = {{1, true, 2, 0}, {2, true, 4, 0}, {3, true, -1, 1}, {4, true, 5, 1}, {0, false, 1, 1}};
    for (const auto& step : steps) {
        // Resetting to -1 makes a step that queues nothing visible; otherwise the mode of the step
        // before would still be there.
        silo->QueuedMode = -1;
        silo->Mission_Missile();
        EXPECT_EQ(silo->Status, step.Status);
        EXPECT_EQ(silo->IsBusy, step.Busy) << "status " << step.Status;
        EXPECT_EQ(silo->QueuedMode, step.Queued) << "status " << step.Status;
        EXPECT_EQ(Bullets.Count() - bullets, step.NewBullets) << "status " << step.Status;
    }
    // The last step also ends the attack: the silo is back on guard and has forgotten its target,
    // so it does not launch again at the same tank.
    EXPECT_EQ(silo->Get_Mission(), MISSION_GUARD);
    EXPECT_EQ(silo->Target, nullptr);
    // The missile leaves the top of the silo toward the tank, down and to
    // the right of it, climbing at the weapon's speed.
    ASSERT_GT(Bullets.Count(), bullets);
    const BulletClass* missile = Bullets[Bullets.Count() - 1];
    EXPECT_GT(missile->Velocity.X, 0.0);
    EXPECT_GT(missile->Velocity.Y, 0.0);
    EXPECT_EQ(missile->Velocity.Z, double(missile->Weapon->Speed));
}

TEST_F(BuildingLogicTest, AlliedVehicleWaitsAtAClosedGateThatOpensAndCloses)
{
    BuildingClass* gate = Put(Gate, Azure, 8, 6);
    UnitClass* own = Vehicle(Azure, 7, 6);
    UnitClass* enemy = Vehicle(Crimson, 9, 7);
    const Cell cell = gate->Get_Cell();
    EXPECT_EQ(Building_Gate_Entry(*own, *gate), MOVE_CLOSED_GATE);
    // An enemy is never told to wait for the gate: it may shoot its way through if armed, and is
    // simply blocked if not.
    EXPECT_EQ(Building_Gate_Entry(*enemy, *gate), enemy->Has_Weapon() ? MOVE_DESTROYABLE : MOVE_NO);

    EXPECT_EQ(own->Can_Enter_Cell(TheMap[cell], -1, -1, 0, 0), MOVE_CLOSED_GATE);
    // No open order is given in this test. The gate has its open mission after these queries, so
    // asking about the way through is not free of side effects.
    EXPECT_FALSE(TheMap.Can_Pass_Gates(own, cell));
    EXPECT_EQ(gate->Get_Mission(), MISSION_OPEN);
    int32_t frames = 0;
    // The limit keeps a stuck gate from hanging the test. The counter is not reset, so the closing
    // loop further down shares the same budget, up to 400 in total.
    while (!gate->Is_Gate_Open() && frames < 200) {
        World.Logic_Step();
        ++frames;
    }
    ASSERT_TRUE(gate->Is_Gate_Open());
    EXPECT_TRUE(MapRows.Is_Open_Gate(*gate));
    EXPECT_TRUE(TheMap.Can_Pass_Gates(own, cell));
    EXPECT_EQ(own->Can_Enter_Cell(TheMap[cell], -1, -1, 0, 0), MOVE_OK);
    // Once open, the gate lets the enemy through as well; ownership matters only while it is shut.
    EXPECT_TRUE(TheMap.Can_Pass_Gates(enemy, cell));
    EXPECT_EQ(Building_Gate_Entry(*enemy, *gate), MOVE_OK);

    // It stays open for GateCloseDelay, then closes.
    World.Logic_Step(40);
    EXPECT_TRUE(gate->Is_Gate_Open());
    while (gate->Is_Gate_Open() && frames < 400) {
        World.Logic_Step();
        ++frames;
    }
    // The gate stops counting as open before its door has finished moving, so 60 more frames let
    // the transition come to rest and the mission return to guard.
    World.Logic_Step(60);
    EXPECT_FALSE(gate->Is_Gate_Open());
    EXPECT_TRUE(gate->TransitionA.Is_Idle());
    EXPECT_EQ(gate->Mission, MISSION_GUARD);
}

}  // namespace
