#pragma once
#include <cstdint>
#include <memory>

#include "foundation/wide_char.h"

class FileClass;
struct RECT;

// Font files, little-endian, in one of two forms told apart by the first four
// bytes. The fields at 8 to 24 sit at the same place in both forms.
//
// Table form, a 28-byte header:
//    0  "fonT"
//    4  uint32 header value (kept, not used for drawing)
//    8  uint32 bytes per glyph row
//   12  uint32 glyph rows
//   16  uint32 line height
//   20  uint32 glyph count
//   24  uint32 glyph size in bytes (1 width byte + rows × bytes per row, or more)
// then 65,536 uint16 glyph numbers, one per UTF-16 code unit (0: no glyph),
// then the glyph block of glyph count × glyph size bytes.
//
// Range form, a 36-byte header:
//    0  "FoNt"
//    4  uint32 range record count
//    8  to 24 as in the table form, except that the glyph count at 20 is not
//       read: it is the number of codes the ranges map
//   28  uint32 file offset of the range records
//   32  uint32 file offset of the glyph block
// Range record, 12 bytes: uint16 first glyph (from 0), 2 spare bytes, uint32
// first code, uint32 last code (inclusive); codes first..last get glyph
// numbers first glyph + 1, + 2, ... A later range overrides an earlier one.
//
// Glyph n (from 1) is bytes (n − 1) × size .. n × size − 1 of the block: the
// width (the advance), then the rows from the top, most significant bit
// leftmost, a set bit being a pixel of the character.
namespace FontFile {
inline constexpr uint8_t TABLE_TAG[4] = {'f', 'o', 'n', 'T'};
inline constexpr uint8_t RANGE_TAG[4] = {'F', 'o', 'N', 't'};
inline constexpr int32_t TABLE_HEADER_SIZE = 28;
inline constexpr int32_t RANGE_HEADER_SIZE = 36;
inline constexpr int32_t RANGE_RECORD_SIZE = 12;
inline constexpr int32_t MAP_ENTRIES = 65536;
inline constexpr int32_t HEADER_VALUE_AT = 4;
inline constexpr int32_t RANGE_COUNT_AT = 4;
inline constexpr int32_t BYTES_PER_ROW_AT = 8;
inline constexpr int32_t ROWS_AT = 12;
inline constexpr int32_t LINE_HEIGHT_AT = 16;
inline constexpr int32_t GLYPH_COUNT_AT = 20;
inline constexpr int32_t GLYPH_SIZE_AT = 24;
inline constexpr int32_t RANGES_OFFSET_AT = 28;
inline constexpr int32_t GLYPHS_OFFSET_AT = 32;
// Limits of what a loader accepts: glyphs up to 256 pixels wide and high.
inline constexpr int32_t MAX_BYTES_PER_ROW = 32;
inline constexpr int32_t MAX_ROWS = 256;
inline constexpr int32_t MAX_LINE_HEIGHT = 1024;
inline constexpr int32_t MAX_GLYPH_COUNT = 65535;
inline constexpr int32_t MAX_GLYPH_SIZE = 1 + MAX_BYTES_PER_ROW * MAX_ROWS + 256;
}  // namespace FontFile

// A loaded font.
struct BitFontData {
    int32_t HeaderValue = 0;
    int32_t BytesPerRow = 0;
    int32_t Rows = 0;
    int32_t LineHeight = 0;
    int32_t GlyphCount = 0;
    int32_t GlyphSize = 0;
    std::unique_ptr<uint16_t[]> Map;   // FontFile::MAP_ENTRIES glyph numbers
    std::unique_ptr<uint8_t[]> Glyphs; // GlyphCount × GlyphSize bytes
    int32_t CharCount = 0;             // characters with a glyph
};

// The bitmap font of the interface texts with its printing state (color,
// clip rectangle, tab stops); BitText prints with it.
class BitFont {
public:
    // An empty font: measures everything as 0 and prints nothing.
    BitFont();
    // Loads the font file through the archives first.
    explicit BitFont(const char* file_name);
    BitFont(const BitFont&) = delete;
    BitFont& operator=(const BitFont&) = delete;
    virtual ~BitFont();

    // Replaces the font by the one in the file (opened and closed here).
    // Glyph numbers past the glyph count are dropped (the character then has
    // no glyph); codes outside the 16-bit range are ignored. False, with no
    // font data, when the file is missing, short or out of limits.
    bool Load(FileClass& file);
    bool Is_Loaded() const { return Data != nullptr; }

    // Colors are pixels of the display's 16-bit format; each setter returns
    // the previous value. The second color and the first flag are kept for
    // callers; drawing does not use them.
    uint16_t Set_Color(uint16_t color);
    uint16_t Set_Second_Color(uint16_t color);
    bool Set_First_Flag(bool flag);
    // The clipping switch; returns its previous value.
    bool Reset_Clip(bool clip);
    // Edges inclusive: x, y, x + width − 1, y + height − 1.
    void Set_Clip_Rect(int left, int top, int right, int bottom);
    // The same four edges from a window rectangle's fields.
    void Set_Clip_Rect(const RECT& rect);
    void Set_Tab_Origin(int x) { TabOrigin = x; }

    // The width byte of ch's glyph; 0 without font or glyph.
    int Char_Width(WideChar ch) const;
    // ch's glyph (width byte, then rows), or null.
    const uint8_t* Glyph_Data(WideChar ch) const;
    // The glyph that is drawn for ch: its own, else the fallback, else null.
    const uint8_t* Drawn_Glyph(WideChar ch) const;
    // How far ch moves the pen: its drawn glyph's width plus the spacing; 0
    // when there is nothing to draw.
    int Advance(WideChar ch) const;

    // Width of the widest line and height of all lines (line height each).
    // Tabs go to the next multiple of the tab width, CR is ignored, LF starts
    // a line; with a wrap width other than 0 a line that would pass it is
    // broken at its last space (before the passing character when it has
    // none). False, both 0, without a font. Either output may be null.
    bool Text_Extent(const WideChar* text, int* width, int* height, int wrap_width = 0) const;

    // One line of text from text: the units [text, text + length) and the
    // line's width, measured as Text_Extent does; next is where the next
    // line starts, or null after the last line.
    int Next_Line(const WideChar* text, int wrap_width, int& width, const WideChar*& next) const;

    std::unique_ptr<BitFontData> Data;
    // An inverted copy of one glyph ('?' when the font has it, else glyph 1):
    // width byte, rows × bytes per row, one spare byte. Null when the font
    // has no glyphs.
    std::unique_ptr<uint8_t[]> Fallback;
    // Held while a text is drawn.
    uint8_t* LockedPixels = nullptr;
    int32_t LockedPitch = 0;
    int32_t BytesPerRow = 0;
    int32_t LineHeight = 0;
    int32_t TabOrigin = 0;
    uint16_t Color = 0x7FFF;
    uint16_t SecondColor = 0x3555;
    int32_t TabWidth = 64;
    int32_t Spacing = 1;
    int32_t ClipLeft = 0;
    int32_t ClipTop = 0;
    int32_t ClipRight = 0;
    int32_t ClipBottom = 0;
    bool FirstFlag = true;
    bool IsClipping = true;
};
