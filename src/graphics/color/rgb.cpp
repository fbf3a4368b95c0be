/*
 * Blends, scales, fades and compares RGB colors and converts them to HSV. Blending and scaling go
 * through doubles and a clamp, while the other operations stay in integers.
 */
#include "graphics/color/rgb.h"

#include <cstdlib>

#include "foundation/float_to_long.h"
#include "graphics/color/hsv.h"

namespace {

// Clamping comes before the narrowing cast, which would otherwise wrap: 256 would turn into 0.
uint8_t Clamp_Channel(double value)
{
    if (value > 255.0) {
        value = 255.0;
    }
    if (value < 0.0) {
        value = 0.0;
    }
    // NaN passes both tests and comes back as the indefinite value, whose low
    // byte is 0.
    return uint8_t(Float_To_Long(value));
}

double Mix(uint8_t from, uint8_t to, double ratio)
{
    return double(from) * (1.0 - ratio) + double(to) * ratio;
}

}  // namespace

RGBClass::RGBClass(const RGBClass& from, const RGBClass& to, float ratio)
    : Red(Clamp_Channel(Mix(from.Red, to.Red, ratio))),
      Green(Clamp_Channel(Mix(from.Green, to.Green, ratio))),
      Blue(Clamp_Channel(Mix(from.Blue, to.Blue, ratio)))
{
}

RGBClass::RGBClass(const RGBClass& color, float factor)
    : Red(Clamp_Channel(double(color.Red) * factor)),
      Green(Clamp_Channel(double(color.Green) * factor)),
      Blue(Clamp_Channel(double(color.Blue) * factor))
{
}

// The step rounds toward zero, so a channel one away from its target stays there whatever the
// ratio.
void RGBClass::Adjust(int ratio, const RGBClass& target)
{
    Red = Adjust_Channel(Red, target.Red, ratio);
    Green = Adjust_Channel(Green, target.Green, ratio);
    Blue = Adjust_Channel(Blue, target.Blue, ratio);
}

// Black against white gives the largest result, 9 * 255 = 2295.
int RGBClass::Difference(const RGBClass& other) const
{
    return 2 * std::abs(int(Red) - int(other.Red)) + 4 * std::abs(int(Green) - int(other.Green)) +
           3 * std::abs(int(Blue) - int(other.Blue));
}

RGBClass::operator HSVClass() const
{
    const unsigned red = Red;
    const unsigned green = Green;
    const unsigned blue = Blue;
    unsigned max = red > green ? red : green;
    max = max > blue ? max : blue;
    unsigned min = red < green ? red : green;
    min = min < blue ? min : blue;

    if (max == 0) {
        return HSVClass(0, 0, 0);
    }
    const unsigned delta = max - min;
    const unsigned saturation = delta * 255 / max;
    // Since max is at most 255, a delta of 1 already gives saturation 1 or more. Zero therefore
    // means a grey, and returning here prevents the divisions by delta below from dividing by
    // zero.
    if (saturation == 0) {
        return HSVClass(0, 0, uint8_t(max));
    }

    // Distance of each channel from the largest: 0 for the largest itself, 255 for the smallest.
    const unsigned rc = (max * 255 - red * 255) / delta;
    const unsigned gc = (max * 255 - green * 255) / delta;
    const unsigned bc = (max * 255 - blue * 255) / delta;

    // Hue on a scale of six sectors of 256; ties go to red, then green.
    unsigned hue;
    if (max == red) {
        // Orange (255, 128, 0) has gc = 127, so 256 - 127 = 129 and hue 21. Pure red takes the
        // first branch: 1280 + 255 = 1535, which gives hue 255, not 0.
        hue = (min == green) ? 1280 + bc : 256 - gc;
    } else if (max == green) {
        hue = (min == blue) ? 256 + rc : 768 - bc;
    } else {
        hue = (min == red) ? 768 + gc : 1280 - rc;
    }
    return HSVClass(uint8_t(hue / 6), uint8_t(saturation), uint8_t(max));
}
