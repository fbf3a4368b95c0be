/*
 * Builds tinted palette rows and brightens rectangles of 16-bit pixels, with separate routines for
 * each known bit layout. The exported row and rectangle functions are thin wrappers that fix the
 * packing; the work is done in Build_Row and Brighten, which take the packing or unpacking step as
 * a parameter. Channels are handled as 8-bit values and cut to their field width on packing.
 * Pixel_Format_Kind gives the number by which a caller picks the matching routine. Nothing here
 * keeps state between calls.
 */
#include "graphics/blit/pixel16.h"

#include <algorithm>

#include "graphics/surface/dsurface.h"
#include "graphics/color/palette.h"

namespace {

// Field positions and widths of one 16-bit layout, built into each routine so
// that no pixel is shifted by a variable amount.
struct Layout {
    // Low is a field's lowest bit, counted from bit 0, and Bits its width. Fields must not
    // overlap, because Pack joins them with OR.
    int RedLow, RedBits, GreenLow, GreenBits, BlueLow, BlueBits;
};

constexpr Layout Layout555{10, 5, 5, 5, 0, 5};
constexpr Layout Layout556{11, 5, 6, 5, 0, 6};
constexpr Layout Layout565{11, 5, 5, 6, 0, 5};
constexpr Layout Layout655{10, 6, 5, 5, 0, 5};

template <int Low, int Bits>
inline unsigned Pack_Field(unsigned channel)
{
    // In 5-6-5, red 200 drops 3 bits to 25 and moves up 11 to 51200. A channel above 255 would
    // spill out of its field, so callers clamp first.
    return (channel >> (8 - Bits)) << Low;
}

template <int Low, int Bits>
inline unsigned Unpack_Field(unsigned pixel)
{
    // The dropped low bits come back as zeros: a 5-bit field of 31 gives 248, not 255.
    return ((pixel >> Low) & ((1u << Bits) - 1)) << (8 - Bits);
}

template <Layout L>
inline uint16_t Pack(unsigned red, unsigned green, unsigned blue)
{
    return uint16_t(Pack_Field<L.RedLow, L.RedBits>(red) | Pack_Field<L.GreenLow, L.GreenBits>(green) |
                    Pack_Field<L.BlueLow, L.BlueBits>(blue));
}

inline unsigned Scale(unsigned channel, uint32_t factor)
{
    // The product is 64-bit so that a large factor cannot wrap before the clamp: 200 at 98304
    // (1.5) is 300, held to 255.
    return unsigned(std::min<uint64_t>(255, (uint64_t(channel) * factor) >> 16));
}

template <typename PackFn>
void Build_Row(const PaletteClass& palette, uint16_t* row, uint32_t red, uint32_t green, uint32_t blue,
               uint32_t unlit, const uint8_t* lit_mask, PackFn pack)
{
    // A null row or mask ends the call with nothing written.
    if (row == nullptr || lit_mask == nullptr) {
        return;
    }
    // Index 0 is the transparent color, so it stays 0 whatever the palette or mask holds.
    row[0] = 0;
    for (int i = 1; i < 256; ++i) {
        const RGBClass& color = palette[i];
        if (lit_mask[i] != 0) {
            row[i] = pack(Scale(color.Red, red), Scale(color.Green, green), Scale(color.Blue, blue));
        } else {
            row[i] = pack(Scale(color.Red, unlit), Scale(color.Green, unlit), Scale(color.Blue, unlit));
        }
    }
}

template <Layout L>
void Build_Row_Of(const PaletteClass& palette, uint16_t* row, uint32_t red, uint32_t green, uint32_t blue,
                  uint32_t unlit, const uint8_t* lit_mask)
{
    Build_Row(palette, row, red, green, blue, unlit, lit_mask, Pack<L>);
}

inline unsigned Brighten_Channel(unsigned x, unsigned light)
{
    // The sum can reach nearly twice x, so it is clamped before packing: 200 under light 128 gives
    // 300, held to 255.
    return std::min(255u, x + ((x * light) >> 8));
}

// Walks the rectangle and brightens every lit pixel; `unpack` gives a
// pixel's channels as red8 << 16 | green8 << 8 | blue8.
template <Layout L, typename UnpackFn>
void Brighten(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width, int height,
              UnpackFn unpack)
{
    if (light_map == nullptr || dest == nullptr) {
        return;
    }
    for (int y = 0; y < height; ++y) {
        // Pitches count bytes, so dest is stepped as bytes and then read as 16-bit pixels;
        // stepping the uint16_t pointer itself would move twice as far.
        const uint8_t* light = light_map + intptr_t(y) * light_pitch;
        auto* pixels = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(dest) + intptr_t(y) * dest_pitch);
        for (int x = 0; x < width; ++x) {
            const unsigned a = light[x];
            if (a == 0) {
                // A skipped pixel keeps even a bit outside the layout's fields, such as the top
                // bit of 5-5-5, which repacking would clear.
                continue;
            }
            const uint32_t rgb = unpack(pixels[x]);
            // Packing truncates, so a weak light may change nothing: a 5-bit channel of 200 under
            // light 5 becomes 203, which packs to 25 again.
            pixels[x] = Pack<L>(Brighten_Channel((rgb >> 16) & 0xFF, a), Brighten_Channel((rgb >> 8) & 0xFF, a),
                                Brighten_Channel(rgb & 0xFF, a));
        }
    }
}

template <Layout L>
void Brighten_Shifted(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width,
                      int height)
{
    Brighten<L>(light_map, dest, light_pitch, dest_pitch, width, height, [](unsigned p) {
        return uint32_t(Unpack_Field<L.RedLow, L.RedBits>(p) << 16 | Unpack_Field<L.GreenLow, L.GreenBits>(p) << 8 |
                        Unpack_Field<L.BlueLow, L.BlueBits>(p));
    });
}

template <Layout L>
void Brighten_Table(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width,
                    int height, const uint32_t* table)
{
    if (table == nullptr) {
        return;
    }
    // The table must have been made for layout L, since the result is packed in L whatever format
    // the table assumed.
    Brighten<L>(light_map, dest, light_pitch, dest_pitch, width, height, [table](unsigned p) { return table[p]; });
}

}  // namespace

int Pixel_Format_Kind()
{
    if (DSurface::Get_Pixel_Format_Code() >= 0) {
        return DSurface::Get_Pixel_Format_Code();
    }
    // The 6-5-5 layout has no format code of its own.
    if (DSurface::Get_Red_Low_Bit() == 10 && DSurface::Get_Red_Dropped_Bits() == 2 &&
        DSurface::Get_Green_Low_Bit() == 5 && DSurface::Get_Green_Dropped_Bits() == 3 &&
        DSurface::Get_Blue_Low_Bit() == 0 && DSurface::Get_Blue_Dropped_Bits() == 3) {
        // These shifts are the ones of Layout655: red, for instance, keeps 8 - 2 = 6 bits from bit
        // 10 up.
        return 3;
    }
    return -1;
}

void Build_Lit_Row_555(const PaletteClass& palette, uint16_t* row, uint32_t red, uint32_t green, uint32_t blue,
                       uint32_t unlit, const uint8_t* lit_mask)
{
    Build_Row_Of<Layout555>(palette, row, red, green, blue, unlit, lit_mask);
}

void Build_Lit_Row_556(const PaletteClass& palette, uint16_t* row, uint32_t red, uint32_t green, uint32_t blue,
                       uint32_t unlit, const uint8_t* lit_mask)
{
    Build_Row_Of<Layout556>(palette, row, red, green, blue, unlit, lit_mask);
}

void Build_Lit_Row_565(const PaletteClass& palette, uint16_t* row, uint32_t red, uint32_t green, uint32_t blue,
                       uint32_t unlit, const uint8_t* lit_mask)
{
    Build_Row_Of<Layout565>(palette, row, red, green, blue, unlit, lit_mask);
}

void Build_Lit_Row_655(const PaletteClass& palette, uint16_t* row, uint32_t red, uint32_t green, uint32_t blue,
                       uint32_t unlit, const uint8_t* lit_mask)
{
    Build_Row_Of<Layout655>(palette, row, red, green, blue, unlit, lit_mask);
}

void Build_Lit_Row(const PaletteClass& palette, uint16_t* row, uint32_t red, uint32_t green, uint32_t blue,
                   uint32_t unlit, const uint8_t* lit_mask)
{
    // The screen's own packer takes the place of Pack, since no Layout is fixed at compile time
    // here.
    Build_Row(palette, row, red, green, blue, unlit, lit_mask,
              [](unsigned r, unsigned g, unsigned b) { return DSurface::Pack_RGB(int(r), int(g), int(b)); });
}

void Brighten_Rect_555(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width,
                       int height)
{
    Brighten_Shifted<Layout555>(light_map, dest, light_pitch, dest_pitch, width, height);
}

void Brighten_Rect_556(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width,
                       int height)
{
    Brighten_Shifted<Layout556>(light_map, dest, light_pitch, dest_pitch, width, height);
}

void Brighten_Rect_565(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width,
                       int height)
{
    Brighten_Shifted<Layout565>(light_map, dest, light_pitch, dest_pitch, width, height);
}

void Brighten_Rect_655(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width,
                       int height)
{
    Brighten_Shifted<Layout655>(light_map, dest, light_pitch, dest_pitch, width, height);
}

void Brighten_Rect_MMX_555(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width,
                           int height, const uint32_t* unpack_table)
{
    // Plain C++ despite the name; it differs from Brighten_Rect_555 just in taking the channels
    // from the table, and a null table leaves the rectangle unchanged.
    Brighten_Table<Layout555>(light_map, dest, light_pitch, dest_pitch, width, height, unpack_table);
}

void Brighten_Rect_MMX_556(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width,
                           int height, const uint32_t* unpack_table)
{
    Brighten_Table<Layout556>(light_map, dest, light_pitch, dest_pitch, width, height, unpack_table);
}

void Brighten_Rect_MMX_565(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width,
                           int height, const uint32_t* unpack_table)
{
    Brighten_Table<Layout565>(light_map, dest, light_pitch, dest_pitch, width, height, unpack_table);
}

void Brighten_Rect_MMX_655(const uint8_t* light_map, uint16_t* dest, int light_pitch, int dest_pitch, int width,
                           int height, const uint32_t* unpack_table)
{
    Brighten_Table<Layout655>(light_map, dest, light_pitch, dest_pitch, width, height, unpack_table);
}
