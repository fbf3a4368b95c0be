/*
 * Checks the table that gives, for two palette indices, the entry nearest to their average colour,
 * along with its file cache, the surface doubler that reads it and the scaling of palette
 * brightness. Table, palette pointer, build flag and mode are globals, so the fixtures put back
 * the flag and the mode when a test ends. The table tests compare with a plain search, while the
 * doubling tests install an artificial table and lower the build flag, so that blending takes it
 * as it stands.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <vector>

#include "app/blend_table.h"
#include "app/shell_test_support.h"
#include "graphics/color/palette.h"
#include "graphics/surface/bsurface.h"
#include "graphics/video_helpers.h"
#include "io/file/raw_file.h"

namespace {

// The table as its definition reads: for each pair, a linear search from a
// best distance of 500,000 that only a strictly smaller distance replaces.
std::vector<uint8_t> Oracle(const PaletteClass& palette)
{
    std::vector<uint8_t> table(BLEND_TABLE_SIZE);
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            // The sum is halved as an int, so it cannot wrap at 256, and an odd sum rounds down: 9
            // and 200 give 104.
            const int red = (palette[a].Red + palette[b].Red) / 2;
            const int green = (palette[a].Green + palette[b].Green) / 2;
            const int blue = (palette[a].Blue + palette[b].Blue) / 2;
            // The largest possible distance is 3 × 255 × 255 = 195,075, so entry 0 always replaces
            // this starting value.
            int best = 500000;
            int index = 0;
            for (int c = 0; c < 256; ++c) {
                const int dr = palette[c].Red - red;
                const int dg = palette[c].Green - green;
                const int db = palette[c].Blue - blue;
                const int distance = dr * dr + dg * dg + db * db;
                // With the strict comparison the lowest index wins a tie. In a palette of one
                // colour, every pair therefore maps to 0.
                if (distance < best) {
                    best = distance;
                    index = c;
                }
            }
            table[a * 256 + b] = uint8_t(index);
        }
    }
    return table;
}

// Components lie in 0 to spread - 1, so spread must be at least 1. A small spread such as 8 crowds
// the colours together and makes equal distances common. The fixed seed repeats the same palette
// on each run.
PaletteClass Random_Palette(uint32_t seed, int spread)
{
    std::mt19937 random(seed);
    PaletteClass palette;
    for (RGBClass& color : palette.Entries) {
        color = RGBClass(uint8_t(random() % spread), uint8_t(random() % spread), uint8_t(random() % spread));
    }
    return palette;
}

// Returns a copy, so a test can keep a built table and compare it after the global one has been
// overwritten.
std::vector<uint8_t> Table()
{
    return std::vector<uint8_t>(BlendTable, BlendTable + BLEND_TABLE_SIZE);
}

class BlendTableTest : public FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        Use(Random_Palette(1, 256));
    }
    void TearDown() override
    {
        // The pointer leads into this fixture's Palette, so it must be cleared before the fixture
        // is destroyed.
        BlendPalette = nullptr;
        BlendTableNeedsBuilding = true;
        BlendMode = 0;
        FolderTest::TearDown();
    }

    void Use(const PaletteClass& palette)
    {
        // BlendPalette holds just a pointer, so the colours are copied into the member first;
        // callers may pass a temporary, as SetUp does. The flag is raised because the table in
        // memory may belong to another palette.
        Palette = palette;
        BlendPalette = Palette.Entries;
        BlendTableNeedsBuilding = true;
    }

    static void Write_File(const char* name, size_t size, uint8_t value)
    {
        // Through the file classes, so that the folder's listing follows.
        const std::vector<uint8_t> bytes(size, value);
        RawFileClass file(name);
        // A failed ASSERT leaves this helper only, and the calling test goes on.
        ASSERT_NE(file.Open(FILE_WRITE), 0);
        EXPECT_EQ(file.Write(bytes.data(), int32_t(bytes.size())), int32_t(bytes.size()));
        file.Close();
    }

    PaletteClass Palette;
};

// Random palettes, a palette of few distinct colours (ties everywhere) and
// one of a single colour all give the table of the plain search.
TEST_F(BlendTableTest, BuildMatchesThePlainSearch)
{
    PaletteClass single(RGBClass(9, 200, 31));
    PaletteClass few;
    for (int i = 0; i < 256; ++i) {
        // The remainders repeat every 12 entries and the blue changes at 128, which gives 4 × 3 ×
        // 2 = 24 distinct colours. Entry 12 equals entry 0, so the choice of the lower index is
        // put to the test throughout.
        few[i] = RGBClass(uint8_t((i % 4) * 80), uint8_t((i % 3) * 120), uint8_t((i / 128) * 250));
    }
    const PaletteClass palettes[] = {Random_Palette(1, 256), Random_Palette(2, 256), Random_Palette(3, 8), few,
                                     single};
    for (const PaletteClass& palette : palettes) {
        // Raises the flag again, so that finding it lowered proves this build did it and not the
        // one before.
        Use(palette);
        Build_Blend_Table();
        EXPECT_FALSE(BlendTableNeedsBuilding);
        EXPECT_EQ(Table(), Oracle(palette));
    }
}

TEST_F(BlendTableTest, NothingToBuildWithoutAPalette)
{
    BlendPalette = nullptr;
    std::memset(BlendTable, 7, BLEND_TABLE_SIZE);
    Build_Blend_Table();
    EXPECT_TRUE(BlendTableNeedsBuilding);
    EXPECT_EQ(BlendTable[12345], 7);
}

// The cache is written once and never over an existing file; only a whole
// table loads.
TEST_F(BlendTableTest, CacheIsWrittenOnceAndLoadedWhole)
{
    Build_Blend_Table();
    const std::vector<uint8_t> built = Table();
    ASSERT_TRUE(Save_Blend_Table("BLEND.DAT"));
    EXPECT_EQ(std::filesystem::file_size("BLEND.DAT"), uintmax_t(BLEND_TABLE_SIZE));

    // Zeroing the table serves twice: the load has to bring the contents back, and a second save
    // that did overwrite the file would leave zeros there and fail the comparison below.
    std::memset(BlendTable, 0, BLEND_TABLE_SIZE);
    EXPECT_FALSE(Save_Blend_Table("BLEND.DAT"));
    BlendTableNeedsBuilding = true;
    ASSERT_TRUE(Load_Blend_Table("BLEND.DAT"));
    EXPECT_FALSE(BlendTableNeedsBuilding);
    EXPECT_EQ(Table(), built);

    Write_File("OTHER.DAT", 100, 1);
    EXPECT_FALSE(Save_Blend_Table("OTHER.DAT"));
    EXPECT_EQ(std::filesystem::file_size("OTHER.DAT"), 100u);

    EXPECT_FALSE(Load_Blend_Table("MISSING.DAT"));
}

// A short cache is not taken: the table and its flag stay, and blending
// builds the table itself, keeping the bad file.
TEST_F(BlendTableTest, ShortCacheRebuilds)
{
    // An empty file, a partial one, and one that lacks a single byte.
    for (const size_t size : {size_t(0), size_t(1000), size_t(BLEND_TABLE_SIZE - 1)}) {
        Write_File("SHORT.DAT", size, 0xEE);
        std::memset(BlendTable, 3, BLEND_TABLE_SIZE);
        // The blend at the end of the previous pass lowered the flag, so each pass has to raise
        // it.
        BlendTableNeedsBuilding = true;
        EXPECT_FALSE(Load_Blend_Table("SHORT.DAT")) << size;
        EXPECT_TRUE(BlendTableNeedsBuilding);
        EXPECT_EQ(BlendTable[BLEND_TABLE_SIZE - 1], 3) << size;

        // A 2 by 1 source and a 4 by 2 destination are the smallest pair the doubler accepts,
        // since the width must be even. The pixels do not matter here; the call is made for its
        // effect on the table.
        BSurface source(2, 1, 1);
        BSurface dest(4, 2, 1);
        EXPECT_TRUE(Blend_Surfaces(dest, source, "SHORT.DAT"));
        EXPECT_FALSE(BlendTableNeedsBuilding);
        EXPECT_EQ(Table(), Oracle(Palette)) << size;
        EXPECT_EQ(std::filesystem::file_size("SHORT.DAT"), size);
    }
}

// The first blend loads the cache when there is one, and writes it when
// there is none.
TEST_F(BlendTableTest, BlendingLoadsOrWritesTheCache)
{
    // The search on a random palette cannot yield 5 for every pair, so a table full of 5 must have
    // come from the file.
    Write_File("GIVEN.DAT", BLEND_TABLE_SIZE, 5);
    BSurface source(2, 1, 1);
    BSurface dest(4, 2, 1);
    ASSERT_TRUE(Blend_Surfaces(dest, source, "GIVEN.DAT"));
    EXPECT_EQ(Table(), std::vector<uint8_t>(BLEND_TABLE_SIZE, 5));

    // Without this, the table just loaded would still count as ready and NEW.DAT would not be
    // written.
    BlendTableNeedsBuilding = true;
    ASSERT_TRUE(Blend_Surfaces(dest, source, "NEW.DAT"));
    EXPECT_EQ(Table(), Oracle(Palette));
    EXPECT_EQ(std::filesystem::file_size("NEW.DAT"), uintmax_t(BLEND_TABLE_SIZE));
}

class BlendSurfacesTest : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        // Entry a + 256 × b holds a ^ b, easy to tell from either.
        for (int i = 0; i < BLEND_TABLE_SIZE; ++i) {
            // XOR gives the same result for either order of the pair, as the averaged table does,
            // so the tests do not depend on which neighbour selects the row.
            BlendTable[i] = uint8_t((i & 0xFF) ^ (i >> 8));
        }
        BlendTableNeedsBuilding = false;
    }
    void TearDown() override
    {
        // The artificial table must not pass for a real one in a later test.
        BlendTableNeedsBuilding = true;
        BlendMode = 0;
        VideoTest::TearDown();
    }

    static void Fill_Source(Surface& source)
    {
        for (int y = 0; y < source.Get_Height(); ++y) {
            for (int x = 0; x < source.Get_Width(); ++x) {
                // For the sizes used here the values run from 1 to 26 without repeats, so they
                // cannot be confused with the 0 of the last column or the 0xAA of untouched
                // pixels.
                source.Put_Pixel(Point2D(x, y), unsigned(10 * y + x + 1));
            }
        }
    }
    static unsigned Blend(unsigned a, unsigned b) { return a ^ b; }
};

// Each source pixel lands at twice its place, the in-between column holding
// the blend of its neighbours; the mode decides the odd rows. The rows are
// the source's, however wide the destination is, and a source whose rows
// are padded reads right.
TEST_F(BlendSurfacesTest, DoublesTheSourceByTheMode)
{
    Start(640, 480, 8);
    BSurface packed(4, 3, 1);
    DSurface padded(6, 3, true);
    // Six one-byte pixels in a pitch of 8 leave two bytes of padding. Stepping by width instead of
    // pitch would read the second row two bytes too early.
    ASSERT_EQ(padded.Get_Pitch(), 8);
    for (Surface* source : {static_cast<Surface*>(&packed), static_cast<Surface*>(&padded)}) {
        Fill_Source(*source);
        const int w = source->Get_Width();
        for (const int32_t mode : {0, 1, 2}) {
            BlendMode = mode;
            BSurface dest(2 * w + 3, 7, 1);
            dest.Fill(0xAA);
            ASSERT_TRUE(Blend_Surfaces(dest, *source, nullptr)) << mode;
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < w; ++x) {
                    const unsigned pixel = 10 * y + x + 1;
                    EXPECT_EQ(dest.Get_Pixel(Point2D(2 * x, 2 * y)), pixel) << mode << " " << x << "," << y;
                    // The last source pixel has no right neighbour, so the column after it holds
                    // 0. The first in-between pixel of the top row is 1 ^ 2 = 3.
                    const unsigned right = x + 1 < w ? Blend(pixel, pixel + 1) : 0;
                    EXPECT_EQ(dest.Get_Pixel(Point2D(2 * x + 1, 2 * y)), right) << mode << " " << x << "," << y;
                }
                const unsigned odd_row = dest.Get_Pixel(Point2D(0, 2 * y + 1));
                const unsigned below = y < 2 ? 10 * (y + 1) + 1 : 0xAA;
                // Indexed by mode: 0 leaves the odd row alone, 1 repeats the row above, 2 blends
                // the rows above and below. For y = 0 in mode 2, that is 1 ^ 11 = 10.
                const unsigned expected[] = {0xAA, 10 * y + 1u, Blend(10 * y + 1, below)};
                // In mode 2 the last odd row has no source row beneath it and stays untouched.
                EXPECT_EQ(odd_row, mode == 2 && y == 2 ? 0xAAu : expected[mode]) << mode << " row " << y;
            }
            // The first column past the doubled width must keep its fill.
            EXPECT_EQ(dest.Get_Pixel(Point2D(2 * w, 0)), 0xAAu) << mode;
        }
    }
}

// A destination smaller than twice the source, an odd, too narrow or too
// wide source, 16-bit surfaces and unknown modes are refused untouched.
TEST_F(BlendSurfacesTest, RefusesWhatTheScalerCannotHold)
{
    const struct {
        int SourceWidth, SourceHeight, SourceBytes, DestWidth, DestHeight, DestBytes, Mode;
        bool Drawn;
    } cases[] = {
        {4, 3, 1, 8, 6, 1, 1, true},         {4, 3, 1, 7, 6, 1, 0, false},       {4, 3, 1, 8, 5, 1, 1, false},
        {3, 3, 1, 8, 6, 1, 0, false},        {1, 1, 1, 2, 2, 1, 0, false},       {1280, 1, 1, 2560, 2, 1, 2, true},
        {1282, 1, 1, 2564, 2, 1, 0, false},  {4, 3, 2, 8, 6, 1, 0, false},       {4, 3, 1, 8, 6, 2, 0, false},
        {4, 3, 1, 8, 6, 1, 3, false},        {4, 3, 1, 8, 6, 1, -1, false},
    };
    // The 1282-wide and the 1 by 1 sources have destinations of exactly twice their size, so only
    // the source width can be the reason for refusing them. The 8 by 5 destination lacks just the
    // final odd row and is refused too.
    for (const auto& c : cases) {
        BSurface source(c.SourceWidth, c.SourceHeight, c.SourceBytes);
        source.Fill(1);
        BSurface dest(c.DestWidth, c.DestHeight, c.DestBytes);
        dest.Fill(0xAA);
        BlendMode = c.Mode;
        EXPECT_EQ(Blend_Surfaces(dest, source, nullptr), c.Drawn) << c.SourceWidth << "x" << c.SourceHeight;
        EXPECT_EQ(dest.Get_Pixel(Point2D(0, 0)), c.Drawn ? 1u : 0xAAu) << c.SourceWidth << "x" << c.SourceHeight;
    }
}

TEST(AdjustPaletteValue, ScalesTheValueWithinRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        RGBClass Color;
        double Factor;
        RGBClass Expected;
    } cases[] = {
        {{100, 100, 100}, 1.5, {150, 150, 150}}, {{100, 100, 100}, 0.999, {99, 99, 99}},
        {{100, 100, 100}, 3.0, {255, 255, 255}}, {{100, 100, 100}, -1.0, {0, 0, 0}},
        {{100, 100, 100}, nan, {0, 0, 0}},       {{200, 0, 0}, 0.5, {100, 0, 0}},
        {{0, 0, 128}, 2.0, {0, 0, 255}},
    };
    // Results are cut, not rounded: 100 × 0.999 gives 99. Too large a product stops at 255, while
    // a negative or NaN factor gives 0. The first and last entries are read to show that the
    // change spans the palette.
    for (const auto& c : cases) {
        PaletteClass palette(c.Color);
        Adjust_Palette_Value(palette, c.Factor);
        for (const int i : {0, 255}) {
            EXPECT_EQ(palette[i].Red, c.Expected.Red) << c.Factor;
            EXPECT_EQ(palette[i].Green, c.Expected.Green) << c.Factor;
            EXPECT_EQ(palette[i].Blue, c.Expected.Blue) << c.Factor;
        }
    }
}

}  // namespace
