/*
 * Checks conversion between RGB and HSV, stepping toward a target color, color distance, and float
 * interpolation and scaling, against fixed values. Channels, hue included, run from 0 to 255, and
 * fractions are cut off, so many expected values sit one below the rounded result.
 */
#include "graphics/color/hsv.h"
#include "graphics/color/rgb.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Widened to int so that a failed comparison prints numbers and not characters.
std::tuple<int, int, int> Channels(const RGBClass& c)
{
    return {c.Red, c.Green, c.Blue};
}

std::tuple<int, int, int> Channels(const HSVClass& c)
{
    return {c.Hue, c.Saturation, c.Value};
}

TEST(RGBClass, ConvertsToHSV)
{
    const struct {
        RGBClass rgb;
        HSVClass hsv;
    } cases[] = {
        {RGB_Red, {255, 255, 255}},      // red lands on hue 255, not 0
        {RGB_Green, {85, 255, 255}},     {RGB_Blue, {170, 255, 255}},
        {RGB_Yellow, {42, 255, 255}},    {RGB_Cyan, {128, 255, 255}},
        {RGB_Magenta, {213, 255, 255}},  {{77, 77, 77}, {0, 0, 77}},
        {RGB_Black, {0, 0, 0}},          {{200, 100, 50}, {14, 191, 200}},
        {{10, 20, 30}, {149, 170, 30}},
    };
    for (const auto& c : cases) {
        // The implicit conversion is what is being tested. For (200, 100, 50), saturation is 150 *
        // 255 / 200 = 191.
        const HSVClass hsv = c.rgb;
        EXPECT_EQ(Channels(hsv), Channels(c.hsv)) << int(c.rgb.Red) << "," << int(c.rgb.Green) << "," << int(c.rgb.Blue);
    }
}

TEST(HSVClass, ConvertsToRGB)
{
    const struct {
        HSVClass hsv;
        RGBClass rgb;
    } cases[] = {
        {{255, 255, 255}, {255, 0, 0}}, {{0, 255, 255}, {255, 0, 0}},   {{42, 255, 255}, {255, 252, 0}},
        {{85, 255, 255}, {0, 255, 0}},  {{128, 255, 255}, {0, 252, 255}}, {{170, 255, 255}, {0, 0, 255}},
        {{213, 255, 255}, {255, 0, 252}}, {{254, 255, 255}, {255, 0, 6}}, {{100, 0, 200}, {200, 200, 200}},
        {{77, 255, 0}, {0, 0, 0}},        {{20, 128, 200}, {200, 147, 99}},
    };
    for (const auto& c : cases) {
        const RGBClass rgb = c.hsv;
        EXPECT_EQ(Channels(rgb), Channels(c.rgb)) << int(c.hsv.Hue) << "," << int(c.hsv.Saturation) << ","
                                                  << int(c.hsv.Value);
    }
}

TEST(RGBClass, AdjustStepsByRatioRoundingTowardZero)
{
    const struct {
        RGBClass from;
        int ratio;
        RGBClass target;
        RGBClass expected;
    } cases[] = {
        {{0, 255, 10}, 128, {255, 0, 10}, {127, 128, 10}},  // the negative step rounds up
        {{0, 255, 10}, 255, {255, 0, 10}, {254, 1, 10}},
        {{0, 255, 10}, 256, {255, 0, 10}, {0, 255, 10}},    // only the low eight bits count
        {{0, 255, 10}, 384, {255, 0, 10}, {127, 128, 10}},
        {{0, 255, 10}, 0, {255, 0, 10}, {0, 255, 10}},
        {{100, 3, 200}, 64, {101, 0, 0}, {100, 3, 150}},    // 1·64/256 and −3·64/256 are 0
    };
    for (const auto& c : cases) {
        RGBClass color = c.from;
        color.Adjust(c.ratio, c.target);
        EXPECT_EQ(Channels(color), Channels(c.expected)) << "ratio " << c.ratio;
    }
}

TEST(HSVClass, AdjustDoesNotWrapTheHue)
{
    HSVClass color(250, 0, 255);
    color.Adjust(128, HSVClass(10, 255, 0));
    // Hue moves straight from 250 toward 10, by -240 / 2 = -120, and not the short way past 255.
    EXPECT_EQ(Channels(color), std::make_tuple(130, 127, 128));
}

TEST(Colors, Differences)
{
    EXPECT_EQ(RGBClass(0, 0, 0).Difference(RGBClass(1, 1, 1)), 9);
    // RGB distance sums absolute differences weighted 2, 4 and 3; HSV distance sums unweighted
    // squares.
    EXPECT_EQ(RGBClass(10, 0, 5).Difference(RGBClass(0, 20, 10)), 2 * 10 + 4 * 20 + 3 * 5);
    EXPECT_EQ(HSVClass(0, 0, 0).Difference(HSVClass(1, 1, 1)), 3);
    EXPECT_EQ(HSVClass(10, 0, 5).Difference(HSVClass(0, 20, 10)), 100 + 400 + 25);
}

TEST(RGBClass, InterpolationAndScalingClampThenTruncate)
{
    EXPECT_EQ(Channels(RGBClass(RGB_Black, RGB_White, 0.5f)), std::make_tuple(127, 127, 127));
    EXPECT_EQ(Channels(RGBClass(RGB_Black, RGBClass(200, 0, 0), 2.0f)), std::make_tuple(255, 0, 0));
    // A negative fraction moves away from the second color: red reaches 400 and blue -200, clamped
    // to 255 and 0.
    EXPECT_EQ(Channels(RGBClass(RGBClass(200, 100, 0), RGBClass(0, 100, 200), -1.0f)), std::make_tuple(255, 100, 0));
    // 201 * 1.5 = 301.5 is clamped to 255, and 76.5 is cut to 76.
    EXPECT_EQ(Channels(RGBClass(RGBClass(100, 201, 51), 1.5f)), std::make_tuple(150, 255, 76));
    EXPECT_EQ(Channels(RGBClass(RGBClass(100, 201, 51), -1.0f)), std::make_tuple(0, 0, 0));
}

}  // namespace
