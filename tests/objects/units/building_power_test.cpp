// A building's power switch, its paid repair, its sale (upgrades, docked
// units, refinery ore, undeploying structures) and the repair bay's service.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "foundation/random.h"
#include "ai/house_rows.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/core/radio_message_type.h"
#include "objects/effects/anim.h"
#include "objects/units/building.h"
#include "objects/units/building_frames.h"
#include "objects/units/building_service_rows.h"
#include "objects/units/unit.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// Switches, repairs, sells and services real buildings in a small test world, then checks the
// owner's credits, the missions and the lines spoken. The fixture replaces the house's speech and
// sound hooks with recorders that fill these two lists, so a test can compare exactly what the
// player would hear. Some tests call AI_Service directly with a chosen GameFrame to time a single
// step; others queue a mission and run whole frames until the building leaves it. Rules, hooks and
// type flags are shared by the buildings in a test, so a changed value reaches more than the one
// building at hand.
std::vector<std::string> Spoken;
std::vector<int32_t> Sounds;

class BuildingPowerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Yard && Power && Refinery && Turret && Tank && Azure && Crimson);
        World.Clear_Vehicles();
        Delete_All_Buildings();
        Register_Class_Factories();
        World.Set_Player(Azure);
        Spoken.clear();
        Sounds.clear();
        // The recorders capture nothing and so can reach only file-level state, which is why the
        // lists are not fixture members. They outlive a test, hence the clearing just before.
        HouseRows.Speak_Name = [](const char* name, int32_t, int32_t) { Spoken.push_back(name); };
        HouseRows.Play_Sound = [](int32_t sound, float, int32_t) { Sounds.push_back(sound); };
        // The values go in by position, so this order must match the fields of Saved.
        Saved = {Rules->RepairRate, Rules->URepairRate, Rules->ScoldSound};
        // With this rate a step falls due every 14 frames; the tests below count on that number. A
        // changed rate means changing their 14s as well.
        Rules->RepairRate = 0.016;
        Rules->URepairRate = 0.016;
        Rules->ScoldSound = 7;
        Azure->Credits = 10000;
        // Both houses can pay, so a repair that fails to happen is not down to money unless the
        // test lowers the credits itself.
        Crimson->Credits = 10000;
    }
    void TearDown() override
    {
        Rules->RepairRate = Saved.RepairRate;
        Rules->URepairRate = Saved.URepairRate;
        Rules->ScoldSound = Saved.ScoldSound;
        // A default-built table brings back the standard services in place of the recorders and of
        // any row a test replaced.
        HouseRows = HouseRowTable();
        BuildingServiceRows = BuildingServiceRowTable();
        Clear_Buildings_And(Units);
        Revoke_Class_Factories();
        PlayerPtr = nullptr;
    }

    // Standing finished, its top-left cell at picture cell (col, row).
    BuildingClass* Put(BuildingTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        return Put_Building(World, type, house, col, row, false);
    }
    UnitClass* Vehicle(HouseClass* house, int32_t col, int32_t row)
    {
        // The fixture keeps ownership in Units and the caller gets a plain pointer, which it must
        // not delete.
        Units.push_back(World.Make_Unit(Tank, house, col, row));
        return Units.back().get();
    }
    static void Frame(BuildingClass& building, int32_t n = 1) { Building_Frames(building, n); }
    // Sells and runs the sale out; whether the building is still there.
    static bool Sell(BuildingClass& building)
    {
        building.Sell_Back(-1);
        // Sell_Back only queues the mission. One frame makes it current; without it the loop below
        // would see the old mission and stop at once.
        Frame(building);
        // The sale ends either with the building inactive or, when only an upgrade was sold, with
        // another mission. The frame limit keeps a sale that never ends from hanging the run.
        while (building.IsActive && building.Get_Mission() == MISSION_SELLING && GameFrame < 100000) {
            Frame(building);
        }
        return building.IsActive;
    }
    static int32_t Count(const std::string& line)
    {
        return int32_t(std::count(Spoken.begin(), Spoken.end(), line));
    }

    TestWorld World{"tiny"};
    BuildingTypeClass* Yard = World.Type<BuildingTypeClass>("YARD");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    BuildingTypeClass* Refinery = World.Type<BuildingTypeClass>("REFINERY");
    BuildingTypeClass* Turret = World.Type<BuildingTypeClass>("TURRET");
    BuildingTypeClass* Civilian = World.Type<BuildingTypeClass>("CIVHOUSE");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    // Inside the fixture this name hides the game's own list of units, which has to be written
    // ::Units.
    std::vector<std::unique_ptr<UnitClass>> Units;
    struct {
        double RepairRate;
        double URepairRate;
        int32_t ScoldSound;
    } Saved{};
};

// ---- The switch ----

TEST_F(BuildingPowerTest, SwitchRecountsAndAnnouncesOnce)
{
    BuildingClass* plant = Put(Power, Azure, 6, 6);
    // Cleared first so that a recount asked for by Power_On would show.
    Azure->PowerRecalcNeeded = false;
    plant->Power_On();
    EXPECT_FALSE(Azure->PowerRecalcNeeded) << "already on: nothing";
    EXPECT_TRUE(Spoken.empty());

    plant->Power_Off();
    // The second call must change nothing: the list checked below holds a single offline line.
    plant->Power_Off();
    EXPECT_FALSE(plant->IsPowered);
    EXPECT_FALSE(plant->AnimsActive);
    EXPECT_TRUE(Azure->PowerRecalcNeeded && Azure->RadarRecalcNeeded && Azure->RecalcNeeded);
    // The switch only flags the recount; the house's total changes when Update_Power runs, so it
    // is called by hand after each switch.
    Azure->Update_Power();
    EXPECT_EQ(Azure->Power, 0) << "a switched-off plant makes nothing";
    plant->Power_On();
    Azure->Update_Power();
    EXPECT_EQ(Azure->Power, Power->PowerOutput);
    EXPECT_EQ(Spoken, (std::vector<std::string>{"EVA_BuildingOffLine", "EVA_BuildingOnLine"}));

    // Another house's building says nothing to the player.
    Put(Power, Crimson, 12, 6)->Power_Off();
    EXPECT_EQ(Spoken.size(), 2u);
}

TEST_F(BuildingPowerTest, LowPowerStopsThePoweredAnimations)
{
    // Makes the refinery's animations depend on the house's power, which the plant supplies here.
    Refinery->Powered = true;
    BuildingClass* plant = Put(Power, Azure, 6, 6);
    BuildingClass* refinery = Put(Refinery, Azure, 10, 6);
    Azure->Update_Power();
    EXPECT_TRUE(refinery->AnimsActive);
    plant->Power_Off();
    Azure->Update_Power();
    EXPECT_FALSE(refinery->AnimsActive) << "the drain is no longer covered";
    // IsPowered is the building's own switch. A shortage stops the animations but leaves the
    // switch on, so they come back with the power.
    EXPECT_TRUE(refinery->IsPowered);
    plant->Power_On();
    Azure->Update_Power();
    EXPECT_TRUE(refinery->AnimsActive);
    Refinery->Powered = false;
}

// ---- Repair ----

TEST_F(BuildingPowerTest, RepairStepsEveryPeriod)
{
    const struct {
        double Rate;
        std::vector<int32_t> Frames;
    } cases[] = {
        {0.016, {14, 28, 42}},
        // Below a frame the period would be 0 and divide: one step a frame.
        {0.0005, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        Rules->RepairRate = c.Rate;
        BuildingClass* plant = Put(Power, Azure, 6, 6);
        plant->Strength = 100;
        plant->Repair(1);
        ASSERT_TRUE(plant->IsRepairing);
        std::vector<int32_t> stepped;
        // GameFrame itself is the loop counter because the steps fall on multiples of the period:
        // 14, 28 and 42 for the first rate, every frame for the second. The bound of 100 ends the
        // loop if too few steps come.
        for (GameFrame = 1; stepped.size() < c.Frames.size() && GameFrame < 100; ++GameFrame) {
            const int32_t before = plant->Strength;
            plant->AI_Service();
            if (plant->Strength != before) {
                EXPECT_EQ(plant->Strength - before, Rules->RepairStep);
                stepped.push_back(GameFrame);
            }
        }
        EXPECT_EQ(stepped, c.Frames) << c.Rate;
        delete plant;
    }
}

TEST_F(BuildingPowerTest, RepairEndsAtFullStrengthOrWithoutMoney)
{
    const int32_t cost = Power->Repair_Step_Cost();
    ASSERT_GT(cost, 0);
    // With exactly the cost of one step, the step is made and the credits reach 0. One point below
    // full, the strength stops at the maximum, yet the whole step is paid. One credit short,
    // neither strength nor credits change.
    const struct {
        int32_t Strength;
        int32_t Credits;
        int32_t Expected;
        int32_t Paid;
    } cases[] = {
        {100, cost, 100 + Rules->RepairStep, cost},
        {Power->Strength - 1, 1000, Power->Strength, cost},
        {100, cost - 1, 100, 0},
    };
    // A multiple of the 14-frame period, so a single AI_Service call is due a step.
    GameFrame = 14 * 10;
    for (const auto& c : cases) {
        BuildingClass* plant = Put(Power, Azure, 6, 6);
        plant->Strength = c.Strength;
        Azure->Credits = c.Credits;
        plant->Repair(1);
        plant->AI_Service();
        EXPECT_EQ(plant->Strength, c.Expected);
        EXPECT_EQ(Azure->Credits, c.Credits - c.Paid);
        // The first case could go on; the others have stopped.
        EXPECT_EQ(plant->IsRepairing, c.Expected < Power->Strength && c.Paid > 0) << c.Strength;
        if (plant->IsRepairing) {
            // The frame has not moved, so another step is due at once and finds the credits at 0.
            plant->AI_Service();
            EXPECT_FALSE(plant->IsRepairing) << "no money left for the next step";
        }
        delete plant;
    }
    // A dying building is not brought back.
    BuildingClass* dying = Put(Power, Azure, 6, 6);
    // Set directly rather than through Repair, so that only AI_Service decides what happens at
    // zero strength.
    dying->IsRepairing = true;
    dying->Strength = 0;
    dying->AI_Service();
    EXPECT_EQ(dying->Strength, 0);
}

TEST_F(BuildingPowerTest, RepairPastYellowRemakesTheAnimations)
{
    constexpr int32_t ACTIVE = 3;
    BuildingClass* house = Put(Civilian, Azure, 6, 6);
    // One point under the yellow threshold, so the slot starts with its damaged animation and a
    // single step is enough to cross back.
    house->Strength = int32_t(Civilian->Strength * Rules->ConditionYellow) - 1;
    house->Play_Slot(ACTIVE);
    ASSERT_NE(house->AnimSlots[ACTIVE], nullptr);
    EXPECT_STREQ(house->AnimSlots[ACTIVE]->Type->IniName, "EXPSMALL");
    house->IsRepairing = true;
    // Frame 280 is again a multiple of 14, so the step comes in this one call.
    GameFrame = 14 * 20;
    house->AI_Service();
    ASSERT_NE(house->AnimSlots[ACTIVE], nullptr);
    EXPECT_STREQ(house->AnimSlots[ACTIVE]->Type->IniName, "SMOKE");
    EXPECT_FALSE(house->AnimStateDamaged);
}

TEST_F(BuildingPowerTest, RepairAtFullStrengthOnlyScolds)
{
    BuildingClass* plant = Put(Power, Azure, 6, 6);
    // Passing -1 toggles: refused at full strength with the scold sound, then on and off again
    // below once the plant is damaged. Passing 1 only asks for repair to start.
    plant->Repair(-1);
    EXPECT_FALSE(plant->IsRepairing);
    EXPECT_EQ(Sounds, std::vector<int32_t>{7});
    EXPECT_TRUE(Spoken.empty());

    plant->Strength = 100;
    plant->Repair(-1);
    EXPECT_TRUE(plant->IsRepairing);
    EXPECT_EQ(Spoken, std::vector<std::string>{"EVA_Repairing"});
    plant->Repair(-1);
    EXPECT_FALSE(plant->IsRepairing);

    // A type the player may not repair refuses quietly.
    Power->ClickRepairable = false;
    plant->Repair(1);
    EXPECT_FALSE(plant->IsRepairing);
    Power->ClickRepairable = true;
    // Still the one scold from the start of the test, so the refusal just above made no sound.
    EXPECT_EQ(Sounds.size(), 1u);
}

TEST_F(BuildingPowerTest, ComputerRepairsAndSellsByItsOwnRule)
{
    // The lowest IQ at which the house looks after its buildings; the end of the test goes one
    // below it.
    Crimson->IQ = Rules->RepairSell;
    Crimson->CurrentIQ = 51;  // every draw of 0..50 falls below it
    BuildingClass* plant = Put(Power, Crimson, 6, 6);
    plant->Strength = 500;
    plant->AI_Service();
    EXPECT_TRUE(plant->IsRepairing);
    EXPECT_NE(plant->Get_Mission(), MISSION_SELLING) << "not yet in the red";

    plant->Strength = 10;
    // This flag belongs to the single building and blocks the sale even though the strength is low
    // and the draw is certain to pass.
    plant->AllowAISell = false;
    plant->AI_Service();
    EXPECT_NE(plant->Get_Mission(), MISSION_SELLING);
    plant->AllowAISell = true;
    plant->AI_Service();
    // AI_Service only queues the sale and no frame is run here, so the queue is checked rather
    // than the current mission.
    EXPECT_EQ(plant->MissionQueue, MISSION_SELLING);

    // One draw a frame until one falls below the house's readiness; none
    // once the sale is queued.
    Crimson->CurrentIQ = 10;
    BuildingClass* hurt = Put(Power, Crimson, 14, 6);
    hurt->Strength = 10;
    Scen->RandomNumber = R250RandomClass(1234);
    // Same seed as the scenario's generator, so it foretells each draw the building makes.
    R250RandomClass twin(1234);
    int32_t expected = -1;
    for (int32_t frame = 0; frame < 40; ++frame) {
        // The order of the two tests matters: once a draw has passed, the twin is no longer asked,
        // just as the building stops drawing after its sale is queued.
        if (expected == -1 && twin(0, 50) < 10) {
            expected = frame;
        }
        hurt->AI_Service();
        EXPECT_EQ(hurt->MissionQueue == MISSION_SELLING, expected != -1) << frame;
    }
    // A hit on frame 0 would leave the waiting untested, and -1 would mean no draw passed in 40
    // frames.
    ASSERT_GT(expected, 0) << "pick a seed whose first draws miss";
    // Equal next values show that both generators were drawn from equally often; one extra draw by
    // the building would set them apart.
    EXPECT_EQ(Scen->RandomNumber(0, 1000), twin(0, 1000));

    // Below the rules' IQ the house leaves its buildings be.
    BuildingClass* other = Put(Power, Crimson, 10, 6);
    other->Strength = 10;
    Crimson->IQ = Rules->RepairSell - 1;
    other->AI_Service();
    EXPECT_FALSE(other->IsRepairing);
    EXPECT_NE(other->MissionQueue, MISSION_SELLING);
}

// ---- Selling ----

TEST_F(BuildingPowerTest, TwoUpgradesNeedThreeSales)
{
    BuildingClass* plant = Put(Power, Azure, 6, 6);
    // A slot holds just a type, so any building type can serve as an upgrade; two different ones
    // tell their refunds apart.
    plant->Upgrades[0] = Turret;
    plant->Upgrades[1] = Refinery;
    plant->UpgradeLevel = 2;
    const int32_t start = Azure->Credits;

    // The upgrade fitted last goes first: level 2 sells slot 1, level 1 sells slot 0, and only at
    // level 0 does the plant itself go. Each sale pays for the sold type alone.
    EXPECT_TRUE(Sell(*plant));
    EXPECT_EQ(plant->UpgradeLevel, 1);
    EXPECT_EQ(plant->Upgrades[1], nullptr);
    EXPECT_EQ(Azure->Credits, start + Refinery->Refund_Amount(Azure, false));
    EXPECT_EQ(plant->Get_Mission(), MISSION_GUARD);

    EXPECT_TRUE(Sell(*plant));
    EXPECT_EQ(plant->UpgradeLevel, 0);
    const int32_t upgrades = Refinery->Refund_Amount(Azure, false) + Turret->Refund_Amount(Azure, false);
    EXPECT_EQ(Azure->Credits, start + upgrades);

    EXPECT_FALSE(Sell(*plant));
    EXPECT_EQ(Azure->Credits, start + upgrades + Power->Refund_Amount(Azure, false));
    EXPECT_EQ(Count("EVA_StructureSold"), 3);
}

TEST_F(BuildingPowerTest, WhatMayBeSold)
{
    BuildingClass* plant = Put(Power, Azure, 6, 6);
    EXPECT_TRUE(plant->Can_Sell());
    Power->Unsellable = true;
    EXPECT_FALSE(plant->Can_Sell());
    plant->Sell_Back(1);
    EXPECT_NE(plant->MissionQueue, MISSION_SELLING);
    Power->Unsellable = false;

    plant->Sell_Back(0);
    EXPECT_NE(plant->MissionQueue, MISSION_SELLING) << "0 starts nothing";
    plant->Sell_Back(-1);
    Frame(*plant);
    EXPECT_EQ(plant->Get_Mission(), MISSION_SELLING);
    EXPECT_FALSE(plant->Can_Sell());
    plant->Sell_Back(-1);
    EXPECT_EQ(plant->Get_Mission(), MISSION_SELLING) << "a sale is never called off";
}

TEST_F(BuildingPowerTest, UndeployingYardGivesItsVehicle)
{
    Yard->UndeploysInto = Tank;
    BuildingClass* yard = Put(Yard, Azure, 6, 6);
    // Read before the sale, since the yard is gone when the vehicle's cell is compared with it.
    const Coordinate centre = yard->Center_Coord();
    const int32_t credits = Azure->Credits;
    const int32_t vehicles = ::Units.Count();

    EXPECT_FALSE(Sell(*yard));
    Yard->UndeploysInto = nullptr;
    ASSERT_EQ(::Units.Count(), vehicles + 1);
    UnitClass* made = ::Units[::Units.Count() - 1];
    EXPECT_EQ(made->Type, Tank);
    EXPECT_EQ(made->Owner, Azure);
    EXPECT_FALSE(made->InLimbo);
    EXPECT_EQ(made->Get_Cell(), Cell_Of(centre));
    EXPECT_EQ(Azure->Credits, credits) << "the vehicle, not money";
    EXPECT_EQ(Count("EVA_StructureSold"), 0);
    // The sale made this vehicle, so the fixture does not own it and the test must take it off the
    // map and delete it.
    made->Remove_From_Map();
    delete made;
}

TEST_F(BuildingPowerTest, RefinerySaleCreditsOreAndSellsItsDockedUnit)
{
    BuildingClass* refinery = Put(Refinery, Azure, 6, 6);
    const Coordinate dock = refinery->Exit_Coord(0);
    UnitClass* docked = Vehicle(Azure, 1, 1);
    docked->Remove_From_Map();
    ASSERT_TRUE(docked->Place_On_Map(dock, 0));
    // Standing at the dock is not enough: the radio contact is what ties the unit to the refinery.
    ASSERT_EQ(docked->Transmit_To(RADIO_HELLO, refinery), RADIO_ROGER);
    ASSERT_TRUE(refinery->Is_Contact(docked));
    refinery->ResourceLoad.Increase_Amount(10.0f, 0);
    Azure->OreStorage.Increase_Amount(10.0f, 0);
    const int32_t tally = Azure->HarvestedTally;
    const int32_t credits = Azure->Credits;
    // Worked out while the unit is still in the game, as the sale takes it along.
    const int32_t unit_refund = docked->Refund_Amount();

    EXPECT_FALSE(Sell(*refinery));
    EXPECT_FALSE(docked->IsActive) << "sold with the building";
    EXPECT_EQ(Count("EVA_UnitSold"), 1);
    EXPECT_EQ(Azure->HarvestedTally, tally + 50);
    EXPECT_EQ(Azure->OreStorage.Get_Amount(0), 0.0f);
    // The sale brings in three sums: the unit's refund, the building's refund and the ore. Taking
    // away the two known ones leaves the ore money, which need only be positive.
    const int32_t ore = Azure->Credits - credits - unit_refund - Refinery->Refund_Amount(Azure, false);
    EXPECT_GT(ore, 0);
}

// ---- Services ----

TEST_F(BuildingPowerTest, RepairBayPacesItsUnitAndLetsGo)
{
    Power->UnitRepair = true;
    BuildingClass* bay = Put(Power, Azure, 6, 6);
    UnitClass* tank = Vehicle(Azure, 1, 1);
    ASSERT_EQ(tank->Transmit_To(RADIO_HELLO, bay), RADIO_ROGER);
    const struct {
        int32_t Credits;
        const char* Line;
    } cases[] = {
        {10000, "EVA_UnitRepaired"},
        {0, "EVA_InsufficientFunds"},
    };
    for (const auto& c : cases) {
        Spoken.clear();
        // Two full steps short, so the paid case needs two repair periods to finish.
        tank->Strength = Tank->Strength - 2 * Tank->Repair_Step();
        Azure->Credits = c.Credits;
        // Let go, the tank drives off: it is called back to stand still.
        tank->Assign_Destination(nullptr, true);
        if (!bay->Is_Contact(tank)) {
            ASSERT_EQ(tank->Transmit_To(RADIO_HELLO, bay), RADIO_ROGER);
        }
        bay->Assign_Mission(MISSION_REPAIR, false);
        int32_t frames = 0;
        // Makes the queued repair current before the loop tests for it; this frame is not counted.
        Frame(*bay);
        while (bay->Get_Mission() == MISSION_REPAIR && frames < 200) {
            Frame(*bay);
            ++frames;
        }
        EXPECT_EQ(Spoken, std::vector<std::string>{c.Line});
        EXPECT_FALSE(bay->Is_Contact(tank)) << "the docking ends";
        if (c.Credits > 0) {
            EXPECT_EQ(tank->Strength, Tank->Strength);
            // Two periods of 14 frames less the uncounted first one: at least 27. A faster finish
            // would mean that steps ignore the rate.
            EXPECT_GE(frames, 2 * 14 - 1) << "a step each URepairRate";
        }
    }
    Power->UnitRepair = false;
}

TEST_F(BuildingPowerTest, InfantryServiceEndsAfterItsPeriod)
{
    // Static so that the hook below can count without capturing anything; it keeps its value
    // between cases and is reset in each.
    static int32_t served = 0;
    BuildingServiceRows.Serve_Infantry = [](BuildingClass&) { ++served; };
    Rules->IRepairRate = 0.016;
    const struct {
        // A pointer to member picks which flag turns the plant into a clinic, so both kinds run
        // through the same steps.
        bool BuildingTypeClass::*Kind;
        std::vector<std::string> Lines;
    } cases[] = {
        {&BuildingTypeClass::Hospital, {"EVA_UnitRepaired"}},
        {&BuildingTypeClass::Armory, {}},
    };
    for (const auto& c : cases) {
        Power->*c.Kind = true;
        BuildingClass* clinic = Put(Power, Azure, 6, 6);
        ASSERT_EQ(clinic->ServiceStepDelay, 0) << "no step delay: the count still moves, one a frame";
        served = 0;
        Spoken.clear();
        clinic->Assign_Mission(MISSION_REPAIR, false);
        int32_t frames = 0;
        Frame(*clinic);
        while (clinic->Get_Mission() == MISSION_REPAIR && frames < 100) {
            Frame(*clinic);
            ++frames;
        }
        EXPECT_EQ(frames, 14);
        // The infantry are served once for the whole period, not once a frame.
        EXPECT_EQ(served, 1);
        EXPECT_EQ(Spoken, c.Lines);
        Power->*c.Kind = false;
        delete clinic;
    }
}

TEST_F(BuildingPowerTest, YardServiceLastsWhileInContact)
{
    BuildingClass* yard = Put(Yard, Azure, 6, 6);
    UnitClass* tank = Vehicle(Azure, 1, 1);
    ASSERT_EQ(tank->Transmit_To(RADIO_HELLO, yard), RADIO_ROGER);
    yard->Assign_Mission(MISSION_REPAIR, false);
    // Five frames pass without ending the mission, so it is the goodbye below that ends it, on the
    // very next frame.
    Frame(*yard, 5);
    EXPECT_EQ(yard->Get_Mission(), MISSION_REPAIR);
    tank->Transmit_To(RADIO_GOODBYE, yard);
    Frame(*yard);
    EXPECT_EQ(yard->Get_Mission(), MISSION_GUARD);
}

// Needs no world: it reads the shared tables as they stand, which relies on the fixture's TearDown
// having put the standard ones back.
TEST(BuildingServiceRows, EveryServiceIsFilled)
{
    EXPECT_TRUE(Building_Service_Missing_Rows().empty());
    EXPECT_NE(HouseRows.Buildings_Power_State, nullptr);
}

}  // namespace
