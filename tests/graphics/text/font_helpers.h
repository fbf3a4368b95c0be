#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "graphics/text/bit_font.h"
#include "graphics/text/font_writer.h"
#include "io/file/ram_file.h"

// A glyph of one byte per row, rows written as bytes.
inline FontGlyph Glyph(WideChar code, uint8_t width, std::initializer_list<uint8_t> rows)
{
    FontGlyph glyph;
    glyph.Code = code;
    glyph.Width = width;
    glyph.Bitmap.assign(rows.begin(), rows.end());
    return glyph;
}

// One byte per row, two rows, line height 3.
inline FontDescription Small_Font(std::initializer_list<FontGlyph> glyphs)
{
    FontDescription font;
    font.BytesPerRow = 1;
    font.Rows = 2;
    font.LineHeight = 3;
    font.Glyphs.assign(glyphs.begin(), glyphs.end());
    return font;
}

// Loads font file bytes through the file interface.
inline bool Load_Font_Bytes(BitFont& font, std::vector<uint8_t> bytes)
{
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    return font.Load(file);
}
