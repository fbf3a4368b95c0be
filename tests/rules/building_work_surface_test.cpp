/*
 * Sets cloak radii on two building types and checks the side of the shared CloakSurface after each
 * Link_Tiles call, which works from the types alive at that moment.
 */
#include <gtest/gtest.h>

#include "graphics/surface/bsurface.h"
#include "rules/building_type.h"

namespace {

TEST(BuildingWorkSurface, SizedFromTheLargestCloakRadius)
{
    BuildingTypeClass small("SMALLCLK");
    BuildingTypeClass large("LARGECLK");
    small.CloakRadiusInCells = 5;
    large.CloakRadiusInCells = 9;
    BuildingTypeClass::Link_Tiles();
    ASSERT_NE(BuildingTypeClass::CloakSurface, nullptr);
    // The side follows the largest radius plus 16: 9 gives 25, and 30 further down gives 46.
    EXPECT_EQ(BuildingTypeClass::CloakSurface->Get_Width(), 25);
    EXPECT_EQ(BuildingTypeClass::CloakSurface->Get_Height(), 25);

    // Rebuilt after the radii change; no radius above 0 keeps the last one.
    small.CloakRadiusInCells = 30;
    BuildingTypeClass::Link_Tiles();
    EXPECT_EQ(BuildingTypeClass::CloakSurface->Get_Width(), 46);
    small.CloakRadiusInCells = -20;
    large.CloakRadiusInCells = 0;
    BuildingTypeClass::Link_Tiles();
    ASSERT_NE(BuildingTypeClass::CloakSurface, nullptr);
    EXPECT_EQ(BuildingTypeClass::CloakSurface->Get_Width(), 46);
}

}  // namespace
