// Whether a building may deploy into the tiny world's ground.
#include <gtest/gtest.h>

#include "map/cell.h"
#include "map/map.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "world/test_world.h"

namespace {

TEST(FoundationWorld, ZeroCellEmptyGroundOverlaysAndTheWallTower)
{
    TestWorld w("tiny");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    BuildingTypeClass* yard = w.Type<BuildingTypeClass>("YARD");
    BuildingTypeClass* turret = w.Type<BuildingTypeClass>("TURRET");
    ASSERT_NE(yard, nullptr);
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(Rules, nullptr);

    const Cell at = w.At(6, 6);
    for (int32_t d = 0; d < 4; ++d) {
        ASSERT_TRUE(TheMap.In_Map(Cell(at.X + d, at.Y + d))) << d;
    }
    EXPECT_EQ(yard->Is_Foundation_Clear(Cell(), nullptr), 0);
    EXPECT_EQ(yard->Is_Foundation_Clear(at, nullptr), 0);
    EXPECT_EQ(turret->Is_Foundation_Clear(at, nullptr), 0);

    // An overlay in the yard's foundation, not at its origin.
    CellClass& corner = *TheMap[Cell(at.X + 2, at.Y + 2)];
    const int32_t kept = corner.OverlayTypeIndex;
    corner.OverlayTypeIndex = 0;
    EXPECT_EQ(yard->Is_Foundation_Clear(at, nullptr), 2);
    EXPECT_EQ(yard->Is_Foundation_Clear(Cell(at.X + 1, at.Y + 2), nullptr), 2);
    EXPECT_EQ(yard->Is_Foundation_Clear(Cell(at.X + 3, at.Y + 2), nullptr), 0);

    // The wall tower stands on the wall overlay (2) and no other; the
    // yard does not. The tiny rules name no wall tower: the turret is made
    // one here.
    BuildingTypeClass* const kept_tower = Rules->WallTower;
    Rules->WallTower = turret;
    CellClass& wall = *TheMap[at];
    const int32_t kept_wall = wall.OverlayTypeIndex;
    const struct {
        int32_t Overlay;
        int32_t Turret, Yard;
    } cases[] = {{2, 0, 2}, {1, 2, 2}, {3, 2, 2}};
    corner.OverlayTypeIndex = kept;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Overlay);
        wall.OverlayTypeIndex = c.Overlay;
        EXPECT_EQ(turret->Is_Foundation_Clear(at, nullptr), c.Turret);
        EXPECT_EQ(yard->Is_Foundation_Clear(at, nullptr), c.Yard);
    }
    wall.OverlayTypeIndex = kept_wall;
    Rules->WallTower = kept_tower;
}

}  // namespace
