/*
 * Writes a tiny PCX file into the test's folder, has Load_Title_Picture draw it on 16-bit surfaces
 * and reads single pixels back. The cases cover a small surface, one wide enough for centring, and
 * a file that does not exist. Centring takes its size from the ScreenRows.Tactical_Rect hook,
 * which is global and therefore cleared after a test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/shell_test_support.h"
#include "app/title_picture.h"
#include "display/screen_rows.h"
#include "foundation/rect.h"
#include "graphics/color/palette.h"
#include "graphics/picture/pcx_encode.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"

namespace {

// Differs from red, blue and the cleared 0, so a pixel holding it was neither drawn nor cleared.
constexpr uint16_t UNTOUCHED = 0x1357;

class TitlePictureTest : public FolderTest {
protected:
    void SetUp() override
    {
        // Comes first because the file below is opened by a bare name, relative to the folder the
        // base class sets up.
        FolderTest::SetUp();

        // A 4 × 2 picture of indices 1 and 2: red and blue.
        PCXPicture picture;
        picture.Width = 4;
        picture.Height = 2;
        // Row 0 is red, red, blue, blue and row 1 the reverse, so a picture mirrored either way
        // would fail at the corners.
        picture.Pixels = {1, 1, 2, 2, 2, 2, 1, 1};
        picture.Palette[1] = RGBClass(255, 0, 0);
        picture.Palette[2] = RGBClass(0, 0, 255);
        const std::vector<uint8_t> bytes = Encode_PCX(picture);
        ASSERT_FALSE(bytes.empty());
        FILE* file = std::fopen("TITLE.PCX", "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    void TearDown() override
    {
        ScreenRows.Tactical_Rect = nullptr;
        FolderTest::TearDown();
    }

    static uint16_t Pixel(BSurface& surface, int32_t x, int32_t y)
    {
        return uint16_t(surface.Get_Pixel(Point2D(x, y)));
    }
};

// The picture is drawn through the palette it brings, at the corner of a
// cleared surface.
TEST_F(TitlePictureTest, DrawsThroughThePaletteAtTheCorner)
{
    BSurface screen(16, 8, 2);
    screen.Fill(UNTOUCHED);
    PaletteClass palette;
    Load_Title_Picture("TITLE.PCX", screen, &palette);
    const uint16_t red = DSurface::Pack_RGB(255, 0, 0);
    const uint16_t blue = DSurface::Pack_RGB(0, 0, 255);
    EXPECT_EQ(Pixel(screen, 0, 0), red);
    EXPECT_EQ(Pixel(screen, 3, 0), blue);
    EXPECT_EQ(Pixel(screen, 0, 1), blue);
    EXPECT_EQ(Pixel(screen, 3, 1), red);
    // The first pixel to the right of the picture: cleared, no longer UNTOUCHED.
    EXPECT_EQ(Pixel(screen, 4, 0), 0);
    EXPECT_EQ(Pixel(screen, 15, 7), 0);
}

// Above 1,024 pixels the picture is centred on the tactical view's size.
TEST_F(TitlePictureTest, WideSurfacesCentreThePicture)
{
    // The view's size differs from the surface's on purpose. (1101 - 4) / 2 gives 548 and (21 - 2)
    // / 2 gives 9; centring on the surface itself would give 638 and 15.
    ScreenRows.Tactical_Rect = [] { return TRect<int32_t>(0, 0, 1101, 21); };
    BSurface screen(1280, 32, 2);
    PaletteClass palette;
    Load_Title_Picture("TITLE.PCX", screen, &palette);
    EXPECT_EQ(Pixel(screen, 548, 9), DSurface::Pack_RGB(255, 0, 0));
    EXPECT_EQ(Pixel(screen, 551, 10), DSurface::Pack_RGB(255, 0, 0));
    EXPECT_EQ(Pixel(screen, 0, 0), 0);
}

// A failed load must not clear the surface either, so the old contents remain.
TEST_F(TitlePictureTest, MissingFileLeavesTheSurface)
{
    BSurface screen(16, 8, 2);
    screen.Fill(UNTOUCHED);
    PaletteClass palette;
    Load_Title_Picture("NOTHERE.PCX", screen, &palette);
    EXPECT_EQ(Pixel(screen, 0, 0), UNTOUCHED);
    EXPECT_EQ(Pixel(screen, 15, 7), UNTOUCHED);
}

}  // namespace
