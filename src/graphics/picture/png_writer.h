#pragma once
#include <cstdint>
#include <vector>

// A PNG picture for a person to look at: 8-bit RGB (colour type 2), no
// interlace. Layout:
//   the signature 89 50 4E 47 0D 0A 1A 0A;
//   chunks, each a big-endian uint32 length, four type letters, the data
//   and a big-endian CRC-32 of type and data: IHDR (width, height as uint32,
//   bit depth 8, colour type 2, compression 0, filter 0, interlace 0), one
//   IDAT with the zlib stream of the rows (each a filter byte 0 and width ×
//   3 bytes red, green, blue), and an empty IEND.
// Pixels are width × height 0xAARRGGBB values, top row first; alpha is
// ignored. Empty when the sizes are not positive or do not match the
// pixels, or compression fails.
std::vector<uint8_t> Build_PNG_Image(int32_t width, int32_t height, const std::vector<uint32_t>& pixels);
