/*
 * Compares what a house answers for its armour, cost, speed and build time multipliers with the
 * fields of its country, and looks up the build category of building types by index. The tests
 * fill a country from the fixture with distinct values, build a house on it and ask about types of
 * different kinds. The houses are locals, so they are gone before the fixture's destructor deletes
 * the country.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ai/house.h"
#include "ai/house_fixture.h"
#include "rules/aircraft_type.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/unit_type.h"

namespace {

using HouseCostTest = HouseTest;

TEST_F(HouseCostTest, DefencesTakeTheirOwnBuildingMultiplier)
{
    HouseTypeClass* country = Country("PEOPLE");
    country->CostBuildingsMult = 1.5f;
    country->CostDefensesMult = 0.5f;
    HouseClass house(country);
    BuildingTypeClass hall("HALL");
    // Category 5 alone switches this building to the defence multiplier; 4, right beside it, still
    // costs 1.5.
    const struct {
        int32_t BuildCat;
        float Multiplier;
    } cases[] = {{0, 1.5f}, {4, 1.5f}, {5, 0.5f}};
    for (const auto& c : cases) {
        hall.BuildCat = c.BuildCat;
        EXPECT_EQ(house.Cost_Multiplier(&hall), c.Multiplier) << c.BuildCat;
    }
}

// Each multiplier of the country by the kind of type it is asked about.
TEST_F(HouseCostTest, MultipliersByKind)
{
    HouseTypeClass* country = Country("PEOPLE");
    country->ArmorInfantryMult = 1.1f;
    country->ArmorUnitsMult = 1.2f;
    country->ArmorAircraftMult = 1.3f;
    country->ArmorBuildingsMult = 1.4f;
    country->ArmorDefensesMult = 1.5f;
    country->CostInfantryMult = 2.1f;
    country->CostUnitsMult = 2.2f;
    country->CostAircraftMult = 2.3f;
    country->CostBuildingsMult = 2.4f;
    country->CostDefensesMult = 2.5f;
    country->SpeedInfantryMult = 3.1f;
    country->SpeedUnitsMult = 3.2f;
    country->SpeedAircraftMult = 3.3f;
    country->BuildTimeInfantryMult = 4.1f;
    country->BuildTimeUnitsMult = 4.2f;
    country->BuildTimeAircraftMult = 4.3f;
    country->BuildTimeBuildingsMult = 4.4f;
    country->BuildTimeDefensesMult = 4.5f;
    HouseClass house(country);
    // Without a country to read from, the answer must be 1.0 whatever the type.
    HouseClass stateless(nullptr);

    InfantryTypeClass rifle("RIFLE");
    UnitTypeClass tank("TANK");
    AircraftTypeClass plane("PLANE");
    BuildingTypeClass hall("HALL");
    BuildingTypeClass tower("TOWER");
    tower.BuildCat = 5;
    // The order here is that of the columns of Expected; the closing null stands for no type at
    // all and must give 1.0.
    const TechnoTypeClass* types[] = {&rifle, &tank, &plane, &hall, &tower, nullptr};

    using Query = std::function<double(const HouseClass&, const TechnoTypeClass*)>;
    const struct {
        const char* Name;
        Query Ask;
        // Kept as float because the comparison is exact: 1.1f widened to double equals the widened
        // field, while a double 1.1 would not. The speed row has 1.0 for both buildings.
        float Expected[6];
    } rows[] = {
        {"armour", [](const HouseClass& h, const TechnoTypeClass* t) { return h.Armor_Multiplier(t); },
         {1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.0f}},
        {"cost", [](const HouseClass& h, const TechnoTypeClass* t) { return h.Cost_Multiplier(t); },
         {2.1f, 2.2f, 2.3f, 2.4f, 2.5f, 1.0f}},
        {"speed", [](const HouseClass& h, const TechnoTypeClass* t) { return h.Speed_Multiplier(t); },
         {3.1f, 3.2f, 3.3f, 1.0f, 1.0f, 1.0f}},
        {"build time", [](const HouseClass& h, const TechnoTypeClass* t) { return h.Build_Time_Multiplier(t); },
         {4.1f, 4.2f, 4.3f, 4.4f, 4.5f, 1.0f}},
    };
    for (const auto& row : rows) {
        for (size_t i = 0; i < std::size(types); ++i) {
            EXPECT_EQ(row.Ask(house, types[i]), row.Expected[i]) << row.Name << " " << i;
            EXPECT_EQ(row.Ask(stateless, types[i]), 1.0) << row.Name << " without a country, " << i;
        }
    }
}

TEST_F(HouseCostTest, BuildCategoryOfBuildingTypes)
{
    BuildingTypeClass hall("HALL");
    BuildingTypeClass tower("TOWER");
    tower.BuildCat = 5;
    const int32_t at = tower.HeapID;
    // The tower's index gives 5 under either building kind, but 0 under the unit kind. Index -1
    // and at + 1, one past the last type made here, must give 0 too.
    const struct {
        RTTIType Kind;
        int32_t Index;
        int32_t Expected;
    } rows[] = {
        {RTTI_BUILDINGTYPE, at, 5},     {RTTI_BUILDING, at, 5},          {RTTI_BUILDINGTYPE, hall.HeapID, 0},
        {RTTI_UNITTYPE, at, 0},         {RTTI_BUILDINGTYPE, -1, 0},      {RTTI_BUILDING, at + 1, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(HouseClass::Get_Build_Category(row.Kind, row.Index), row.Expected) << row.Kind << " " << row.Index;
    }
}

}  // namespace
