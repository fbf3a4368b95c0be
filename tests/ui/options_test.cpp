/*
 * Compares the rates that OptionsClass scales by game speed with a table of expected values, using
 * one object throughout.
 */
#include "ui/options.h"

#include <gtest/gtest.h>

namespace {

struct RateCase {
    int32_t Speed;
    int32_t Rate;
    int32_t Scaled;
};

TEST(OptionsScaledRate, SmallRatesFromTheTableLargerOnesScaled)
{
    // Speed -3 gives 5 for rate 3, the same as speed 0.
    const RateCase cases[] = {
        {3, 0, 0},  {0, 1, 2},  {7, 1, 1},  {0, 3, 5},  {6, 4, 3},   {7, 4, 2},
        {3, 10, 20}, {0, 5, 40}, {6, 9, 10}, {2, -4, 0},
        // Out-of-range speeds from a damaged settings file clamp to the table.
        {-3, 3, 5}, {40, 3, 1}, {-1, 10, 80},
    };
    OptionsClass options;
    for (const RateCase& c : cases) {
        options.GameSpeed = c.Speed;
        EXPECT_EQ(options.Scaled_Rate(c.Rate), c.Scaled) << "speed " << c.Speed << " rate " << c.Rate;
    }
}

}  // namespace
