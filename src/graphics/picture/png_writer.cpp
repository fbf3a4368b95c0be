/*
 * Builds a PNG file in memory from 32-bit pixels. Build_PNG_Image lays out the raw rows,
 * compresses them with zlib and wraps the results in chunks, for which Put_Chunk adds the length
 * and checksum.
 */
#include "graphics/picture/png_writer.h"

#include <zlib.h>

#include <cstring>

namespace {

void Put_Big(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(uint8_t(value >> shift));
    }
}

void Put_Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    Put_Big(out, uint32_t(data.size()));
    // Marked after the length, since the checksum covers the type and data but not the length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, uInt(out.size() - start));
    Put_Big(out, uint32_t(crc));
}

}  // namespace

std::vector<uint8_t> Build_PNG_Image(int32_t width, int32_t height, const std::vector<uint32_t>& pixels)
{
    // A row takes three bytes a pixel plus one filter byte. Dividing the limit by the height tests
    // that the total fits 32 bits without computing a product that could overflow.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) ||
        size_t(width) * 3 + 1 > size_t(UINT32_MAX) / size_t(height)) {
        return {};
    }
    std::vector<uint8_t> rows;
    rows.reserve((size_t(width) * 3 + 1) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        // Filter type 0: the row's bytes are stored unchanged.
        rows.push_back(0);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
            // Pixels are 0xRRGGBB; the top eight bits are ignored.
            rows.push_back(uint8_t(pixel >> 16));
            rows.push_back(uint8_t(pixel >> 8));
            rows.push_back(uint8_t(pixel));
        }
    }
    // Goes into compress2 as the buffer's capacity and comes back as the bytes used, so the buffer
    // is trimmed afterwards.
    uLongf packed_size = compressBound(uLong(rows.size()));
    std::vector<uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, rows.data(), uLong(rows.size()), Z_BEST_COMPRESSION) != Z_OK) {
        return {};
    }
    packed.resize(packed_size);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    Put_Big(header, uint32_t(width));
    Put_Big(header, uint32_t(height));
    // Eight bits a channel, color type 2 (red, green, blue), then standard compression and
    // filtering, not interlaced.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    Put_Chunk(out, "IHDR", header);
    Put_Chunk(out, "IDAT", packed);
    Put_Chunk(out, "IEND", {});
    return out;
}
