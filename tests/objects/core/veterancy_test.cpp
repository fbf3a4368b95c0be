// A combat object's rank: the rank tests at their edges, the setters, the
// percent form, and the gain from kills under the rules' ratio and cap.
#include <gtest/gtest.h>

#include <cstdint>

#include "objects/core/veterancy.h"
#include "rules/rules.h"

namespace {

TEST(Veterancy, RanksAtTheirEdges)
{
    const struct {
        double Value;
        bool Untrained, Veteran, Elite;
        int32_t Rank;
    } cases[] = {
        {-0.25, true, false, false, 2},  {0.0, false, false, false, 2},    {0.999, false, false, false, 2},
        {1.0, false, true, false, 1},    {1.999, false, true, false, 1},   {2.0, false, false, true, 0},
        {7.5, false, false, true, 0},
    };
    for (const auto& c : cases) {
        VeterancyStruct v;
        v.Value = c.Value;
        EXPECT_EQ(v.Is_Untrained(), c.Untrained) << c.Value;
        EXPECT_EQ(v.Is_Veteran(), c.Veteran) << c.Value;
        EXPECT_EQ(v.Is_Elite(), c.Elite) << c.Value;
        EXPECT_EQ(v.Get_Rank(), c.Rank) << c.Value;
    }
}

TEST(Veterancy, SettersAndPercent)
{
    VeterancyStruct v;
    EXPECT_EQ(v.Value, 0.0);
    v.Set_Elite(true);
    EXPECT_EQ(v.Value, 2.0);
    // A false flag makes a rookie, not the value before.
    v.Set_Veteran(false);
    EXPECT_EQ(v.Value, 0.0);
    v.Set_Veteran(true);
    EXPECT_EQ(v.Value, 1.0);
    v.Set_Rookie(false);
    EXPECT_EQ(v.Value, 0.0);
    v.Set_Untrained(true);
    EXPECT_EQ(v.Value, -0.25);
    v.Set_Untrained(false);
    EXPECT_EQ(v.Value, 0.0);

    v.Value = 1.999;
    EXPECT_EQ(v.Get_Percent(), 199);  // truncated
    v.Value = -0.25;
    EXPECT_EQ(v.Get_Percent(), -25);
    v.Set_Percent(150);
    EXPECT_DOUBLE_EQ(v.Value, 1.5);
    EXPECT_TRUE(v.Is_Veteran());
}

class VeterancyGain : public ::testing::Test {
protected:
    VeterancyGain() { Rules = &Object; }
    ~VeterancyGain() override { Rules = nullptr; }

    RulesClass Object;
};

TEST_F(VeterancyGain, KillsUnderRatioAndCap)
{
    const struct {
        double Ratio, Cap, Start;
        int32_t Cost, Gained;
        double Expected;
    } cases[] = {
        {3.0, 2.0, 0.0, 1000, 3000, 1.0},    // one kill worth three times its ratio: veteran
        {3.0, 2.0, 0.0, 1000, 6000, 2.0},    // exactly the cap: elite
        {3.0, 2.0, 1.5, 1000, 6000, 2.0},    // past the cap: held there
        {3.0, 1.5, 0.0, 1000, 30000, 1.5},   // a cap below elite keeps it veteran
        {2.0, 2.0, 0.5, 500, 250, 0.75},     // a small gain adds on
        {3.0, 2.0, 1.0, 1000, 0, 1.0},       // nothing gained
        // No worth to measure against: a gain reaches the cap, none or a
        // loss changes nothing.
        {3.0, 2.0, 0.0, 0, 300, 2.0},
        {3.0, 2.0, 0.5, 0, 0, 0.5},
        {3.0, 2.0, 0.5, -100, -300, 0.5},
        {0.0, 2.0, 0.0, 1000, 300, 2.0},
        {-1.0, 2.0, 1.0, 1000, 0, 1.0},
        {-1.0, 2.0, 1.0, 1000, 500, 2.0},
    };
    for (const auto& c : cases) {
        Object.VeteranRatio = c.Ratio;
        Object.VeteranCap = c.Cap;
        VeterancyStruct v;
        v.Value = c.Start;
        v.Gain_Experience(c.Cost, c.Gained);
        EXPECT_DOUBLE_EQ(v.Value, c.Expected) << "ratio " << c.Ratio << " cost " << c.Cost << " gained " << c.Gained;
        // Every value stays a number that some rank test answers.
        EXPECT_TRUE(v.Is_Untrained() || v.Value >= 0.0);
    }
}

}  // namespace
