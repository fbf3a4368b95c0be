#pragma once
#include <cstdint>

class PaletteClass;
class RGBClass;
class Surface;

// The colour-blend table: entry [a × 256 + b] is the index of the palette
// colour nearest to the average of colours a and b. The pixel-doubling
// scalers invent their in-between pixels from it. It is built once from
// BlendPalette and may be cached in a file of exactly BLEND_TABLE_SIZE bytes.
inline constexpr int32_t BLEND_TABLE_SIZE = 65536;
extern uint8_t BlendTable[BLEND_TABLE_SIZE];
// Set until the table is built or loaded.
extern bool BlendTableNeedsBuilding;
// 256 colours the table is built from; null: nothing to build from.
extern const RGBClass* BlendPalette;
// The doubling of Blend_Surfaces: 0 every other row, 1 rows written twice,
// 2 blended rows between.
extern int32_t BlendMode;

// For every pair, the palette colour with the smallest squared distance to
// their channel averages (truncated), the lowest index on a tie. Does
// nothing while BlendPalette is null.
void Build_Blend_Table();
// Takes the cache file only when it holds the whole table: a short or
// unreadable file leaves the table and its flag as they were. True when
// loaded.
bool Load_Blend_Table(const char* file_name);
// Writes the table, but never over an existing file. True when written.
bool Save_Blend_Table(const char* file_name);

// Draws the 8-bit source at twice its size into the 8-bit destination by
// BlendMode, building (or loading from the cache file, when named) the
// table first and writing the cache when it does not exist yet. Refused
// (false, nothing drawn) unless the destination holds twice the source and
// the source width is even, 2 to 1,280 pixels, or when a lock fails.
bool Blend_Surfaces(Surface& destination, Surface& source, const char* cache_name);

// Scales the value (brightness) of every colour by the factor, truncated and
// kept within 0..255, hue and saturation left alone.
void Adjust_Palette_Value(PaletteClass& palette, double factor);
