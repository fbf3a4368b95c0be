#include "graphics/picture/bmp_writer.h"

#include <cstddef>

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace

std::vector<uint8_t> Build_BMP_Image(int32_t width, int32_t height, const std::vector<uint8_t>& pixels,
                                     const PaletteClass& palette, int32_t bit_count)
{
    if (width < 1 || height < 1 || bit_count < 1 || bit_count > 8 ||
        pixels.size() != size_t(width) * size_t(height)) {
        return {};
    }
    const uint32_t colors = 1u << bit_count;
    const uint32_t stride = (uint32_t(width) + 3) & ~3u;
    const uint32_t pixel_offset = 54 + 4 * colors;
    const uint32_t file_size = pixel_offset + stride * uint32_t(height);

    std::vector<uint8_t> out;
    out.reserve(file_size);
    out.push_back('B');
    out.push_back('M');
    Put32(out, file_size);
    Put32(out, 0);
    Put32(out, pixel_offset);
    Put32(out, 40);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height));
    Put16(out, 1);
    Put16(out, uint32_t(bit_count));
    Put32(out, 0);  // no compression
    Put32(out, stride * uint32_t(height));
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, colors);
    Put32(out, 0);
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
        out.resize(out.size() + (stride - uint32_t(width)), 0);
    }
    return out;
}
