#pragma once
#include <cstdint>
#include <vector>

#include "graphics/color/palette.h"

// A BMP of one byte per pixel, as the online service hands pictures over:
// the 14-byte file header, a 40-byte information header, a color table of
// 2^bit count entries (blue, green, red, 0) from the palette, then the rows
// bottom row first, each padded with 0 to a multiple of 4 bytes. Pixels are
// Width × Height indices, top row first. Empty when the sizes do not match.
std::vector<uint8_t> Build_BMP_Image(int32_t width, int32_t height, const std::vector<uint8_t>& pixels,
                                     const PaletteClass& palette, int32_t bit_count = 8);
