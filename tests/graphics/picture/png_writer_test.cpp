#include "graphics/picture/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

uint32_t Big(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// A 2 × 2 picture (red, green / blue, white), read back by its layout:
// signature, IHDR with its CRC, one IDAT holding a zlib stream of the two
// filtered rows, an empty IEND.
TEST(PngWriter, TwoByTwoByItsLayout)
{
    const std::vector<uint32_t> pixels = {0xFFFF0000, 0x0000FF00, 0x800000FF, 0xFFFFFFFF};
    const std::vector<uint8_t> png = Build_PNG_Image(2, 2, pixels);
    ASSERT_GT(png.size(), 8u + 25u + 12u + 12u);

    const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8), signature);

    const std::vector<uint8_t> ihdr = {0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 2, 0, 0, 0, 2, 8, 2, 0, 0, 0,
                                       0xFD, 0xD4, 0x9A, 0x73};
    EXPECT_EQ(std::vector<uint8_t>(png.begin() + 8, png.begin() + 33), ihdr);

    const uint32_t idat_length = Big(png, 33);
    ASSERT_EQ(png.size(), 33u + 12u + idat_length + 12u);
    EXPECT_EQ(std::string(png.begin() + 37, png.begin() + 41), "IDAT");
    const std::vector<uint8_t> stream(png.begin() + 41, png.begin() + 41 + idat_length);
    EXPECT_EQ(Big(png, 41 + idat_length), uint32_t(crc32(0, png.data() + 37, uInt(4 + idat_length))));
    // zlib: deflate with a 32 KB window, header check bits, then the rows'
    // Adler-32 last (worked out by hand: a = 1 + Σ bytes = 0x05FB, b = 0x1FEE).
    ASSERT_GE(stream.size(), 6u);
    EXPECT_EQ(stream[0], 0x78);
    EXPECT_EQ((stream[0] * 256 + stream[1]) % 31, 0);
    EXPECT_EQ(Big(stream, stream.size() - 4), 0x1FEE05FBu);
    std::vector<uint8_t> rows(14);
    uLongf size = uLongf(rows.size());
    ASSERT_EQ(uncompress(rows.data(), &size, stream.data(), uLong(stream.size())), Z_OK);
    EXPECT_EQ(rows, (std::vector<uint8_t>{0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255}));

    const std::vector<uint8_t> iend = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    EXPECT_EQ(std::vector<uint8_t>(png.end() - 12, png.end()), iend);
}

TEST(PngWriter, RefusesSizesThatDoNotFit)
{
    EXPECT_TRUE(Build_PNG_Image(0, 1, {}).empty());
    EXPECT_TRUE(Build_PNG_Image(1, -1, {}).empty());
    EXPECT_TRUE(Build_PNG_Image(2, 2, std::vector<uint32_t>(3)).empty());
}

}  // namespace
