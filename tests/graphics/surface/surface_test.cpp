/*
 * Checks surfaces held in memory: locking, fills, single pixels, copies, and saving a rectangle to
 * a buffer. Where pixels have to be told apart, Paint_Numbered gives them different values first,
 * and results are read back pixel by pixel or as a set through Lit_Pixels, so that writes outside
 * the target also fail. Rectangles passed along with a window are relative to that window. Many
 * cases run at one and two bytes per pixel, and calls that must fail are also checked for pixels
 * changed or locks left behind.
 */
#include "graphics/surface/bsurface.h"
#include "graphics/surface/surface_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/surface/surface_helpers.h"

namespace {

TEST(BSurface, PacksRowsAndCountsLocks)
{
    BSurface surface(3, 2, 2);
    EXPECT_EQ(surface.Get_Pitch(), 6);
    auto* data = static_cast<uint8_t*>(surface.Buffer.Data);
    // Rows follow each other without padding: row 1 starts at byte 6 and column 2 adds 4, giving
    // 10. A second lock is allowed while the first is held, and the surface stays locked until
    // both are released.
    EXPECT_EQ(surface.Lock(2, 1), data + 10);
    EXPECT_TRUE(surface.Is_Locked());
    EXPECT_EQ(surface.Lock(0, 0), data);
    EXPECT_EQ(surface.LockCount, 2);
    EXPECT_TRUE(surface.Unlock());
    EXPECT_TRUE(surface.Unlock());
    EXPECT_FALSE(surface.Is_Locked());
    EXPECT_TRUE(surface.Unlock());  // unmatched: the count stays at 0
    EXPECT_EQ(surface.LockCount, 0);

    BSurface screen(640, 400, 1);
    TRect<int> rect;
    EXPECT_EQ(screen.Get_Rect(rect), TRect<int>(0, 0, 640, 400));
}

TEST(BSurface, UnusableSizesMakeAnEmptySurface)
{
    // A zero width, a negative height, an unsupported pixel width, and a size of 2 to the power of
    // 33 bytes, which would wrap to 0 in 32-bit arithmetic. Each gives a surface of width 0 whose
    // Lock returns null and is not counted.
    for (auto [w, h, bytes] : {std::tuple{0, 4, 1}, {4, -1, 2}, {4, 4, 3}, {65536, 65536, 2}}) {
        BSurface surface(w, h, bytes);
        EXPECT_EQ(surface.Get_Width(), 0);
        EXPECT_EQ(surface.Lock(0, 0), nullptr);
        EXPECT_FALSE(surface.Is_Locked());
        EXPECT_FALSE(surface.Fill(1));
    }
}

TEST(XSurface, FillKeepsTheLowBitsOfTheColor)
{
    // The colour is cut to the pixel width: 0x1234 leaves 0x34 and 0x12345678 leaves 0x5678. With
    // 15 pixels the count is odd, so a fill that writes pixels in pairs still has to reach the
    // last one.
    BSurface bytes(5, 3, 1);
    ASSERT_TRUE(bytes.Fill(0x1234));
    BSurface words(5, 3, 2);
    ASSERT_TRUE(words.Fill(0x12345678));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(bytes.Get_Pixel(Point2D(x, y)), 0x34u);
            EXPECT_EQ(words.Get_Pixel(Point2D(x, y)), 0x5678u);
        }
    }
}

TEST(XSurface, FillRectClippedMovesByTheWindowAndCutsToIt)
{
    BSurface surface(200, 200, 1);
    // The rectangle starts at 100 + 40 = 140 and would run to 159, but the window ends at 149, so
    // 10 by 10 pixels remain.
    EXPECT_TRUE(surface.Fill_Rect_Clipped(TRect<int>(100, 100, 50, 50), TRect<int>(40, 40, 20, 20), 9));
    PixelSet expected;
    for (int y = 140; y < 150; ++y) {
        for (int x = 140; x < 150; ++x) {
            expected.insert({x, y});
        }
    }
    EXPECT_EQ(Lit_Pixels(surface), expected);

    // Nothing to fill counts as failure: an empty rectangle, one starting just past the surface's
    // right edge, and one starting at column 5 of a window 5 wide.
    EXPECT_FALSE(surface.Fill_Rect(TRect<int>(10, 10, 0, 5), 9));
    EXPECT_FALSE(surface.Fill_Rect(TRect<int>(200, 0, 5, 5), 9));
    EXPECT_FALSE(surface.Fill_Rect_Clipped(TRect<int>(10, 10, 5, 5), TRect<int>(5, 0, 3, 3), 9));
}

TEST(XSurface, NarrowSixteenBitFillWritesOneWordPerRow)
{
    BSurface surface(4, 3, 2);
    // A column one pixel wide leaves no room for a 32-bit write, which would light column 2 as
    // well.
    ASSERT_TRUE(surface.Fill_Rect(TRect<int>(1, 0, 1, 3), 0xABCD));
    EXPECT_EQ(Lit_Pixels(surface), (PixelSet{{1, 0}, {1, 1}, {1, 2}}));
}

TEST(XSurface, PixelAccessRespectsClipAndSurface)
{
    BSurface surface(8, 8, 2);
    const TRect<int> clip(2, 2, 4, 4);
    EXPECT_FALSE(surface.Put_Pixel_Clipped(Point2D(6, 3), 7, clip));  // one past the right edge
    EXPECT_TRUE(surface.Put_Pixel_Clipped(Point2D(5, 3), 0x17777, clip));
    EXPECT_EQ(surface.Get_Pixel_Clipped(Point2D(5, 3), clip), 0x7777u);
    // This clip ends at column 4. A read outside the clip or the surface gives 0, which the caller
    // cannot tell from a pixel that holds 0.
    EXPECT_EQ(surface.Get_Pixel_Clipped(Point2D(5, 3), TRect<int>(0, 0, 5, 5)), 0u);
    EXPECT_FALSE(surface.Put_Pixel(Point2D(8, 0), 1));
    EXPECT_FALSE(surface.Put_Pixel(Point2D(0, -1), 1));
    EXPECT_EQ(surface.Get_Pixel(Point2D(-1, 0)), 0u);
    EXPECT_EQ(Lit_Pixels(surface), (PixelSet{{5, 3}}));
}

TEST(XSurface, CopyClipsANegativeOriginAgainstTheSource)
{
    BSurface source(10, 10, 1);
    Paint_Numbered(source);
    BSurface dest(12, 12, 1);
    // The four columns left of the destination are dropped from the source as well: source columns
    // 4 to 9 land on 0 to 5. Clipping only the destination would start again at source column 0
    // and shift the picture. The numbers 1 to 100 fit in one byte, so each source pixel is
    // distinct.
    ASSERT_TRUE(dest.Copy_From_Rect(TRect<int>(-4, 0, 10, 10), source, TRect<int>(0, 0, 10, 10), false, false));
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const unsigned expected = (x < 6 && y < 10) ? source.Get_Pixel(Point2D(x + 4, y)) : 0;
            EXPECT_EQ(dest.Get_Pixel(Point2D(x, y)), expected) << x << "," << y;
        }
    }
}

TEST(XSurface, TransparentCopySkipsZeroInBothWidths)
{
    for (int bytes : {1, 2}) {
        BSurface source(4, 1, bytes);
        BSurface dest(4, 1, bytes);
        const unsigned row[4] = {0, 5, 0, 7};
        for (int x = 0; x < 4; ++x) {
            source.Put_Pixel(Point2D(x, 0), row[x]);
        }
        // A background of 1 shows which pixels were skipped: the zeros in the source leave 1,
        // while a copied 0 would show as 0.
        dest.Fill(1);
        ASSERT_TRUE(dest.Copy_From(source, true, false));
        const unsigned expected[4] = {1, 5, 1, 7};
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(dest.Get_Pixel(Point2D(x, 0)), expected[x]) << "bytes " << bytes << " x " << x;
        }
        source.Fill(1);
        ASSERT_TRUE(source.Copy_From(dest, false, false));
        EXPECT_EQ(source.Get_Pixel(Point2D(0, 0)), 1u);
    }
}

// Moving a block within its own surface gives the moved picture in every
// direction, opaque or transparent, not a smear of its first row or column.
TEST(XSurface, CopyWithinOneSurfaceMovesThePicture)
{
    // The block overlaps its target in each of these shifts. Moving right or down would overwrite
    // source pixels before they are read if the copy ran forwards, moving left or up if it ran
    // backwards.
    const int shifts[][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, 1}, {2, -1}};
    for (const auto& shift : shifts) {
        for (bool transparent : {false, true}) {
            for (int bytes : {1, 2}) {
                BSurface surface(8, 6, bytes);
                Paint_Numbered(surface);
                // The expected values come from this second surface, because the move overwrites
                // part of its own source.
                BSurface before(8, 6, bytes);
                before.Copy_From(surface, false, false);

                // The block is placed so that each shift keeps it on the surface; with (2, -1) it
                // covers columns 4 to 7 and rows 1 to 3. The numbering starts at 1, so there is no
                // zero pixel and a transparent copy must give the same picture as an opaque one.
                const TRect<int> block(2, 2, 4, 3);
                const TRect<int> moved(block.X + shift[0], block.Y + shift[1], block.Width, block.Height);
                ASSERT_TRUE(surface.Copy_From_Rect(moved, surface, block, transparent, false));
                for (int y = 0; y < 6; ++y) {
                    for (int x = 0; x < 8; ++x) {
                        const bool inside = x >= moved.X && x < moved.X + 4 && y >= moved.Y && y < moved.Y + 3;
                        // A pixel in the target comes from where it was before the shift: with (2,
                        // -1), pixel (4, 1) takes the old (2, 2). Pixels outside keep their own
                        // value.
                        const Point2D from = inside ? Point2D(x - shift[0], y - shift[1]) : Point2D(x, y);
                        EXPECT_EQ(surface.Get_Pixel(Point2D(x, y)), before.Get_Pixel(from))
                            << "shift " << shift[0] << "," << shift[1] << " transparent " << transparent
                            << " bytes " << bytes << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

// Rectangles of different sizes are copied unscaled; the smaller one bounds
// the runs, so neither the destination nor the source rectangle is overrun.
TEST(XSurface, CopyBetweenDifferentSizesStaysInTheSmallerRectangle)
{
    const struct {
        TRect<int> dest_rect;
        TRect<int> source_rect;
        // The size expected to be copied is the smaller width and the smaller height, each taken
        // separately: 3 by 5 from 5 by 2 gives 3 by 2.
        int width, height;
    } cases[] = {
        {{1, 1, 2, 2}, {0, 0, 6, 6}, 2, 2},
        {{0, 0, 6, 6}, {1, 1, 2, 3}, 2, 3},
        {{2, 0, 3, 5}, {0, 1, 5, 2}, 3, 2},
    };
    for (const auto& c : cases) {
        BSurface source(6, 6, 2);
        Paint_Numbered(source);
        // A stripe outside the source rectangle must never be read.
        BSurface dest(6, 6, 2);
        ASSERT_TRUE(dest.Copy_From_Rect(c.dest_rect, source, c.source_rect, false, false));
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                // Position within the destination rectangle; the same step from the source
                // rectangle's corner names the pixel that must have been copied. Everything
                // outside the copied size has to remain 0.
                const int u = x - c.dest_rect.X;
                const int v = y - c.dest_rect.Y;
                const bool copied = u >= 0 && u < c.width && v >= 0 && v < c.height;
                const unsigned expected =
                    copied ? source.Get_Pixel(Point2D(c.source_rect.X + u, c.source_rect.Y + v)) : 0;
                EXPECT_EQ(dest.Get_Pixel(Point2D(x, y)), expected) << x << "," << y;
            }
        }
    }
}

TEST(XSurface, CopyThroughWindowsStaysOnTheSurface)
{
    BSurface source(4, 4, 1);
    source.Fill(3);
    BSurface dest(10, 10, 1);
    // Rectangles are relative to the window.
    ASSERT_TRUE(dest.Copy_From_Clipped(TRect<int>(5, 6, 4, 4), TRect<int>(1, 1, 2, 2), source,
                                       TRect<int>(0, 0, 4, 4), TRect<int>(0, 0, 2, 2), false, false));
    EXPECT_EQ(Lit_Pixels(dest), (PixelSet{{6, 7}, {7, 7}, {6, 8}, {7, 8}}));

    // A window reaching past the surface is cut to it first.
    dest.Fill(0);
    // The cut does not move the origin of the rectangle: it starts at -2 + 9 = 7 and -2 + 10 = 8.
    // Of its 4 by 4 pixels, columns 7 to 9 and rows 8 and 9 are on the surface.
    ASSERT_TRUE(dest.Copy_From_Clipped(TRect<int>(-2, -2, 100, 100), TRect<int>(9, 10, 4, 4), source,
                                       TRect<int>(0, 0, 4, 4), TRect<int>(0, 0, 4, 4), false, false));
    EXPECT_EQ(Lit_Pixels(dest), (PixelSet{{7, 8}, {8, 8}, {9, 8}, {7, 9}, {8, 9}, {9, 9}}));
}

TEST(XSurface, CopyFailuresLeaveTheDestination)
{
    BSurface source(4, 4, 1);
    source.Fill(3);
    BSurface dest(4, 4, 1);
    BSurface wide(4, 4, 2);
    BSurface empty(0, 0, 1);
    // In turn: a destination just past the right edge, a source rectangle that ends where the
    // surface begins, and a zero width. Nothing is left to copy in any of them.
    EXPECT_FALSE(dest.Copy_From_Rect(TRect<int>(4, 0, 2, 2), source, TRect<int>(0, 0, 2, 2), false, false));
    EXPECT_FALSE(dest.Copy_From_Rect(TRect<int>(0, 0, 2, 2), source, TRect<int>(-2, 0, 2, 2), false, false));
    EXPECT_FALSE(dest.Copy_From_Rect(TRect<int>(0, 0, 0, 2), source, TRect<int>(0, 0, 2, 2), false, false));
    EXPECT_FALSE(dest.Copy_From(wide, false, false));  // pixel widths differ
    EXPECT_FALSE(dest.Copy_From(empty, false, false));
    EXPECT_TRUE(Lit_Pixels(dest).empty());
    // A copy that gives up must release what it locked on both sides, or the count would never
    // return to 0.
    EXPECT_FALSE(dest.Is_Locked());
    EXPECT_FALSE(source.Is_Locked());
}

TEST(XSurface, UnsupportedOperationsAnswerFalse)
{
    BSurface surface(8, 8, 2);
    const TRect<int> whole(0, 0, 8, 8);
    const uint8_t pattern[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const Point2D a(0, 0);
    const Point2D b(7, 7);
    // These calls have valid surfaces, points and rectangles, so the refusal comes from the
    // operation itself. They must also leave the pixels alone, which the last line checks.
    EXPECT_FALSE(surface.Fill_Rect_Trans(whole, RGB_White, 50));
    EXPECT_FALSE(surface.Draw_Line_Special_A(whole, a, b, 1, 0, 0, true));
    EXPECT_FALSE(surface.Draw_Line_Special_B(whole, a, b, 256, 0, 0, true));
    EXPECT_FALSE(surface.Draw_Line_Special_C(whole, a, b, RGB_White, 0, 0, true, true, true, true, 1.0f));
    EXPECT_FALSE(surface.Draw_Line_Special_D(whole, a, b, RGB_White, 1.0f, 0, 0));
    EXPECT_EQ(surface.Draw_Line_Pattern_Masked(a, b, 1, pattern, 0, true), 0);
    EXPECT_FALSE(surface.Draw_Line_Masked(a, b, 1, true));
    EXPECT_FALSE(surface.Is_DSurface());
    EXPECT_TRUE(surface.Can_Lock(0, 0));
    EXPECT_TRUE(surface.Can_Blit(0, 0));
    EXPECT_TRUE(Lit_Pixels(surface).empty());
}

TEST(SurfaceRect, SavesAndRestoresTheCoveredPixels)
{
    BSurface surface(6, 5, 2);
    Paint_Numbered(surface);
    BSurface before(6, 5, 2);
    before.Copy_From(surface, false, false);

    const TRect<int> rect(1, 2, 3, 2);
    // The buffer holds the rectangle without gaps: 3 columns, 2 rows and 2 bytes per pixel need 12
    // bytes.
    BufferClass buffer(nullptr, 3 * 2 * 2);
    ASSERT_TRUE(Save_Surface_Rect(surface, rect, buffer));
    // Wiping the surface in between shows that the restore brings back just the rectangle and
    // leaves the pixels around it at 0.
    surface.Fill(0);
    ASSERT_TRUE(Restore_Surface_Rect(surface, rect, buffer));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x < 4 && y >= 2 && y < 4;
            EXPECT_EQ(surface.Get_Pixel(Point2D(x, y)), inside ? before.Get_Pixel(Point2D(x, y)) : 0u);
        }
    }

    // One byte short is refused for saving and for restoring alike.
    BufferClass small(nullptr, 3 * 2 * 2 - 1);
    EXPECT_FALSE(Save_Surface_Rect(surface, rect, small));
    // Columns 4 to 6 do not fit a surface 6 wide. The 6 bytes needed would fit the buffer, so it
    // is the position that is refused; the rectangle is not cut to the surface.
    EXPECT_FALSE(Save_Surface_Rect(surface, TRect<int>(4, 0, 3, 1), buffer));  // past the right edge
    EXPECT_FALSE(Restore_Surface_Rect(surface, rect, small));
}

}  // namespace
