// A house as its automation faces show it: the counts by category, the
// alliances through a face, the sale of every building and the hunt.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ai/house.h"
#include "ai/house_fixture.h"
#include "ai/house_helper_rows.h"
#include "app/application.h"
#include "app/globals.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/core/techno_type.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

// A test world with its vehicles and buildings cleared, and Azure seen through two of its
// interfaces. Tests act through House or Public and then check the objects behind them.
class HouseFacesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Azure && Crimson && Tank && Power);
        World.Clear_Vehicles();
        World.Clear_Buildings();
        // QueryInterface hands back an untyped pointer to the interface asked for, so it must be
        // cast to that same interface; the variable is then reused for the second one.
        void* face = nullptr;
        ASSERT_EQ(Azure->QueryInterface(IID_IHouse, &face), S_OK);
        House = static_cast<IHouse*>(face);
        ASSERT_EQ(Azure->QueryInterface(IID_IPublicHouse, &face), S_OK);
        Public = static_cast<IPublicHouse*>(face);
    }
    void TearDown() override
    {
        // The rows go back to their defaults before the objects are deleted, so that no
        // replacement made by a test is still in place by then.
        HouseHelperRows = HouseHelperRowTable();
        Standing.clear();
    }

    // Standing owns the vehicle; the returned pointer is good until TearDown clears the vector.
    UnitClass* Vehicle(const char* type, HouseClass* house, int32_t col, int32_t row)
    {
        Standing.push_back(World.Make_Unit(World.Type<UnitTypeClass>(type), house, col, row));
        return static_cast<UnitClass*>(Standing.back().get());
    }
    BuildingClass* Building(HouseClass* house, int32_t col, int32_t row)
    {
        Standing.push_back(World.Make(Power, house, col, row));
        // Cleared by hand so that the building counts as standing; a sale passes over one in
        // limbo.
        Standing.back()->InLimbo = false;
        return static_cast<BuildingClass*>(Standing.back().get());
    }

    // Declared first because the initializers below look up their houses and types in it.
    TestWorld World{"tiny"};
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    IHouse* House = nullptr;
    IPublicHouse* Public = nullptr;
    // Declared last, so that what it still holds is destroyed ahead of World.
    std::vector<std::unique_ptr<TechnoClass>> Standing;
};

TEST_F(HouseFacesTest, FacesCountTheHousesObjectsByCategory)
{
    const int32_t afv = TechnoTypeClass::Category_From_Name("AFV");
    Vehicle("TANK", Azure, 2, 2);
    Vehicle("TANK", Azure, 4, 2);
    Vehicle("TANK", Crimson, 6, 2);
    // Of the four vehicles two count as AFV for Azure: the third belongs to Crimson and this one
    // is of another category.
    Vehicle("HARV", Azure, 2, 6);
    EXPECT_EQ(House->Count_Objects_Of_Type(afv), 2);
    EXPECT_EQ(Public->Count_Objects_Of_Type(afv), 2);
    EXPECT_EQ(House->Count_Objects_Of_Type(-1), 0);
    EXPECT_EQ(Public->Find_Object_Of_Type(afv), 0);

    // An output of 30 against a drain of 40 leaves the house short of power.
    Azure->Power = 30;
    Azure->Drain = 40;
    EXPECT_EQ(House->Power_Output(), 30);
    EXPECT_EQ(House->Power_Drain(), 40);
    EXPECT_FALSE(Public->Has_Enough_Power());
    EXPECT_EQ(Text(Public->Name()), Text(House->Name()));
    EXPECT_EQ(Public->ID_Number(), Azure->ID);
    IApplication* const application = House->Get_Application();
    EXPECT_EQ(application, static_cast<IApplication*>(&Application));
}

// The alliance helpers take only a face of a house in the game.
TEST_F(HouseFacesTest, AlliancesThroughAFaceRefuseStrangers)
{
    void* face = nullptr;
    ASSERT_EQ(Crimson->QueryInterface(IID_IHouse, &face), S_OK);
    IHouse* const crimson = static_cast<IHouse*>(face);
    // Zeroed memory the size of a house has no virtual table to call through, so it has to be
    // refused by its address alone.
    auto stranger = std::make_unique<uint8_t[]>(sizeof(HouseClass));
    // The last entry is a real house, but the address is that of its other interface, which must
    // be refused as well.
    for (IHouse* other : {static_cast<IHouse*>(nullptr), reinterpret_cast<IHouse*>(stranger.get()),
                          reinterpret_cast<IHouse*>(static_cast<IPublicHouse*>(Crimson))}) {
        EXPECT_EQ(Public->Make_Ally(other), E_INVALIDARG);
        EXPECT_EQ(Public->Make_Enemy(other), E_INVALIDARG);
    }
    // The refused calls must have left the alliances as they were.
    EXPECT_FALSE(Azure->Is_Ally(Crimson));
    // During set-up any alliance may be made.
    const ScenarioInitScope setup;
    EXPECT_EQ(Public->Make_Ally(crimson), S_OK);
    EXPECT_TRUE(Azure->Is_Ally(Crimson));
    EXPECT_EQ(Public->Make_Enemy(crimson), S_OK);
    EXPECT_FALSE(Azure->Is_Ally(Crimson));
}

TEST_F(HouseFacesTest, SellAllBuildingsSellsWhatStandsAndLives)
{
    // With nothing to sell the result is 1; the second sale below finds a building and returns 0.
    EXPECT_EQ(House->Sell_All_Buildings(), 1) << "nothing to sell";
    BuildingClass* const standing = Building(Azure, 2, 2);
    BuildingClass* const lifted = Building(Azure, 6, 2);
    BuildingClass* const dead = Building(Azure, 10, 2);
    BuildingClass* const other = Building(Crimson, 2, 10);
    ASSERT_GT(Azure->CurBuildings, 0);
    // Three buildings must be passed over, for different reasons: this one is off the map, the
    // next has no strength left and the last is Crimson's.
    lifted->InLimbo = true;
    dead->Strength = 0;
    EXPECT_EQ(House->Sell_All_Buildings(), 0);
    // The sale shows as a queued mission, so the building still exists and can be looked at here.
    EXPECT_EQ(standing->MissionQueue, MISSION_SELLING);
    for (BuildingClass* kept : {lifted, dead, other}) {
        EXPECT_NE(kept->MissionQueue, MISSION_SELLING);
    }
    // Back on the map, so that its removal clears its cells.
    lifted->InLimbo = false;
}

// At namespace scope because the lambda that counts the calls captures nothing.
int32_t Released = 0;

TEST_F(HouseFacesTest, AllToHuntLetsOccupantsOut)
{
    Released = 0;
    // The replacement counts the call and leaves the list of occupants as it is.
    HouseHelperRows.Release_Occupants = [](BuildingClass&) { ++Released; };
    UnitClass* const tank = Vehicle("TANK", Azure, 2, 2);
    BuildingClass* const occupied = Building(Azure, 6, 2);
    // This second building is empty, so one release is expected from two buildings.
    Building(Azure, 10, 2);
    // Only the count of occupants is asked.
    occupied->Occupants.Add(nullptr);
    EXPECT_EQ(House->All_To_Hunt(), 0);
    EXPECT_EQ(Released, 1);
    EXPECT_EQ(tank->MissionQueue, MISSION_HUNT);
    // The null entry is still in the list and is taken out before TearDown deletes the building.
    occupied->Occupants.Clear();
}

}  // namespace
