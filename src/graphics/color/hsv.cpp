/*
 * Fades, compares and converts HSV colors in whole-number arithmetic, without floating point. The
 * fade uses the channel step shared with RGBClass.
 */
#include "graphics/color/hsv.h"

void HSVClass::Adjust(int ratio, const HSVClass& target)
{
    Hue = Adjust_Channel(Hue, target.Hue, ratio);
    Saturation = Adjust_Channel(Saturation, target.Saturation, ratio);
    Value = Adjust_Channel(Value, target.Value, ratio);
}

int HSVClass::Difference(const HSVClass& other) const
{
    const int dh = int(Hue) - int(other.Hue);
    const int ds = int(Saturation) - int(other.Saturation);
    const int dv = int(Value) - int(other.Value);
    return dh * dh + ds * ds + dv * dv;
}

HSVClass::operator RGBClass() const
{
    const unsigned h = Hue;
    const unsigned s = Saturation;
    const unsigned v = Value;

    // Sector 6 occurs only for hue 255 and then has f = 0, which makes it
    // sector 0 again.
    const unsigned sector = (h * 6) / 255;
    // Position inside the sector, 0..254: hue 100 gives 600, which is sector 2 with f = 90.
    const unsigned f = (h * 6) % 255;
    // p is the lowest channel, q falls and t rises as f grows; saturation 0 makes the three equal
    // v, a grey.
    const unsigned p = (255 - s) * v / 255;
    const unsigned q = (255 - f * s / 255) * v / 255;
    const unsigned t = (255 - (255 - f) * s / 255) * v / 255;

    // v goes to the dominant channel: red in sectors 5 and 0, green in 1 and 2, blue in 3 and 4.
    switch (sector) {
    case 1:
        return RGBClass(uint8_t(q), uint8_t(v), uint8_t(p));
    case 2:
        return RGBClass(uint8_t(p), uint8_t(v), uint8_t(t));
    case 3:
        return RGBClass(uint8_t(p), uint8_t(q), uint8_t(v));
    case 4:
        return RGBClass(uint8_t(t), uint8_t(p), uint8_t(v));
    case 5:
        return RGBClass(uint8_t(v), uint8_t(p), uint8_t(q));
    default:
        return RGBClass(uint8_t(v), uint8_t(t), uint8_t(p));
    }
}
