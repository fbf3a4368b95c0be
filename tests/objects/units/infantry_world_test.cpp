// Infantry on the battle world, given their orders as the player gives them
// and left to the logic pass: an engineer takes a radar, a spy blinds one, a
// thief takes a tank, civilians garrison their house and leave it, a gunner
// digs in, a soldier resting on water drowns and a spy keeps its disguise.
// Under the demo rules an engineer takes a power plant and a spy enters a
// barracks. Each walks the whole way into the building.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "locomotion/locomotion_interface.h"
#include "map/cell.h"
#include "map/land_type.h"
#include "map/map.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"
#include "scenario/trigger.h"
#include "scenario/trigger_rows.h"
#include "scenario/trigger_type.h"
#include "world/test_world.h"

namespace {

std::vector<std::string> Fired;

// Whether the infantry is still in the game's list (the dead-object pass
// deletes what was used up).
bool Listed(const InfantryClass* man)
{
    for (int32_t i = 0; i < Infantry.Count(); ++i) {
        if (Infantry[i] == man) {
            return true;
        }
    }
    return false;
}

// Logic steps of the world until `done` holds, at most `limit`; the steps
// taken.
template <class Done>
int32_t Steps_Until(TestWorld& world, Done done, int32_t limit)
{
    int32_t steps = 0;
    while (!done() && steps < limit) {
        world.Logic_Step();
        ++steps;
    }
    return steps;
}

class InfantryWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Azure && Crimson && Civilians);
        Register_Class_Factories();
        Saved = TriggerRows;
        Fired.clear();
        TriggerRows.Fire_Actions = [](TriggerClass& trigger, HouseClass*, ObjectClass*, const Cell&) {
            Fired.push_back(trigger.Type->IniName);
            return true;
        };
    }
    void TearDown() override
    {
        TriggerRows = Saved;
        Revoke_Class_Factories();
    }

    // A new infantry of the type at picture cell (col, row); the world
    // deletes it when it goes.
    InfantryClass* Make(const char* type, HouseClass* house, int32_t col, int32_t row)
    {
        auto* const man = new InfantryClass(World.Type<InfantryTypeClass>(type), house);
        EXPECT_TRUE(World.Place(*man, col, row)) << type << " at " << col << "," << row;
        return man;
    }
    // The world's first infantry of the type and house.
    static InfantryClass* Find_Infantry(const char* type, const HouseClass* house)
    {
        for (int32_t i = 0; i < Infantry.Count(); ++i) {
            if (Infantry[i]->Owner == house && std::string(Infantry[i]->Type->IniName) == type) {
                return Infantry[i];
            }
        }
        return nullptr;
    }
    static BuildingClass* Find_Building(const char* type, const HouseClass* house)
    {
        for (int32_t i = 0; i < Buildings.Count(); ++i) {
            if (Buildings[i]->Owner == house && std::string(Buildings[i]->Type->IniName) == type) {
                return Buildings[i];
            }
        }
        return nullptr;
    }
    template <class Done>
    int32_t Step_Until(Done done, int32_t limit)
    {
        return Steps_Until(World, done, limit);
    }
    TestWorld World{"battle"};
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    HouseClass* Civilians = World.House("Civilian");
    TriggerStepRows Saved;
};

TEST_F(InfantryWorldTest, AnEngineerTakesTheEnemyRadar)
{
    BuildingClass* const radar = Find_Building("RADAR", Crimson);
    ASSERT_NE(radar, nullptr);
    ASSERT_NE(radar->AttachedTag, nullptr);
    InfantryClass* const engineer = Make("ENGINEER", Azure, 43, 30);
    // The player's capture click: the building is where it goes.
    ASSERT_TRUE(World.Order(*engineer, MISSION_CAPTURE, nullptr, radar));
    World.Logic_Step(2);
    EXPECT_EQ(engineer->Mission, MISSION_CAPTURE);
    // It walks up to the radar and into it; used up there, it is gone at
    // the end of that step, in the dead-object pass.
    const int32_t steps = Step_Until([&] { return radar->Owner == Azure; }, 900);
    EXPECT_EQ(radar->Owner, Azure) << "after " << steps << " steps";
    EXPECT_EQ(Fired, std::vector<std::string>{"R1"}) << "Crimson hears of the intruder\n" << World.Tags();
    EXPECT_FALSE(Listed(engineer)) << "used up";
    EXPECT_EQ(Find_Building("RADAR", Crimson), nullptr);
}

TEST_F(InfantryWorldTest, ASpyBlindsTheEnemyRadar)
{
    BuildingClass* const radar = Find_Building("RADAR", Crimson);
    InfantryClass* const spy = Find_Infantry("SPY", Azure);
    ASSERT_TRUE(radar && spy);
    ASSERT_TRUE(World.Order(*spy, MISSION_CAPTURE, nullptr, radar));
    World.Logic_Step(2);
    EXPECT_EQ(spy->Mission, MISSION_CAPTURE);
    // Across the field and into the radar, where it is used up.
    const int32_t steps = Step_Until([&] { return !Listed(spy); }, 1500);
    EXPECT_FALSE(Listed(spy)) << "after " << steps << " steps";
    EXPECT_NE(radar->SpiedBy & (1u << Azure->ID), 0u);
    EXPECT_NE(Crimson->RadarSpiedBy & (1u << Azure->ID), 0u);
    EXPECT_EQ(radar->Owner, Crimson) << "a spy takes nothing";
}

TEST_F(InfantryWorldTest, AThiefWalksToAnEnemyTankAndDrivesItAway)
{
    InfantryClass* const thief = Find_Infantry("THIEF", Azure);
    ASSERT_NE(thief, nullptr);
    TagClass* const mark = thief->AttachedTag;
    ASSERT_NE(mark, nullptr);
    ASSERT_EQ(mark->Type->Persistence, TagTypeClass::PERSISTENT);
    auto* const tank = new UnitClass(World.Type<UnitTypeClass>("TANK"), Crimson);
    ASSERT_TRUE(World.Place(*tank, 13, 36));
    ASSERT_TRUE(World.Order(*thief, MISSION_CAPTURE, nullptr, tank));
    // The thief is gone once the tank is taken.
    const int32_t thief_type = thief->Type->HeapID;
    const int32_t steps = Step_Until([&] { return tank->Owner == Azure; }, 400);
    EXPECT_EQ(tank->Owner, Azure) << "after " << steps << " steps";
    EXPECT_EQ(tank->AttachedTag, mark) << "the mark goes with the tank";
    EXPECT_EQ(tank->WordL, thief_type) << "it leaves again as the thief";
    World.Logic_Step();
    EXPECT_FALSE(Listed(thief));
}

TEST_F(InfantryWorldTest, CiviliansGarrisonTheVillageHouse)
{
    BuildingClass* const house = Find_Building("CIVHOUSE", Civilians);
    ASSERT_NE(house, nullptr);
    ASSERT_TRUE(house->Type->CanBeOccupied);
    std::vector<InfantryClass*> men;
    for (int32_t i = 0; i < house->Type->MaxNumberOccupants; ++i) {
        men.push_back(Make("CIVILIAN", Azure, 11 + i, 44));
    }
    for (InfantryClass* man : men) {
        ASSERT_TRUE(World.Order(*man, MISSION_CAPTURE, nullptr, house));
    }
    World.Logic_Step(2);
    for (InfantryClass* man : men) {
        EXPECT_EQ(man->Mission, MISSION_CAPTURE);
    }
    // They walk in one after the other.
    const int32_t steps =
        Step_Until([&] { return house->Occupants.Count() == house->Type->MaxNumberOccupants; }, 900);
    EXPECT_EQ(house->Occupants.Count(), house->Type->MaxNumberOccupants) << "after " << steps << " steps";
    InfantryClass* const late = Make("CIVILIAN", Azure, 15, 44);
    EXPECT_FALSE(house->Can_Be_Occupied_By(*late)) << "full";
    // The logic pass hands the building to its garrison's house.
    World.Logic_Step();
    EXPECT_EQ(house->Owner, Azure);
}

TEST_F(InfantryWorldTest, AComputersGunnerDigsInOnlyAfterItsDelay)
{
    InfantryClass* const gunner = Find_Infantry("GUNNER", Crimson);
    ASSERT_NE(gunner, nullptr);
    ASSERT_FALSE(Crimson->Is_Human_Control());
    ASSERT_TRUE(gunner->Type->Deployer && gunner->Type->DeployFire);
    // One that gets up again by itself never digs in unasked.
    gunner->Type->UndeployDelay = -1;
    constexpr int32_t DELAY = 90;
    Rules->AIAutoDeployFrameDelay.Clear();
    for (int32_t i = 0; i < 3; ++i) {
        Rules->AIAutoDeployFrameDelay.Add(DELAY);
    }
    const int32_t start = gunner->MissionStartFrame;
    const int32_t steps = Step_Until([&] { return gunner->In_Deploy_Set(); }, 400);
    EXPECT_TRUE(gunner->In_Deploy_Set());
    EXPECT_GE(GameFrame - start, DELAY);
    EXPECT_LE(GameFrame - start, DELAY + 60) << "the next guard pass after the delay";
    EXPECT_GT(steps, 1);
}

TEST_F(InfantryWorldTest, StandingInTheRiverDrownsAllButTheOneThatWalkedIn)
{
    // The amphibious one walks in: its walk is still on when it arrives.
    InfantryClass* const frogman = Make("FROGMAN", Azure, 20, 15);
    ASSERT_TRUE(World.Order(*frogman, MISSION_MOVE, nullptr, &World.Cell(23, 15)));
    World.Logic_Step();
    Step_Until([&] { return frogman->Destination == nullptr && !frogman->Locomotor->Is_Moving(); }, 600);
    EXPECT_EQ(frogman->Get_Cell(), World.At(23, 15));
    EXPECT_EQ(frogman->Get_Cell_Ptr()->LandType, LAND_WATER);
    EXPECT_TRUE(Listed(frogman));
    EXPECT_EQ(frogman->Strength, frogman->Type->Strength);

    // A soldier set down there as a scenario sets it down comes to rest
    // standing: it drowns, and the logic pass takes it away; a commando
    // does not.
    InfantryClass* rifle = nullptr;
    InfantryClass* commando = nullptr;
    {
        ScenarioInitScope scenario;
        rifle = Make("RIFLE", Azure, 23, 16);
        commando = Make("COMMANDO", Azure, 23, 17);
    }
    for (InfantryClass* man : {rifle, commando}) {
        ASSERT_EQ(man->Get_Cell_Ptr()->LandType, LAND_WATER);
        man->Per_Cell_Process(FootClass::CELL_SETTLED);
    }
    Step_Until([&] { return !Listed(rifle); }, 300);
    EXPECT_FALSE(Listed(rifle));
    EXPECT_TRUE(Listed(commando));
    EXPECT_EQ(commando->Strength, commando->Type->Strength);
}

TEST_F(InfantryWorldTest, TheSpiesStayDisguised)
{
    InfantryClass* const spy = Find_Infantry("SPY", Crimson);
    ASSERT_NE(spy, nullptr);
    ASSERT_TRUE(spy->Type->PermaDisguise);
    EXPECT_TRUE(spy->IsDisguised);
    // Uncovered, it takes its own side's default look at once.
    spy->DisguiseType = World.Type<InfantryTypeClass>("GUNNER");
    spy->Clear_Disguised_Flag();
    World.Logic_Step();
    EXPECT_TRUE(spy->IsDisguised);
    EXPECT_EQ(spy->DisguiseType, Crimson->SideIndex == 0 ? Rules->AlliedDisguise : Rules->SovietDisguise);
    EXPECT_EQ(spy->DisguiseHouse, Crimson);
}

// A field under the demo rules with the computer's power plant and barracks
// standing on it from the start, as a map's buildings stand: the player's
// engineer and spy walk across to them and in.
class InfantryDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Plant && Barracks);
        ASSERT_TRUE(Engineer && Spy);
    }
    static std::string Rows(int32_t count, const std::string& row)
    {
        std::string rows;
        for (int32_t i = 0; i < count; ++i) {
            rows += row;
        }
        return rows;
    }
    template <class T>
    static T* First(const DynamicVectorClass<T*>& list, const char* type)
    {
        for (int32_t i = 0; i < list.Count(); ++i) {
            if (std::string(list[i]->Type->IniName) == type) {
                return list[i];
            }
        }
        return nullptr;
    }
    template <class Done>
    int32_t Step_Until(Done done, int32_t limit)
    {
        return Steps_Until(World, done, limit);
    }

    TestWorld World = TestWorld::From_Text(
        "world field\nrules demo\nplayer Azure\nhouse Azure country=Azure control=player\n"
        "house Crimson country=Crimson control=computer\n"
        "objects\nCrimson POWER 14,5\nCrimson BARRACKS 14,10\nAzure ENGINEER 2,6\nAzure SPY 2,11\n"
        "picture\n" + Rows(16, std::string(24, '.') + "\n"));
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    BuildingClass* Plant = First(Buildings, "POWER");
    BuildingClass* Barracks = First(Buildings, "BARRACKS");
    InfantryClass* Engineer = First(Infantry, "ENGINEER");
    InfantryClass* Spy = First(Infantry, "SPY");
};

TEST_F(InfantryDemoTest, AnEngineerWalksIntoThePowerPlantAndTakesIt)
{
    // The demo's plant is no engineer's prize; here it is one.
    Plant->Type->Capturable = true;
    ASSERT_TRUE(World.Order(*Engineer, MISSION_CAPTURE, nullptr, Plant));
    const int32_t steps = Step_Until([&] { return Plant->Owner == Azure; }, 900);
    EXPECT_EQ(Plant->Owner, Azure) << "after " << steps << " steps";
    EXPECT_FALSE(Listed(Engineer)) << "used up";
}

TEST_F(InfantryDemoTest, ASpyWalksIntoTheBarracks)
{
    ASSERT_FALSE(Azure->InfantryStartVeteran);
    ASSERT_TRUE(World.Order(*Spy, MISSION_CAPTURE, nullptr, Barracks));
    const int32_t steps = Step_Until([&] { return !Listed(Spy); }, 900);
    EXPECT_FALSE(Listed(Spy)) << "after " << steps << " steps";
    EXPECT_NE(Barracks->SpiedBy & (1u << Azure->ID), 0u);
    EXPECT_TRUE(Azure->InfantryStartVeteran) << "the barracks' secrets";
    EXPECT_EQ(Barracks->Owner, Crimson);
}

}  // namespace
