#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/wide_char.h"

// Writers of the font files BitFont reads (layouts in bit_font.h), for test
// data and the demo data set.

struct FontGlyph {
    WideChar Code = 0;
    uint8_t Width = 0;              // the advance in pixels
    std::vector<uint8_t> Bitmap;    // rows × bytes per row, top row first, MSB leftmost
};

struct FontDescription {
    int32_t BytesPerRow = 1;
    int32_t Rows = 8;
    int32_t LineHeight = 8;
    int32_t HeaderValue = 0;        // the table form's spare header value
    std::vector<FontGlyph> Glyphs;  // glyph n is Glyphs[n − 1]; one glyph per code
};

// Table form: the full 65,536-entry map. A bitmap shorter than rows × bytes
// per row is padded with 0.
std::vector<uint8_t> Build_Table_Font(const FontDescription& font);
// Range form: glyphs are numbered in code order and each run of consecutive
// codes becomes one range record.
std::vector<uint8_t> Build_Range_Font(const FontDescription& font);

// GNU Unifont's .hex text: one "XXXX:bits" line per character, the bits 32
// hex digits (8 × 16 pixels) or 64 (16 × 16). Gives a font of 16 rows of two
// bytes, line height 16, each glyph as wide as its bits. Characters past
// U+FFFF are skipped; false (error tells why) for any other line, and for
// more glyphs than FontFile::MAX_GLYPH_COUNT.
bool Parse_Hex_Font(std::string_view text, FontDescription& font, std::string* error = nullptr);
// Reads a .hex file and writes it as a range-form font file, whole or not at
// all (ToolFile::Write). False, with "cannot read PATH: …" in error, for what
// ToolFile::Read refuses (a folder, a file above its bound) and a line longer
// than 256 characters; "cannot write PATH: …" when the font file cannot be
// written; else as Parse_Hex_Font.
bool Convert_Hex_Font(const char* hex_path, const char* font_path, std::string* error = nullptr);
