/*
 * Checks that palettes load from raw bytes or a file object, find the nearest color, and fade
 * toward black or toward another palette. Channels turns a color into a tuple, so one expectation
 * covers its three components. Whole palettes are compared as 768 raw bytes, which is 256 entries
 * of three bytes each.
 */
#include "graphics/color/palette.h"

#include "io/file/ram_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

namespace {

std::tuple<int, int, int> Channels(const RGBClass& c)
{
    return {c.Red, c.Green, c.Blue};
}

TEST(PaletteClass, LoadsSixBitComponentsOnce)
{
    std::vector<uint8_t> file(768, 0);
    file[0] = 63;
    file[1] = 1;
    file[2] = 0;
    file[3] = 64;  // not valid in the format: shifted all the same, low byte kept
    file[4] = 65;
    file[767] = 32;

    // Starting from white, the zeros expected below can only come from the loaded data.
    PaletteClass palette(RGB_White);
    ASSERT_TRUE(Load_Palette_Data(palette, file.data(), int32_t(file.size())));
    EXPECT_EQ(Channels(palette[0]), std::make_tuple(252, 4, 0));
    EXPECT_EQ(Channels(palette[1]), std::make_tuple(0, 4, 0));
    EXPECT_EQ(Channels(palette[255]), std::make_tuple(0, 0, 128));

    // A copy carries 8-bit values and is not multiplied again.
    const PaletteClass copy = palette;
    EXPECT_EQ(std::memcmp(&copy, &palette, 768), 0);
}

TEST(PaletteClass, LoadsFromAFile)
{
    std::vector<uint8_t> bytes(768, 63);
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    PaletteClass palette;
    ASSERT_TRUE(Load_Palette_File(palette, file));
    EXPECT_EQ(Channels(palette[255]), std::make_tuple(252, 252, 252));
    EXPECT_FALSE(file.Is_Open());

    // The same buffer is offered as only 700 bytes, 68 short of a palette, so the size alone makes
    // this load fail.
    RAMFileClass short_file(bytes.data(), 700);
    EXPECT_FALSE(Load_Palette_File(palette, short_file));
}

TEST(PaletteClass, ShortOrMissingDataFailsAndKeepsThePalette)
{
    // One byte short. Had any of it been loaded, a 10 would have become 40 and the comparison with
    // grey would fail.
    const std::vector<uint8_t> file(767, 10);
    PaletteClass palette(RGB_Grey);
    EXPECT_FALSE(Load_Palette_Data(palette, file.data(), int32_t(file.size())));
    EXPECT_FALSE(Load_Palette_Data(palette, nullptr, 768));
    EXPECT_FALSE(Load_Palette_Data(palette, file.data(), -1));
    const PaletteClass grey(RGB_Grey);
    EXPECT_EQ(std::memcmp(&palette, &grey, 768), 0);
}

TEST(PaletteClass, ClosestColorKeepsTheFirstOfEqualDistances)
{
    PaletteClass palette(RGBClass(200, 200, 200));
    palette[0] = RGBClass(10, 20, 30);
    palette[17] = RGBClass(10, 20, 30);
    EXPECT_EQ(palette.Closest_Color(RGBClass(10, 20, 30)), 0);

    // Entry 0 no longer ties with entry 17, and both are now far from the color sought, which
    // leaves the contest to entries 5, 9 and 12.
    palette[0] = RGB_Black;
    palette[5] = RGBClass(52, 50, 50);  // distance 2·2 = 4 from (50, 50, 50)
    palette[9] = RGBClass(50, 51, 50);  // distance 4·1 = 4 as well
    palette[12] = RGBClass(50, 50, 52); // distance 3·2 = 6
    EXPECT_EQ(palette.Closest_Color(RGBClass(50, 50, 50)), 5);

    EXPECT_EQ(BlackPalette.Closest_Color(RGB_White), 0);
}

TEST(PaletteClass, AdjustMovesEveryEntryOrOnlyFlaggedOnes)
{
    PaletteClass palette(RGBClass(200, 100, 0));
    palette[3] = RGBClass(0, 0, 0);

    PaletteClass faded = palette;
    faded.Adjust(128);
    EXPECT_EQ(Channels(faded[0]), std::make_tuple(100, 50, 0));

    PaletteClass toward = palette;
    toward.Adjust(128, WhitePalette);
    // Half of the way to 255, with the fraction dropped: 200 + 55·128/256 = 227, 100 + 155·128/256
    // = 177.
    EXPECT_EQ(Channels(toward[0]), std::make_tuple(227, 177, 127));
    EXPECT_EQ(Channels(toward[3]), std::make_tuple(127, 127, 127));

    PaletteClass unchanged = palette;
    unchanged.Adjust(0);
    // 256 is not a full step to white: like 0, it changes nothing.
    unchanged.Adjust(256, WhitePalette);
    EXPECT_EQ(std::memcmp(&unchanged, &palette, 768), 0);

    char flags[256] = {};
    PaletteClass partial = palette;
    partial.Partial_Adjust(128, flags);
    partial.Partial_Adjust(128, WhitePalette, flags);
    EXPECT_EQ(std::memcmp(&partial, &palette, 768), 0);

    flags[3] = 1;
    flags[7] = 1;
    partial.Partial_Adjust(128, WhitePalette, flags);
    partial.Partial_Adjust(128, flags);
    // White first, then black: 0 rises to 127, then falls by 127·128/256, cut to 63, and ends at
    // 64. The opposite order would give other numbers.
    EXPECT_EQ(Channels(partial[3]), std::make_tuple(64, 64, 64));
    EXPECT_EQ(Channels(partial[7]), std::make_tuple(114, 89, 64));
    EXPECT_EQ(Channels(partial[6]), std::make_tuple(200, 100, 0));

    PaletteClass& self = palette;
    palette = self;
    EXPECT_EQ(Channels(palette[0]), std::make_tuple(200, 100, 0));
}

}  // namespace
