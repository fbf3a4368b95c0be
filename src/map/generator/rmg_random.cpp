/*
 * Turns the draws of one shared generator into unit, ranged and normal values. All of them advance
 * RMG_Random, so adding or reordering calls shifts what later calls get from the same seed. The
 * normal values also carry state between calls in RMG_Gaussian_Source.
 */
#include "map/generator/rmg_random.h"

#include "foundation/debug.h"
#include "foundation/fast_math.h"

R250RandomClass RMG_Random(0);
RMGGaussianSource RMG_Gaussian_Source{false, 0.0, RMG_Random_Unit};

namespace {

constexpr double UNIT_SCALE = 1.0 / 4294967295.0;

}  // namespace

void RMG_Random_Reseed(uint32_t seed)
{
    const R250RandomClass fresh(seed);
    RMG_Random = fresh;
    // A spare kept from the last seed would otherwise be the first normal value of the new one.
    RMG_Gaussian_Source = RMGGaussianSource{false, 0.0, RMG_Random_Unit};
}

double RMG_Random_Unit()
{
    return double(RMG_Random()) * UNIT_SCALE;
}

int32_t RMG_Random_Between(int32_t low, int32_t high)
{
    if (high < low) {
        Mono_Printf("RMG: RMG_Random_Between(%d, %d) has no value\n", low, high);
        return low;
    }
    // For 0 to 5 the range is 6; a draw of 0xFFFFFFFF scales to exactly 6, above high, and is
    // redrawn.
    const double range = double(high) - double(low) + 1.0;
    for (;;) {
        const double draw = double(RMG_Random());
        const int64_t v = int64_t(draw * range / 4294967295.0 + double(low));
        if (v <= high) {
            return int32_t(v);
        }
    }
}

double RMG_Gaussian()
{
    RMGGaussianSource& source = RMG_Gaussian_Source;
    if (source.HasSpare) {
        source.HasSpare = false;
        return source.Spare;
    }
    double (*const unit)() = source.Unit != nullptr ? source.Unit : RMG_Random_Unit;
    double p = 0.0;
    double q = 0.0;
    double s = 0.0;
    // Pairs on or outside the unit circle are redrawn, and so is (0, 0), where the logarithm and
    // the division by s have no value.
    do {
        p = 2.0 * unit() - 1.0;
        q = 2.0 * unit() - 1.0;
        s = p * p + q * q;
    } while (!(s < 1.0) || s == 0.0);
    const double f = Fast_Sqrt(-2.0 * Fixed_Log(s) / s);
    source.Spare = f * q;
    source.HasSpare = true;
    return f * p;
}

double RMG_Random_Normal(double mean, double deviation)
{
    return mean + deviation * RMG_Gaussian();
}

double RMG_Random_Normal_Clamped(double mean, double deviation, double min, double max)
{
    if (min > max) {
        Mono_Printf("RMG: RMG_Random_Normal_Clamped(%g, %g) has no value\n", min, max);
        return min;
    }
    // With mean 10, deviation 1 and limits 0 to 4, 9 lies above 4, so mean and deviation both
    // become 2.
    if (mean - deviation > max || mean + deviation < min) {
        deviation = (max - min) * 0.5;
        mean = min + deviation;
    }
    for (;;) {
        const double v = mean + deviation * RMG_Gaussian();
        if (min <= v && v <= max) {
            return v;
        }
    }
}
