#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "ai/house.h"
#include "objects/core/techno.h"
#include "objects/core/techno_sight_rows.h"
#include "rules/unit_type.h"
#include "techno_weapon_fixture.h"
#include "world/test_techno.h"
#include "world/test_world.h"

// The battle world (or another with the same sides) with its tanks for
// Azure (the player) and Crimson, and the sight and placement rows put back
// as they were after each test.
class TechnoBattleTest : public ::testing::Test {
public:
    explicit TechnoBattleTest(const char* world = "battle")
        : World(world)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Tank = World.Type<UnitTypeClass>("TANK");
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        ASSERT_TRUE(Tank && Azure && Crimson);
        ASSERT_EQ(PlayerPtr, Azure);
    }
    void TearDown() override { TechnoSightRows = SavedRows; }

    using Made = TechnoWeaponTest::Made;
    // A tank placed at picture cell (col, row).
    Made Make(HouseClass* house, int32_t col, int32_t row)
    {
        return Made(World.Make(Tank, house, col, row).release());
    }

    TestWorld World;
    TechnoSightStepRows SavedRows = TechnoSightRows;
    UnitTypeClass* Tank = nullptr;
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
};
