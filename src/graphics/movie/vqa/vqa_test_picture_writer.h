#pragma once
#include <cstdint>
#include <vector>

// Picture f of a series, for movie tests and sample movies: squares of one
// color, stripes and noise that move from picture to picture, so that the
// encoder makes fills, repeated entries and single entries of them. 8-bit
// pixels, or little-endian 15-bit colors when pixel_bytes is 2.
std::vector<uint8_t> VQA_Test_Picture(uint32_t width, uint32_t height, uint32_t pixel_bytes, uint32_t f);
