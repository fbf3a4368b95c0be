/*
 * Works out how brightly and in what tint a cell is drawn, and which light converter it uses.
 * Compute_Light adds up the scenario's ambient light, the light sources in range and a height
 * term; Set_Light stores the result and swaps the converter, while Get_Light hands back the same
 * kind of result without storing it. Refresh_Intensity is the cheaper path and reuses the stored
 * source light and scale. Brightness and tints count 1000 as normal, and scales are 16.16 fixed
 * point with 0x10000 as one. Converters carry a count of their users.
 */
#include <algorithm>
#include <cstdint>

#include "display/display.h"
#include "foundation/fast_math.h"
#include "graphics/blit/light_convert.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/light_source.h"
#include "objects/core/game_flags.h"
#include "scenario/scenario.h"
#include "ui/options.h"

namespace {

bool Is_Unplaced(const Cell& cell)
{
    return cell == Cell(0, 0) || cell == Cell(-1, -1);
}

// The level term's ground and level pair: the ion storm's while a storm is
// active, the storm controller's second pair in its state 1, else the
// scenario's own. Unanswered storm questions leave the storm off.
void Level_Pair(int32_t& ground, int32_t& level)
{
    ground = Scen->Ground;
    level = Scen->Level;
    if (StormLighting.LightningStorm_Is_Active != nullptr && StormLighting.LightningStorm_Is_Active()) {
        ground = Scen->IonGround;
        level = Scen->IonLevel;
    } else if (StormLighting.LightningStorm_Check_State != nullptr && StormLighting.LightningStorm_Check_State()) {
        ground = Scen->StormLighting[4];
        level = Scen->StormLighting[5];
    }
}

bool Tint_Equals(const LightConvertClass* convert, int32_t red, int32_t green, int32_t blue)
{
    return convert != nullptr && convert->Tint[0] == red && convert->Tint[1] == green && convert->Tint[2] == blue;
}

}  // namespace

void Map_Release_Light(LightConvertClass* converter)
{
    CellClass::Remove_Converter_User(converter);
}

void CellClass::Add_Converter_User(LightConvertClass* convert)
{
    if (convert != nullptr) {
        ++convert->UseCount;
    }
}

void CellClass::Remove_Converter_User(LightConvertClass* convert)
{
    // While GameActive is false the converter is not touched at all, so its count is left as it
    // stands.
    if (convert != nullptr && GameActive) {
        --convert->UseCount;
    }
}

void CellClass::Compute_Light(int32_t& scale, int32_t& source_light, int32_t& intensity, int32_t& draw_intensity,
                              int32_t& deck_intensity, int32_t& red, int32_t& green, int32_t& blue) const
{
    if (Is_Unplaced(MapCoords) || Scen == nullptr) {
        scale = 0x10000;
        source_light = 0;
        intensity = draw_intensity = deck_intensity = red = green = blue = 1000;
        return;
    }
    intensity = Scen->Ambient * 1000 / 100;
    red = Scen->Red * 1000 / 100;
    green = Scen->Green * 1000 / 100;
    blue = Scen->Blue * 1000 / 100;
    source_light = 0;

    // The cell's centre in leptons, 256 to a cell: X = 10 gives 2688.
    const int64_t cx = int64_t(MapCoords.X) * 256 + 128;
    const int64_t cy = int64_t(MapCoords.Y) * 256 + 128;
    for (int32_t i = 0; i < LightSources.Count(); ++i) {
        const LightSourceClass& light = *LightSources[i];
        // A radius of 0 or less lights nothing (and would divide by 0);
        // squares in 64 bits hold any distance on the map and any radius.
        if (!light.IsActive || light.DetailLevel > Options.DetailLevel || light.Radius <= 0) {
            continue;
        }
        const int64_t r = light.Radius;
        const int64_t dx = cx - light.Location.X;
        const int64_t dy = cy - light.Location.Y;
        const int64_t sum = dx * dx + dy * dy;
        if (sum > r * r) {
            continue;
        }
        const int64_t d = int64_t(Fast_Sqrt(double(sum)));
        // The root may be inexact, so the distance is tested again to keep the falloff below from
        // going negative.
        if (d > r) {
            continue;
        }
        // Linear falloff in thousandths: a radius of 1024 and a distance of 256 give 750, so a
        // light of intensity 200 adds 150.
        const int64_t f = (r * 1000 - d * 1000) / r;
        source_light += int32_t(light.Intensity * f / 1000);
        red += int32_t(light.RedTint * f / 1000);
        green += int32_t(light.GreenTint * f / 1000);
        blue += int32_t(light.BlueTint * f / 1000);
    }

    intensity += source_light;
    deck_intensity = intensity;
    int32_t ground = 0;
    int32_t level = 0;
    Level_Pair(ground, level);
    // Height adds light per level, and the bridge deck counts as four levels higher. At Level 3
    // with a pair of ground 20 and level 30, the ground gains 70 and the deck 190.
    intensity += Level * level - ground;
    deck_intensity += (Level + 4) * level - ground;

    intensity = std::min(intensity, 2000);
    draw_intensity = intensity;
    Normalize_Tint(scale, draw_intensity, red, green, blue);
    // Normalize_Tint is given just the ground's intensity, so the deck is multiplied by the
    // resulting scale here.
    deck_intensity = std::min(int32_t((int64_t(deck_intensity) * scale) >> 16), 2000);

    intensity = std::max(intensity, 0);
    draw_intensity = std::max(draw_intensity, 0);
    deck_intensity = std::max(deck_intensity, 0);
}

// With a converter, the caller's numbers are stored as given and the tint is read from the
// converter. Without one, the numeric arguments are overwritten, so callers may pass placeholders
// as Reset_Cell_Lighting does.
void CellClass::Set_Light(LightConvertClass* convert, int32_t scale, int32_t source_light, int32_t intensity,
                          int32_t draw_intensity, int32_t deck_intensity)
{
    int32_t red = 1000;
    int32_t green = 1000;
    int32_t blue = 1000;
    if (convert != nullptr) {
        if (LightConvert != nullptr) {
            Remove_Converter_User(LightConvert);
        }
        LightConvert = convert;
        Add_Converter_User(convert);
        red = convert->Tint[0];
        green = convert->Tint[1];
        blue = convert->Tint[2];
    } else if (Is_Unplaced(MapCoords)) {
        LightConvert = IsometricTileTypeClass::Find_Light_Convert(1000, 1000, 1000);
        Add_Converter_User(LightConvert);
        scale = 0x10000;
        source_light = 0;
        intensity = draw_intensity = deck_intensity = 1000;
    } else {
        Compute_Light(scale, source_light, intensity, draw_intensity, deck_intensity, red, green, blue);
        // Copies are quantised for the comparison, while the search and the stored tints keep the
        // exact values. A match leaves the converter and its use count alone.
        int32_t qr = red;
        int32_t qg = green;
        int32_t qb = blue;
        Quantize_Tint(qr, qg, qb);
        if (!Tint_Equals(LightConvert, qr, qg, qb)) {
            if (LightConvert != nullptr) {
                Remove_Converter_User(LightConvert);
                LightConvert = nullptr;
            }
            LightConvert = IsometricTileTypeClass::Find_Light_Convert(red, green, blue);
            Add_Converter_User(LightConvert);
        }
    }
    LightScale = scale;
    SourceLight = int16_t(source_light);
    Intensity = int16_t(intensity);
    DrawIntensity = int16_t(draw_intensity);
    DeckIntensity = int16_t(deck_intensity);
    TintRed = int16_t(red);
    TintGreen = int16_t(green);
    TintBlue = int16_t(blue);
}

// Leaves the cell unchanged and takes no use count on the converter it returns, so a caller that
// keeps the pointer must add one itself.
void CellClass::Get_Light(LightConvertClass*& convert, int32_t& scale, int32_t& source_light, int32_t& intensity,
                          int32_t& draw_intensity, int32_t& deck_intensity) const
{
    scale = 0x10000;
    source_light = 0;
    intensity = draw_intensity = deck_intensity = 1000;
    if (Is_Unplaced(MapCoords)) {
        convert = IsometricTileTypeClass::Find_Light_Convert(1000, 1000, 1000);
        return;
    }
    int32_t red = 1000;
    int32_t green = 1000;
    int32_t blue = 1000;
    Compute_Light(scale, source_light, intensity, draw_intensity, deck_intensity, red, green, blue);
    int32_t qr = red;
    int32_t qg = green;
    int32_t qb = blue;
    Quantize_Tint(qr, qg, qb);
    convert = Tint_Equals(LightConvert, qr, qg, qb) ? LightConvert
                                                    : IsometricTileTypeClass::Find_Light_Convert(red, green, blue);
}

// Takes in a new ambient or level pair without walking the light sources. SourceLight and
// LightScale must already have been set by Set_Light; a changed light or tint is not noticed here.
void CellClass::Refresh_Intensity()
{
    if (Scen == nullptr) {
        return;
    }
    int32_t ground = 0;
    int32_t level = 0;
    Level_Pair(ground, level);
    const int16_t base = int16_t(Scen->Ambient * 1000 / 100);
    int16_t intensity = int16_t(SourceLight + base);
    int16_t deck = intensity;
    intensity = int16_t(intensity + int16_t(Level * level) - int16_t(ground));
    deck = int16_t(deck + int16_t((Level + 4) * level) - int16_t(ground));
    // A stored scale of 0x8000 turns 1200 into 600; the 64-bit product keeps the multiplication
    // from overflowing.
    int32_t values[3] = {intensity, int32_t((int64_t(intensity) * LightScale) >> 16),
                         int32_t((int64_t(deck) * LightScale) >> 16)};
    for (int32_t& value : values) {
        value = std::min(value, 2000);
        if (value < 1) {
            value = 0;
        }
    }
    Intensity = int16_t(values[0]);
    DrawIntensity = int16_t(values[1]);
    DeckIntensity = int16_t(values[2]);
}

LightConvertClass* CellClass::Light_Convert()
{
    // The converter is looked up on first use; the numbers passed are replaced inside Set_Light.
    if (LightConvert == nullptr) {
        Set_Light(nullptr, 0x10000, 0, 1000, 1000, 1000);
    }
    return LightConvert;
}

void DisplayClass::Update_All_Cells()
{
    Reset_Cell_Iterator();
    for (CellClass* cell = Next_Cell(); cell != nullptr; cell = Next_Cell()) {
        cell->Refresh_Intensity();
    }
}

// The full pass: unlike Update_All_Cells it sums the light sources again and may change
// converters. Recalc_Lighting runs before the cells look their converters up.
void DisplayClass::Reset_Cell_Lighting()
{
    IsometricTileTypeClass::Recalc_Lighting();
    Reset_Cell_Iterator();
    for (CellClass* cell = Next_Cell(); cell != nullptr; cell = Next_Cell()) {
        cell->Set_Light(nullptr, 0x10000, 0, 1000, 1000, 1000);
    }
}
