/*
 * Checks the crate settings and the table of powerups that crates draw from. [CrateRules] fills
 * fields of the rules object, while [Powerups] writes to the global PowerupTable, whose columns
 * hold a share, an animation index, a water flag and a value for each powerup. Tests call one
 * section reader directly, and the last one goes through Process to show that both are reached.
 * Because the table outlives a test, the fixture restores it on both sides.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "rules/anim_type.h"
#include "rules/ini_getters.h"
#include "rules/overlay_type.h"
#include "rules/powerup_type.h"
#include "rules/rules_key.h"
#include "rules/type_fixture.h"
#include "rules/unit_type.h"

namespace {

class CrateRulesTest : public RulesTypeTest {
protected:
    // Restoring before and after each test keeps leftovers from elsewhere out of this one, and
    // this test's changes out of the next.
    CrateRulesTest() { PowerupTable = Standard_Powerups(); }
    ~CrateRulesTest() override { PowerupTable = Standard_Powerups(); }

    // One section reader of the rules over the text.
    bool Read_With(bool (RulesClass::*reader)(GameINIClass&), const std::string& text)
    {
        GameINIClass ini;
        Load_Text(ini, text);
        return (Object.*reader)(ini);
    }
    bool Read_Powerups(const std::string& text) { return Read_With(&RulesClass::Powerups, text); }
    bool Read_Crates(const std::string& text) { return Read_With(&RulesClass::Crate_Rules, text); }
};

TEST_F(CrateRulesTest, CrateKeysAndTheirDefaults)
{
    // The key under [Other] is not read, so the checks below see the defaults. CrateRadius is
    // stored times 256: 640 is 2.5, and the 3.5 read later becomes 896.
    EXPECT_FALSE(Read_Crates("[Other]\nCrateMinimum=4\n"));
    EXPECT_FALSE(Object.FreeMCV);
    EXPECT_EQ(Object.CrateMinimum, 1);
    EXPECT_EQ(Object.CrateMaximum, 255);
    EXPECT_EQ(Object.CrateRadius, 640);
    EXPECT_EQ(Object.CrateRegen, 10.0);
    EXPECT_EQ(Object.SoloCrateMoney, 2000);
    EXPECT_EQ(Object.SilverCrate, POWERUP_HEAL_BASE);
    EXPECT_EQ(Object.WoodCrate, POWERUP_MONEY);
    EXPECT_EQ(Object.HealCrateSound, -1);
    EXPECT_EQ(Object.CrateImg, nullptr);

    // The odd values are deliberate: a sound that is not registered gives -1, "none" gives a null
    // image, and "SilverCrate" is the name of a key but not of a powerup.
    ASSERT_TRUE(Read_Crates("[CrateRules]\nFreeMCV=yes\nCrateImg=SCRATE\nWoodCrateImg=WCRATE\nWaterCrateImg=none\n"
                            "HealCrateSound=NoSuchSound\nCrateMinimum=2\nCrateRadius=3.5\nCrateRegen=2.5\n"
                            "UnitCrateType=TANK\nSilverCrate=SilverCrate\nWoodCrate=healbase\nWaterCrate=\n"));
    EXPECT_TRUE(Object.FreeMCV);
    ASSERT_NE(Object.CrateImg, nullptr);
    EXPECT_STREQ(Object.CrateImg->IniName, "SCRATE");
    ASSERT_NE(Object.WoodCrateImg, nullptr);
    EXPECT_STREQ(Object.WoodCrateImg->IniName, "WCRATE");
    EXPECT_EQ(Object.WaterCrateImg, nullptr);
    EXPECT_EQ(Object.HealCrateSound, -1);
    EXPECT_EQ(Object.CrateMinimum, 2);
    EXPECT_EQ(Object.CrateRadius, 896);
    EXPECT_EQ(Object.CrateRegen, 2.5);
    ASSERT_NE(Object.UnitCrateType, nullptr);
    EXPECT_STREQ(Object.UnitCrateType->IniName, "TANK");
    EXPECT_EQ(Object.SilverCrate, POWERUP_MONEY);  // unknown name
    EXPECT_EQ(Object.WoodCrate, POWERUP_HEAL_BASE);
    EXPECT_EQ(Object.WaterCrate, POWERUP_MONEY);  // empty keeps

    // The rules let go of every type read here.
    OverlayTypeClass* const crate = Object.CrateImg;
    // Detach is called directly, so the type itself stays alive and only the rules' pointer to it
    // goes; WoodCrateImg, which holds another type, must not be touched.
    Object.Detach(crate, true);
    EXPECT_EQ(Object.CrateImg, nullptr);
    EXPECT_NE(Object.WoodCrateImg, nullptr);
    Object.Detach(Object.UnitCrateType, true);
    EXPECT_EQ(Object.UnitCrateType, nullptr);
}

TEST_F(CrateRulesTest, PowerupNamesAndGetter)
{
    // Names match without regard to case, and an unknown, empty or null name falls back to
    // POWERUP_MONEY.
    const struct {
        const char* Name;
        PowerupType Expected;
    } cases[] = {
        {"Money", POWERUP_MONEY},     {"healbase", POWERUP_HEAL_BASE}, {"ICBM", POWERUP_ICBM},
        {"pod", POWERUP_POD},         {"IONSTORM", POWERUP_ION_STORM}, {"Xelorite", POWERUP_XELORITE},
        {"SilverCrate", POWERUP_MONEY}, {"", POWERUP_MONEY},           {nullptr, POWERUP_MONEY},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Powerup_From_Name(c.Name), c.Expected) << (c.Name != nullptr ? c.Name : "null");
    }
    // POWERUP_GAS as the default tells the two fallbacks apart: an absent or empty key returns the
    // default, but an unknown name returns POWERUP_MONEY.
    GameINIClass ini;
    Load_Text(ini, "[S]\nA=Veteran\nB=\nC=Nothing\n");
    EXPECT_EQ(Get_Powerup(ini, "S", "A", POWERUP_GAS), POWERUP_VETERAN);
    EXPECT_EQ(Get_Powerup(ini, "S", "B", POWERUP_GAS), POWERUP_GAS);
    EXPECT_EQ(Get_Powerup(ini, "S", "C", POWERUP_GAS), POWERUP_MONEY);
    EXPECT_EQ(Get_Powerup(ini, "S", "Absent", POWERUP_GAS), POWERUP_GAS);
}

TEST_F(CrateRulesTest, NoSectionKeepsTheStandardTable)
{
    EXPECT_FALSE(Read_Powerups("[CrateRules]\n"));
    // The shares add up to 145, so Money with 50 has about a third of the draw. Comparing whole
    // vectors also checks that there are 19 powerups.
    const std::vector<int32_t> shares(PowerupTable.Weight, PowerupTable.Weight + POWERUP_COUNT);
    EXPECT_EQ(shares, (std::vector<int32_t>{50, 20, 1, 3, 5, 5, 20, 1, 1, 10, 10, 10, 1, 3, 1, 1, 1, 1, 1}));
    for (int32_t i = 0; i < POWERUP_COUNT; ++i) {
        EXPECT_EQ(PowerupTable.Anim[i], -1);
        EXPECT_EQ(PowerupTable.WaterOK[i], 0);
        EXPECT_EQ(PowerupTable.Data[i], 0.0);
    }
}

TEST_F(CrateRulesTest, NamingOnePowerupTakesTheOthersOutOfTheDraw)
{
    // FIRST takes index 0 so that SPARKLE gets 1, which differs both from the 0 set for the cloak
    // and from the -1 that means no animation.
    AnimTypeClass::Find_Or_Make("FIRST");
    AnimTypeClass::Find_Or_Make("SPARKLE");
    PowerupTable.WaterOK[POWERUP_CLOAK] = 1;
    PowerupTable.Data[POWERUP_CLOAK] = 7.5;
    PowerupTable.Anim[POWERUP_CLOAK] = 0;

    // The pieces are trimmed and read without regard to case, and 50% is stored as 0.5.
    ASSERT_TRUE(Read_Powerups("[Powerups]\nMoney=200, sparkle , YES, 50%\n"));
    EXPECT_EQ(PowerupTable.Weight[POWERUP_MONEY], 200);
    EXPECT_EQ(PowerupTable.Anim[POWERUP_MONEY], 1);
    EXPECT_EQ(PowerupTable.WaterOK[POWERUP_MONEY], 1);
    EXPECT_EQ(PowerupTable.Data[POWERUP_MONEY], 0.5);
    // Read as "0,NONE": share and animation go, option and value stay.
    EXPECT_EQ(PowerupTable.Weight[POWERUP_CLOAK], 0);
    EXPECT_EQ(PowerupTable.Anim[POWERUP_CLOAK], -1);
    EXPECT_EQ(PowerupTable.WaterOK[POWERUP_CLOAK], 1);
    EXPECT_EQ(PowerupTable.Data[POWERUP_CLOAK], 7.5);
    // Starts at 1 because Money is entry 0 and keeps its share of 200.
    for (int32_t i = 1; i < POWERUP_COUNT; ++i) {
        EXPECT_EQ(PowerupTable.Weight[i], 0) << PowerupNames[i];
    }
}

TEST_F(CrateRulesTest, PowerupPieces)
{
    // One value of the Gas key and the four columns expected after it. A piece missing at the end
    // keeps its column, as "5" does with the animation, but an empty piece between commas clears
    // the animation to -1. A flag that is neither yes nor no keeps the old one, and a fifth piece
    // is ignored.
    struct Case {
        const char* Value;
        int32_t Share, Anim;
        uint8_t Flag;
        double Data;
    };
    // Each starts from share 9, animation 0, flag 1, data 3.0.
    const Case cases[] = {
        {"5", 5, 0, 1, 3.0},
        {"12abc,<none>", 12, -1, 1, 3.0},
        {"x,FIRST,no,2", 0, 0, 0, 2.0},
        {"1,FIRST,maybe, 2.5", 1, 0, 1, 2.5},
        {"1,,yes,25%", 1, -1, 1, 0.25},
        {"1,FIRST,yes,4,ignored", 1, 0, 1, 4.0},
        {"", 9, 0, 1, 3.0},  // empty: skipped
        // Shares outside 0..1,000,000 come back into it, so the sum of all 19
        // never overflows and never falls to 0 or below from a negative one.
        {"-5", 0, 0, 1, 3.0},
        {"99999999999999999999", 1000000, 0, 1, 3.0},
    };
    AnimTypeClass::Find_Or_Make("FIRST");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        // The table keeps what the previous case wrote, so all four columns are set again. They
        // differ from the standard 0 and -1, which lets a kept column be told from a reset one.
        PowerupTable.Weight[POWERUP_GAS] = 9;
        PowerupTable.Anim[POWERUP_GAS] = 0;
        PowerupTable.WaterOK[POWERUP_GAS] = 1;
        PowerupTable.Data[POWERUP_GAS] = 3.0;
        // An empty value still returns true, because the result tells only that the section was
        // found. It also keeps the share of 9, whereas an absent key would set it to 0.
        ASSERT_TRUE(Read_Powerups(std::string("[Powerups]\nGas=") + c.Value + "\n"));
        EXPECT_EQ(PowerupTable.Weight[POWERUP_GAS], c.Share);
        EXPECT_EQ(PowerupTable.Anim[POWERUP_GAS], c.Anim);
        EXPECT_EQ(PowerupTable.WaterOK[POWERUP_GAS], c.Flag);
        EXPECT_DOUBLE_EQ(PowerupTable.Data[POWERUP_GAS], c.Data);
    }
}

TEST_F(CrateRulesTest, TheRulesStepsReadBothSections)
{
    Process("[CrateRules]\nCrateMaximum=7\n[Powerups]\nPod=4\n");
    EXPECT_EQ(Object.CrateMaximum, 7);
    EXPECT_EQ(PowerupTable.Weight[POWERUP_POD], 4);
    // Money is not named in [Powerups], so its share drops from 50 to 0.
    EXPECT_EQ(PowerupTable.Weight[POWERUP_MONEY], 0);
}

}  // namespace
