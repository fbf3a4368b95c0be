#include "map/generator/rmg_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/fast_math.h"

namespace {

TEST(FixedLog, MatchesTheLogarithmAndItsEdges)
{
    for (double x : {1e-300, 1e-9, 0.001, 0.5, 0.70710678, 0.9999, 1.0, 1.5, 2.0, 10.0, 123456.789, 1e300}) {
        EXPECT_NEAR(Fixed_Log(x), std::log(x), 4e-16 * std::max(1.0, std::fabs(std::log(x)))) << x;
    }
    EXPECT_EQ(Fixed_Log(1.0), 0.0);
    EXPECT_TRUE(std::isinf(Fixed_Log(0.0)) && Fixed_Log(0.0) < 0);
    EXPECT_TRUE(std::isnan(Fixed_Log(-1.0)));
}

// A fixed unit source for the Gaussian.
std::vector<double> Units;
size_t UnitAt = 0;
double Next_Unit()
{
    return Units[UnitAt++ % Units.size()];
}

class RMGRandom : public ::testing::Test {
protected:
    void SetUp() override { RMG_Random_Reseed(0); }
    void TearDown() override { RMG_Random_Reseed(0); }
};

TEST_F(RMGRandom, TheUnitDrawReachesOneOnlyAtTheTop)
{
    // A generator whose next draw is 0xFFFFFFFF.
    R250RandomClass top(0);
    top.Buffer[top.Index] = 0xFFFFFFFFu;
    top.Buffer[top.Partner] = 0;
    RMG_Random = top;
    EXPECT_EQ(RMG_Random_Unit(), 1.0);
    for (int32_t i = 0; i < 1000; ++i) {
        const double u = RMG_Random_Unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

TEST_F(RMGRandom, BetweenStaysInItsBoundsAndRefusesAnEmptyRange)
{
    std::vector<int32_t> seen(5, 0);
    for (int32_t i = 0; i < 2000; ++i) {
        const int32_t v = RMG_Random_Between(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        ++seen[v - 3];
    }
    for (int32_t count : seen) {
        EXPECT_GT(count, 300);
    }
    const R250RandomClass before = RMG_Random;
    EXPECT_EQ(RMG_Random_Between(9, 4), 9);
    EXPECT_EQ(RMG_Random(), R250RandomClass(before)());
}

TEST_F(RMGRandom, TheGaussianKeepsItsSpareForOneCall)
{
    // (0.99, 0.99) lies outside the disc and (0.5, 0.5) at its centre:
    // both are redrawn; (0.75, 0.25) gives p = 0.5, q = -0.5.
    Units = {0.99, 0.99, 0.5, 0.5, 0.75, 0.25};
    UnitAt = 0;
    RMG_Gaussian_Source.Unit = Next_Unit;
    const double f = Fast_Sqrt(-2.0 * Fixed_Log(0.5) / 0.5);
    EXPECT_EQ(RMG_Gaussian(), f * 0.5);
    EXPECT_TRUE(RMG_Gaussian_Source.HasSpare);
    EXPECT_EQ(RMG_Gaussian(), f * -0.5);
    EXPECT_FALSE(RMG_Gaussian_Source.HasSpare);
    EXPECT_EQ(UnitAt, 6u);
    // A reseed drops the spare and draws from the generator again.
    RMG_Gaussian();
    RMG_Random_Reseed(5);
    EXPECT_FALSE(RMG_Gaussian_Source.HasSpare);
    EXPECT_EQ(RMG_Gaussian_Source.Unit, &RMG_Random_Unit);
}

TEST_F(RMGRandom, TheClampedNormalWidensABandThatMissesItsInterval)
{
    // Mean 50 +- 1 lies far above [0, 10]: the centre 5 +- 5 is drawn.
    // Replaying the draws shows which band was used.
    RMG_Random_Reseed(3);
    const double v = RMG_Random_Normal_Clamped(50.0, 1.0, 0.0, 10.0);
    RMG_Random_Reseed(3);
    double expected = 0.0;
    do {
        expected = 5.0 + 5.0 * RMG_Gaussian();
    } while (expected < 0.0 || expected > 10.0);
    EXPECT_EQ(v, expected);
    // A band that overlaps is kept.
    RMG_Random_Reseed(3);
    const double w = RMG_Random_Normal_Clamped(9.5, 1.0, 0.0, 10.0);
    RMG_Random_Reseed(3);
    do {
        expected = 9.5 + 1.0 * RMG_Gaussian();
    } while (expected < 0.0 || expected > 10.0);
    EXPECT_EQ(w, expected);
    EXPECT_EQ(RMG_Random_Normal_Clamped(1.0, 1.0, 4.0, 2.0), 4.0);
}

}  // namespace
