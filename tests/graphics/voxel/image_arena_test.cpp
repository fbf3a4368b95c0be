/*
 * Checks an arena that copies rectangles of an 8-bit surface into compact records, laid one after
 * another in a single block. A record is a 12-byte header followed by rows whose empty pixels are
 * stored as a zero and a run length. The tests compare records byte by byte, decode them back to
 * pixels, and watch the arena's cursor and the surface's lock count to see what a refused capture
 * leaves behind.
 */
#include "graphics/voxel/image_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "foundation/byte_order.h"
#include "graphics/shape/zero_run.h"
#include "graphics/surface/bsurface.h"
#include "graphics/voxel/voxel_render.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An 8-bit memory surface that counts its locks.
class CountingSurface : public BSurface {
public:
    CountingSurface(int width, int height, int bytes_per_pixel = 1) : BSurface(width, height, bytes_per_pixel) {}
    void* Lock(int x, int y) override
    {
        // Only the count is added; the base class does the locking. A lock count of 0 therefore
        // proves that a capture was refused before it touched the pixels.
        ++Locks;
        return BSurface::Lock(x, y);
    }
    // Goes straight to the buffer, so that preparing pixels does not add to the lock count. The
    // offset takes x as bytes, which holds only for one byte per pixel.
    uint8_t* Pixel(int x, int y) { return static_cast<uint8_t*>(Buffer.Data) + y * Get_Pitch() + x; }

    int32_t Locks = 0;
};

// Takes the source rectangle first and the place last, unlike the order of the fields, because
// most captures here leave the place at 0.
VoxelRenderRect Image(int32_t x, int32_t y, int32_t width, int32_t height, int32_t place_x = 0, int32_t place_y = 0)
{
    VoxelRenderRect rect;
    rect.XOffset = place_x;
    rect.YOffset = place_y;
    rect.X = x;
    rect.Y = y;
    rect.Width = width;
    rect.Height = height;
    return rect;
}

// The record's header and rows, laid out by hand.
TEST(ImageArenaTest, RecordLayout)
{
    CountingSurface surface(256, 4);
    *surface.Pixel(3, 2) = 5;
    *surface.Pixel(6, 2) = 7;
    *surface.Pixel(12, 2) = 9;
    ImageArenaClass arena(100);
    uint8_t* record = arena.Capture(Image(3, 1, 10, 2, -2, 0x12345), surface);
    ASSERT_EQ(record, arena.Base);
    // The place is kept in 16 bits: -2 becomes FE FF, and 0x12345 loses its top digit and becomes
    // 45 23. A row starts with its length, which counts its own two bytes: the empty row is 2 + 2
    // = 4, the other 2 + 7 = 9.
    const Bytes expected = {
        0xFE, 0xFF, 0x45, 0x23, 10, 0, 2, 0, 12, 0, 0, 0,  // place, size, first row at 12
        4,    0,    0,    10,                                // ten empty pixels
        9,    0,    5,    0,    2,  7, 0, 5, 9,              // 5, two empty, 7, five empty, 9
    };
    EXPECT_EQ(Bytes(record, arena.Cursor), expected);
    EXPECT_FALSE(surface.Is_Locked());

    // The place given apart.
    const uint8_t* again = arena.Capture_At(Image(3, 1, 10, 1, -2, 0x12345), surface, 0x10001, 7);
    // The place passed as arguments replaces the one in the rectangle, cut to 16 bits in the same
    // way: 0x10001 is stored as 1.
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Bytes(again, again + 8), (Bytes{1, 0, 7, 0, 10, 0, 1, 0}));
}

TEST(ImageArenaTest, RowsCodeZeroRunsWithinTheRow)
{
    // A run length is one byte, so 300 empty pixels need two runs, and the row takes 2 + 2 + 2 = 6
    // bytes.
    const struct {
        const char* Name;
        Bytes Pixels;
        Bytes Row;
    } cases[] = {
        {"300 empty pixels: runs of 255 and 45", Bytes(300, 0), {6, 0, 0, 255, 0, 45}},
        {"a run stops at the row's end", {1, 0, 0}, {5, 0, 1, 0, 2}},
        {"no empty pixel", {1, 2, 3}, {5, 0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        const int32_t width = int32_t(c.Pixels.size());
        CountingSurface surface(320, 2);
        std::copy(c.Pixels.begin(), c.Pixels.end(), surface.Pixel(0, 0));
        *surface.Pixel(width, 0) = 0x77;  // past the row: never read into it
        std::fill(surface.Pixel(0, 1), surface.Pixel(0, 1) + 320, 0x33);
        ImageArenaClass arena(1000);
        uint8_t* record = arena.Capture(Image(0, 0, width, 1), surface);
        ASSERT_NE(record, nullptr) << c.Name;
        EXPECT_EQ(Bytes(record + 12, arena.Cursor), c.Row) << c.Name;
    }
}

// The longest row of a 256-wide image: every other pixel empty, 2 + 3 × 128
// bytes. Rows of a random image in the middle of the surface unpack to its
// pixels.
TEST(ImageArenaTest, RowsUnpackToTheImage)
{
    CountingSurface surface(256, 64);
    // The added 1 keeps the even pixels from ever being 0, so that no two runs can merge and
    // shorten the row.
    for (int x = 0; x < 256; ++x) {
        *surface.Pixel(x, 0) = x % 2 == 0 ? uint8_t(1 + x % 200) : 0;
    }
    std::mt19937 random(3);
    // About two thirds of these pixels are empty, which mixes runs of many lengths with filled
    // stretches.
    for (int y = 1; y < 64; ++y) {
        for (int x = 0; x < 256; ++x) {
            *surface.Pixel(x, y) = random() % 3 == 0 ? uint8_t(random()) : 0;
        }
    }

    ImageArenaClass arena(100000);
    const uint8_t* record = arena.Capture(Image(0, 0, 256, 1), surface);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Read_LE16(record + 12), 386);
    EXPECT_EQ(arena.Cursor - record, 12 + 386);

    // The whole surface, a part inside it, and the single pixel in its last corner.
    for (const VoxelRenderRect& image : {Image(0, 0, 256, 64), Image(100, 5, 60, 20), Image(255, 63, 1, 1)}) {
        const uint8_t* at = arena.Capture(image, surface);
        ASSERT_NE(at, nullptr);
        // The offset of the first row is counted from the start of the record, so it is the same
        // wherever the record lies in the arena.
        EXPECT_EQ(Read_LE32(at + 8), 12u);
        at += 12;
        for (int y = 0; y < image.Height; ++y) {
            // Since the length includes its own two bytes, adding it to the row's start leads
            // straight to the next row.
            const int32_t length = Read_LE16(at);
            Bytes row(size_t(image.Width));
            ASSERT_EQ(Zero_Run_Decode_With_Length(at, length, row.data(), image.Width), image.Width);
            const uint8_t* pixels = surface.Pixel(image.X, image.Y + y);
            EXPECT_EQ(row, Bytes(pixels, pixels + image.Width)) << y;
            at += length;
        }
        // The last row must end exactly at the cursor: nothing is padded or left over between
        // records.
        EXPECT_EQ(at, arena.Cursor);
    }
}

TEST(ImageArenaTest, AFullArenaAnswersNull)
{
    CountingSurface surface(256, 2);
    const VoxelRenderRect image = Image(0, 0, 10, 1);  // 12 + 4 bytes

    // A record that fills the arena to its last byte is still accepted.
    ImageArenaClass exact(16);
    EXPECT_NE(exact.Capture(image, surface), nullptr);
    EXPECT_EQ(exact.Cursor, exact.Base + 16);

    // The header fits, the row does not: what was taken stays taken.
    ImageArenaClass short_one(15);
    EXPECT_EQ(short_one.Capture(image, surface), nullptr);
    EXPECT_EQ(short_one.Cursor, short_one.Base + 12);
    EXPECT_FALSE(surface.Is_Locked());

    // Not even the header: nothing taken, the surface not locked.
    ImageArenaClass tiny(11);
    surface.Locks = 0;
    EXPECT_EQ(tiny.Capture(image, surface), nullptr);
    EXPECT_EQ(tiny.Cursor, tiny.Base);
    EXPECT_EQ(surface.Locks, 0);

    // An arena of size 0 has no block at all, and a capture must answer null rather than use the
    // null base.
    ImageArenaClass none(0);
    EXPECT_EQ(none.Base, nullptr);
    EXPECT_EQ(none.Capture(image, surface), nullptr);

    // After the rewind the next record reuses the bytes of the first.
    ImageArenaClass arena(20);
    // The first record takes 16 of the 20 bytes, and the 4 left cannot hold another header. Moving
    // the cursor back is all a rewind needs, but it gives up the earlier records: the new one
    // overwrites them in place.
    uint8_t* first = arena.Capture(image, surface);
    EXPECT_EQ(arena.Capture(image, surface), nullptr);
    arena.Cursor = arena.Base;
    *surface.Pixel(0, 1) = 8;
    uint8_t* second = arena.Capture(Image(0, 1, 10, 1, 3), surface);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first[0], 3);
    // Byte 14 is the row's first pixel, after 12 header bytes and the two of the row length.
    EXPECT_EQ(first[14], 8);
}

TEST(ImageArenaTest, ImagesOutsideTheSurfaceAreRefusedUntouched)
{
    CountingSurface surface(256, 32);
    CountingSurface wide_pixels(256, 32, 2);
    // A start on the far edge is refused even for an image of width or height 0: column 256 and
    // row 32 lie just past the surface. The width 57 starting at 200 ends at 257, one too many.
    const struct {
        const char* Name;
        VoxelRenderRect Image;
        CountingSurface* Surface;
    } cases[] = {
        {"start left of the surface", Image(-1, 0, 4, 4), &surface},
        {"start above it", Image(0, -1, 4, 4), &surface},
        {"start right of it", Image(256, 0, 0, 1), &surface},
        {"start below it", Image(0, 32, 1, 0), &surface},
        {"too wide", Image(200, 0, 57, 1), &surface},
        {"too tall", Image(0, 30, 1, 3), &surface},
        {"a negative width", Image(0, 0, -1, 1), &surface},
        {"a negative height", Image(0, 0, 1, -1), &surface},
        {"16-bit pixels", Image(0, 0, 4, 4), &wide_pixels},
    };
    ImageArenaClass arena(1000);
    for (const auto& c : cases) {
        c.Surface->Locks = 0;
        EXPECT_EQ(arena.Capture(c.Image, *c.Surface), nullptr) << c.Name;
        EXPECT_EQ(c.Surface->Locks, 0) << c.Name;
        EXPECT_EQ(arena.Cursor, arena.Base) << c.Name;
    }
    // The largest image from column 200, ending exactly at 256 and 32, is accepted by the same
    // arena, so the refusals above did no harm to it.
    EXPECT_NE(arena.Capture(Image(200, 0, 56, 32), surface), nullptr);
}

}  // namespace
