/*
 * Runs a colour pulse in fixed point: Init draws its random values, Count_Down uses up the delay,
 * and Update moves the phase and blends the colour. The two calls are independent, so the caller
 * decides when the wait is over.
 */
#include "display/pixel_fx.h"

#include <algorithm>

#include "foundation/random.h"

namespace {

struct PulseRow {
    int32_t Peak[3];
    int32_t Start[3];
    int32_t DitherBits;
    int32_t DelayMask;
    int32_t RateMin;
    int32_t RateMax;
};

constexpr PulseRow PULSES[PixelFXClass::TYPE_COUNT] = {
    {{158, 158, 224}, {40, 40, 80}, 5, 4095, 3, 12},
    {{255, 255, 240}, {176, 144, 0}, 0, 4095, 15, 30},
};

constexpr int32_t HALF = 4096;

// Blends with t from 0 (start) to 4096 (peak): 176 to 255 at 2048 gives 215, rounded down.
int32_t Mix(int32_t start, int32_t peak, int32_t t)
{
    return (start * (HALF - t) + peak * t) >> 12;
}

}  // namespace

void PixelFXClass::Init(int32_t type)
{
    const PulseRow& row = PULSES[type == RESOURCE ? RESOURCE : WATER];
    int32_t r = RuntimeRandom();
    OffsetX = (r & 63) - 31;
    OffsetY = ((r >> 5) & 31) - 15;

    PeakRed = row.Peak[0];
    PeakGreen = row.Peak[1];
    PeakBlue = row.Peak[2];
    if (row.DitherBits > 0) {
        const int32_t bits = row.DitherBits;
        // One draw serves all three channels, 5 bits each for water, so its red peak lies between
        // 127 and 158.
        const int32_t mask = (1 << bits) - 1;
        r = RuntimeRandom();
        PeakRed -= r & mask;
        r >>= bits;
        PeakGreen -= r & mask;
        PeakBlue -= (r >> bits) & mask;
    }

    StartRed = Red = row.Start[0];
    StartGreen = Green = row.Start[1];
    StartBlue = Blue = row.Start[2];
    Phase = 0;
    Rate = RuntimeRandom() % (row.RateMax - row.RateMin + 1) + row.RateMin;
    Delay = RuntimeRandom() & row.DelayMask;
}

void PixelFXClass::Update(int32_t elapsed)
{
    Phase = int32_t(std::clamp<int64_t>(int64_t(Phase) + int64_t(Rate) * elapsed, 0, PHASE_END));
    int32_t t = Phase & (HALF - 1);
    // The second half runs backwards: phase 5120 gives 3072, and the end, 8192, gives 0, the start
    // colour again.
    if ((Phase & HALF) != 0) {
        t = HALF - t;
    }
    Red = Mix(StartRed, PeakRed, t);
    Green = Mix(StartGreen, PeakGreen, t);
    Blue = Mix(StartBlue, PeakBlue, t);
}

bool PixelFXClass::Count_Down(int32_t elapsed)
{
    Delay -= elapsed;
    if (Delay <= 0) {
        Delay = 0;
        return true;
    }
    return false;
}

void Delete_Pixel_FX(PixelFXClass* effect)
{
    delete effect;
}
