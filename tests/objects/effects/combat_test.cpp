// The damage one object takes from a hit: inert scenarios, repairs near the
// point, the falloff over the warhead's spread, the armour's share and the
// rules' cap.
#include "objects/effects/combat.h"

#include <gtest/gtest.h>

#include <climits>

#include "rules/rules.h"
#include "rules/warhead_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

TEST(CombatModifyDamage, Table)
{
    TestWorld w("tiny");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    WarheadTypeClass* const warhead = w.Type<WarheadTypeClass>("HE");
    ASSERT_NE(warhead, nullptr);
    for (double& share : warhead->Verses) {
        share = 1.0;
    }
    warhead->Verses[ARMOR_NONE] = 0.8;
    warhead->Verses[ARMOR_PLATE] = 0.9;
    warhead->Verses[ARMOR_WOOD] = 1.0 / 3.0;
    warhead->Verses[ARMOR_SPECIAL_1] = -0.5;
    warhead->Verses[ARMOR_SPECIAL_2] = 2.0;
    Rules->MaxDamage = 1000;

    struct Case {
        int32_t Damage;
        ArmorType Armor;
        int32_t Distance;
        float PercentAtMax;
        float CellSpread;
        int32_t Expected;
    };
    const Case cases[] = {
        {0, ARMOR_HEAVY, 0, 0.5f, 1.0f, 0},
        // Repairs only within 8 leptons, untouched by the armour.
        {-50, ARMOR_PLATE, 0, 0.5f, 1.0f, -50},
        {-50, ARMOR_PLATE, 7, 0.5f, 1.0f, -50},
        {-50, ARMOR_PLATE, 8, 0.5f, 1.0f, 0},
        // Linear from the whole at the point to PercentAtMax at the spread.
        {100, ARMOR_HEAVY, 0, 0.5f, 1.0f, 100},
        {100, ARMOR_HEAVY, 1, 0.5f, 1.0f, 99},
        {100, ARMOR_HEAVY, 128, 0.5f, 1.0f, 75},
        {100, ARMOR_HEAVY, 256, 0.5f, 1.0f, 50},
        {100, ARMOR_HEAVY, 768, 0.5f, 1.0f, 0},  // past zero: nothing
        {100, ARMOR_HEAVY, 128, 0.5f, 0.5f, 50},
        {100, ARMOR_HEAVY, 200, 1.0f, 1.0f, 100},  // no falloff
        {100, ARMOR_HEAVY, 200, 0.5f, 0.0f, 100},  // no spread
        // The armour's share, truncated; negative shares stay negative.
        {100, ARMOR_PLATE, 0, 0.5f, 1.0f, 90},
        {100, ARMOR_WOOD, 0, 0.5f, 1.0f, 33},
        {100, ARMOR_SPECIAL_1, 0, 0.5f, 1.0f, -50},
        {100, static_cast<ArmorType>(42), 0, 0.5f, 1.0f, 80},  // counts as none
        // The cap, also for a product past 32 bits.
        {999, ARMOR_HEAVY, 0, 0.5f, 1.0f, 999},
        {1000, ARMOR_HEAVY, 0, 0.5f, 1.0f, 1000},
        {5000, ARMOR_HEAVY, 0, 0.5f, 1.0f, 1000},
        {INT32_MAX, ARMOR_SPECIAL_2, 0, 0.5f, 1.0f, 1000},
    };
    for (const Case& c : cases) {
        warhead->PercentAtMax = c.PercentAtMax;
        warhead->CellSpread = c.CellSpread;
        EXPECT_EQ(Combat_Modify_Damage(c.Damage, warhead, c.Armor, c.Distance), c.Expected)
            << c.Damage << " armour " << c.Armor << " at " << c.Distance;
    }

    EXPECT_EQ(Combat_Modify_Damage(100, nullptr, ARMOR_HEAVY, 0), 0);
    Scen->Special.IsInert = true;
    EXPECT_EQ(Combat_Modify_Damage(100, warhead, ARMOR_HEAVY, 0), 0);
    EXPECT_EQ(Combat_Modify_Damage(-50, warhead, ARMOR_HEAVY, 0), 0);
}

// Reach at any pitch: launched at 10 under gravity 1, a projectile carries
// 100 leptons on the flat and rises 50 straight up.
TEST(CombatBallisticReach, Table)
{
    const struct {
        double Distance;
        double Height;
        double Speed;
        double Gravity;
        bool Expected;
    } cases[] = {
        {100, 0, 10, 1, true},
        {101, 0, 10, 1, false},
        {-100, 0, 10, 1, true},
        {60, 30, 10, 1, true},
        {60, 40, 10, 1, false},
        {110, -20, 10, 1, true},  // lower targets lie further
        {40, 40, 10, 1, true},
        // Straight up: 0 counts as 0.001, so the very top is out of reach.
        {0, 49, 10, 1, true},
        {0, 50, 10, 1, false},
        {5000, 0, 10, 0, true},  // no gravity
        {1, 0, 0, 1, false},     // no speed
        {50, 0, 10, 2, true},
        {51, 0, 10, 2, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Combat_Ballistic_Reach(c.Distance, c.Height, c.Speed, c.Gravity), c.Expected)
            << c.Distance << ", " << c.Height << " at " << c.Speed << " under " << c.Gravity;
    }
}

}  // namespace
