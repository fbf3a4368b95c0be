/*
 * Checks the pulses of PixelFXClass, in their water and resource kinds, against hand-worked
 * numbers and ranges. Construction draws position, rate and delay from RuntimeRandom, so the seed
 * and the order of draws fix the result. Update then moves Phase from 0 to 8192 and blends the
 * colour from start to peak and back, while Count_Down runs the delay off separately.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "display/pixel_fx.h"
#include "foundation/random.h"

namespace {

// The generator is the runtime's shared one: each test seeds it.
class PixelFXTest : public ::testing::Test {
protected:
    // The seed is put back afterwards, so these tests do not shift the draws of other code that
    // shares the generator.
    void SetUp() override { Kept = RuntimeRandom.Seed; }
    void TearDown() override { RuntimeRandom.Seed = Kept; }
    uint32_t Kept = 0;
};

// Worked by hand from seed 1, whose draws are 41, 18467, 6334, 26500:
// 41 gives offsets 41 & 63 - 31 = 10 and (41 >> 5 & 31) - 15 = -14; 18467
// dithers the peak by 3, then (18467 >> 5) & 31 = 1, then 18 & 31 = 18;
// 6334 mod 10 + 3 = 7; 26500 & 4095 = 1924.
TEST_F(PixelFXTest, InitTakesFourDrawsForWaterAndThreeForResource)
{
    RuntimeRandom.Seed = 1;
    PixelFXClass water(PixelFXClass::WATER);
    EXPECT_EQ(water.OffsetX, 10);
    EXPECT_EQ(water.OffsetY, -14);
    // The dither is taken off the peak: 158 - 3 = 155 for red, and 224 - 18 = 206 for blue.
    EXPECT_EQ(water.PeakRed, 155);
    EXPECT_EQ(water.PeakGreen, 157);
    EXPECT_EQ(water.PeakBlue, 206);
    EXPECT_EQ(water.Rate, 7);
    EXPECT_EQ(water.Delay, 1924);
    EXPECT_EQ(water.Phase, 0);
    EXPECT_EQ(water.Red, 40);
    EXPECT_EQ(water.Green, 40);
    EXPECT_EQ(water.Blue, 80);

    // No dither: 41, then 18467 mod 16 + 15 = 18, then 6334 & 4095 = 2238.
    RuntimeRandom.Seed = 1;
    // The same seed gives the same first draw, hence the same offset, but with no draw spent on
    // dither the rate comes from the second draw and the delay from the third.
    PixelFXClass resource(PixelFXClass::RESOURCE);
    EXPECT_EQ(resource.OffsetX, 10);
    EXPECT_EQ(resource.PeakRed, 255);
    EXPECT_EQ(resource.PeakGreen, 255);
    EXPECT_EQ(resource.PeakBlue, 240);
    EXPECT_EQ(resource.Rate, 18);
    EXPECT_EQ(resource.Delay, 2238);
    EXPECT_EQ(resource.Red, 176);
    EXPECT_EQ(resource.Blue, 0);
}

TEST_F(PixelFXTest, EveryPulseStaysInsideItsTypesRanges)
{
    RuntimeRandom.Seed = 12345;
    for (int32_t i = 0; i < 2000; ++i) {
        PixelFXClass water(PixelFXClass::WATER);
        EXPECT_GE(water.PeakRed, 158 - 31);
        EXPECT_LE(water.PeakRed, 158);
        EXPECT_GE(water.PeakBlue, 224 - 31);
        // The low six bits give 0 to 63, less 31: -31 to 32. Five bits less 15 give the Y range,
        // -15 to 16.
        EXPECT_GE(water.OffsetX, -31);
        EXPECT_LE(water.OffsetX, 32);
        EXPECT_GE(water.OffsetY, -15);
        EXPECT_LE(water.OffsetY, 16);
        EXPECT_GE(water.Rate, 3);
        EXPECT_LE(water.Rate, 12);
        EXPECT_LE(water.Delay, 4095);
        PixelFXClass resource(PixelFXClass::RESOURCE);
        EXPECT_EQ(resource.PeakRed, 255);
        EXPECT_GE(resource.Rate, 15);
        EXPECT_LE(resource.Rate, 30);
    }
}

TEST_F(PixelFXTest, PhaseRisesToThePeakAndFallsBackToTheStart)
{
    RuntimeRandom.Seed = 1;
    PixelFXClass pulse(PixelFXClass::RESOURCE);
    // Overrides the drawn rate so that 1000 units of time add 3000 to the phase. The third step
    // would reach 9000 and is held at 8192. The first red is (192896 + 765000) >> 12 = 233.
    pulse.Rate = 3;
    struct Step {
        int32_t Phase;
        int32_t Red, Green, Blue;
    };
    // t = 3000, then 4096 - 1904 = 2192, then 0 at the end.
    const Step steps[] = {
        {3000, (176 * 1096 + 255 * 3000) >> 12, (144 * 1096 + 255 * 3000) >> 12, (240 * 3000) >> 12},
        {6000, (176 * 1904 + 255 * 2192) >> 12, (144 * 1904 + 255 * 2192) >> 12, (240 * 2192) >> 12},
        {8192, 176, 144, 0},
    };
    for (const Step& s : steps) {
        EXPECT_FALSE(pulse.Is_Finished());
        pulse.Update(1000);
        EXPECT_EQ(pulse.Phase, s.Phase);
        EXPECT_EQ(pulse.Red, s.Red);
        EXPECT_EQ(pulse.Green, s.Green);
        EXPECT_EQ(pulse.Blue, s.Blue);
    }
    EXPECT_TRUE(pulse.Is_Finished());

    // Half way the colour is the peak itself.
    pulse.Init(PixelFXClass::RESOURCE);
    // Init draws a rate of its own, so this must follow it. One unit then puts the phase at 4096,
    // where the start colour has weight 0.
    pulse.Rate = 4096;
    pulse.Update(1);
    EXPECT_EQ(pulse.Red, 255);
    EXPECT_EQ(pulse.Blue, 240);
}

TEST_F(PixelFXTest, CountDownRunsOutAtTheDelay)
{
    RuntimeRandom.Seed = 1;
    PixelFXClass pulse(PixelFXClass::WATER);
    pulse.Delay = 500;
    EXPECT_FALSE(pulse.Count_Down(499));
    EXPECT_EQ(pulse.Delay, 1);
    pulse.Delay = 500;
    EXPECT_TRUE(pulse.Count_Down(500));
    EXPECT_EQ(pulse.Delay, 0);
    pulse.Delay = 20;
    // A step longer than the delay stops at 0 and does not leave -980.
    EXPECT_TRUE(pulse.Count_Down(1000));
    EXPECT_EQ(pulse.Delay, 0);
}

}  // namespace
