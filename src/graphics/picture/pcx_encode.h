#pragma once
#include <cstdint>
#include <vector>

#include "graphics/color/palette.h"

// Writer of PCX pictures in the layout Read_PCX_File reads, for test data
// and the demo data set.
struct PCXPicture {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Planes = 1;        // 1: palette indices, 3: red, green, blue
    int32_t BytesPerLine = 0;  // bytes of one plane of a line; 0: the width
    // Planes 1: Width × Height indices; planes 3: Width × Height red, green,
    // blue triplets. Rows top first.
    std::vector<uint8_t> Pixels;
    PaletteClass Palette;      // written after the data of a one-plane picture
};

// The file's bytes: the header, every line run-length coded on its own (the
// padding of a line is 0) and, for one plane, the marker 0x0C and the
// palette. Empty when the sizes do not fit the format or the pixels.
std::vector<uint8_t> Encode_PCX(const PCXPicture& picture);
