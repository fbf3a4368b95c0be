#include "graphics/movie/movie_colors.h"

#include "graphics/movie/vqa/movie_helpers.h"
#include "graphics/movie/vqa/vqa_unpack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class MovieColorsTest : public ::testing::Test {
protected:
    void TearDown() override { Free_Colour_Table(); }
};

struct FormatCase {
    int32_t Code;
    uint32_t White;
    uint32_t PureRed;
    uint32_t PureGreen;
    uint32_t PureBlue;
};

TEST_F(MovieColorsTest, TablePerPixelFormat)
{
    const FormatCase cases[] = {
        {0, 0x7FFF, 0x7C00, 0x03E0, 0x001F},
        {1, 0xFFFE, 0xF800, 0x07C0, 0x003E},
        {2, 0xFFDF, 0xF800, 0x07C0, 0x001F},
        {3, 0xFBFF, 0xF800, 0x03E0, 0x001F},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.Code);
        ASSERT_TRUE(Build_Colour_Table(c.Code));
        const uint16_t* t = Color_Table();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t[0x0000], 0u);
        EXPECT_EQ(t[0x7FFF], c.White);
        EXPECT_EQ(t[0x7C00], c.PureRed);
        EXPECT_EQ(t[0x03E0], c.PureGreen);
        EXPECT_EQ(t[0x001F], c.PureBlue);
    }
    // 5-5-5 is the identity.
    ASSERT_TRUE(Build_Colour_Table(0));
    for (uint32_t i = 0; i < COLOUR_TABLE_SIZE; ++i) {
        ASSERT_EQ(Color_Table()[i], i);
    }
}

TEST_F(MovieColorsTest, UnknownCodeLeavesNoTable)
{
    ASSERT_TRUE(Build_Colour_Table(2));
    EXPECT_FALSE(Build_Colour_Table(-1));
    EXPECT_EQ(Color_Table(), nullptr);
    EXPECT_FALSE(Build_Colour_Table(4));
    EXPECT_EQ(Color_Table(), nullptr);
}

// Bit 15 (the transparency marker) would index past the 32768 entries.
TEST_F(MovieColorsTest, CodebookConversionKeepsTheMarker)
{
    ASSERT_TRUE(Build_Colour_Table(2));
    uint8_t values[] = {0xFF, 0x7F, 0xFF, 0xFF, 0x00, 0x80, 0x1F, 0x00};
    Convert_Codebook(values, 4);
    EXPECT_EQ(Read_LE16(values), 0xFFDF);
    EXPECT_EQ(Read_LE16(values + 2), 0xFFDF);  // table[0x7FFF] | 0x8000
    EXPECT_EQ(Read_LE16(values + 4), 0x8000);
    EXPECT_EQ(Read_LE16(values + 6), 0x001F);

    uint8_t untouched[] = {0x34, 0x12};
    Convert_Codebook(untouched, 0);
    EXPECT_EQ(untouched[0], 0x34);
    Free_Colour_Table();
    Convert_Codebook(untouched, 1);
    EXPECT_EQ(untouched[0], 0x34);
}

// A picture of blocks_per_row x block_rows 4x4 blocks of 16-bit pixels.
struct Picture {
    Picture(uint32_t per_row, uint32_t rows, uint16_t fill)
        : PerRow(per_row), Rows(rows), Width(per_row * 4), Pixels(size_t(per_row) * 4 * rows * 4 * 2 + 64, 0)
    {
        for (uint32_t i = 0; i < Width * rows * 4; ++i) {
            Set(i % Width, i / Width, fill);
        }
    }
    uint16_t At(uint32_t x, uint32_t y) const
    {
        const size_t o = (size_t(y) * Width + x) * 2;
        return Read_LE16(&Pixels[o]);
    }
    void Set(uint32_t x, uint32_t y, uint16_t v)
    {
        const size_t o = (size_t(y) * Width + x) * 2;
        Write_LE16(&Pixels[o], v);
    }
    // Every pixel of block (bx, by) equals v.
    bool Block_Is(uint32_t bx, uint32_t by, uint16_t v) const
    {
        for (uint32_t y = 0; y < 4; ++y) {
            for (uint32_t x = 0; x < 4; ++x) {
                if (At(bx * 4 + x, by * 4 + y) != v) {
                    return false;
                }
            }
        }
        return true;
    }
    // The bytes past the picture are untouched guards.
    bool Guard_Intact() const
    {
        for (size_t i = size_t(Width) * Rows * 4 * 2; i < Pixels.size(); ++i) {
            if (Pixels[i] != 0) {
                return false;
            }
        }
        return true;
    }

    uint32_t PerRow;
    uint32_t Rows;
    uint32_t Width;
    std::vector<uint8_t> Pixels;
};

// Entry i: every pixel i + 1, except pixel (1, 1), which is 0x8000 | (i + 1).
std::vector<uint8_t> Codebook(uint32_t entries)
{
    std::vector<uint8_t> book;
    for (uint32_t e = 0; e < entries; ++e) {
        for (int i = 0; i < 16; ++i) {
            Append_LE16(book, uint16_t(e + 1) | (i == 5 ? 0x8000 : 0));
        }
    }
    return book;
}

void Unpack(VQAUnpacker fn, const std::vector<uint8_t>& book, const std::vector<uint8_t>& ptrs, Picture& pic)
{
    fn(book.data(), int32_t(book.size()), ptrs.data(), int32_t(ptrs.size()), pic.Pixels.data(), pic.PerRow,
       pic.Rows, pic.Width);
}

TEST_F(MovieColorsTest, RunLengthCommands)
{
    ASSERT_TRUE(Build_Colour_Table(2));
    const std::vector<uint8_t> book = Codebook(4);
    Picture pic(4, 3, 0x1234);
    // Row 0: fill 3 with white, skip 1. Row 1: entry 1 twice, entry 2 with
    // its marked pixel kept clear, a zero-count skip, then each-own colors
    // for the last block. Row 2: entries 0 and 3, then entry 1 clear,
    // entry 9 (beyond the codebook) left alone.
    const std::vector<uint8_t> ptrs = Words({0x0003, 0x7FFF, 0x1001, 0x2002, 0x0001, 0x3001, 0x0002, 0x1000,
                                             0x5001, 0x001F, 0x6002, 0x0000, 0x0003, 0x7002, 0x0001, 0x0009});
    Unpack(UnVQ_RLE_4x4_Table, book, ptrs, pic);
    EXPECT_TRUE(pic.Block_Is(0, 0, 0xFFDF));
    EXPECT_TRUE(pic.Block_Is(2, 0, 0xFFDF));
    EXPECT_TRUE(pic.Block_Is(3, 0, 0x1234)) << "skipped";
    EXPECT_EQ(pic.At(4, 4), 2u);
    EXPECT_EQ(pic.At(5, 5), 0x8002u) << "command 2 writes every pixel";
    EXPECT_EQ(pic.At(8 + 0, 4), 3u);
    EXPECT_EQ(pic.At(8 + 1, 5), 0x1234u) << "command 3 leaves marked pixels";
    EXPECT_TRUE(pic.Block_Is(3, 1, 0x001F));
    EXPECT_EQ(pic.At(0, 8), 1u);
    EXPECT_EQ(pic.At(4, 8), 4u);
    EXPECT_EQ(pic.At(8, 8), 2u);
    EXPECT_EQ(pic.At(9, 9), 0x1234u);
    EXPECT_TRUE(pic.Block_Is(3, 2, 0x1234));
    EXPECT_TRUE(pic.Guard_Intact());
}

// The table is indexed with the color's low 15 bits only.
TEST_F(MovieColorsTest, RunLengthFillWithMarkerBit)
{
    ASSERT_TRUE(Build_Colour_Table(2));
    Picture pic(2, 1, 0);
    Unpack(UnVQ_RLE_4x4_Table, {}, Words({0x0001, 0xFFFF, 0x5001, 0x8000}), pic);
    EXPECT_TRUE(pic.Block_Is(0, 0, 0xFFDF));
    EXPECT_TRUE(pic.Block_Is(1, 0, 0x8000));
}

// Runs are cut at the last block; data that end early or words that would
// not move on end the frame without reading or writing past anything.
TEST_F(MovieColorsTest, RunLengthBadData)
{
    ASSERT_TRUE(Build_Colour_Table(0));
    const std::vector<uint8_t> book = Codebook(1);
    struct Case {
        const char* Name;
        std::vector<uint8_t> Pointers;
        uint32_t FilledBlocks;
    };
    const Case cases[] = {
        {"run past the end", Words({0x0FFF, 0x0001}), 4},
        {"each-own colors past the end", Words({0x5FFF, 1, 1, 1, 1, 1, 1, 1}), 4},
        {"entries past the end", Words({0x6FFF, 0, 0, 0, 0, 0, 0}), 4},
        {"data end before the color", Words({0x0002}), 0},
        {"each-own colors cut short", Words({0x5003, 1, 1}), 2},
        {"odd byte count", {0x01, 0x00, 0x01, 0x00, 0x01}, 1},
        {"undefined command", Words({0x4001, 0x0001, 0x0001}), 0},
        {"undefined command after a fill", Words({0x0001, 0x0001, 0x8000, 0x0003, 0x0001}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Picture pic(2, 2, 0x7777);
        // The pointer data get a copy of their own, exactly sized.
        std::vector<uint8_t> ptrs = c.Pointers;
        Unpack(UnVQ_RLE_4x4_Table, book, ptrs, pic);
        uint32_t filled = 0;
        for (uint32_t b = 0; b < 4; ++b) {
            filled += pic.Block_Is(b % 2, b / 2, 0x7777) ? 0 : 1;
        }
        EXPECT_EQ(filled, c.FilledBlocks);
        EXPECT_TRUE(pic.Guard_Intact());
    }
}

TEST_F(MovieColorsTest, WithoutTableNothingIsDrawn)
{
    Picture pic(1, 1, 0x7777);
    Unpack(UnVQ_RLE_4x4_Table, {}, Words({0x0001, 0x7FFF}), pic);
    EXPECT_TRUE(pic.Block_Is(0, 0, 0x7777));
}

TEST_F(MovieColorsTest, PlainFramesThroughTheTable)
{
    ASSERT_TRUE(Build_Colour_Table(2));
    const std::vector<uint8_t> book = Codebook(2);
    // Three blocks: solid white, entry 1, solid pure blue. Low plane, then
    // high plane.
    const std::vector<uint8_t> ptrs = {0xFF, 0x01, 0x1F, 0xFF, 0x00, 0x80};
    Picture pic(3, 1, 0);
    Unpack(UnVQ_4x4_Table, book, ptrs, pic);
    EXPECT_TRUE(pic.Block_Is(0, 0, 0xFFDF));
    EXPECT_EQ(pic.At(4, 0), 2u);
    EXPECT_TRUE(pic.Block_Is(2, 0, 0x001F));

    Picture half(3, 1, 0x7777);
    Unpack(UnVQ_4x4_Interlaced, book, ptrs, half);
    for (uint32_t y = 0; y < 4; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(half.At(0, y), y % 2 == 0 ? 0xFFDFu : 0x7777u);
        EXPECT_EQ(half.At(5, y), y % 2 == 0 ? 2u : 0x7777u);
    }

    // Pointer data shorter than both planes draw nothing.
    Picture none(3, 1, 0x7777);
    Unpack(UnVQ_4x4_Table, book, {0xFF, 0x01, 0x1F}, none);
    EXPECT_TRUE(none.Block_Is(0, 0, 0x7777));
}

TEST_F(MovieColorsTest, InterlacedRunLengthWritesRowsZeroAndTwo)
{
    ASSERT_TRUE(Build_Colour_Table(0));
    const std::vector<uint8_t> book = Codebook(1);
    Picture pic(2, 1, 0x7777);
    Unpack(UnVQ_RLE_4x4_Interlaced, book, Words({0x0001, 0x0123, 0x2001, 0x0000}), pic);
    for (uint32_t y = 0; y < 4; ++y) {
        SCOPED_TRACE(y);
        const bool written = y % 2 == 0;
        EXPECT_EQ(pic.At(0, y), written ? 0x0123u : 0x7777u);
        EXPECT_EQ(pic.At(7, y), written ? 1u : 0x7777u);
    }
}

TEST_F(MovieColorsTest, Mode4Interlaced)
{
    // Entry e: every pixel e + 1, pixel (1, 0) the transparent 0x8000.
    std::vector<uint8_t> book;
    for (uint32_t e = 0; e < 8; ++e) {
        for (int i = 0; i < 16; ++i) {
            Append_LE16(book, i == 1 ? 0x8000 : uint16_t(e + 1));
        }
    }
    // Plain: entry 2, entry 3 transparently, leave one, a word that applies
    // to the next block (command 3), then entry 4.
    Picture plain(4, 1, 0x7777);
    Unpack(UnVQ_Mode4_4x4_Interlaced, book, Words({0x0002, 0x2003, 0x4000, 0x6005, 0x0004}), plain);
    EXPECT_EQ(plain.At(0, 0), 3u);
    EXPECT_EQ(plain.At(1, 0), 0x8000u);
    EXPECT_EQ(plain.At(0, 1), 0x7777u);
    EXPECT_EQ(plain.At(4, 2), 4u);
    EXPECT_EQ(plain.At(5, 0), 0x7777u) << "transparent pixel";
    EXPECT_TRUE(plain.Block_Is(2, 0, 0x7777));
    EXPECT_EQ(plain.At(12, 0), 5u);

    // Run-length: command 2 with bits 8-12 clear draws three blocks, then a
    // 3-byte run of entry 7 clipped to the last block.
    Picture rle(4, 1, 0x7777);
    std::vector<uint8_t> ptrs = {0x01, 0x40, 0x02, 0x03, 0x07, 0xA0, 0x09};
    Unpack(UnVQ_Mode4_RLE_4x4_Interlaced, book, ptrs, rle);
    EXPECT_EQ(rle.At(0, 0), 2u);
    EXPECT_EQ(rle.At(4, 2), 3u);
    EXPECT_EQ(rle.At(8, 0), 4u);
    EXPECT_EQ(rle.At(12, 0), 8u);
    EXPECT_EQ(rle.At(12, 1), 0x7777u);
    EXPECT_TRUE(rle.Guard_Intact());
}

}  // namespace
