/*
 * Fills a PCXCacheClass with pictures from an archive and from BMP bytes in memory, and checks the
 * pixels, the names, the bucket count and the refusals. The fixture writes a small archive of
 * encoded PCX files and keeps it open, so that Load can find them by name; Add passes BMP images
 * directly. Both ways end in the same table of surfaces, which Get_Image reads. Expected colors
 * come from one test palette, so an index can be turned into its display pixel by hand. The last
 * test works out the name hash step by step.
 */
#include "graphics/picture/pcx_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/byte_order.h"
#include "graphics/convert_helpers.h"
#include "graphics/picture/bmp_writer.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/picture/pcx_encode.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/temp_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The index counts pixels and not bytes, and takes the rows to lie without gaps. The surface must
// hold 2 bytes per pixel.
uint16_t Pixel16(const BSurface& surface, int x, int y)
{
    return static_cast<const uint16_t*>(surface.Buffer.Data)[y * surface.Width + x];
}

uint8_t Pixel8(const BSurface& surface, int x, int y)
{
    return static_cast<const uint8_t*>(surface.Buffer.Data)[y * surface.Width + x];
}

PaletteClass Test_Palette()
{
    PaletteClass palette;
    for (int i = 0; i < 256; ++i) {
        // The three components differ for nearly all entries, so swapped channels or a wrong index
        // show up in the packed pixel.
        palette[i] = RGBClass(uint8_t(i), uint8_t(255 - i), uint8_t(i / 2));
    }
    // Entry 10 breaks the pattern: its red is 200 and not 10, so a copied index can be told from a
    // looked-up color.
    palette[10] = RGBClass(200, 200, 200);
    return palette;
}

// A 3 × 2 picture of the indices given.
Bytes Picture(Bytes indices)
{
    PCXPicture picture;
    picture.Width = 3;
    picture.Height = 2;
    picture.Pixels = std::move(indices);
    picture.Palette = Test_Palette();
    return Encode_PCX(picture);
}

// Dialog art in an open archive, the display in 5-6-5.
class PictureCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Loading converts art to the display format, so the format must be set before any picture
        // is loaded.
        Use_565();

        PCXPicture wide;
        wide.Width = 2;
        wide.Height = 1;
        wide.Planes = 3;
        // The planes are given pixel by pixel: one red pixel, then one blue one.
        wide.Pixels = {255, 0, 0, 0, 0, 255};
        // The archive has capitals while the tests mostly load by small letters, so finding a
        // member ignores case. BROKEN.PCX is too short to hold even a PCX header.
        const std::vector<MixMember> members{{"BAR_UL.PCX", Picture({1, 2, 3, 10, 10, 0})},
                                             {"DLGSYSA.PCX", Picture({10, 0, 255, 10, 1, 2})},
                                             {"TRUE.PCX", Encode_PCX(wide)},
                                             {"BROKEN.PCX", Bytes(60, 0)}};
        const std::string path = Folder / "ART.MIX";
        ASSERT_TRUE(Write_Mix_File(path.c_str(), members, {}));
        Archive = std::make_unique<MixFileClass>(path.c_str(), nullptr);
        ASSERT_TRUE(Archive->Is_Valid());
    }

    static Bytes BMP(int width, int height, const Bytes& pixels)
    {
        return Build_BMP_Image(width, height, pixels, Test_Palette());
    }
    bool Add(PCXCacheClass& cache, const char* name, const Bytes& bmp)
    {
        return cache.Add_BMP(name, bmp.data(), int(bmp.size()), 2);
    }

    // Members are destroyed in reverse order, so the archive is closed before the folder that
    // holds its file goes away.
    TempFolder Folder;
    std::unique_ptr<MixFileClass> Archive;
    PCXCacheClass Cache;
};

TEST_F(PictureCache, LoadsEightBitArtIntoTheDisplayFormat)
{
    ASSERT_TRUE(Cache.Load("bar_ul.pcx", 2));
    BSurface* picture = Cache.Get_Image("bar_ul.pcx");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->BytesPerPixel, 2);
    // Pixel (1, 0) has index 2, hence red 2, green 255 - 2 = 253 and blue 2 / 2 = 1. Pixel (0, 1)
    // is the fourth value, index 10, the grey entry.
    EXPECT_EQ(Pixel16(*picture, 1, 0), DSurface::Pack_RGB(2, 253, 1));
    EXPECT_EQ(Pixel16(*picture, 0, 1), DSurface::Pack_RGB(200, 200, 200));

    // Lookups are exact: capitals are another name.
    PaletteClass untouched(RGB_Grey);
    // The entry was stored under small letters. A miss returns null and leaves the caller's
    // palette as it was.
    EXPECT_EQ(Cache.Get_Image("BAR_UL.PCX", &untouched), nullptr);
    EXPECT_EQ(untouched[0].Red, RGB_Grey.Red);

    // A 24-bit picture needs no conversion, but has no 8-bit form.
    ASSERT_TRUE(Cache.Load("TRUE.PCX", 2));
    // Loaded as "TRUE.PCX" but found as "true.pcx": Load puts the name into small letters,
    // Get_Image does not. 0xF800 is full red in 5-6-5.
    EXPECT_EQ(Pixel16(*Cache.Get_Image("true.pcx"), 0, 0), 0xF800);
    EXPECT_FALSE(Cache.Load("TRUE.PCX", 1));
    EXPECT_FALSE(Cache.Load("bar_ul.pcx", 3));
    // The two refused loads added nothing and removed nothing.
    EXPECT_EQ(Cache.Count, 2);
}

TEST_F(PictureCache, EightBitArtKeepsItsPaletteAndMasksTakeTheRedComponent)
{
    ASSERT_TRUE(Cache.Load("dlgsysa.pcx", 1));
    PaletteClass palette;
    BSurface* image = Cache.Get_Image("dlgsysa.pcx", &palette);
    ASSERT_NE(image, nullptr);
    // At 1 byte per pixel the surface keeps the indices, and the colors are handed out separately
    // through the palette argument.
    EXPECT_EQ(Pixel8(*image, 0, 0), 10);
    EXPECT_EQ(palette[10].Green, 200);

    ASSERT_TRUE(Cache.Load_Alpha("dlgsysa.pcx"));
    // The mask takes the place of the picture under the same name, so it has to be looked up anew
    // and the count stays 1.
    BSurface* mask = Cache.Get_Image("dlgsysa.pcx");
    EXPECT_EQ(Cache.Count, 1);
    // The indices 10, 0, 255, 10, 1, 2 turn into their red components; only index 10 changes, to
    // 200.
    const Bytes expected{200, 0, 255, 200, 1, 2};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Pixel8(*mask, i % 3, i / 3), expected[size_t(i)]) << i;
    }
}

TEST_F(PictureCache, AReloadReplacesTheEntryAndFailuresChangeNothing)
{
    // The added BMP is 1 pixel wide and the art 3, so the width tells which of the two the entry
    // holds. The mixed-case name must reach the same entry as the one in small letters.
    ASSERT_TRUE(Add(Cache, "Bar_UL.pcx", BMP(1, 1, {7})));
    ASSERT_TRUE(Cache.Load("bar_ul.pcx", 2));
    EXPECT_EQ(Cache.Count, 1);
    EXPECT_EQ(Cache.Get_Image("bar_ul.pcx")->Get_Width(), 3);

    EXPECT_FALSE(Cache.Load("missing.pcx", 2));
    EXPECT_FALSE(Cache.Load("broken.pcx", 2));
    EXPECT_EQ(Cache.Count, 1);
    Cache.Remove("bar_ul.pcx");
    EXPECT_EQ(Cache.Count, 0);
    EXPECT_EQ(Cache.Get_Image("bar_ul.pcx"), nullptr);
}

TEST_F(PictureCache, BucketsDoubleAtTheHighLoadAndHalveAtTheLowLoad)
{
    const Bytes bmp = BMP(1, 1, {3});
    for (int i = 1; i <= 103; ++i) {
        ASSERT_TRUE(Add(Cache, ("icon" + std::to_string(i) + ".bmp").c_str(), bmp));
        // 102 entries in 128 buckets are a load of 0.797, and 103 are 0.805, so the limit of 0.8
        // is crossed at the 103rd. Doubling brings the load down to about 0.4, well away from both
        // limits.
        EXPECT_EQ(Cache.BucketCount, i < 103 ? 128 : 256) << i;
    }
    EXPECT_EQ(Cache.Bits, 8);
    // Taking out 103 down to 53 leaves 52 entries, one above the point where the table shrinks.
    for (int i = 103; i >= 53; --i) {
        Cache.Remove(("icon" + std::to_string(i) + ".bmp").c_str());
    }
    EXPECT_EQ(Cache.BucketCount, 256);  // 52 / 256 is just over 0.2, 51 / 256 under
    Cache.Remove("icon52.bmp");
    EXPECT_EQ(Cache.BucketCount, 128);
    EXPECT_EQ(Cache.Bits, 7);
    // Halving moves entries to other buckets, so each name that is left must still be found.
    for (int i = 1; i <= 51; ++i) {
        ASSERT_NE(Cache.Get_Image(("icon" + std::to_string(i) + ".bmp").c_str()), nullptr) << i;
    }
    for (int i = 1; i <= 51; ++i) {
        Cache.Remove(("icon" + std::to_string(i) + ".bmp").c_str());
    }
    EXPECT_EQ(Cache.BucketCount, 128);  // never below the minimum
}

TEST_F(PictureCache, BMPRowsArePaddedToFourBytesAndStoredBottomUp)
{
    // Rows of 5 bytes need 3 bytes of padding and rows of 8 need none, so both the padded and the
    // exact case are run.
    for (const int width : {5, 8}) {
        Bytes pixels;
        for (int i = 0; i < width * 2; ++i) {
            pixels.push_back(uint8_t(i + 20));
        }
        const Bytes bmp = BMP(width, 2, pixels);
        // 14 + 40 bytes of headers, 256 table entries of 4 bytes, and two rows of 8.
        ASSERT_EQ(bmp.size(), 54u + 1024u + 16u);  // rows of 8 bytes either way
        ASSERT_TRUE(Add(Cache, "online.bmp", bmp));
        BSurface* picture = Cache.Get_Image("online.bmp");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(Pixel16(*picture, 0, 0), DSurface::Pack_RGB(20, 235, 10));
        // The last index is width * 2 - 1 + 20, which is 29 for width 5 and 35 for width 8. It
        // must come out at the bottom right although the file stores that row first.
        const int last = width * 2 + 19;
        EXPECT_EQ(Pixel16(*picture, width - 1, 1), DSurface::Pack_RGB(last, 255 - last, last / 2));
    }
}

// The 3 × 2 BMP of the indices 3, 200, 10 / 0, 255, 17 with its information
// header grown to header_size bytes (the fields past 40 filled with 0xEE),
// gap bytes of 0xEE between the color table and the rows, and the colors-used
// field set to colors with a table of that many entries.
Bytes Later_BMP(uint32_t header_size, uint32_t gap, uint32_t colors = 256)
{
    Bytes bmp = Build_BMP_Image(3, 2, {3, 200, 10, 0, 255, 17}, Test_Palette());
    const size_t table_at = 54;
    const size_t rows_at = table_at + 1024;
    // The edits run from the back of the image to the front, so table_at and rows_at stay right
    // for the steps that follow.
    bmp.insert(bmp.begin() + std::ptrdiff_t(rows_at), gap, 0xEE);
    bmp.erase(bmp.begin() + std::ptrdiff_t(table_at + 4 * colors), bmp.begin() + std::ptrdiff_t(rows_at));
    bmp.insert(bmp.begin() + std::ptrdiff_t(table_at), header_size - 40, 0xEE);
    // For a 108-byte header and 16 colors the rows begin at 54 + 68 + 64 = 186. The fields written
    // here lie below byte 54, so none of the insertions has moved them.
    Write_LE32(&bmp[10], uint32_t(table_at + header_size - 40 + 4 * colors + gap));
    Write_LE32(&bmp[14], header_size);
    Write_LE32(&bmp[46], colors);
    return bmp;
}

TEST_F(PictureCache, BMPTablesFollowTheirHeaderAndRowsLieAtThePixelOffset)
{
    ASSERT_TRUE(Add(Cache, "plain.bmp", Later_BMP(40, 0)));
    // This reference is kept while "later.bmp" is added again and again, so adding or replacing
    // other entries must not move this surface.
    const BSurface& plain = *Cache.Get_Image("plain.bmp");
    EXPECT_EQ(Pixel16(plain, 1, 0), DSurface::Pack_RGB(200, 55, 100));
    EXPECT_EQ(Pixel16(plain, 2, 0), DSurface::Pack_RGB(200, 200, 200));
    const struct {
        const char* What;
        Bytes Data;
    } same[] = {
        {"108-byte header", Later_BMP(108, 0)},
        {"124-byte header", Later_BMP(124, 0)},
        {"rows apart from the table", Later_BMP(40, 6)},
        {"124-byte header, rows apart", Later_BMP(124, 9)},
    };
    for (const auto& c : same) {
        ASSERT_TRUE(Add(Cache, "later.bmp", c.Data)) << c.What;
        const BSurface& later = *Cache.Get_Image("later.bmp");
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(Pixel16(later, i % 3, i / 3), Pixel16(plain, i % 3, i / 3)) << c.What << " " << i;
        }
    }

    // A table of fewer colors than 256: higher pixel values are black.
    ASSERT_TRUE(Add(Cache, "few.bmp", Later_BMP(108, 0, 16)));
    const BSurface& few = *Cache.Get_Image("few.bmp");
    // The top row has the indices 3, 200 and 10. With 16 colors, 200 lies past the table and gives
    // black, while 3 and 10 keep their colors.
    EXPECT_EQ(Pixel16(few, 0, 0), DSurface::Pack_RGB(3, 252, 1));
    EXPECT_EQ(Pixel16(few, 1, 0), 0);
    EXPECT_EQ(Pixel16(few, 2, 0), DSurface::Pack_RGB(200, 200, 200));
}

TEST_F(PictureCache, BMPsFromTheNetworkAreCheckedBeforeTheyAreRead)
{
    const Bytes good = BMP(5, 3, Bytes(15, 1));
    // Returns a copy of the good image with one little-endian field overwritten, so each such case
    // differs from a valid file in a single value.
    const auto with = [&](size_t at, uint32_t value, int bytes) {
        Bytes bmp = good;
        for (int i = 0; i < bytes; ++i) {
            bmp[at + size_t(i)] = uint8_t(value >> (8 * i));
        }
        return bmp;
    };
    struct Case {
        const char* What;
        Bytes Data;
    };
    // The good image has 54 + 1024 + 24 = 1102 bytes. An offset of 1102 - 23 = 1079 ends the rows
    // at 1103, one byte too far. A header of 1102 - 14 - 1023 = 65 bytes starts the table at 79,
    // and it too ends at 1103. The offset 0xFFFFFFF0 plus 24 would wrap round in 32 bits and look
    // small.
    const std::vector<Case> cases{
        {"24 bits", with(28, 24, 2)},
        {"no bits", with(28, 0, 2)},
        {"no width", with(18, 0, 4)},
        {"negative height", with(22, uint32_t(-3), 4)},
        {"huge width", with(18, 0x40000000, 4)},
        {"rows past the end", Bytes(good.begin(), good.end() - 1)},
        {"table past the end", Bytes(good.begin(), good.begin() + 600)},
        {"headers cut", Bytes(good.begin(), good.begin() + 40)},
        {"4 bits", with(28, 4, 2)},
        {"1 bit", with(28, 1, 2)},
        {"compressed rows", with(30, 1, 4)},
        {"an information header below 40 bytes", with(14, 12, 4)},
        {"pixel offset one byte too far", with(10, uint32_t(good.size() - 23), 4)},
        {"pixel offset far past the end", with(10, 0xFFFFFFF0u, 4)},
        {"table after a long header past the end", with(14, uint32_t(good.size() - 14 - 1023), 4)},
        {"information header past the end", with(14, 0x7FFFFFFF, 4)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Add(Cache, "bad.bmp", c.Data)) << c.What;
    }
    EXPECT_FALSE(Cache.Add_BMP("bad.bmp", good.data(), int(good.size()), 1));
    EXPECT_FALSE(Cache.Add_BMP("bad.bmp", nullptr, 100, 2));
    EXPECT_EQ(Cache.Count, 0);
    // The unchanged image is accepted, so the refusals above come from the changed fields and not
    // from the image they share.
    EXPECT_TRUE(Add(Cache, "good.bmp", good));
}

TEST(PCXNameHash, LengthThenBytesWithTheirPositionsRotated)
{
    // "ab": 2 → (2 + 'a' + 0) rotl 8 → (+ 'b' + 1) rotl 8.
    uint32_t h = 2;
    // The value is (2 + 97) * 256 = 0x6300. Its top byte was empty, so a plain shift equals the
    // rotation here.
    h = (h + 'a') << 8;
    h = h + 'b' + 1;
    h = h << 8 | h >> 24;
    EXPECT_EQ(PCX_Name_Hash(Kstring("ab")), h);
    EXPECT_EQ(PCX_Name_Hash(Kstring()), 0u);
    // Bytes above 0x7F count as negative.
    EXPECT_EQ(PCX_Name_Hash(Kstring("\xFF")), ((1u + 0xFFFFFFFFu) << 8));
}

}  // namespace
