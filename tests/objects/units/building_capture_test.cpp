// A building changing hands, its garrison going back to the civilians and
// the crew it lets out.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/random.h"
#include "net/session/session.h"
#include "objects/units/building.h"
#include "objects/units/building_frames.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

std::vector<std::string> Spoken;

class BuildingCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Yard && Power && Silo && CivHouse && Azure && Crimson);
        World.Clear_Vehicles();
        Delete_All_Buildings();
        Register_Class_Factories();
        Spoken.clear();
        HouseRows.Speak_Name = [](const char* name, int32_t, int32_t) { Spoken.push_back(name); };
        Saved_Power = {Power->ProduceCashStartup, Power->ProduceCashDelay, Power->NeedsEngineer, Power->Crewed};
        Saved_Yard_Crewed = Yard->Crewed;
        Saved_Allied = Rules->AlliedSurvivorDivisor;
        Saved_Soviet = Rules->SovietSurvivorDivisor;
        Saved_Session = Session.Type;
        Azure->Credits = 1000;
        Crimson->Credits = 1000;
    }
    void TearDown() override
    {
        Power->ProduceCashStartup = Saved_Power.cash;
        Power->ProduceCashDelay = Saved_Power.delay;
        Power->NeedsEngineer = Saved_Power.tech;
        Power->Crewed = Saved_Power.crewed;
        Yard->Crewed = Saved_Yard_Crewed;
        Rules->AlliedSurvivorDivisor = Saved_Allied;
        Rules->SovietSurvivorDivisor = Saved_Soviet;
        Session.Type = Saved_Session;
        HouseRows = HouseRowTable();
        Clear_Buildings_And(Units);
        Revoke_Class_Factories();
        PlayerPtr = nullptr;
    }

    BuildingClass* Put(BuildingTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        return Put_Building(World, type, house, col, row, false);
    }
    static bool Owns(HouseClass* house, BuildingClass* building)
    {
        return house->BuildingLists[HouseClass::OwnedBuildings].ID(building) != -1;
    }

    TestWorld World{"tiny"};
    BuildingTypeClass* Yard = World.Type<BuildingTypeClass>("YARD");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    BuildingTypeClass* Silo = World.Type<BuildingTypeClass>("SILO");
    BuildingTypeClass* CivHouse = World.Type<BuildingTypeClass>("CIVHOUSE");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    std::vector<std::unique_ptr<UnitClass>> Units;
    struct {
        int32_t cash, delay;
        bool tech, crewed;
    } Saved_Power{};
    bool Saved_Yard_Crewed = false;
    int32_t Saved_Allied = 0;
    int32_t Saved_Soviet = 0;
    GameType Saved_Session = GAME_NORMAL;
};

TEST_F(BuildingCaptureTest, CaptureMovesListsPaysStartupCashAndTellsTheCaptor)
{
    Power->ProduceCashStartup = 500;
    Power->ProduceCashDelay = 90;
    BuildingClass* plant = Put(Power, Azure, 6, 6);
    plant->IsPrimaryFactory = true;
    World.Set_Player(Crimson);

    EXPECT_FALSE(plant->Change_Owner(Azure, true));
    EXPECT_EQ(Crimson->Credits, 1000);

    ASSERT_TRUE(plant->Change_Owner(Crimson, true));
    EXPECT_EQ(plant->Owner, Crimson);
    EXPECT_FALSE(Owns(Azure, plant));
    EXPECT_TRUE(Owns(Crimson, plant));
    EXPECT_EQ(Crimson->Credits, 1500);
    EXPECT_EQ(Azure->Credits, 1000);
    EXPECT_EQ(plant->CashTimer.Remaining(), 90);
    EXPECT_FALSE(plant->IsPrimaryFactory);
    EXPECT_TRUE(Azure->PowerRecalcNeeded);
    EXPECT_EQ(Spoken, std::vector<std::string>{"EVA_BuildingCaptured"});
}

TEST_F(BuildingCaptureTest, CaptureNoticesByTypeAndSide)
{
    struct Case {
        bool tech;
        bool player_is_loser;
        std::vector<std::string> spoken;
    };
    const Case cases[] = {
        {false, false, {"EVA_BuildingCaptured"}},
        {false, true, {}},
        {true, false, {"EVA_TechBuildingCaptured"}},
        {true, true, {"EVA_TechBuildingLost"}},
    };
    int32_t col = 4;
    for (const Case& c : cases) {
        Power->NeedsEngineer = c.tech;
        BuildingClass* plant = Put(Power, Azure, col, 8);
        col += 3;
        World.Set_Player(c.player_is_loser ? Azure : Crimson);
        Spoken.clear();
        ASSERT_TRUE(plant->Change_Owner(Crimson, true));
        EXPECT_EQ(Spoken, c.spoken) << "tech " << c.tech << " loser " << c.player_is_loser;
    }
}

TEST_F(BuildingCaptureTest, MultiplayerCaptureFromAHumanRefundsEveryUpgrade)
{
    for (GameType game : {GAME_NORMAL, GAME_IPX}) {
        Session.Type = game;
        Azure->IsHuman = true;
        BuildingClass* plant = Put(Power, Azure, game == GAME_NORMAL ? 4 : 8, 6);
        plant->Upgrades[0] = Silo;
        plant->Upgrades[1] = Silo;
        plant->UpgradeLevel = 2;
        Azure->Credits = 1000;
        ASSERT_TRUE(plant->Change_Owner(Crimson, false));
        if (game == GAME_NORMAL) {
            EXPECT_EQ(plant->UpgradeLevel, 2);
            EXPECT_EQ(Azure->Credits, 1000);
        } else {
            EXPECT_EQ(plant->UpgradeLevel, 0);
            EXPECT_EQ(plant->Upgrades[0], nullptr);
            EXPECT_EQ(Azure->Credits, 1000 + 2 * Silo->Refund_Amount(Azure, false));
        }
    }
    Azure->IsHuman = false;
}

TEST_F(BuildingCaptureTest, EmptiedGarrisonGoesBackToTheCivilians)
{
    BuildingClass* hut = Put(CivHouse, Azure, 6, 6);
    World.Set_Player(Azure);
    // No civilian house: nobody to hand the building to.
    hut->Garrison_Update();
    EXPECT_EQ(hut->Owner, Azure);
    EXPECT_TRUE(Spoken.empty());

    // Crimson's type plays the civilians.
    char name[sizeof(Crimson->Type->IniName)];
    std::memcpy(name, Crimson->Type->IniName, sizeof(name));
    std::strcpy(Crimson->Type->IniName, "Civilian");
    hut->Garrison_Update();
    std::memcpy(Crimson->Type->IniName, name, sizeof(name));
    EXPECT_EQ(hut->Owner, Crimson);
    EXPECT_TRUE(Owns(Crimson, hut));
    EXPECT_EQ(Spoken, std::vector<std::string>{"EVA_StructureAbandoned"});
}

TEST_F(BuildingCaptureTest, SurvivorCount)
{
    Power->Crewed = true;
    BuildingClass* plant = Put(Power, Azure, 6, 6);
    const int32_t value = Power->Refund_Amount(Azure, false);
    ASSERT_GE(value, 8);
    struct Case {
        const char* what;
        bool crewed;
        int32_t divisor;
        bool reduced;
        bool released;
        int32_t count;
    };
    const Case cases[] = {
        {"half the value", true, value / 2, false, false, 2},
        {"reduced doubles the divisor", true, value / 4, true, false, 2},
        {"at least one", true, value + 1, false, false, 1},
        {"at most five", true, 1, false, false, 5},
        {"no crew", false, 1, false, false, 0},
        {"no divisor", true, 0, false, false, 0},
        {"negative divisor", true, -3, false, false, 0},
        {"already released", true, 1, false, true, 0},
    };
    for (const Case& c : cases) {
        Power->Crewed = c.crewed;
        Rules->AlliedSurvivorDivisor = c.divisor;
        Rules->SovietSurvivorDivisor = 1;
        plant->ReducedSurvivors = c.reduced;
        plant->SurvivorsReleased = c.released;
        EXPECT_EQ(plant->Survivor_Count(), c.count) << c.what;
    }
    // A soviet owner counts by its own divisor.
    plant->ReducedSurvivors = plant->SurvivorsReleased = false;
    Power->Crewed = true;
    Rules->AlliedSurvivorDivisor = 0;
    Rules->SovietSurvivorDivisor = value / 3;
    const int32_t side = Azure->SideIndex;
    Azure->SideIndex = 1;
    EXPECT_EQ(plant->Survivor_Count(), 3);
    Azure->SideIndex = side;
}

TEST_F(BuildingCaptureTest, ConstructionYardCrewIsAnEngineerOneTimeInFour)
{
    ASSERT_NE(Rules->Engineer, nullptr);
    Yard->Crewed = true;
    Power->Crewed = true;
    BuildingClass* yard = Put(Yard, Azure, 4, 4);
    BuildingClass* plant = Put(Power, Azure, 9, 4);
    Scen->RandomNumber = R250RandomClass(77);
    int32_t engineers = 0;
    constexpr int32_t TRIES = 400;
    for (int32_t i = 0; i < TRIES; ++i) {
        engineers += yard->Crew_Type() == Rules->Engineer;
        EXPECT_NE(plant->Crew_Type(), Rules->Engineer);
    }
    EXPECT_GT(engineers, TRIES * 15 / 100);
    EXPECT_LT(engineers, TRIES * 35 / 100);

    yard->ReducedSurvivors = true;
    for (int32_t i = 0; i < 50; ++i) {
        EXPECT_NE(yard->Crew_Type(), Rules->Engineer);
    }
}

}  // namespace
