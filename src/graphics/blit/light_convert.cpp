/*
 * Keeps a converter's 16-bit shade rows in step with a color tint. The constructor has the base
 * class leave the rows unfilled, picks the storm's or the plain tint, lets Recalc_Lighting compute
 * the rows, and builds the copiers last unless they are deferred. Recalc_Lighting stores the tint,
 * then passes each row's factors to the builder of the current pixel layout. Plain and storm tints
 * are stored apart, so one survives a recalculation with the other.
 */
#include "graphics/blit/light_convert.h"

#include <algorithm>
#include <iterator>

#include "graphics/color/palette.h"
#include "graphics/blit/pixel16.h"
#include "graphics/surface/surface.h"

DynamicVectorClass<LightConvertClass*> LightConverters;
StormLightingHooks StormLighting;

namespace {

struct AllOnes {
    uint8_t Bytes[256];
    AllOnes() { std::fill(std::begin(Bytes), std::end(Bytes), uint8_t(1)); }
};
const AllOnes EveryColorLit;

using RowBuilder = void (*)(const PaletteClass&, uint16_t*, uint32_t, uint32_t, uint32_t, uint32_t,
                            const uint8_t*);

// The row builder of the screen's current layout.
RowBuilder Row_Builder()
{
    // Recalc_Lighting asks on each run that builds rows, so they follow the screen's format of
    // that moment.
    switch (Pixel_Format_Kind()) {
    case 0:
        return Build_Lit_Row_555;
    case 1:
        return Build_Lit_Row_556;
    case 2:
        return Build_Lit_Row_565;
    case 3:
        return Build_Lit_Row_655;
    default:
        return Build_Lit_Row;
    }
}

// A tint in thousandths as a 16.16 factor (1000 gives 1.0).
uint32_t Tint_Factor(int32_t tint)
{
    return uint32_t(int64_t(tint) * 65536 / 1000);
}

}  // namespace

LightConvertClass::LightConvertClass(const PaletteClass& source, const PaletteClass& target, Surface& surface,
                                     int32_t red, int32_t green, int32_t blue, bool defer, const uint8_t* lit_mask,
                                     int32_t shade_count)
    : ConvertClass(source, target, surface, shade_count, true),
      SourcePalette(&source),
      TargetPalette(&target),
      LitMask(lit_mask != nullptr ? lit_mask : EveryColorLit.Bytes),
      StormTint{red, green, blue}
{
    if (red == -1) {
        Tint[0] = Tint[1] = Tint[2] = 1000;
    } else {
        Tint[0] = red;
        Tint[1] = green;
        Tint[2] = blue;
    }
    // Both hooks of a pair must be installed before either is called, and the ion pair goes first.
    // A hook's 150 percent becomes 1500 thousandths.
    int32_t percent[3];
    if (StormLighting.LightningStorm_Is_Active != nullptr && StormLighting.Ion_Tint != nullptr &&
        StormLighting.LightningStorm_Is_Active()) {
        StormLighting.Ion_Tint(percent);
        Recalc_Lighting(percent[0] * 10, percent[1] * 10, percent[2] * 10, true);
    } else if (StormLighting.LightningStorm_Check_State != nullptr && StormLighting.Storm_Tint != nullptr &&
               StormLighting.LightningStorm_Check_State()) {
        StormLighting.Storm_Tint(percent);
        Recalc_Lighting(percent[0] * 10, percent[1] * 10, percent[2] * 10, true);
    } else {
        Recalc_Lighting(Tint[0], Tint[1], Tint[2], false);
    }
    if (!defer) {
        Create_Blitters();
    }
}

LightConvertClass::~LightConvertClass()
{
    LightConverters.Delete(this);
}

void LightConvertClass::Recalc_Lighting(int32_t red, int32_t green, int32_t blue, bool storm)
{
    const int32_t n = ShadeCount;
    if (n < 1) {
        return;
    }
    if (LitMask == nullptr) {
        LitMask = EveryColorLit.Bytes;
    }

    // With red at -1, green and blue are ignored too. Storing comes before the 8-bit exit below,
    // so an 8-bit converter still remembers its tint and StormLit.
    int32_t* stored = storm ? StormTint : Tint;
    if (red != -1) {
        stored[0] = std::clamp(red, 0, 2000);
        stored[1] = std::clamp(green, 0, 2000);
        stored[2] = std::clamp(blue, 0, 2000);
    }
    StormLit = storm;

    // The rows of an 8-bit converter are palette indices, not pixels.
    if (BytesPerPixel != 2 || ShadeTable == nullptr || SourcePalette == nullptr) {
        return;
    }

    const uint32_t factor[3] = {Tint_Factor(stored[0]), Tint_Factor(stored[1]), Tint_Factor(stored[2])};
    // The unlit colors reach their own brightness after a short ramp of M
    // rows; below 14 shades there is no ramp and they stay at it throughout.
    const int32_t ramp = std::min(std::max(3 * n / 20 - 1, 0), (n - 1) / 2);
    const RowBuilder build = Row_Builder();
    auto* rows = static_cast<uint16_t*>(ShadeTable);

    for (int32_t level = 0; level < n; ++level) {
        uint32_t lit[3];
        uint32_t unlit = 65536;
        if (n > 1) {
            for (int c = 0; c < 3; ++c) {
                // Lit colors run from 0 to twice the tint: with 53 shades and a tint of 1000,
                // level 26 gives 65536 and level 52 gives 131072.
                lit[c] = uint32_t(2 * int64_t(factor[c]) * level / (n - 1));
            }
            if (ramp > 0 && level <= ramp) {
                // With 53 shades the ramp is 6: level 0 is black, level 3 gives 32768 (half), and
                // from level 6 on the factor stays 65536.
                unlit = uint32_t(int64_t(level) * 65536 / ramp);
            }
        } else {
            // With one shade, n - 1 would be a zero divisor, so the row takes the tint as it is.
            std::copy(std::begin(factor), std::end(factor), lit);
        }
        build(*SourcePalette, rows + size_t(level) * 256, lit[0], lit[1], lit[2], unlit, LitMask);
    }
}
