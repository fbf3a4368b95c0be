#pragma once
#include <cstdint>

#include "foundation/random.h"

// The map generator's own random numbers: every draw of a generation comes
// from RMG_Random, re-seeded from the settings' seed when one starts, so one
// seed gives one map.
extern R250RandomClass RMG_Random;

// The spare of the polar method and the unit draw it takes its pairs from.
struct RMGGaussianSource {
    bool HasSpare = false;
    double Spare = 0.0;
    double (*Unit)() = nullptr;
};
extern RMGGaussianSource RMG_Gaussian_Source;

// RMG_Random from a fresh generator of that seed; the Gaussian source
// without a spare, drawing from RMG_Random_Unit.
void RMG_Random_Reseed(uint32_t seed);

// The next value as unsigned times 1 / (2^32 - 1): [0, 1], 1 only for
// 0xFFFFFFFF.
double RMG_Random_Unit();
// A value from low to high, both included. high below low is a caller's
// fault: logged, low returned without a draw.
int32_t RMG_Random_Between(int32_t low, int32_t high);
// A standard normal value (polar method; the second value of a pair is kept
// for the next call).
double RMG_Gaussian();
double RMG_Random_Normal(double mean, double deviation);
// A normal value redrawn until inside [min, max]. A band that misses the
// interval (mean - deviation above max or mean + deviation below min) is
// first replaced by the interval's centre and half width. min above max is
// logged and gives min without a draw.
double RMG_Random_Normal_Clamped(double mean, double deviation, double min, double max);
