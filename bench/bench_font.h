/*
 * Draws the glyphs for codes 32 to 126 from a generator with a fixed seed, packs them with
 * Build_Range_Font and loads the bytes into the caller's font through an in-memory file, so every
 * run prints the same shapes.
 */
#pragma once
// An 8 × 16 font of printable ASCII, 16 rows of about half the pixels set.
#include <cstdint>
#include <vector>

#include "graphics/text/bit_font.h"
#include "graphics/text/font_writer.h"
#include "io/file/ram_file.h"

inline void Load_Bench_Font(BitFont& font)
{
    FontDescription description;
    description.BytesPerRow = 1;
    description.Rows = 16;
    description.LineHeight = 16;
    uint32_t seed = 99;
    for (WideChar c = 32; c < 127; ++c) {
        FontGlyph glyph;
        glyph.Code = c;
        glyph.Width = 8;
        for (int row = 0; row < 16; ++row) {
            seed = seed * 1664525u + 1013904223u;
            // Takes the top byte because the low bits of such a generator repeat after short
            // periods.
            glyph.Bitmap.push_back(uint8_t(seed >> 24));
        }
        description.Glyphs.push_back(glyph);
    }
    std::vector<uint8_t> bytes = Build_Range_Font(description);
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    font.Load(file);
}
