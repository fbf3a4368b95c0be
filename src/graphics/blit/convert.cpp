/*
 * Turns palette-indexed art into the pixel format of a surface and picks the blitter that draws
 * it. The constructor builds a table with one row of 256 entries per brightness level, then
 * Create_Blitters hands it to two arrays of blitter objects, one for plain frames and one for
 * packed rows. Drawing code passes shape flags to the Select methods, which turn them into an
 * array index through Frame_Mode or Packed_Mode; those numbers must match the slot order in the
 * Fill functions. With deferred construction the blitters appear on the first selection. A global
 * list of converters lets Reformat_All repack the 16-bit tables when the pixel layout changes.
 */
#include "graphics/blit/convert.h"

#include <algorithm>
#include <new>

#include "graphics/blit/blitters.h"
#include "graphics/surface/dsurface.h"
#include "graphics/color/hsv.h"
#include "graphics/color/palette.h"
#include "graphics/blit/rle_blitters.h"
#include "graphics/surface/surface.h"

// Holds pointers without owning them: the constructor adds the object and the destructor removes
// it. Reformat_All walks this list to reach the live converters.
DynamicVectorClass<ConvertClass*> Converters;

namespace {

enum class ZMode { NONE, READ, READ_WRITE };

// Writing wins over reading when both are requested. Reading is a multi-bit mask, and a single set
// bit of it is enough.
ZMode Depth_Of(uint32_t flags)
{
    if ((flags & SHAPE_ZREADWRITE) != 0) {
        return ZMode::READ_WRITE;
    }
    return (flags & SHAPE_ZREAD_MASK) != 0 ? ZMode::READ : ZMode::NONE;
}

// 0 for 25 %, 1 for 50 %, 2 for 75 %; −1 without translucency.
int Lucent_Level(uint32_t flags)
{
    // The masked bits are compared as a whole value, so a combination equal to none of the three
    // cases counts as no translucency.
    switch (flags & SHAPE_LUCENT_MASK) {
    case SHAPE_LUCENT25:
        return 0;
    case SHAPE_LUCENT50:
        return 1;
    case SHAPE_LUCENT75:
        return 2;
    default:
        return -1;
    }
}

// Entry of the frame-mode table for a set of flags.
int Frame_Mode(uint32_t flags)
{
    const ZMode depth = Depth_Of(flags);
    const bool alpha = (flags & SHAPE_ALPHA) != 0;
    if ((flags & SHAPE_REMAP) != 0) {
        switch (depth) {
        case ZMode::READ_WRITE:
            return alpha ? 46 : 20;
        case ZMode::READ:
            return alpha ? 37 : 10;
        default:
            return alpha ? 26 : 3;
        }
    }
    const int level = Lucent_Level(flags);
    if (level >= 0) {
        // The table stores 75 % before 50 % before 25 %, the reverse of the level numbers. Level 0
        // (25 %) gives 6 without depth, 6 + 7 = 13 with depth read and 6 + 17 = 23 with read and
        // write; the alpha forms subtract the level from the last slot of their group for the same
        // reason.
        static constexpr int base[3] = {6, 5, 4};
        switch (depth) {
        case ZMode::READ_WRITE:
            return alpha ? 49 - level : base[level] + 17;
        case ZMode::READ:
            // Warp has an effect only here, for translucent shapes that read depth without writing
            // it.
            if ((flags & SHAPE_WARP) != 0) {
                return alpha ? 43 - level : 16 - level;
            }
            return alpha ? 40 - level : base[level] + 7;
        default:
            if (alpha) {
                return 29 - level;
            }
            // The two alpha-buffer variants exist for 50 % alone, without depth or alpha lighting.
            // If both flags are set, the zero variant wins.
            if (level == 1 && (flags & SHAPE_LUCENT50_ZERO_ABUFFER) != 0) {
                return 34;
            }
            if (level == 1 && (flags & SHAPE_LUCENT50_NONZERO_ABUFFER) != 0) {
                return 33;
            }
            return base[level];
        }
    }
    // Darkening has no alpha-lit variant, so the alpha flag is ignored from here on for such
    // shapes.
    if ((flags & SHAPE_DARKEN) != 0) {
        return depth == ZMode::READ_WRITE ? 19 : depth == ZMode::READ ? 9 : 2;
    }
    if (depth == ZMode::READ_WRITE) {
        return alpha ? 45 : 18;
    }
    if (depth == ZMode::READ) {
        return alpha ? 36 : 8;
    }
    // Reached only when no depth mode was asked for, so the opaque and alpha-buffer flags below
    // give way to depth. Of the three alpha-buffer flags the first one set decides, and alpha
    // lighting is not consulted for them.
    if ((flags & SHAPE_OPAQUE) != 0) {
        return alpha ? 24 : 0;
    }
    if ((flags & SHAPE_WRITE_ABUFFER) != 0) {
        return 30;
    }
    if ((flags & SHAPE_MULT_WRITE_ABUFFER) != 0) {
        return 31;
    }
    if ((flags & SHAPE_BLEND_ABUFFER) != 0) {
        return 32;
    }
    return alpha ? 25 : 1;
}

// Entry of the packed-row table: packed rows carry their own transparency,
// so there is no opaque mode and no alpha-buffer mode.
int Packed_Mode(uint32_t flags)
{
    const ZMode depth = Depth_Of(flags);
    const bool alpha = (flags & SHAPE_ALPHA) != 0;
    if ((flags & SHAPE_REMAP) != 0) {
        switch (depth) {
        case ZMode::READ_WRITE:
            return alpha ? 35 : 16;
        case ZMode::READ:
            return alpha ? 27 : 7;
        default:
            return alpha ? 22 : 2;
        }
    }
    const int level = Lucent_Level(flags);
    if (level >= 0) {
        // Level 0 (25 %) gives 5, level 2 (75 %) gives 3. Adding 6 or 15 moves to the depth
        // groups, so 25 % with depth read is 5 + 6 = 11.
        const int base = 5 - level;
        switch (depth) {
        case ZMode::READ_WRITE:
            return alpha ? 38 - level : base + 15;
        case ZMode::READ:
            if ((flags & SHAPE_WARP) != 0) {
                return alpha ? 33 - level : 14 - level;
            }
            return alpha ? 30 - level : base + 6;
        default:
            return alpha ? 25 - level : base;
        }
    }
    if ((flags & SHAPE_DARKEN) != 0) {
        return depth == ZMode::READ_WRITE ? 17 : depth == ZMode::READ ? 8 : 1;
    }
    switch (depth) {
    case ZMode::READ_WRITE:
        return alpha ? 34 : 15;
    case ZMode::READ:
        return alpha ? 26 : 6;
    default:
        return alpha ? 21 : 0;
    }
}

// Yields null instead of throwing when memory runs out, so a slot in either array can be null on
// its own.
template <class C>
C* Make(const BlitterTables& tables)
{
    return new (std::nothrow) C(tables);
}

using u8 = unsigned char;
using u16 = unsigned short;

void Fill_Frame_16(Blitter** to, const BlitterTables& t)
{
    // The position in this list is the mode number, so inserting or removing a line shifts what
    // Frame_Mode selects. Slots that are never selected still hold an object to keep the later
    // ones aligned. Each slot needs its own object because Destroy_Blitters deletes them one by
    // one.
    Blitter* const table[ConvertClass::BLITTER_COUNT] = {
        Make<BlitPlainXlat<u16>>(t),
        Make<BlitTransXlat<u16>>(t),
        Make<BlitTransDarken<u16>>(t),
        Make<BlitTransZRemapXlat<u16>>(t),
        Make<BlitTransLucent75<u16>>(t),
        Make<BlitTransLucent50<u16>>(t),
        Make<BlitTransLucent25<u16>>(t),
        // 7-13: depth read
        Make<BlitPlainXlatZRead<u16>>(t),
        Make<BlitTransXlatZRead<u16>>(t),
        Make<BlitTransDarkenZRead<u16>>(t),
        Make<BlitTransZRemapXlatZRead<u16>>(t),
        Make<BlitTransLucent75ZRead<u16>>(t),
        Make<BlitTransLucent50ZRead<u16>>(t),
        Make<BlitTransLucent25ZRead<u16>>(t),
        // 14-16: depth read and warp
        Make<BlitTransLucent75ZReadWarp<u16>>(t),
        Make<BlitTransLucent50ZReadWarp<u16>>(t),
        Make<BlitTransLucent25ZReadWarp<u16>>(t),
        // 17-23: depth read and write
        Make<BlitPlainXlatZReadWrite<u16>>(t),
        Make<BlitTransXlatZReadWrite<u16>>(t),
        Make<BlitTransDarkenZReadWrite<u16>>(t),
        Make<BlitTransZRemapXlatZReadWrite<u16>>(t),
        Make<BlitTransLucent75ZReadWrite<u16>>(t),
        Make<BlitTransLucent50ZReadWrite<u16>>(t),
        Make<BlitTransLucent25ZReadWrite<u16>>(t),
        // 24-29: alpha lighting
        Make<BlitPlainXlatAlpha<u16>>(t),
        Make<BlitTransXlatAlpha<u16>>(t),
        Make<BlitTransZRemapXlatAlpha<u16>>(t),
        Make<BlitTransLucent75Alpha<u16>>(t),
        Make<BlitTransLucent50Alpha<u16>>(t),
        Make<BlitTransLucent25Alpha<u16>>(t),
        // 30-34: the alpha buffer
        Make<BlitTransXlatWriteAlpha<u16>>(t),
        Make<BlitTransXlatMultWriteAlpha<u16>>(t),
        Make<BlitTranslucentWriteAlpha<u16>>(t),
        Make<BlitTranslucent50NonzeroAlpha<u16>>(t),
        Make<BlitTranslucent50ZeroAlpha<u16>>(t),
        // 35-43: alpha lighting and depth read (35 is never selected)
        Make<BlitPlainXlatAlpha<u16>>(t),
        Make<BlitTransXlatAlphaZRead<u16>>(t),
        Make<BlitTransZRemapXlatAlphaZRead<u16>>(t),
        Make<BlitTransLucent75AlphaZRead<u16>>(t),
        Make<BlitTransLucent50AlphaZRead<u16>>(t),
        Make<BlitTransLucent25AlphaZRead<u16>>(t),
        Make<BlitTransLucent75AlphaZReadWarp<u16>>(t),
        Make<BlitTransLucent50AlphaZReadWarp<u16>>(t),
        Make<BlitTransLucent25AlphaZReadWarp<u16>>(t),
        // 44-49: alpha lighting and depth read and write (44 is never selected)
        Make<BlitPlainXlatAlpha<u16>>(t),
        Make<BlitTransXlatAlphaZReadWrite<u16>>(t),
        Make<BlitTransZRemapXlatAlphaZReadWrite<u16>>(t),
        Make<BlitTransLucent75AlphaZReadWrite<u16>>(t),
        Make<BlitTransLucent50AlphaZReadWrite<u16>>(t),
        Make<BlitTransLucent25AlphaZReadWrite<u16>>(t),
    };
    std::copy(std::begin(table), std::end(table), to);
}

void Fill_Packed_16(RLEBlitter** to, const BlitterTables& t)
{
    // Position is again the mode number, this time the one returned by Packed_Mode.
    RLEBlitter* const table[ConvertClass::RLE_BLITTER_COUNT] = {
        Make<RLEBlitTransXlat<u16>>(t),
        Make<RLEBlitTransDarken<u16>>(t),
        Make<RLEBlitTransZRemapXlat<u16>>(t),
        Make<RLEBlitTransLucent75<u16>>(t),
        Make<RLEBlitTransLucent50<u16>>(t),
        Make<RLEBlitTransLucent25<u16>>(t),
        // 6-11: depth read
        Make<RLEBlitTransXlatZRead<u16>>(t),
        Make<RLEBlitTransZRemapXlatZRead<u16>>(t),
        Make<RLEBlitTransDarkenZRead<u16>>(t),
        Make<RLEBlitTransLucent75ZRead<u16>>(t),
        Make<RLEBlitTransLucent50ZRead<u16>>(t),
        Make<RLEBlitTransLucent25ZRead<u16>>(t),
        // 12-14: depth read and warp
        Make<RLEBlitTransLucent75ZReadWarp<u16>>(t),
        Make<RLEBlitTransLucent50ZReadWarp<u16>>(t),
        Make<RLEBlitTransLucent25ZReadWarp<u16>>(t),
        // 15-20: depth read and write
        Make<RLEBlitTransXlatZReadWrite<u16>>(t),
        Make<RLEBlitTransZRemapXlatZReadWrite<u16>>(t),
        Make<RLEBlitTransDarkenZReadWrite<u16>>(t),
        Make<RLEBlitTransLucent75ZReadWrite<u16>>(t),
        Make<RLEBlitTransLucent50ZReadWrite<u16>>(t),
        Make<RLEBlitTransLucent25ZReadWrite<u16>>(t),
        // 21-25: alpha lighting
        Make<RLEBlitTransXlatAlpha<u16>>(t),
        Make<RLEBlitTransZRemapXlatAlpha<u16>>(t),
        Make<RLEBlitTransLucent75Alpha<u16>>(t),
        Make<RLEBlitTransLucent50Alpha<u16>>(t),
        Make<RLEBlitTransLucent25Alpha<u16>>(t),
        // 26-33: alpha lighting and depth read, then with warp
        Make<RLEBlitTransXlatAlphaZRead<u16>>(t),
        Make<RLEBlitTransZRemapXlatAlphaZRead<u16>>(t),
        Make<RLEBlitTransLucent75AlphaZRead<u16>>(t),
        Make<RLEBlitTransLucent50AlphaZRead<u16>>(t),
        Make<RLEBlitTransLucent25AlphaZRead<u16>>(t),
        Make<RLEBlitTransLucent75AlphaZReadWarp<u16>>(t),
        Make<RLEBlitTransLucent50AlphaZReadWarp<u16>>(t),
        Make<RLEBlitTransLucent25AlphaZReadWarp<u16>>(t),
        // 34-38: alpha lighting and depth read and write
        Make<RLEBlitTransXlatAlphaZReadWrite<u16>>(t),
        Make<RLEBlitTransZRemapXlatAlphaZReadWrite<u16>>(t),
        Make<RLEBlitTransLucent75AlphaZReadWrite<u16>>(t),
        Make<RLEBlitTransLucent50AlphaZReadWrite<u16>>(t),
        Make<RLEBlitTransLucent25AlphaZReadWrite<u16>>(t),
    };
    std::copy(std::begin(table), std::end(table), to);
}

// 8-bit targets have no depth, lighting or alpha-buffer frame modes, and
// approximate translucency by darkening the shape's colors.
void Fill_Frame_8(Blitter** to, const BlitterTables& t)
{
    to[0] = Make<BlitPlainXlat<u8>>(t);
    to[1] = Make<BlitTransXlat<u8>>(t);
    to[2] = Make<BlitTransRemapDest<u8>>(t);
    to[3] = Make<BlitTransZRemapXlat<u8>>(t);
    // The three translucency levels share one class and look alike, yet get separate objects,
    // since a shared one would be deleted three times.
    for (int mode = 4; mode <= 6; ++mode) {
        to[mode] = Make<BlitTransRemapXlat<u8>>(t);
    }
}

// Unlike the frame table, this one has depth modes. Slots 12 to 14 (warp) and 21 to 38 (alpha
// lighting) are left null.
void Fill_Packed_8(RLEBlitter** to, const BlitterTables& t)
{
    to[0] = Make<RLEBlitTransXlat<u8>>(t);
    to[1] = Make<RLEBlitTransRemapDest<u8>>(t);
    to[2] = Make<RLEBlitTransZRemapXlat<u8>>(t);
    to[6] = Make<RLEBlitTransXlatZRead<u8>>(t);
    to[7] = Make<RLEBlitTransZRemapXlatZRead<u8>>(t);
    to[8] = Make<RLEBlitTransRemapDestZRead<u8>>(t);
    to[15] = Make<RLEBlitTransXlatZReadWrite<u8>>(t);
    to[16] = Make<RLEBlitTransZRemapXlatZReadWrite<u8>>(t);
    to[17] = Make<RLEBlitTransRemapDestZReadWrite<u8>>(t);
    for (int level = 0; level < 3; ++level) {
        to[3 + level] = Make<RLEBlitTransRemapXlat<u8>>(t);
        to[9 + level] = Make<RLEBlitTransRemapXlatZRead<u8>>(t);
        to[18 + level] = Make<RLEBlitTransRemapXlatZReadWrite<u8>>(t);
    }
}

// The index of the target color nearest to the art color at a new HSV value.
int Closest_At_Value(const PaletteClass& target, const RGBClass& color, unsigned value)
{
    HSVClass hsv = color;
    // Clamped before narrowing: a doubled value of 400 becomes 255, where a bare cast would wrap
    // it to 144.
    hsv.Value = uint8_t(std::min(255u, value));
    return target.Closest_Color(RGBClass(hsv));
}

}  // namespace

// The surface is consulted only for its pixel size and is not kept. A shade count below 1 is
// raised to 1, so there is at least one row. If an allocation fails, the object still exists and
// is still listed, but has no shade table and creates no blitters.
ConvertClass::ConvertClass(const PaletteClass& art, const PaletteClass& target, Surface& surface,
                           int32_t shade_count, bool defer)
    : BytesPerPixel(surface.Get_Bytes_Per_Pixel()),
      ShadeCount(std::max(shade_count, 1))
{
    const int32_t rows = ShadeCount;
    // The row that stands for normal brightness: 1 of 3 rows, 0 of a single row. With an even
    // count it falls just below the middle, row 1 of 4.
    const int32_t mid = (rows - 1) / 2;
    if (BytesPerPixel == 1) {
        auto* shades = new (std::nothrow) uint8_t[size_t(rows) * 256];
        DarkenTable = new (std::nothrow) uint8_t[256];
        if (shades != nullptr && DarkenTable != nullptr) {
            // Index 0 is fixed to itself rather than matched, so a nearest-color search cannot
            // move it to another index. The shade rows below do the same.
            DarkenTable[0] = 0;
            for (int i = 1; i < 256; ++i) {
                const HSVClass hsv = art[i];
                // Halves the brightness and looks for the nearest color in the art palette itself,
                // so a value of 200 is matched at 100.
                DarkenTable[i] = uint8_t(Closest_At_Value(art, art[i], hsv.Value >> 1));
            }
            for (int32_t row = 0; row < rows; ++row) {
                uint8_t* entries = shades + size_t(row) * 256;
                entries[0] = 0;
                for (int i = 1; i < 256; ++i) {
                    // A single row has no brightness scale, and the formula in the other branch
                    // would divide by zero.
                    if (rows == 1) {
                        entries[i] = uint8_t(target.Closest_Color(art[i]));
                    } else {
                        const HSVClass hsv = art[i];
                        // Brightness runs from black in row 0 to double in the last row. With 3
                        // rows and a value of 120 the rows get 0, 120 and 240, so the middle row
                        // keeps the original color.
                        const unsigned value = unsigned(int64_t(hsv.Value) * 2 * row / (rows - 1));
                        entries[i] = uint8_t(Closest_At_Value(target, art[i], value));
                    }
                }
            }
            ShadeTable = shades;
            MidShade = shades + size_t(mid) * 256;
        } else {
            // Either allocation may have succeeded alone, so both are released. DarkenTable is
            // reset because the destructor deletes it again.
            delete[] shades;
            delete[] DarkenTable;
            DarkenTable = nullptr;
        }
    } else if (BytesPerPixel == 2) {
        auto* shades = new (std::nothrow) uint16_t[size_t(rows) * 256];
        if (shades != nullptr) {
            // When deferred, the 16-bit rows are allocated but not filled, so their entries must
            // be written before anything is drawn through them. The 8-bit branch fills its tables
            // regardless of this flag.
            if (!defer) {
                DSurface::Build_Shade_Tables(shades, rows, &art[0].Red);
            }
            ShadeTable = shades;
            MidShade = shades + size_t(mid) * 256;
        }
        HalfMask = DSurface::Half_Intensity_Mask;
        QuarterMask = DSurface::Quarter_Intensity_Mask;
    }
    // Has to come after the tables and masks are set, because Create_Blitters copies those
    // pointers and values into what the blitters are built from.
    if (!defer) {
        Create_Blitters();
    }
    Converters.Add(this);
}

ConvertClass::~ConvertClass()
{
    Destroy_Blitters();
    // The array must be deleted with the element type it was allocated with, and the pixel size is
    // what records that type.
    if (BytesPerPixel == 2) {
        delete[] static_cast<uint16_t*>(ShadeTable);
    } else {
        delete[] static_cast<uint8_t*>(ShadeTable);
    }
    delete[] DarkenTable;
    Converters.Delete(this);
}

Blitter* ConvertClass::Select_Blitter(ShapeFlags flags)
{
    // Creates the blitters on first use after deferred construction. Without a shade table nothing
    // is created, so the attempt repeats on each call and the result is null.
    if (Blitters[0] == nullptr) {
        Create_Blitters();
    }
    return Blitters[Frame_Mode(flags)];
}

RLEBlitter* ConvertClass::Select_RLE_Blitter(ShapeFlags flags)
{
    // Testing the frame array is enough, since Create_Blitters fills both arrays in one go.
    if (Blitters[0] == nullptr) {
        Create_Blitters();
    }
    return RLEBlitters[Packed_Mode(flags)];
}

void ConvertClass::Create_Blitters()
{
    // Deletes whatever the slots hold, so they must be null or owned before the first call. It
    // also leaves null the slots that the 8-bit functions do not fill.
    Destroy_Blitters();
    // A converter whose tables could not be made draws nothing.
    if (ShadeTable == nullptr) {
        return;
    }
    BlitterTables tables;
    // Points at the middle row, so translation without lighting gives normal brightness, while
    // ShadeBase gives access to all rows.
    tables.Translation = MidShade;
    tables.ShadeBase = ShadeTable;
    tables.ShadeCount = ShadeCount;
    // Passes the address of RemapTable rather than its current value, unlike the other tables,
    // whose pointers are copied here.
    tables.Remap = &RemapTable;
    tables.Darken = DarkenTable;
    tables.HalfMask = uint16_t(HalfMask);
    tables.QuarterMask = uint16_t(QuarterMask);
    if (BytesPerPixel == 2) {
        Fill_Frame_16(Blitters, tables);
        Fill_Packed_16(RLEBlitters, tables);
    } else if (BytesPerPixel == 1) {
        Fill_Frame_8(Blitters, tables);
        Fill_Packed_8(RLEBlitters, tables);
    }
}

void ConvertClass::Destroy_Blitters()
{
    for (Blitter*& blitter : Blitters) {
        delete blitter;
        blitter = nullptr;
    }
    for (RLEBlitter*& blitter : RLEBlitters) {
        delete blitter;
        blitter = nullptr;
    }
}

// The arguments describe the layout the entries are in now, while packing and masks come from
// DSurface. DSurface must therefore already be switched to the new layout when this is called.
void ConvertClass::Reformat_All(int old_red_right, int old_red_position, int old_green_right,
                                int old_green_position, int old_blue_right, int old_blue_position)
{
    // Each channel back to 8 bits in the old layout; the neighbouring
    // channel's bits above it fall off the top.
    const auto channel = [](unsigned pixel, int position, int right) {
        // With green 6 bits wide at position 5 and a right shift count of 2, pixel 0xFFE0 gives
        // 0x7FF, then 0x1FFC, and the mask leaves 0xFC. Low bits lost in the first packing are not
        // recovered.
        return int(((pixel >> position) << right) & 0xFF);
    };
    for (int32_t c = 0; c < Converters.Count(); ++c) {
        ConvertClass* converter = Converters[c];
        // 8-bit tables hold palette indices, which do not depend on the channel layout.
        if (converter->BytesPerPixel != 2 || converter->ShadeTable == nullptr) {
            continue;
        }
        auto* entries = static_cast<uint16_t*>(converter->ShadeTable);
        const size_t total = size_t(converter->ShadeCount) * 256;
        for (size_t i = 0; i < total; ++i) {
            const unsigned pixel = entries[i];
            entries[i] = DSurface::Pack_RGB(channel(pixel, old_red_position, old_red_right),
                                            channel(pixel, old_green_position, old_green_right),
                                            channel(pixel, old_blue_position, old_blue_right));
        }
        converter->HalfMask = DSurface::Half_Intensity_Mask;
        converter->QuarterMask = DSurface::Quarter_Intensity_Mask;
        // Existing blitters were built with the old masks, so they are replaced after the new
        // masks are stored. A deferred converter gets its blitters here too. Blitter pointers
        // obtained earlier from the Select methods are no longer valid afterwards.
        converter->Destroy_Blitters();
        converter->Create_Blitters();
    }
}
