#pragma once
#include <cstdint>
#include <type_traits>

#include "graphics/color/rgb.h"

// A color as hue (0..255 for one turn, six sectors), saturation and value;
// the form in which the rules name house and interface colors.
class HSVClass {
public:
    constexpr HSVClass() = default;
    constexpr HSVClass(uint8_t hue, uint8_t saturation, uint8_t value) : Hue(hue), Saturation(saturation), Value(value) {}

    // The RGB step applied to the three fields as plain numbers: the hue does
    // not wrap around the color circle.
    void Adjust(int ratio, const HSVClass& target);
    // Sum of the squared field differences.
    int Difference(const HSVClass& other) const;

    operator RGBClass() const;

    bool operator==(const HSVClass& other) const
    {
        return Hue == other.Hue && Saturation == other.Saturation && Value == other.Value;
    }
    bool operator!=(const HSVClass& other) const { return !(*this == other); }

    uint8_t Hue = 0;
    uint8_t Saturation = 0;
    uint8_t Value = 0;
};
static_assert(sizeof(HSVClass) == 3 && std::is_trivially_copyable_v<HSVClass>);

inline constexpr HSVClass HSV_Black{0, 0, 0};
