/*
 * Checks the readers of [MultiplayerDialogSettings] and [SpecialWeapons]. Whole key tables are
 * compared as text to pin down the defaults, and single keys are then read over them. The special
 * weapons hold pointers to types in the global registries, so the last test follows these from the
 * making of a type to its deletion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/rules.h"
#include "rules/rules_key.h"
#include "rules/rules_types.h"
#include "rules/type_registry.h"
#include "rules/warhead_type.h"

namespace {

class RulesMultiplayerTest : public RulesSectionTest {
protected:
    // One "Key=value" text per row in table order, so a key that is added, removed or moved fails
    // the comparison as a changed default does.
    static std::vector<std::string> Texts(const RulesClass& rules, std::span<const RulesKey> keys)
    {
        std::vector<std::string> texts;
        for (const RulesKey& row : keys) texts.push_back(std::string(row.Key) + "=" + Field_Text(rules, row));
        return texts;
    }
};

TEST_F(RulesMultiplayerTest, WithoutTheSectionsTheDefaultsStay)
{
    // Money=1 stands in the wrong section and must not reach the Money field, which stays 10000.
    EXPECT_FALSE(Object.Multiplayer_Dialog_Settings(Text("[General]\nMoney=1\n")));
    EXPECT_FALSE(Object.Special_Weapons(Ini));
    EXPECT_EQ(Texts(Object, Multiplayer_Dialog_Settings_Keys()),
              (std::vector<std::string>{
                  "MinMoney=2500",     "Money=10000",          "MaxMoney=10000",       "MoneyIncrement=100",
                  "MinUnitCount=1",    "UnitCount=10",         "MaxUnitCount=20",      "TechLevel=10",
                  "GameSpeed=6",       "AIDifficulty=1",       "AIPlayers=1",          "BridgeDestruction=1",
                  "ShadowGrow=0",      "Shroud=1",             "Bases=1",              "XeloriteGrows=1",
                  "Crates=1",          "CaptureTheFlag=0",     "HarvesterTruce=0",     "MultiEngineer=0",
                  "AlliesAllowed=0",   "ShortGame=0",          "SuperWeaponsAllowed=1", "BuildOffAlly=1",
                  "FogOfWar=0",        "MCVRedeploys=1",
              }));
    EXPECT_EQ(Texts(Object, Special_Weapons_Keys()),
              (std::vector<std::string>{"HSBuilding=", "NukeWarhead=", "NukeProjectile=", "NukeDown=",
                                        "EMPulseWarhead=", "EMPulseProjectile="}));
}

TEST_F(RulesMultiplayerTest, ASwitchTakesNoAndKeepsOnAnEmptyValue)
{
    ASSERT_TRUE(Object.Multiplayer_Dialog_Settings(Text("[MultiplayerDialogSettings]\nShroud=no\nMinMoney=20000\n")));
    EXPECT_FALSE(Object.Shroud);
    // Nothing checks a minimum against its maximum.
    EXPECT_EQ(Object.MinMoney, 20000);
    // Read into the same object: the empty value keeps the "no" of the read before and does not go
    // back to the constructor's 1.
    ASSERT_TRUE(Object.Multiplayer_Dialog_Settings(Text("[MultiplayerDialogSettings]\nShroud=\n")));
    EXPECT_FALSE(Object.Shroud);
}

// Known is made first and so has index 0. The reader finds it for NukeDown and makes only NukeUp,
// at index 1, which leaves two bullet types.
TEST_F(RulesMultiplayerTest, SpecialWeaponsMakeTheTypesTheyName)
{
    BulletTypeClass::Find_Or_Make("Known");
    Object.Process(Text("[SpecialWeapons]\nNukeProjectile=NukeUp\nNukeDown=Known\nNukeWarhead=Nuke\n"
                        "HSBuilding=PLANT,none,PLANT\n"));
    ASSERT_EQ(BulletTypeRegistry.Count(), 2);
    EXPECT_EQ(Object.NukeProjectile, BulletTypeRegistry[1]);
    EXPECT_STREQ(Object.NukeProjectile->IniName, "NukeUp");
    EXPECT_EQ(Object.NukeDown, BulletTypeRegistry[0]);
    EXPECT_STREQ(Object.NukeWarhead->IniName, "Nuke");
    // In a list "none" between other names is skipped, while the repeated PLANT is kept.
    EXPECT_EQ(Field_Text(Object, "HSBuilding"), "PLANT,PLANT");

    // The global detach takes every reference.
    delete Object.NukeProjectile;
    EXPECT_EQ(Object.NukeProjectile, nullptr);
    delete Object.HSBuilding[0];
    EXPECT_EQ(Object.HSBuilding.Count(), 0);
}

}  // namespace
