/*
 * Draws small pictures with known pixel values onto blank surfaces and compares the result with
 * rows worked out by hand. Filled supplies the sources, and Rows turns a surface into nested
 * vectors, so one comparison covers the untouched pixels as well as the drawn ones. The zeros in
 * the expected rows count on a new BSurface reading as 0. The tests that blend or pack 16-bit
 * colors call Use_565 first, because their expected values depend on that channel layout.
 */
#include "graphics/picture/picture_blit.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/convert_helpers.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/color/palette.h"

namespace {

using Row = std::vector<unsigned>;

// A surface of width × height × depth filled row by row from the values.
struct Filled : BSurface {
    // Value i lands in column i % width of row i / width: with width 3, value 4 goes to (1, 1).
    Filled(int width, int height, int depth, const Row& values) : BSurface(width, height, depth)
    {
        for (size_t i = 0; i < values.size(); ++i) {
            Put_Pixel(Point2D(int(i) % width, int(i) / width), values[i]);
        }
    }
};

std::vector<Row> Rows(BSurface& surface)
{
    std::vector<Row> rows(size_t(surface.Height));
    for (int y = 0; y < surface.Height; ++y) {
        for (int x = 0; x < surface.Width; ++x) {
            rows[size_t(y)].push_back(surface.Get_Pixel(Point2D(x, y)));
        }
    }
    return rows;
}

TEST(TilePicture, SmallPicturesRepeatAndLargeOnesAreCentred)
{
    Filled tile(2, 2, 2, {1, 2, 3, 4});
    BSurface screen(5, 3, 2);
    ASSERT_TRUE(Tile_Picture(screen, tile, TRect<int>(1, 1, 3, 2), 0, 0));
    EXPECT_EQ(Rows(screen), (std::vector<Row>{{0, 0, 0, 0, 0}, {0, 1, 2, 1, 0}, {0, 3, 4, 3, 0}}));

    // Offsets move the picture; an area past the surface's edge is cut.
    BSurface cut(2, 2, 2);
    // Screen pixel (0, 0) is column 1, row 1 of the area. The offset makes the column even, so it
    // shows the tile's column 0, row 1, which is 3. The tile's phase thus counts from the area's
    // uncut corner.
    ASSERT_TRUE(Tile_Picture(cut, tile, TRect<int>(-1, -1, 3, 3), 1, 0));
    EXPECT_EQ(Rows(cut), (std::vector<Row>{{3, 4}, {1, 2}}));

    Row big;
    for (unsigned v = 1; v <= 24; ++v) {
        big.push_back(v);
    }
    Filled large(6, 4, 2, big);
    BSurface small(2, 2, 2);
    // The middle starts at column (6 - 2) / 2 = 2 and row (4 - 2) / 2 = 1, so the first value is 1
    // * 6 + 2 + 1 = 9.
    ASSERT_TRUE(Tile_Picture(small, large, TRect<int>(0, 0, 2, 2), 0, 0));
    EXPECT_EQ(Rows(small), (std::vector<Row>{{9, 10}, {15, 16}}));

    BSurface eight(2, 2, 1);
    EXPECT_FALSE(Tile_Picture(eight, tile, TRect<int>(0, 0, 2, 2), 0, 0));
}

TEST(BlitKeyed, KeyColorIsSkippedAndPicturesAreClippedToTheDestination)
{
    constexpr unsigned K = 0xF81F;
    Filled picture(3, 2, 2, {5, K, 6, 7, 8, K});
    BSurface screen(4, 3, 2);
    // Only the picture's top row meets the screen: 5 falls off the left, K is skipped and 6 lands
    // in column 1.
    EXPECT_TRUE(Blit_Keyed(Point2D(-1, 2), screen, picture, K));
    EXPECT_TRUE(Blit_Keyed(Point2D(2, -1), screen, picture, K));
    // A picture wholly outside the destination still counts as success.
    EXPECT_TRUE(Blit_Keyed(Point2D(50, -40), screen, picture, K));
    EXPECT_EQ(Rows(screen), (std::vector<Row>{{0, 0, 7, 8}, {0, 0, 0, 0}, {0, 6, 0, 0}}));
    EXPECT_EQ(screen.LockCount, 0);
    EXPECT_EQ(picture.LockCount, 0);
}

TEST(AlphaBlit, MaskWeightsBlendEachChannel)
{
    Use_565();
    Filled white(2, 1, 2, {0xFFFF, 0xFFFF});
    Filled mask(2, 1, 1, {255, 128});
    // 255/256 and 128/256 of white over black, channel by channel.
    constexpr unsigned Most = 0xF000 | 0x07C0 | 0x1E;
    // Each channel is rounded down: 31 * 128 / 256 = 15 and 63 * 128 / 256 = 31, while a weight of
    // 255 gives 30 and 62.
    constexpr unsigned Half = 0x7800 | 0x03E0 | 0x0F;

    BSurface screen(4, 1, 2);
    ASSERT_TRUE(Alpha_Blit(TRect<int>(1, 0, 3, 1), screen, white, mask, nullptr, false, 0, 0));
    EXPECT_EQ(Rows(screen)[0], (Row{0, Most, Half, 0}));

    // Centred (from x 1), through a palette, moved left by one column.
    PaletteClass palette;
    palette[1] = RGB_White;
    Filled indices(2, 1, 1, {1, 1});
    BSurface centred(4, 1, 2);
    // Centring gives x = (4 - 2) / 2 = 1, and the offset of 1 takes it back to 0.
    ASSERT_TRUE(Alpha_Blit(TRect<int>(0, 0, 4, 1), centred, indices, mask, &palette, true, 1, 0));
    EXPECT_EQ(Rows(centred)[0], (Row{Most, Half, 0, 0}));

    BSurface wrong_mask(3, 1, 1);
    EXPECT_FALSE(Alpha_Blit(TRect<int>(0, 0, 4, 1), screen, white, wrong_mask, nullptr, false, 0, 0));
    // 8-bit indices cannot be drawn to a 16-bit screen without a palette.
    EXPECT_FALSE(Alpha_Blit(TRect<int>(0, 0, 4, 1), screen, indices, mask, nullptr, false, 0, 0));
}

TEST(DrawRotated, TurnsAndSkipsIndexZero)
{
    const uint8_t pixels[3] = {1, 0, 3};
    const PictureRecord picture{3, 1, pixels};
    BSurface flat(7, 7, 1);
    flat.Fill(9);
    ASSERT_TRUE(Draw_Rotated(flat, picture, Point2D(3, 3), 1.0f, 0));
    EXPECT_EQ(Rows(flat)[2], (Row{9, 1, 9, 3, 9, 9, 9}));

    // A quarter turn clockwise stands it up, its left end on top.
    BSurface turned(7, 7, 1);
    ASSERT_TRUE(Draw_Rotated(turned, picture, Point2D(3, 3), 1.0f, 64));
    // Rows are read from the top down, so the order of the values shows which end is up.
    std::vector<unsigned> column;
    for (const Row& row : Rows(turned)) {
        for (const unsigned v : row) {
            if (v != 0) {
                column.push_back(v);
            }
        }
    }
    EXPECT_EQ(column, (Row{1, 3}));

    BSurface sixteen(4, 4, 2);
    EXPECT_FALSE(Draw_Rotated(sixteen, picture, Point2D(1, 1), 1.0f, 0));
}

TEST(Recolor, GreenBecomesRedRedBecomesGreenBlueIsQuartered)
{
    Use_565();
    PaletteClass palette;
    palette[3] = RGBClass(100, 200, 40);
    palette[4] = RGBClass(0, 100, 255);
    Recolor_Palette(palette);
    // Red is green times 1.5, held at 255: 200 gives 300, hence 255, and 100 gives 150.
    EXPECT_EQ(palette[3].Red, 255);
    EXPECT_EQ(palette[3].Green, 100);
    EXPECT_EQ(palette[3].Blue, 10);
    EXPECT_EQ(palette[4].Red, 150);
    EXPECT_EQ(palette[4].Blue, 63);
    EXPECT_EQ(Recolor_Pixel16(100, 200, 40), DSurface::Pack_RGB(255, 100, 10));
}

}  // namespace
