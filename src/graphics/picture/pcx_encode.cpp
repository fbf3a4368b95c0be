/*
 * Builds a complete PCX file in memory from raw pixels. Encode_PCX checks the sizes, fills the
 * header, then gathers each plane of each row into a line buffer that Pack run-length codes onto
 * the output. One-plane pictures end with their palette, which has to come last because the reader
 * takes it from the end of the file.
 */
#include "graphics/picture/pcx_encode.h"

#include <cstddef>

#include "foundation/byte_order.h"
#include "graphics/picture/pcx.h"

namespace {

// Runs of up to 63 equal bytes; a single byte below 0xC0 stays literal.
void Pack(std::vector<uint8_t>& out, const std::vector<uint8_t>& line)
{
    for (size_t i = 0; i < line.size();) {
        size_t run = 1;
        // The count has six bits, so 64 equal bytes become a run of 63 and a separate single byte.
        while (i + run < line.size() && run < 63 && line[i + run] == line[i]) {
            ++run;
        }
        // A lone byte of 0xC0 or more would read as a run count, so it gets a count of one: 7 7 7
        // 7 200 becomes 0xC4 7 0xC1 200.
        if (run > 1 || line[i] >= 0xC0) {
            out.push_back(uint8_t(0xC0 | run));
        }
        out.push_back(line[i]);
        i += run;
    }
}

}  // namespace

std::vector<uint8_t> Encode_PCX(const PCXPicture& picture)
{
    const int32_t per_line = picture.BytesPerLine != 0 ? picture.BytesPerLine : picture.Width;
    // The header stores height minus one, so 65536 rows still fit in 16 bits. The line length is
    // stored as it is, which limits the width to 65535 in effect.
    if (picture.Width < 1 || picture.Height < 1 || picture.Width > 65536 || picture.Height > 65536 ||
        (picture.Planes != 1 && picture.Planes != 3) || per_line < picture.Width || per_line > 65535 ||
        picture.Pixels.size() != size_t(picture.Width) * size_t(picture.Height) * size_t(picture.Planes)) {
        return {};
    }
    std::vector<uint8_t> out(PCXFile::HEADER_SIZE, 0);
    out[PCXFile::MANUFACTURER_AT] = 0x0A;
    out[PCXFile::VERSION_AT] = 5;
    out[PCXFile::ENCODING_AT] = 1;
    out[PCXFile::BITS_AT] = 8;
    // The minimum corner stays 0 from the zero fill, so the inclusive maximum is the size less
    // one: 319 for a width of 320.
    Write_LE16(&out[PCXFile::XMAX_AT], uint16_t(picture.Width - 1));
    Write_LE16(&out[PCXFile::YMAX_AT], uint16_t(picture.Height - 1));
    Write_LE16(&out[12], 72);  // resolution
    Write_LE16(&out[14], 72);
    out[PCXFile::PLANES_AT] = uint8_t(picture.Planes);
    Write_LE16(&out[PCXFile::BYTES_PER_LINE_AT], uint16_t(per_line));
    Write_LE16(&out[68], 1);  // color palette

    std::vector<uint8_t> line;
    for (int32_t y = 0; y < picture.Height; ++y) {
        for (int32_t plane = 0; plane < picture.Planes; ++plane) {
            // Refilling with zeros clears the padding past the width, which the previous line's
            // coding must not leak into.
            line.assign(size_t(per_line), 0);
            for (int32_t x = 0; x < picture.Width; ++x) {
                // Turns interleaved colors into separate planes: with three planes, green of
                // column 2 in the top row is Pixels[7].
                line[size_t(x)] =
                    picture.Pixels[(size_t(y) * size_t(picture.Width) + size_t(x)) * size_t(picture.Planes) +
                                   size_t(plane)];
            }
            Pack(out, line);
        }
    }
    if (picture.Planes == 1) {
        out.push_back(0x0C);
        for (const RGBClass& color : picture.Palette.Entries) {
            out.push_back(color.Red);
            out.push_back(color.Green);
            out.push_back(color.Blue);
        }
    }
    return out;
}
