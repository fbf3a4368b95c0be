#pragma once
#include <cstdint>
#include <type_traits>

#include "foundation/no_init.h"

class HSVClass;

// A palette entry: three bytes, no virtual table, so that arrays of them are
// plain byte blocks (a 256-color palette is exactly 768 bytes).
class RGBClass {
public:
    constexpr RGBClass() : Red(0), Green(0), Blue(0) {}
    // Load form: the channels keep what the loader put there.
    explicit RGBClass(const NoInitClass&) {}
    constexpr RGBClass(uint8_t red, uint8_t green, uint8_t blue) : Red(red), Green(green), Blue(blue) {}

    // from × (1 − ratio) + to × ratio per channel, clamped to 0..255 and
    // truncated; ratios outside 0..1 simply clamp.
    RGBClass(const RGBClass& from, const RGBClass& to, float ratio);
    // color × factor per channel, clamped and truncated the same way.
    RGBClass(const RGBClass& color, float factor);

    // Moves each channel toward the target by (ratio & 255) / 256 of the
    // difference, the quotient rounded toward zero.
    void Adjust(int ratio, const RGBClass& target);
    // 2·|ΔR| + 4·|ΔG| + 3·|ΔB|: the distance of nearest-color searches.
    int Difference(const RGBClass& other) const;

    operator HSVClass() const;

    uint8_t Red;
    uint8_t Green;
    uint8_t Blue;
};
static_assert(sizeof(RGBClass) == 3 && std::is_trivially_copyable_v<RGBClass>);

// Shared by the per-channel step of RGBClass::Adjust and HSVClass::Adjust.
inline uint8_t Adjust_Channel(uint8_t from, uint8_t to, int ratio)
{
    // Division, not a shift: a negative step must round toward zero too.
    const int step = ((int(to) - int(from)) * (ratio & 0xFF)) / 256;
    return uint8_t(from + step);
}

inline constexpr RGBClass RGB_Black{0, 0, 0};
inline constexpr RGBClass RGB_Grey{127, 127, 127};
inline constexpr RGBClass RGB_White{255, 255, 255};
inline constexpr RGBClass RGB_Red{255, 0, 0};
inline constexpr RGBClass RGB_Green{0, 255, 0};
inline constexpr RGBClass RGB_Blue{0, 0, 255};
inline constexpr RGBClass RGB_Cyan{0, 255, 255};
inline constexpr RGBClass RGB_Magenta{255, 0, 255};
inline constexpr RGBClass RGB_Yellow{255, 255, 0};
