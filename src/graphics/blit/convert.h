#pragma once
#include <cstdint>

#include "foundation/vector.h"
#include "graphics/shape/shape_flags.h"

class Blitter;
class RLEBlitter;
class PaletteClass;
class Surface;

// Turns the 8-bit color indices of one palette into pixels of one target
// surface: translation rows for every brightness level (shade), the masks of
// the 16-bit blends, and one ready-made run copier for every drawing mode,
// picked by drawing flags. Every live converter is on the Converters list so
// that a change of the screen's pixel format can re-pack them all.
class ConvertClass {
public:
    enum : int32_t { BLITTER_COUNT = 50, RLE_BLITTER_COUNT = 39 };

    // The target palette is used for 8-bit targets only. With defer a 16-bit
    // shade table is left for the owner to fill and no copiers are built
    // until the first selection.
    ConvertClass(const PaletteClass& art, const PaletteClass& target, Surface& surface, int32_t shade_count,
                 bool defer);
    ConvertClass(const ConvertClass&) = delete;
    ConvertClass& operator=(const ConvertClass&) = delete;
    virtual ~ConvertClass();

    // The copier for a set of drawing flags; null where the target's pixel
    // width has none (the caller then skips the draw).
    Blitter* Select_Blitter(ShapeFlags flags);
    RLEBlitter* Select_RLE_Blitter(ShapeFlags flags);
    // Builds the copiers of the target's pixel width into both arrays.
    void Create_Blitters();
    // Deletes every copier.
    void Destroy_Blitters();

    // After the screen's 16-bit format changed: re-packs every 16-bit
    // converter's shade table from the old format (each channel's right shift
    // and position) into the current one, and rebuilds its copiers with the
    // new masks.
    static void Reformat_All(int old_red_right, int old_red_position, int old_green_right, int old_green_position,
                             int old_blue_right, int old_blue_position);

    int32_t BytesPerPixel = 0;
    Blitter* Blitters[BLITTER_COUNT] = {};
    RLEBlitter* RLEBlitters[RLE_BLITTER_COUNT] = {};
    int32_t ShadeCount = 1;
    // ShadeCount rows of 256 entries: bytes for 8-bit targets, 16-bit pixels
    // otherwise. Entry 0 of each row belongs to the transparent color.
    void* ShadeTable = nullptr;
    // Row (ShadeCount − 1) / 2: normal brightness.
    void* MidShade = nullptr;
    // 8-bit targets: each color index at half brightness.
    uint8_t* DarkenTable = nullptr;
    // The remap of the current draw, set by the drawer before it selects.
    const uint8_t* RemapTable = nullptr;
    uint32_t HalfMask = 0;
    uint32_t QuarterMask = 0;
};

// Every live converter, in order of construction.
extern DynamicVectorClass<ConvertClass*> Converters;

// The converters of the fixed palettes; null until start-up makes them.
extern ConvertClass *TileDrawer, *AnimDrawer, *PaletteDrawer, *UnitDrawer, *CameoDrawer, *GrafTextDrawer;
