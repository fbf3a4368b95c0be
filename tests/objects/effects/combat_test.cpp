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

}  // namespace
