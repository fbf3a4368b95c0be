/*
 * Builds font files in the two layouts of bit_font.h and converts .hex text into the range form.
 * Parsing fills a FontDescription with glyphs sorted by code and free of duplicates; the builders
 * turn such a description into bytes, header first, then the code mapping, then the glyph block.
 * Both share the helpers for the common header fields and for single glyphs, so a change there
 * alters both forms.
 */
#include "graphics/text/font_writer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/byte_order.h"
#include "foundation/hex_digit.h"
#include "graphics/text/bit_font.h"
#include "io/file/tool_file_writer.h"

namespace {

// A glyph line is at most 8 + 1 + 64 characters; the rest leaves room for
// trailing blanks.
constexpr size_t HEX_LINE_MAX = 256;

// The .hex text within the tools' read bound, and no line longer than a
// glyph line with its blanks. False with error told otherwise.
bool Read_Hex_Text(const char* path, std::string& text, std::string& error)
{
    if (!ToolFile::Read(path, text, error)) {
        return false;
    }
    // The end of the text closes the last line when no newline does. A text ending in a newline
    // gives one more, empty line, which passes. A CR counts toward the length.
    size_t line_start = 0;
    for (int line = 1; line_start <= text.size(); ++line) {
        const size_t end = std::min(text.find('\n', line_start), text.size());
        if (end - line_start > HEX_LINE_MAX) {
            error = std::string("cannot read ") + path + ": line " + std::to_string(line) + " is longer than " +
                    std::to_string(HEX_LINE_MAX) + " characters";
            return false;
        }
        line_start = end + 1;
    }
    return true;
}

int32_t Glyph_Size(const FontDescription& font)
{
    return 1 + font.BytesPerRow * font.Rows;
}

// Emits exactly Glyph_Size bytes whatever the bitmap's length, padding a short one and cutting a
// long one. Readers find glyph n by multiplication, so one glyph of another size would shift all
// that follow.
void Put_Glyph(std::vector<uint8_t>& out, const FontDescription& font, const FontGlyph& glyph)
{
    const size_t bitmap = size_t(font.BytesPerRow) * size_t(font.Rows);
    out.push_back(glyph.Width);
    for (size_t i = 0; i < bitmap; ++i) {
        out.push_back(i < glyph.Bitmap.size() ? glyph.Bitmap[i] : 0);
    }
}

// Fills the fields at 8 to 24, so out must already hold a full header of either form.
void Put_Shape(std::vector<uint8_t>& out, const FontDescription& font, uint32_t glyph_count)
{
    Write_LE32(&out[FontFile::BYTES_PER_ROW_AT], uint32_t(font.BytesPerRow));
    Write_LE32(&out[FontFile::ROWS_AT], uint32_t(font.Rows));
    Write_LE32(&out[FontFile::LINE_HEIGHT_AT], uint32_t(font.LineHeight));
    Write_LE32(&out[FontFile::GLYPH_COUNT_AT], glyph_count);
    Write_LE32(&out[FontFile::GLYPH_SIZE_AT], uint32_t(Glyph_Size(font)));
}

}  // namespace

std::vector<uint8_t> Build_Table_Font(const FontDescription& font)
{
    std::vector<uint8_t> out(FontFile::TABLE_HEADER_SIZE, 0);
    std::memcpy(out.data(), FontFile::TABLE_TAG, 4);
    Write_LE32(&out[FontFile::HEADER_VALUE_AT], uint32_t(font.HeaderValue));
    Put_Shape(out, font, uint32_t(font.Glyphs.size()));
    std::vector<uint16_t> map(FontFile::MAP_ENTRIES, 0);
    for (size_t n = 0; n < font.Glyphs.size(); ++n) {
        // Entry 0 means no glyph, so numbers start at 1: the glyph at index 0 with code 0x41 gives
        // map[0x41] = 1. The number must fit 16 bits, which limits the list to 65,535 glyphs.
        map[font.Glyphs[n].Code] = uint16_t(n + 1);
    }
    for (const uint16_t glyph : map) {
        Append_LE16(out, glyph);
    }
    for (const FontGlyph& glyph : font.Glyphs) {
        Put_Glyph(out, font, glyph);
    }
    return out;
}

std::vector<uint8_t> Build_Range_Font(const FontDescription& font)
{
    std::vector<const FontGlyph*> sorted;
    for (const FontGlyph& glyph : font.Glyphs) {
        sorted.push_back(&glyph);
    }
    // Sorting pointers leaves the caller's list untouched. Equal codes keep their given order; the
    // second one cannot extend a range and opens a new one, which overrides the earlier, so the
    // last glyph given wins.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FontGlyph* a, const FontGlyph* b) { return a->Code < b->Code; });
    struct Range {
        uint32_t FirstGlyph;
        uint32_t First;
        uint32_t Last;
    };
    std::vector<Range> ranges;
    for (size_t n = 0; n < sorted.size(); ++n) {
        const uint32_t code = sorted[n]->Code;
        // Codes 0x41, 0x42, 0x61 give the ranges {0, 0x41, 0x42} and {2, 0x61, 0x61}; the glyph
        // block then starts at 36 + 2 × 12 = 60.
        if (!ranges.empty() && ranges.back().Last + 1 == code) {
            ranges.back().Last = code;
        } else {
            ranges.push_back({uint32_t(n), code, code});
        }
    }
    const uint32_t ranges_at = FontFile::RANGE_HEADER_SIZE;
    const uint32_t glyphs_at = ranges_at + uint32_t(ranges.size()) * FontFile::RANGE_RECORD_SIZE;

    std::vector<uint8_t> out(FontFile::RANGE_HEADER_SIZE, 0);
    std::memcpy(out.data(), FontFile::RANGE_TAG, 4);
    Put_Shape(out, font, uint32_t(sorted.size()));
    // The count takes the place the table form uses for its header value, so HeaderValue is not
    // stored in this form.
    Write_LE32(&out[FontFile::RANGE_COUNT_AT], uint32_t(ranges.size()));
    Write_LE32(&out[FontFile::RANGES_OFFSET_AT], ranges_at);
    Write_LE32(&out[FontFile::GLYPHS_OFFSET_AT], glyphs_at);
    for (const Range& range : ranges) {
        Append_LE16(out, uint16_t(range.FirstGlyph));
        Append_LE16(out, 0);
        Append_LE32(out, range.First);
        Append_LE32(out, range.Last);
    }
    // Must follow the sorted order, because FirstGlyph is an index into it.
    for (const FontGlyph* glyph : sorted) {
        Put_Glyph(out, font, *glyph);
    }
    return out;
}

bool Parse_Hex_Font(std::string_view text, FontDescription& font, std::string* error)
{
    // Drops whatever the caller's description held. After a false return it may contain the glyphs
    // parsed so far.
    font = FontDescription();
    font.BytesPerRow = 2;
    font.Rows = 16;
    font.LineHeight = 16;
    int line_number = 0;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++line_number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        const size_t colon = line.find(':');
        const std::string_view code_text = line.substr(0, colon);
        const std::string_view bits = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
        uint32_t code = 0;
        // Eight hex digits are the most that fit the 32-bit code. A line without a colon has empty
        // bits and fails here on their size.
        bool good = !code_text.empty() && code_text.size() <= 8 && (bits.size() == 32 || bits.size() == 64);
        for (const char c : code_text) {
            good = good && Hex_Digit(c) >= 0;
            code = code << 4 | uint32_t(std::max(Hex_Digit(c), 0));
        }
        for (const char c : bits) {
            good = good && Hex_Digit(c) >= 0;
        }
        if (!good) {
            if (error != nullptr) {
                *error = "line " + std::to_string(line_number) + " is not a .hex glyph";
            }
            return false;
        }
        // Tested only after the syntax, so a malformed line fails even when its code would be
        // skipped.
        if (code > 0xFFFF) {
            continue;
        }
        const size_t per_row = bits.size() / 32;  // bytes of one row: 1 or 2
        FontGlyph glyph;
        glyph.Code = WideChar(code);
        glyph.Width = uint8_t(per_row * 8);
        glyph.Bitmap.assign(32, 0);
        for (size_t row = 0; row < 16; ++row) {
            for (size_t b = 0; b < per_row; ++b) {
                const size_t at = (row * per_row + b) * 2;
                // Rows are stored two bytes wide for both sizes. Row 3 of a narrow glyph takes
                // digits 6 and 7 into Bitmap[6] and leaves Bitmap[7] at 0; in a wide glyph digits
                // 14 and 15 fill Bitmap[7].
                glyph.Bitmap[row * 2 + b] = uint8_t(Hex_Digit(bits[at]) << 4 | Hex_Digit(bits[at + 1]));
            }
        }
        font.Glyphs.push_back(std::move(glyph));
    }
    // A code given twice keeps its last glyph.
    std::stable_sort(font.Glyphs.begin(), font.Glyphs.end(),
                     [](const FontGlyph& a, const FontGlyph& b) { return a.Code < b.Code; });
    std::vector<FontGlyph> unique;
    for (FontGlyph& glyph : font.Glyphs) {
        if (!unique.empty() && unique.back().Code == glyph.Code) {
            unique.back() = std::move(glyph);
        } else {
            unique.push_back(std::move(glyph));
        }
    }
    font.Glyphs = std::move(unique);
    // Glyph numbers are 16-bit and 0 means none.
    if (font.Glyphs.size() > size_t(FontFile::MAX_GLYPH_COUNT)) {
        if (error != nullptr) {
            *error = std::to_string(font.Glyphs.size()) + " glyphs, more than the " +
                     std::to_string(FontFile::MAX_GLYPH_COUNT) + " a font file can number";
        }
        return false;
    }
    return true;
}

bool Convert_Hex_Font(const char* hex_path, const char* font_path, std::string* error)
{
    std::string text;
    std::string why;
    FontDescription font;
    // The steps run left to right and stop at the first failure, so the font file is not touched
    // unless the whole text was read and parsed.
    if (!Read_Hex_Text(hex_path, text, why) || !Parse_Hex_Font(text, font, &why) ||
        !ToolFile::Write(font_path, Build_Range_Font(font), why)) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    }
    return true;
}
