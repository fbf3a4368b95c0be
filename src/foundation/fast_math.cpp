#include "foundation/fast_math.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/float_to_long.h"

namespace {

constexpr double TwoPi = 2.0 * FastPi;
constexpr double HalfPi = FastPi / 2.0;

constexpr int SinSteps = 8192;
constexpr int TanSteps = 4096;
constexpr int AsinHalfSteps = 2048;               // entries per unit of x
constexpr int AsinEntries = 2 * AsinHalfSteps + 1; // x = -1 .. 1
constexpr int AtanStepsPerUnit = 512;
constexpr double AtanLimit = 100.0;
constexpr int AtanEntries = 100 * AtanStepsPerUnit + 1; // x = 0 .. 100

// The only place where libm's transcendental functions run: each entry is the
// double result of one call on a double argument computed the same way for
// every entry, rounded to float.
struct Tables {
    float Sin[SinSteps];
    float Cos[SinSteps];
    float Tan[TanSteps];
    float Asin[AsinEntries];
    float Atan[AtanEntries];

    Tables()
    {
        for (int i = 0; i < SinSteps; ++i) {
            const double a = static_cast<double>(i) * TwoPi / SinSteps;
            Sin[i] = static_cast<float>(std::sin(a));
            Cos[i] = static_cast<float>(std::cos(a));
        }
        for (int i = 0; i < TanSteps; ++i) {
            Tan[i] = static_cast<float>(std::tan(static_cast<double>(i) * TwoPi / TanSteps));
        }
        for (int i = 0; i < AsinEntries; ++i) {
            Asin[i] = static_cast<float>(std::asin(static_cast<double>(i) / AsinHalfSteps - 1.0));
        }
        for (int i = 0; i < AtanEntries; ++i) {
            Atan[i] = static_cast<float>(std::atan(static_cast<double>(i) / AtanStepsPerUnit));
        }
    }
};

const Tables& T()
{
    static const Tables tables;
    return tables;
}

// round(x * steps / 2pi) reduced modulo steps (a power of two), for any
// finite angle; NaN and infinities give index 0.
int Angle_Index(double radians, int steps)
{
    double t = radians * (static_cast<double>(steps) / TwoPi);
    if (!std::isfinite(t)) {
        return 0;
    }
    if (!(t > -4.0e18 && t < 4.0e18)) {
        t = std::fmod(t, static_cast<double>(steps)); // exact
    }
    const int64_t n = static_cast<int64_t>(t < 0 ? t - 0.5 : t + 0.5);
    return static_cast<int>(n & (steps - 1));
}

} // namespace

double Fast_Sin(double radians)
{
    return T().Sin[Angle_Index(radians, SinSteps)];
}

double Fast_Cos(double radians)
{
    return T().Cos[Angle_Index(radians, SinSteps)];
}

double Fast_Tan(double radians)
{
    return T().Tan[Angle_Index(radians, TanSteps)];
}

namespace {

int Asin_Index(double x)
{
    // Out-of-range arguments (and NaN) are clamped to the table's ends.
    const double t = (x + 1.0) * AsinHalfSteps;
    if (!(t > 0.0)) {
        return 0;
    }
    if (t >= AsinEntries - 1) {
        return AsinEntries - 1;
    }
    return Float_To_Long(t);
}

} // namespace

double Fast_Asin(double x)
{
    return T().Asin[Asin_Index(x)];
}

double Fast_Acos(double x)
{
    return HalfPi - static_cast<double>(T().Asin[Asin_Index(x)]);
}

double Fast_Atan(double x)
{
    const double ax = x < 0 ? -x : x;
    if (!(ax <= AtanLimit)) {
        return x < 0 ? -HalfPi : HalfPi;
    }
    const double a = T().Atan[Float_To_Long(ax * AtanStepsPerUnit + 0.5)];
    return x < 0 ? -a : a;
}

double Fast_Atan2(double y, double x)
{
    if (x == 0.0) {
        if (y == 0.0) {
            return 0.0;
        }
        return y < 0 ? -HalfPi : HalfPi;
    }
    const double ratio = y / x;
    double a = Fast_Atan(ratio < 0 ? -ratio : ratio);
    if (x < 0) {
        a = FastPi - a;
    }
    if (y < 0) {
        a = -a;
    }
    return a;
}

float Fast_Sqrt(float x)
{
    const uint32_t bits = std::bit_cast<uint32_t>(x) & 0x7FFFFFFFu;
    const uint32_t exponent = bits >> 23;
    if (exponent == 0) {
        return 0.0f; // zero and denormals
    }
    if (exponent == 0xFF) {
        return std::bit_cast<float>(bits); // infinity, NaN
    }
    // Only the top 15 mantissa bits count.  This gives exactly the values of
    // a 65536-entry table indexed by the low exponent bit and those 15 bits
    // (halved exponent, table mantissa): IEEE square root is correctly
    // rounded on every machine and commutes with the power-of-two scaling,
    // so the result is as deterministic as the table, without the table.
    return std::sqrt(std::bit_cast<float>(bits & 0xFFFFFF00u));
}

double Fast_Sqrt(double x)
{
    return Fast_Sqrt(static_cast<float>(x));
}

double Fixed_Log(double x)
{
    if (!(x > 0.0)) {
        return x == 0.0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    }
    if (x == std::numeric_limits<double>::infinity()) {
        return x;
    }
    int exponent = 0;
    double m = std::frexp(x, &exponent);  // exact: m in [0.5, 1)
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --exponent;
    }
    // ln m = 2 atanh(s) with s = (m - 1) / (m + 1), |s| < 0.172: the odd
    // series to s^31 is below a unit in the last place.
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double sum = 0.0;
    for (int k = 31; k >= 1; k -= 2) {
        sum = sum * s2 + 1.0 / double(k);
    }
    const double ln2 = 0.69314718055994530942;
    return 2.0 * s * sum + double(exponent) * ln2;
}
