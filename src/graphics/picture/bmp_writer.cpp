/*
 * Builds a complete BMP file in memory from palette indices, appending headers, color table and
 * padded rows to one byte vector in file order; the sizes are worked out beforehand because the
 * header that holds them comes first.
 */
#include "graphics/picture/bmp_writer.h"

#include <cstddef>

#include "foundation/byte_order.h"

std::vector<uint8_t> Build_BMP_Image(int32_t width, int32_t height, const std::vector<uint8_t>& pixels,
                                     const PaletteClass& palette, int32_t bit_count)
{
    // The bit count limit also keeps the palette index below 256.
    if (width < 1 || height < 1 || bit_count < 1 || bit_count > 8 ||
        pixels.size() != size_t(width) * size_t(height)) {
        return {};
    }
    const uint32_t colors = 1u << bit_count;
    // Rounds up to a multiple of 4: width 5 gives (5 + 3) & ~3 = 8, and width 8 stays 8.
    const uint32_t stride = (uint32_t(width) + 3) & ~3u;
    // At 8 bits the table has 256 entries, so the pixels start at 54 + 4 * 256 = 1078.
    const uint32_t pixel_offset = 54 + 4 * colors;
    const uint32_t file_size = pixel_offset + stride * uint32_t(height);

    std::vector<uint8_t> out;
    out.reserve(file_size);
    out.push_back('B');
    out.push_back('M');
    Append_LE32(out, file_size);
    Append_LE32(out, 0);
    Append_LE32(out, pixel_offset);
    Append_LE32(out, 40);
    Append_LE32(out, uint32_t(width));
    Append_LE32(out, uint32_t(height));
    Append_LE16(out, 1);
    Append_LE16(out, uint16_t(bit_count));
    Append_LE32(out, 0);  // no compression
    Append_LE32(out, stride * uint32_t(height));
    Append_LE32(out, 2835);  // 72 dots per inch
    Append_LE32(out, 2835);
    Append_LE32(out, colors);
    Append_LE32(out, 0);
    for (uint32_t i = 0; i < colors; ++i) {
        const RGBClass& color = palette[int(i)];
        out.push_back(color.Blue);
        out.push_back(color.Green);
        out.push_back(color.Red);
        out.push_back(0);
    }
    for (int32_t y = height - 1; y >= 0; --y) {
        const uint8_t* row = &pixels[size_t(y) * size_t(width)];
        out.insert(out.end(), row, row + width);
        // Width 5 adds 3 bytes, which keeps the row at the stride counted in file_size.
        out.resize(out.size() + (stride - uint32_t(width)), 0);
    }
    return out;
}
