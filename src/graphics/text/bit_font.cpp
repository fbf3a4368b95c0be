/*
 * Loads a bitmap font from one of two file layouts and measures characters and lines of text with
 * it. Load installs the data only after Read_Font has read and checked it, and the lookups then
 * index it without further bounds tests. Either layout ends up as a map from character code to
 * glyph number plus one, 0 meaning no glyph, and a block of equally sized glyphs, each a width
 * byte followed by its bitmap. Line breaking measures the glyph that would be drawn, fallback
 * included.
 */
#include "graphics/text/bit_font.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "foundation/byte_order.h"
#include "io/file/game_file.h"
#include "io/file/file.h"
#include "platform/win32/win_types.h"

namespace {

// A short read counts as failure. The upper limit is there because the size is narrowed to 32 bits
// for Read.
bool Read_Exactly(FileClass& file, void* buffer, int64_t size)
{
    return size >= 0 && size <= INT32_MAX && file.Read(buffer, int32_t(size)) == int32_t(size);
}

// The shape fields shared by both headers, checked against the limits.
bool Take_Shape(const uint8_t* header, BitFontData& data)
{
    const uint32_t per_row = Read_LE32(header + FontFile::BYTES_PER_ROW_AT);
    const uint32_t rows = Read_LE32(header + FontFile::ROWS_AT);
    const uint32_t line_height = Read_LE32(header + FontFile::LINE_HEIGHT_AT);
    const uint32_t size = Read_LE32(header + FontFile::GLYPH_SIZE_AT);
    // A glyph needs its width byte and all its rows: 2 bytes per row and 16 rows require at least
    // 33. The limits on both factors are tested first, so the product is formed only from bounded
    // values.
    if (per_row < 1 || per_row > FontFile::MAX_BYTES_PER_ROW || rows < 1 || rows > FontFile::MAX_ROWS ||
        line_height > FontFile::MAX_LINE_HEIGHT || size < 1 + per_row * rows || size > FontFile::MAX_GLYPH_SIZE) {
        return false;
    }
    data.BytesPerRow = int32_t(per_row);
    data.Rows = int32_t(rows);
    data.LineHeight = int32_t(line_height);
    data.GlyphSize = int32_t(size);
    return true;
}

bool Read_Table_Map(FileClass& file, BitFontData& data)
{
    std::vector<uint8_t> bytes(size_t(FontFile::MAP_ENTRIES) * 2);
    if (!Read_Exactly(file, bytes.data(), int64_t(bytes.size()))) {
        return false;
    }
    for (int32_t code = 0; code < FontFile::MAP_ENTRIES; ++code) {
        data.Map[code] = Read_LE16(&bytes[size_t(code) * 2]);
    }
    return true;
}

// Fills the map from the range records; the glyph count is the number of
// codes mapped. Codes past the 16-bit range are ignored.
bool Read_Ranges(FileClass& file, const uint8_t* header, int64_t file_size, BitFontData& data)
{
    const uint32_t count = Read_LE32(header + FontFile::RANGE_COUNT_AT);
    const uint32_t at = Read_LE32(header + FontFile::RANGES_OFFSET_AT);
    const int64_t bytes = int64_t(count) * FontFile::RANGE_RECORD_SIZE;
    // Tested in 64 bits against the file size, so a huge range count is refused before memory is
    // allocated for it.
    if (int64_t(at) + bytes > file_size || file.Seek(int32_t(at), FILE_SEEK_START) != int32_t(at)) {
        return false;
    }
    std::vector<uint8_t> records(static_cast<size_t>(bytes));
    if (!Read_Exactly(file, records.data(), bytes)) {
        return false;
    }
    int64_t glyphs = 0;
    for (uint32_t r = 0; r < count; ++r) {
        const uint8_t* record = &records[size_t(r) * FontFile::RANGE_RECORD_SIZE];
        const uint32_t first_glyph = Read_LE16(record);
        const uint32_t first = Read_LE32(record + 4);
        // Without this cut the loop below would write past the map, and a last code of 0xFFFFFFFF
        // would never let it end.
        const uint32_t last = std::min<uint32_t>(Read_LE32(record + 8), FontFile::MAP_ENTRIES - 1);
        if (first > last) {
            continue;
        }
        for (uint32_t code = first; code <= last; ++code) {
            // The added one keeps 0 free for "no glyph". A record with first glyph 0 and codes 65
            // to 67 maps them to 1, 2 and 3 and adds 3 to the count.
            const uint32_t glyph = first_glyph + 1 + (code - first);
            data.Map[code] = glyph <= 0xFFFF ? uint16_t(glyph) : 0;
        }
        // Codes covered by two records are counted twice, while the later record's glyph stays in
        // the map.
        glyphs += last - first + 1;
        if (glyphs > FontFile::MAX_GLYPH_COUNT) {
            return false;
        }
    }
    data.GlyphCount = int32_t(glyphs);
    return true;
}

// Both branches must leave the file positioned at the first glyph, since the size check and the
// glyph read go on from there. In the table layout the glyphs directly follow the map; the range
// layout gives their offset in its header.
std::unique_ptr<BitFontData> Read_Font(FileClass& file)
{
    uint8_t header[FontFile::RANGE_HEADER_SIZE] = {};
    if (!Read_Exactly(file, header, FontFile::TABLE_HEADER_SIZE)) {
        return nullptr;
    }
    const int64_t file_size = file.Size();
    auto data = std::make_unique<BitFontData>();
    data->Map = std::make_unique<uint16_t[]>(FontFile::MAP_ENTRIES);

    if (std::memcmp(header, FontFile::TABLE_TAG, 4) == 0) {
        const uint32_t count = Read_LE32(header + FontFile::GLYPH_COUNT_AT);
        if (!Take_Shape(header, *data) || count > FontFile::MAX_GLYPH_COUNT || !Read_Table_Map(file, *data)) {
            return nullptr;
        }
        data->HeaderValue = int32_t(Read_LE32(header + FontFile::HEADER_VALUE_AT));
        data->GlyphCount = int32_t(count);
    } else if (std::memcmp(header, FontFile::RANGE_TAG, 4) == 0) {
        // The range header is the longer one, so it is read again from the start in full.
        if (file.Seek(0, FILE_SEEK_START) != 0 || !Read_Exactly(file, header, FontFile::RANGE_HEADER_SIZE) ||
            !Take_Shape(header, *data) || !Read_Ranges(file, header, file_size, *data)) {
            return nullptr;
        }
        data->HeaderValue = int32_t(Read_LE32(header + FontFile::RANGE_COUNT_AT));
        const uint32_t at = Read_LE32(header + FontFile::GLYPHS_OFFSET_AT);
        if (at > file_size || file.Seek(int32_t(at), FILE_SEEK_START) != int32_t(at)) {
            return nullptr;
        }
    } else {
        return nullptr;
    }

    // Bounded by what the file still holds before anything is allocated.
    const int64_t block = int64_t(data->GlyphCount) * data->GlyphSize;
    if (file.Seek(0, FILE_SEEK_CURRENT) + block > file_size) {
        return nullptr;
    }
    data->Glyphs = std::make_unique<uint8_t[]>(size_t(block));
    if (!Read_Exactly(file, data->Glyphs.get(), block)) {
        return nullptr;
    }
    for (int32_t code = 0; code < FontFile::MAP_ENTRIES; ++code) {
        uint16_t& glyph = data->Map[code];
        // Glyph_Data does not check the number it finds, so entries beyond the glyph block are
        // turned into "no glyph" here.
        if (glyph > data->GlyphCount) {
            glyph = 0;
        }
        // Counts codes, not glyphs: two codes that share a glyph add 2.
        data->CharCount += glyph != 0 ? 1 : 0;
    }
    return data;
}

}  // namespace

BitFont::BitFont() = default;

// The result of Load is dropped; after a failure the font is empty, and its widths and extents
// come out as 0.
BitFont::BitFont(const char* file_name)
{
    GameFileClass file(file_name);
    Load(file);
}

BitFont::~BitFont() = default;

bool BitFont::Load(FileClass& file)
{
    // Cleared first, so a failed load leaves an empty font and not the previous one.
    Data.reset();
    Fallback.reset();
    BytesPerRow = 0;
    LineHeight = 0;
    if (!file.Is_Available() || file.Open(FILE_READ) == 0) {
        return false;
    }
    std::unique_ptr<BitFontData> data = Read_Font(file);
    file.Close();
    if (data == nullptr) {
        return false;
    }
    Data = std::move(data);
    BytesPerRow = Data->BytesPerRow;
    LineHeight = Data->LineHeight;

    // Characters without a glyph are drawn as an inverted question mark, or as the inverted first
    // glyph when the font has none. Only the bitmap is inverted, 0x3C becoming 0xC3; byte 0 is the
    // width and is copied as it is.
    int32_t source = Data->Map[u'?'];
    if (source == 0 && Data->GlyphCount > 0) {
        source = 1;
    }
    if (source != 0) {
        const int32_t bitmap = Data->Rows * Data->BytesPerRow;
        const uint8_t* glyph = &Data->Glyphs[size_t(source - 1) * size_t(Data->GlyphSize)];
        Fallback = std::make_unique<uint8_t[]>(size_t(bitmap) + 2);
        Fallback[0] = glyph[0];
        for (int32_t i = 1; i <= bitmap; ++i) {
            Fallback[i] = uint8_t(~glyph[i]);
        }
    }
    return true;
}

// Like the other setters built on std::exchange, returns the previous value so that the caller can
// put it back.
uint16_t BitFont::Set_Color(uint16_t color)
{
    return std::exchange(Color, color);
}

uint16_t BitFont::Set_Second_Color(uint16_t color)
{
    return std::exchange(SecondColor, color);
}

bool BitFont::Set_First_Flag(bool flag)
{
    return std::exchange(FirstFlag, flag);
}

bool BitFont::Reset_Clip(bool clip)
{
    return std::exchange(IsClipping, clip);
}

// Stores the edges only; whether clipping is on is set apart from this, through Reset_Clip.
void BitFont::Set_Clip_Rect(int left, int top, int right, int bottom)
{
    ClipLeft = left;
    ClipTop = top;
    ClipRight = right;
    ClipBottom = bottom;
}

void BitFont::Set_Clip_Rect(const RECT& rect)
{
    Set_Clip_Rect(rect.left, rect.top, rect.right, rect.bottom);
}

const uint8_t* BitFont::Glyph_Data(WideChar ch) const
{
    if (Data == nullptr) {
        return nullptr;
    }
    const int32_t glyph = Data->Map[ch];
    // Map numbers start at 1, so with glyphs of 33 bytes number 3 lies at offset 66.
    return glyph == 0 ? nullptr : &Data->Glyphs[size_t(glyph - 1) * size_t(Data->GlyphSize)];
}

// A character without a glyph gives 0 here, whereas Advance gives it the fallback's width plus
// Spacing.
int BitFont::Char_Width(WideChar ch) const
{
    const uint8_t* glyph = Glyph_Data(ch);
    return glyph != nullptr ? glyph[0] : 0;
}

const uint8_t* BitFont::Drawn_Glyph(WideChar ch) const
{
    const uint8_t* glyph = Glyph_Data(ch);
    return glyph != nullptr ? glyph : Fallback.get();
}

int BitFont::Advance(WideChar ch) const
{
    const uint8_t* glyph = Drawn_Glyph(ch);
    return glyph != nullptr ? glyph[0] + Spacing : 0;
}

// Returns the number of characters on the line and sets next to the start of the following one, or
// to null at the end of the text. Carriage returns take no width but are included in the number. A
// wrap_width of 0 or less turns wrapping off.
int BitFont::Next_Line(const WideChar* text, int wrap_width, int& width, const WideChar*& next) const
{
    int x = 0;
    const WideChar* space = nullptr;
    int before_space = 0;
    const WideChar* p = text;
    for (; *p != 0; ++p) {
        const WideChar ch = *p;
        if (ch == u'\n') {
            width = x;
            next = p + 1;
            return int(p - text);
        }
        if (ch == u'\r') {
            continue;
        }
        int after = x;
        if (ch == u'\t') {
            if (TabWidth > 0) {
                // Moves to the next multiple of TabWidth, always past x: with 32, x 10 goes to 32
                // and x 32 goes to 64.
                after = x + TabWidth - (x + TabWidth) % TabWidth;
            }
        } else {
            after = x + Advance(ch);
        }
        // Noted before the overflow test, so a space that itself runs over the limit can serve as
        // the break.
        if (ch == u' ') {
            space = p;
            before_space = x;
        }
        // The first character is accepted even when too wide, or the caller would never get past
        // it. With a limit of 30 and advances of 8, "ab cdef" breaks at the space with width 16,
        // and "abcdef" breaks before d with width 24.
        if (wrap_width > 0 && after > wrap_width && p != text) {
            if (space != nullptr) {
                width = before_space;
                next = space + 1;
                return int(space - text);
            }
            width = x;
            next = p;
            return int(p - text);
        }
        x = after;
    }
    width = x;
    next = nullptr;
    return int(p - text);
}

// Even empty or null text counts as one line, and so does the empty line after a final line feed.
// Either output pointer may be null.
bool BitFont::Text_Extent(const WideChar* text, int* width, int* height, int wrap_width) const
{
    int widest = 0;
    int lines = 0;
    if (Data != nullptr) {
        const WideChar* line = text != nullptr ? text : u"";
        do {
            int line_width = 0;
            // Passing line twice works because the text pointer goes in by value, while next
            // overwrites the caller's variable.
            Next_Line(line, wrap_width, line_width, line);
            widest = std::max(widest, line_width);
            ++lines;
        } while (line != nullptr);
    }
    if (width != nullptr) {
        *width = widest;
    }
    if (height != nullptr) {
        *height = lines * LineHeight;
    }
    return Data != nullptr;
}
