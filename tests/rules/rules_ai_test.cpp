/*
 * Checks how the rules object takes in AI settings: building lists, scan distances, IQ thresholds
 * and the difficulty records. INI text goes to one section reader of Object at a time, or through
 * Process, and the fields are compared afterwards. Object carries its state from one read to the
 * next within a test, so a later read shows what is kept, replaced or reset.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/rules_key.h"
#include "rules/rules_types.h"
#include "rules/type_registry.h"

namespace {

class RulesAITest : public RulesSectionTest {
protected:
    // The record's values to six digits.
    static std::string Values(const RulesClass::DifficultyRecord& r)
    {
        std::string text;
        // This order gives the compared strings their meaning: in "1 1 1 1 1 0.8 1 0.02 0.03 0 1
        // 0" the sixth number is Cost and the last three are BuildSlowdown, DestroyWalls and
        // ContentScan.
        for (const double value : {r.FirePower, r.Groundspeed, r.Airspeed, r.Armor, r.ROF, r.Cost, r.BuildTime,
                                   r.RepairDelay, r.BuildDelay, double(r.BuildSlowdown), double(r.DestroyWalls),
                                   double(r.ContentScan)}) {
            char number[32];
            std::snprintf(number, sizeof(number), "%s%g", text.empty() ? "" : " ", value);
            text += number;
        }
        return text;
    }
};

TEST_F(RulesAITest, BuildingListsFindMakeAndKeep)
{
    ASSERT_TRUE(Object.AI(Text("[AI]\nBuildDefense=TURRET,none\nBuildConst=YARD\nAttackDelay=2.5\n"
                               "XeloriteNearScan=2\nParanoid=no\n")));
    // The entry "none" adds nothing, so two names give a list of one.
    ASSERT_EQ(Object.BuildDefense.Count(), 1);
    EXPECT_STREQ(Object.BuildDefense[0]->IniName, "TURRET");
    EXPECT_EQ(Object.AttackDelay, 2.5);
    // The scan distances are stored times 256: 2 becomes 512, and the untouched 8192 below is 32
    // times 256.
    EXPECT_EQ(Object.XeloriteNearScan, 512);
    EXPECT_FALSE(Object.Paranoid);
    EXPECT_EQ(Object.XeloriteFarScan, 8192);
    EXPECT_EQ(Object.MaximumBaseDefenseValue, 60);

    // An empty value keeps the list; the type's deletion takes it out.
    ASSERT_TRUE(Object.AI(Text("[AI]\nBuildDefense=\n")));
    ASSERT_EQ(Object.BuildDefense.Count(), 1);
    delete Object.BuildDefense[0];
    EXPECT_EQ(Object.BuildDefense.Count(), 0);
    EXPECT_EQ(Field_Text(Object, "BuildConst"), "YARD");

    EXPECT_FALSE(Object.AI(Text("[IQ]\nMaxIQLevels=2\n")));
}

TEST_F(RulesAITest, IQThresholdsKeepTheirDefaultsWithoutTheSection)
{
    const auto thresholds = [this] {
        std::vector<std::string> values;
        for (const RulesKey& row : IQ_Keys()) values.push_back(Field_Text(Object, row));
        return values;
    };
    EXPECT_FALSE(Object.IQ(Text("[AI]\nScatter=1\n")));
    EXPECT_EQ(thresholds(), (std::vector<std::string>{"5", "4", "5", "4", "3", "2", "3", "4", "4", "3", "2"}));
    // GuardArea is the fourth row and Scatter the seventh, so 4 becomes 0 and 3 becomes 1.
    ASSERT_TRUE(Object.IQ(Text("[IQ]\nScatter=1\nGuardArea=0\n")));
    EXPECT_EQ(thresholds(), (std::vector<std::string>{"5", "4", "5", "0", "3", "2", "1", "4", "4", "3", "2"}));
}

TEST_F(RulesAITest, ADifficultySectionResetsWhatItLeavesOut)
{
    // Values unlike the defaults tell a reset record from an untouched one.
    for (RulesClass::DifficultyRecord& record : Object.Difficulties) {
        record.FirePower = 3.0;
        record.DestroyWalls = false;
    }
    // The result is true although the text has no [Easy].
    EXPECT_TRUE(Object.Difficulty(Text("[Normal]\nCost=0.8\n[Difficult]\nBuildSlowdown=yes\nROF=2\n")));
    EXPECT_EQ(Values(Object.Difficulties[1]), "1 1 1 1 1 0.8 1 0.02 0.03 0 1 0");
    EXPECT_EQ(Values(Object.Difficulties[2]), "1 1 1 1 2 1 1 0.02 0.03 1 1 0");
    // Without its section a record stays as it was.
    EXPECT_EQ(Object.Difficulties[0].FirePower, 3.0);
    EXPECT_FALSE(Object.Difficulties[0].DestroyWalls);
}

TEST_F(RulesAITest, ProcessReadsTheSectionsInTheirSteps)
{
    Object.Process(Text("[AI]\nCreditReserve=7\n[IQ]\nMaxIQLevels=3\n[Easy]\nArmor=2\n"));
    EXPECT_EQ(Object.CreditReserve, 7);
    EXPECT_EQ(Object.MaxIQLevels, 3);
    EXPECT_EQ(Object.Difficulties[0].Armor, 2.0);
}

}  // namespace
