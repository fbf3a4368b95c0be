/*
 * Checks bitmap fonts from file bytes to measured text, and the conversion of Unifont hex text
 * into a font file. A font is described in memory, turned into bytes by one of two builders and
 * loaded with Load_Font_Bytes; damaged files come from changing or cutting good bytes. The loaded
 * map turns a character code into a glyph number that counts from 1, and 0 means that the
 * character has no glyph. Such characters are measured with the fallback glyph when the font has
 * one. Loading again into the same BitFont replaces the earlier font, and a failed load leaves it
 * empty.
 */
#include "graphics/text/bit_font.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "font_helpers.h"
#include "foundation/byte_order.h"
#include "graphics/text/font_writer.h"
#include "io/temp_folder.h"

namespace {

// 'A' to 'Z': widths 3 to 6, rows {code, ~code}.
FontDescription Letters()
{
    FontDescription font = Small_Font({});
    for (WideChar c = u'A'; c <= u'Z'; ++c) {
        // Widths repeat every four letters: A 3, B 4, C 5, D 6, then E 3 again. The second row is
        // the complement of the first, so A has 0x41 and 0xBE and swapped rows would be noticed.
        font.Glyphs.push_back(Glyph(c, uint8_t(3 + (c - u'A') % 4), {uint8_t(c), uint8_t(~c)}));
    }
    return font;
}

using Builder = std::vector<uint8_t> (*)(const FontDescription&);

// The parameter is the builder function itself. Each test of this class runs once with the table
// form and once with the range form, so its expectations must hold for both.
class BothForms : public ::testing::TestWithParam<Builder> {};

TEST_P(BothForms, LoadGlyphsMapAndCounts)
{
    const FontDescription letters = Letters();
    BitFont font;
    ASSERT_TRUE(Load_Font_Bytes(font, GetParam()(letters)));
    ASSERT_TRUE(font.Is_Loaded());
    EXPECT_EQ(font.Data->GlyphCount, 26);
    EXPECT_EQ(font.Data->CharCount, 26);
    EXPECT_EQ(font.Data->Map[u'A'], 1);
    EXPECT_EQ(font.Data->Map[u'Z'], 26);
    EXPECT_EQ(font.LineHeight, 3);
    EXPECT_EQ(font.BytesPerRow, 1);
    for (const FontGlyph& glyph : letters.Glyphs) {
        // Glyph data starts with the width byte, so the bitmap rows begin at index 1. With one
        // byte per row and two rows a glyph takes 3 bytes.
        const uint8_t* data = font.Glyph_Data(glyph.Code);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(font.Char_Width(glyph.Code), glyph.Width);
        EXPECT_EQ(data[1], glyph.Bitmap[0]);
        EXPECT_EQ(data[2], glyph.Bitmap[1]);
    }
    EXPECT_EQ(font.Char_Width(u'a'), 0);
    EXPECT_EQ(font.Glyph_Data(u'a'), nullptr);
}

TEST_P(BothForms, AnyShortReadFailsAndLeavesNoFont)
{
    const std::vector<uint8_t> bytes = GetParam()(Letters());
    for (const size_t cut : {size_t(1), bytes.size() - 27, bytes.size() - 40}) {
        BitFont font;
        // A good font is loaded first, so that the failing load has something to discard. Keeping
        // the old font would make the checks below fail.
        ASSERT_TRUE(Load_Font_Bytes(font, bytes));
        EXPECT_FALSE(Load_Font_Bytes(font, std::vector<uint8_t>(bytes.begin(), bytes.end() - long(cut)))) << cut;
        EXPECT_FALSE(font.Is_Loaded());
        EXPECT_EQ(font.Fallback, nullptr);
        // Starting from -1 shows that Text_Extent writes 0 to both results even when it fails for
        // want of a font.
        int width = -1;
        int height = -1;
        EXPECT_FALSE(font.Text_Extent(u"AB", &width, &height));
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, BothForms, ::testing::Values(&Build_Table_Font, &Build_Range_Font));

// A range-form file with the given records {first glyph, first, last} and
// a glyph block of count glyphs of 3 bytes.
std::vector<uint8_t> Range_File(std::initializer_list<std::array<uint32_t, 3>> records, uint32_t count)
{
    std::vector<uint8_t> bytes(FontFile::RANGE_HEADER_SIZE, 0);
    std::memcpy(bytes.data(), FontFile::RANGE_TAG, 4);
    Write_LE32(&bytes[FontFile::RANGE_COUNT_AT], uint32_t(records.size()));
    Write_LE32(&bytes[FontFile::BYTES_PER_ROW_AT], 1);
    Write_LE32(&bytes[FontFile::ROWS_AT], 2);
    Write_LE32(&bytes[FontFile::LINE_HEIGHT_AT], 3);
    Write_LE32(&bytes[FontFile::GLYPH_SIZE_AT], 3);
    Write_LE32(&bytes[FontFile::RANGES_OFFSET_AT], FontFile::RANGE_HEADER_SIZE);
    // The glyphs follow directly after the records. A record takes 12 bytes: the first glyph in 2,
    // a 2-byte zero, then the first and last code in 4 each.
    Write_LE32(&bytes[FontFile::GLYPHS_OFFSET_AT], uint32_t(FontFile::RANGE_HEADER_SIZE + 12 * records.size()));
    for (const auto& record : records) {
        // The file counts glyphs from 0 while the loaded map counts from 1, so a stored 0 appears
        // in the map as 1.
        Append_LE16(bytes, uint16_t(record[0]));
        Append_LE16(bytes, 0);
        Append_LE32(bytes, record[1]);
        Append_LE32(bytes, record[2]);
    }
    for (uint32_t g = 0; g < count; ++g) {
        // The first byte is the width, g + 1, which gives neighbouring glyphs different widths;
        // the two rows are solid.
        bytes.insert(bytes.end(), {uint8_t(g + 1), 0xFF, 0xFF});
    }
    return bytes;
}

TEST(BitFontLoad, RangesAreClampedToTheCharacterMapAndBackwardRangesMapNothing)
{
    BitFont font;
    // The last code lies far past 0xFFFF; the backward range is skipped;
    // later ranges override earlier ones.
    ASSERT_TRUE(Load_Font_Bytes(font, Range_File({{0, 0xFFFE, 0xFFFFFFFF}, {5, 0x50, 0x40}, {2, 0x41, 0x41}}, 3)));
    EXPECT_EQ(font.Data->GlyphCount, 3);
    EXPECT_EQ(font.Data->Map[0xFFFE], 1);
    EXPECT_EQ(font.Data->Map[0xFFFF], 2);
    EXPECT_EQ(font.Data->Map[0x41], 3);
    EXPECT_EQ(font.Data->Map[0x45], 0);
    EXPECT_EQ(font.Data->CharCount, 3);

    // A range of nothing but codes past the map maps nothing.
    ASSERT_TRUE(Load_Font_Bytes(font, Range_File({{0, 0x10000, 0x10005}}, 0)));
    EXPECT_EQ(font.Data->GlyphCount, 0);
    EXPECT_EQ(font.Data->CharCount, 0);
}

TEST(BitFontLoad, GlyphNumbersPastTheGlyphCountAreRefused)
{
    BitFont font;
    // Two codes mapped, so two glyphs, but numbered from 100.
    ASSERT_TRUE(Load_Font_Bytes(font, Range_File({{99, 0x41, 0x42}}, 2)));
    EXPECT_EQ(font.Glyph_Data(u'A'), nullptr);
    EXPECT_EQ(font.Char_Width(u'B'), 0);
    EXPECT_EQ(font.Data->CharCount, 0);

    // The same in the table form: the map names glyph 7 of 1.
    std::vector<uint8_t> table = Build_Table_Font(Small_Font({Glyph(u'A', 4, {1, 2})}));
    // The map follows the header with two bytes per code, so this is the low byte of the entry for
    // C. Its high byte stays 0, which makes the number 7.
    table[FontFile::TABLE_HEADER_SIZE + 2 * u'C'] = 7;
    ASSERT_TRUE(Load_Font_Bytes(font, table));
    EXPECT_EQ(font.Char_Width(u'A'), 4);
    EXPECT_EQ(font.Glyph_Data(u'C'), nullptr);
    EXPECT_EQ(font.Data->CharCount, 1);
}

TEST(BitFontLoad, HeadersOutOfLimitsFail)
{
    const std::vector<uint8_t> good = Build_Table_Font(Small_Font({Glyph(u'A', 4, {1, 2})}));
    struct Case {
        int32_t At;
        uint32_t Value;
    };
    // Each case spoils a single field of a file that is otherwise good, so the failure can be put
    // down to that field. A glyph size of 2 is too small because the width byte and two rows need
    // 3.
    for (const Case& c : {Case{0, 0x54466F6E},                            // neither tag
                          Case{FontFile::BYTES_PER_ROW_AT, 0},
                          Case{FontFile::ROWS_AT, 100000},
                          Case{FontFile::GLYPH_SIZE_AT, 2},               // smaller than a glyph
                          Case{FontFile::GLYPH_COUNT_AT, 0x80000000u}}) {  // past the file
        std::vector<uint8_t> bytes = good;
        Write_LE32(&bytes[size_t(c.At)], c.Value);
        BitFont font;
        EXPECT_FALSE(Load_Font_Bytes(font, bytes)) << c.At;
    }
    // Range records or glyph block said to lie past the end.
    for (const int32_t at : {FontFile::RANGES_OFFSET_AT, FontFile::GLYPHS_OFFSET_AT, FontFile::RANGE_COUNT_AT}) {
        std::vector<uint8_t> bytes = Range_File({{0, 0x41, 0x42}}, 2);
        // The value is close to the top of 32 bits: adding 16 already wraps to 0. A limit check on
        // a 32-bit sum could therefore accept it.
        Write_LE32(&bytes[size_t(at)], 0xFFFFFFF0u);
        BitFont font;
        EXPECT_FALSE(Load_Font_Bytes(font, bytes)) << at;
    }
}

// Widths: A 3, B 4, C 5 ... advance = width + 1.
class Measuring : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Load_Font_Bytes(Font, Build_Range_Font(Letters()))); }

    std::pair<int, int> Extent(const WideChar* text, int wrap = 0)
    {
        // The results start at -1, so a value that was never written cannot pass for a measured 0.
        // A wrap width of 0 leaves lines unbroken.
        int width = -1;
        int height = -1;
        EXPECT_TRUE(Font.Text_Extent(text, &width, &height, wrap));
        return {width, height};
    }

    BitFont Font;
};

TEST_F(Measuring, TabsReturnsAndLineFeeds)
{
    struct Case {
        const WideChar* Text;
        int Width;
        int Height;
    };
    // A tab moves to the next multiple of 64: after A, at 4, that is 64, and B adds 5. The letters
    // A to M take 22 + 22 + 22 + 4 = 70, so the next stop is 128. A return adds no width. A line
    // feed at the end opens another line, so the last case has three lines, and an empty text
    // still has one.
    for (const Case& c : {Case{u"", 0, 3},
                          Case{u"A", 4, 3},
                          Case{u"AB", 9, 3},
                          Case{u"A\tB", 64 + 5, 3},
                          Case{u"ABCDEFGHIJKLM\tA", 128 + 4, 3},
                          Case{u"A\rB", 9, 3},
                          Case{u"\r", 0, 3},
                          Case{u"A\nAB\n", 9, 9}}) {
        EXPECT_EQ(Extent(c.Text), std::make_pair(c.Width, c.Height)) << std::u16string(c.Text).size();
    }
    int width = 0;
    // Either result may be left out by passing null, as the height is here.
    EXPECT_TRUE(Font.Text_Extent(u"AB", &width, nullptr));
    EXPECT_EQ(width, 9);
}

TEST_F(Measuring, WrapsAtTheLastSpaceOrBeforeTheCharacterThatPasses)
{
    // A 4, B 5, and the space has no glyph: it is the fallback, as wide as A.
    EXPECT_EQ(Font.Advance(u' '), 4);
    // Two words with the space between them take 9 + 4 + 9 = 22. A line that exactly fills the
    // wrap width is kept; at 21 each word gets its own line, and the space at the break is not
    // counted in the width of 9.
    EXPECT_EQ(Extent(u"AB AB AB", 22), std::make_pair(22, 6));
    EXPECT_EQ(Extent(u"AB AB AB", 21), std::make_pair(9, 9));
    EXPECT_EQ(Extent(u"AB AB AB", 10), std::make_pair(9, 9));
    // Without a space the line breaks before the character that would pass the limit: two A's make
    // 8, a third would make 12, so five need three lines.
    EXPECT_EQ(Extent(u"AAAAA", 10), std::make_pair(8, 9));
    // A character wider than the wrap width still gets a line of its own.
    EXPECT_EQ(Extent(u"AA", 2), std::make_pair(4, 6));
}

TEST_F(Measuring, CharactersWithoutGlyphUseTheInvertedFallback)
{
    // No '?': the fallback is glyph 1 ('A', width 3) inverted.
    ASSERT_NE(Font.Fallback, nullptr);
    EXPECT_EQ(Font.Fallback[0], 3);
    EXPECT_EQ(Font.Fallback[1], uint8_t(~u'A'));
    EXPECT_EQ(Font.Fallback[2], u'A');
    // Char_Width reports 0 for a missing character, while Text_Extent counts the fallback: width 3
    // plus 1 gives 4.
    EXPECT_EQ(Font.Char_Width(u'a'), 0);
    EXPECT_EQ(Extent(u"a"), std::make_pair(4, 3));

    BitFont question;
    // When the font has a question mark, that glyph is inverted instead, although A comes first:
    // width 7, and 0x0F becomes 0xF0.
    ASSERT_TRUE(Load_Font_Bytes(question, Build_Table_Font(Small_Font({Glyph(u'A', 2, {0, 0}),
                                                                       Glyph(u'?', 7, {0x0F, 0xF0})}))));
    EXPECT_EQ(question.Fallback[0], 7);
    EXPECT_EQ(question.Fallback[1], 0xF0);

    BitFont empty;
    ASSERT_TRUE(Load_Font_Bytes(empty, Build_Range_Font(Small_Font({}))));
    // Without any glyph there is nothing to invert. Measuring still succeeds, and the characters
    // add no width.
    EXPECT_EQ(empty.Fallback, nullptr);
    int width = -1;
    EXPECT_TRUE(empty.Text_Extent(u"abc", &width, nullptr));
    EXPECT_EQ(width, 0);
}

TEST(BitFontState, SettersReturnThePreviousValues)
{
    BitFont font;
    // No font is loaded here, so the setters work on the state alone. Each first call returns the
    // starting value: 0x7FFF and 0x3555 for the colours, and true for Reset_Clip.
    EXPECT_EQ(font.Set_Color(0x1234), 0x7FFF);
    EXPECT_EQ(font.Set_Color(0), 0x1234);
    EXPECT_EQ(font.Set_Second_Color(1), 0x3555);
    EXPECT_TRUE(font.Reset_Clip(false));
    EXPECT_FALSE(font.Reset_Clip(true));
    font.Set_Clip_Rect(1, 2, 3, 4);
    EXPECT_EQ(font.ClipBottom, 4);
    font.Set_Clip_Rect(0, 0, 0, 0);
    EXPECT_EQ(font.ClipLeft + font.ClipTop + font.ClipRight + font.ClipBottom, 0);
}

TEST(HexFont, ConvertsUnifontLinesIntoARangeFontFile)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "xe_hex_font_test";
    std::filesystem::create_directories(folder);
    const std::string hex = (folder / "tiny.hex").string();
    const std::string fnt = (folder / "TINY.FNT").string();
    {
        // The inner block closes the file before the conversion opens it; without it the text
        // could still sit in the stream's buffer.
        std::ofstream out(hex);
        // Every glyph has 16 rows, so 32 digits make it 8 pixels wide and 64 make it 16. The code
        // 1F600 does not fit in 16 bits and is left out, which is why three glyphs remain of four
        // lines. The codes are out of order and one line ends in a carriage return, and both must
        // be accepted.
        out << "0041:0000000018242442427E424242420000\n"
               "1F600:00000000000000000000000000000000\n"
               "4E00:00000000000000000000FFFE0000000000000000000000000000000000000000\r\n"
               "0042:00000000FC4242427C424242427C0000\n";
    }
    ASSERT_TRUE(Convert_Hex_Font(hex.c_str(), fnt.c_str()));
    BitFont font(fnt.c_str());
    ASSERT_TRUE(font.Is_Loaded());
    EXPECT_EQ(font.LineHeight, 16);
    EXPECT_EQ(font.BytesPerRow, 2);
    EXPECT_EQ(font.Data->GlyphCount, 3);
    EXPECT_EQ(font.Char_Width(u'A'), 8);
    EXPECT_EQ(font.Char_Width(u'\u4E00'), 16);
    const uint8_t* a = font.Glyph_Data(u'A');
    // One width byte comes first, then two bytes for each row, so row 4 starts at 1 + 8 = 9.
    EXPECT_EQ(a[1 + 2 * 4], 0x18);  // row 4, left byte
    EXPECT_EQ(a[2 + 2 * 4], 0x00);  // an 8-pixel glyph leaves the right byte clear
    const uint8_t* yi = font.Glyph_Data(u'\u4E00');
    EXPECT_EQ(yi[1 + 2 * 5], 0xFF);
    EXPECT_EQ(yi[2 + 2 * 5], 0xFE);

    std::string error;
    {
        std::ofstream out(hex);
        // Four digits are too few for a glyph. The message has to name the line, counted from 1.
        out << "0041:0000\n";
    }
    EXPECT_FALSE(Convert_Hex_Font(hex.c_str(), fnt.c_str(), &error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
    std::filesystem::remove_all(folder);
}

// One 8-pixel .hex line for each code of [first, last].
std::string Hex_Lines(uint32_t first, uint32_t last)
{
    std::string text;
    char code[8];
    for (uint32_t c = first; c <= last; ++c) {
        // Codes are padded to at least four digits, so 0x41 becomes 0041. The array has room for
        // seven digits and the terminator, enough for the codes up to 0xFFFF used below.
        std::snprintf(code, sizeof(code), "%04X", unsigned(c));
        text += std::string(code) + ":0000000018242442427E424242420000\n";
    }
    return text;
}

TEST(HexFont, RefusesMoreGlyphsThanAFontFileCanNumber)
{
    TempFolder folder;
    const std::string hex = folder / "full.hex";
    const std::string fnt = folder / "FULL.FNT";
    {
        std::ofstream out(hex);
        // Codes 0 to 0xFFFF make 65536 glyphs. Glyph numbers start at 1 in a 16-bit map where 0
        // means none, so 65535 is the highest number available.
        out << Hex_Lines(0, 0xFFFF);
    }
    std::string error;
    EXPECT_FALSE(Convert_Hex_Font(hex.c_str(), fnt.c_str(), &error));
    EXPECT_NE(error.find("65536 glyphs"), std::string::npos) << error;
    // The refusal has to come before the output is created, or a broken font file would be left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(fnt));

    // One fewer is the most a font holds, and it loads.
    {
        std::ofstream out(hex);
        out << Hex_Lines(1, 0xFFFF);
    }
    ASSERT_TRUE(Convert_Hex_Font(hex.c_str(), fnt.c_str(), &error)) << error;
    BitFont font(fnt.c_str());
    ASSERT_TRUE(font.Is_Loaded());
    EXPECT_EQ(font.Data->GlyphCount, FontFile::MAX_GLYPH_COUNT);
}

TEST(HexFont, WhatCannotBeReadAsAFontFileIsReportedNotThrown)
{
    TempFolder folder;
    const std::string long_line = folder / "long.hex";
    {
        std::ofstream out(long_line);
        // The code and digits are those of a good glyph; only the 300 blanks after them make the
        // line too long.
        out << "0041:0000000018242442427E424242420000" << std::string(300, ' ') << "\n";
    }
    const std::string cases[] = {
        folder.Path.string(),          // a folder
        "/dev/zero",                   // endless, without a line break
        long_line,                     // a line past any glyph and its blanks
        (folder / "missing.hex"),
    };
    // Reading has to be bounded: a line read without a limit would keep growing on endless input.
    // Each of these failures must come back as false with a message.
    for (const std::string& path : cases) {
        std::string error;
        EXPECT_FALSE(Convert_Hex_Font(path.c_str(), (folder / "OUT.FNT").c_str(), &error)) << path;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with these words and the path.
        EXPECT_EQ(error.rfind("cannot read " + path, 0), 0u) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "OUT.FNT"));
}

}  // namespace
