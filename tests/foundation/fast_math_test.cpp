/*
 * Checks the conversion to whole numbers and the table-driven sine, tangent, arc and root
 * functions. Most checks compare with the standard library, allowing an error taken from the
 * table's step and the slope of the curve. Others demand exact equality, because other constants
 * are built from these slightly inexact values. Angles and ratios outside the normal range,
 * infinities and NaN must still give a defined result.
 */
#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double Pi = FastPi;

TEST(FloatToLong, TruncatesAndGivesIndefiniteOutOfRange)
{
    // Values beyond 64 bits, NaN and infinity all give INT64_MIN: 9.3e18 is already above the
    // limit of about 9.22e18.
    const struct {
        double value;
        int64_t expected;
    } cases[] = {
        {2.7, 2},
        {-2.7, -2},
        {0.5, 0},
        {-0.5, 0},
        {3e9, 3000000000},
        {-3e9, -3000000000},
        {2147483647.9, 2147483647},
        {2147483648.0, 2147483648},
        {-2147483648.9, -2147483648},
        {9.3e18, INT64_MIN},
        {-9.3e18, INT64_MIN},
        {std::numeric_limits<double>::quiet_NaN(), INT64_MIN},
        {std::numeric_limits<double>::infinity(), INT64_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Float_To_Long(c.value), c.expected) << c.value;
    }
    // Unsigned 32-bit targets take the low 32 bits.
    EXPECT_EQ(uint32_t(Float_To_Long(3e9)), 3000000000u);
    // The low 32 bits of -2 are still -2 as a signed number.
    EXPECT_EQ(int32_t(Float_To_Long(-2.7)), -2);
    EXPECT_EQ(Float_To_Long(2.7f), 2);
    EXPECT_EQ(Float_To_Long(-2.7f), -2);
    EXPECT_EQ(Float_To_Long(std::numeric_limits<float>::quiet_NaN()), INT64_MIN);
    static_assert(Float_To_Long(-7.9) == -7);
}

// Exact table values that other code builds its constants from.
TEST(FastMath, TableValuesOthersDependOn)
{
    // The true sine is about 0.866025; this is the value of the nearest table entry.
    EXPECT_EQ(Fast_Sin(Pi / 3), 0.865897536277771);
    EXPECT_EQ(Fast_Tan(Pi / 6), 0.5766686797142029);
    EXPECT_EQ(Fast_Sqrt(131072.0), 362.0386657714844);
    EXPECT_EQ(Fast_Sqrt(131072.0f), 362.0386657714844f);
    EXPECT_EQ(Fast_Sqrt(2 * 256 * 256), 362.0386657714844);
}

TEST(FastMath, SineCosineTangentWithinTableResolutionOverAFullTurn)
{
    const double sin_step = 2 * Pi / 8192;
    const double tan_step = 2 * Pi / 4096;
    for (int i = -9000; i <= 9000; ++i) {
        const double x = i * (2 * Pi / 7919.0); // not aligned with the table
        // Rounding to the nearest entry misses by at most half a step, and the slope of sine and
        // cosine is at most 1.
        EXPECT_NEAR(Fast_Sin(x), std::sin(x), sin_step / 2 + 1e-6) << x;
        EXPECT_NEAR(Fast_Cos(x), std::cos(x), sin_step / 2 + 1e-6) << x;
        // The slope of the tangent is 1 / cos², which stays below 4 while the cosine is above 0.5
        // in size.
        if (std::fabs(std::cos(x)) > 0.5) { // slope of tan at most 4
            EXPECT_NEAR(Fast_Tan(x), std::tan(x), 4 * tan_step / 2 + 1e-5) << x;
        }
    }
}

TEST(FastMath, AnglesWrapAndOddInputsStayInTheTable)
{
    const double step = 2 * Pi / 8192;
    for (int i = 0; i < 8192; i += 37) {
        // A quarter step past an entry is clear of the points where the index changes, so rounding
        // errors from adding whole turns cannot select a neighbour.
        const double x = (i + 0.25) * step;
        for (int k = -3; k <= 3; ++k) {
            EXPECT_EQ(Fast_Sin(x + k * 2 * Pi), Fast_Sin(x)) << i << " " << k;
        }
        EXPECT_EQ(Fast_Sin(-x), -Fast_Sin(x)) << i;
        EXPECT_EQ(Fast_Cos(-x), Fast_Cos(x)) << i;
    }
    // Huge, infinite and NaN angles read a table entry rather than outside it.
    EXPECT_TRUE(std::isfinite(Fast_Sin(1e300)));
    EXPECT_TRUE(std::isfinite(Fast_Cos(-1e19)));
    // Infinity and NaN act as angle 0, hence sine 0 and cosine 1.
    EXPECT_EQ(Fast_Sin(std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(Fast_Cos(std::numeric_limits<double>::quiet_NaN()), 1.0);
}

TEST(FastMath, ArcSineAndArcCosine)
{
    // Stopping at 0.99 keeps the slope bounded: 1 / sqrt(1 - 0.9801) is about 7.09. The ends are
    // checked separately below.
    for (int i = -990; i <= 990; i += 7) {
        const double x = i / 1000.0;
        // Slope of asin is below 7.1 on this range; the table index truncates.
        EXPECT_NEAR(Fast_Asin(x), std::asin(x), 7.1 / 2048) << x;
        EXPECT_NEAR(Fast_Acos(x), std::acos(x), 7.1 / 2048) << x;
        // Exact equality holds because both sides use the same arc sine entry.
        EXPECT_EQ(Fast_Acos(x), Pi / 2 - Fast_Asin(x)) << x;
    }
    EXPECT_NEAR(Fast_Asin(1.0), Pi / 2, 1e-6);
    EXPECT_NEAR(Fast_Asin(-1.0), -Pi / 2, 1e-6);
    EXPECT_NEAR(Fast_Acos(-1.0), Pi, 1e-6);
    // Outside -1..1 the table's ends are used.
    EXPECT_EQ(Fast_Asin(5.0), Fast_Asin(1.0));
    EXPECT_EQ(Fast_Asin(-5.0), Fast_Asin(-1.0));
    EXPECT_EQ(Fast_Asin(std::numeric_limits<double>::quiet_NaN()), Fast_Asin(-1.0));
}

TEST(FastMath, ArcTangentAndArcTangent2)
{
    for (int i = -20000; i <= 20000; i += 13) {
        const double x = i / 200.0;
        EXPECT_NEAR(Fast_Atan(x), std::atan(x), 1.0 / 1024 + 1e-6) << x;
    }
    // Beyond 100 the result is exactly a quarter turn, not a table entry.
    EXPECT_EQ(Fast_Atan(100.5), Pi / 2);
    EXPECT_EQ(Fast_Atan(-1e9), -Pi / 2);

    EXPECT_EQ(Fast_Atan2(0, 0), 0.0);
    EXPECT_EQ(Fast_Atan2(5, 0), Pi / 2);
    EXPECT_EQ(Fast_Atan2(-5, 0), -Pi / 2);
    EXPECT_EQ(Fast_Atan2(0, -5), Pi);
    // The first argument is y: -7 / 0.02 is -350, so the sign of y alone picks the quarter turn.
    EXPECT_EQ(Fast_Atan2(-7, 0.02), -Pi / 2); // ratio beyond 100
    EXPECT_EQ(Fast_Atan2(7, -0.02), Pi / 2);
    // These cover all four quadrants; 7 / -0.08 is -87.5, close to the limit but still within it.
    const double points[][2] = {{1, 2}, {2, -1}, {-1, -2}, {-2, 1}, {3, 3}, {-0.01, 40}, {7, -0.08}};
    for (const auto& p : points) {
        EXPECT_NEAR(Fast_Atan2(p[0], p[1]), std::atan2(p[0], p[1]), 1.0 / 1024 + 1e-6) << p[0] << "," << p[1];
    }
}

TEST(FastMath, SquareRoot)
{
    EXPECT_EQ(Fast_Sqrt(0.0), 0.0);
    EXPECT_EQ(Fast_Sqrt(-0.0f), 0.0f);
    // The sign is dropped, so a negative input gives the root of its magnitude instead of NaN.
    EXPECT_EQ(Fast_Sqrt(-16.0), 4.0);
    EXPECT_EQ(Fast_Sqrt(-2.0), Fast_Sqrt(2.0));
    EXPECT_EQ(Fast_Sqrt(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    for (double x = 1e-6; x < 1e12; x *= 1.37) {
        // Only the top 15 mantissa bits are used, so the error grows in proportion to the root.
        EXPECT_NEAR(Fast_Sqrt(x), std::sqrt(x), std::sqrt(x) * (1.0 / 32768)) << x;
    }
    // Perfect squares of both exponent parities come out exact.
    for (int n : {1, 2, 3, 9, 100, 181, 255, 1024, 4096}) {
        EXPECT_EQ(Fast_Sqrt(n * n), n) << n;
    }
}

// The square root must give exactly what a mantissa table gives: entry i
// (bit 15 = low exponent bit, bits 0-14 = top mantissa bits) holds the
// mantissa of sqrt(1.m) or sqrt(2 * 1.m); the result's exponent is halved.
TEST(FastMath, SquareRootMatchesTheMantissaTableBitForBit)
{
    // The table takes 256 KB, and static storage keeps it off the stack.
    static uint32_t table[0x10000];
    for (uint32_t i = 0; i < 0x10000; ++i) {
        // The exponent bias 127 is odd, so a set low bit means an even power of two and a root
        // taken from 1.m; otherwise the spare factor 2 stays under the root.
        const uint32_t exponent = (i & 0x8000) ? 0x3F800000u : 0x40000000u;
        const double v = std::bit_cast<float>(exponent | ((i & 0x7FFF) << 8));
        table[i] = std::bit_cast<uint32_t>(float(std::sqrt(v))) & 0x7FFFFFu;
    }
    // The list runs from the smallest to the largest exponent of normal numbers, leaving out
    // denormals and infinity.
    for (int e : {1, 2, 100, 126, 127, 128, 129, 150, 253, 254}) {
        // The odd step varies the low eight bits, which the index drops and which must not affect
        // the result.
        for (uint32_t m = 0; m < (1u << 23); m += 61) {
            const uint32_t bits = (uint32_t(e) << 23) | m;
            // The shift rounds down, also below zero: exponent 126 gives -1 >> 1 = -1, matching
            // 0.5 = 2 * 2^-2.
            const int half = (e - 127) >> 1;
            const uint32_t expected = (uint32_t(half + 127) << 23) | table[(bits >> 8) & 0xFFFF];
            ASSERT_EQ(std::bit_cast<uint32_t>(Fast_Sqrt(std::bit_cast<float>(bits))), expected) << e << " " << m;
        }
    }
}

} // namespace
