#include <gtest/gtest.h>

#include "ai/house.h"
#include "ai/house_fixture.h"
#include "rules/building_type.h"
#include "rules/house_type.h"

namespace {

using HouseCostTest = HouseTest;

TEST_F(HouseCostTest, DefencesTakeTheirOwnBuildingMultiplier)
{
    HouseTypeClass* country = Country("PEOPLE");
    country->CostBuildingsMult = 1.5f;
    country->CostDefensesMult = 0.5f;
    HouseClass house(country);
    BuildingTypeClass hall("HALL");
    const struct {
        int32_t BuildCat;
        float Multiplier;
    } cases[] = {{0, 1.5f}, {4, 1.5f}, {5, 0.5f}};
    for (const auto& c : cases) {
        hall.BuildCat = c.BuildCat;
        EXPECT_EQ(house.Cost_Multiplier(&hall), c.Multiplier) << c.BuildCat;
    }
}

}  // namespace
