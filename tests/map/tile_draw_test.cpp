// The sub-tile drawer in its four modes on a small 16-bit surface, with the
// depth and alpha rings, and the shadows of slopes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../graphics/convert_helpers.h"
#include "display/tactical.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/shape_writer.h"
#include "graphics/surface/bsurface.h"
#include "map/theater/light_source.h"
#include "map/theater/tile_sets.h"
#include "rules/rules.h"
#include "tile_fixture.h"

namespace {

using namespace tile_fixture;

constexpr int W = 160;
constexpr int H = 80;
constexpr uint16_t BACKGROUND = 0xABCD;
constexpr int SHADES = 27;

bool In_Diamond(int column, int row)
{
    if (row < 0 || row >= 30) {
        return false;
    }
    const int start = TileFileView::Diamond_Row_Start(row);
    return column >= start && column < start + TileFileView::Diamond_Row_Length(row);
}

class TileDrawTest : public TileTypeTest {
protected:
    TileDrawTest()
        : Rings(W, H)
        , Screen(W, H, 2)
    {
        Use_565();
        Palette = Random_Palette(5);
        Converter = std::make_unique<LightConvertClass>(Palette, Palette, Screen, 1000, 1000, 1000, false, nullptr,
                                                        SHADES);
        Rules = &RulesObject;
        Screen.Fill(BACKGROUND);
        Tile = Type_Of(File);
    }
    ~TileDrawTest() override { Rules = nullptr; }

    static std::unique_ptr<IsometricTileTypeClass> Type_Of(const Bytes& bytes)
    {
        auto type = std::make_unique<IsometricTileTypeClass>(0, -9, 0, "tile01", false);
        type->Take_Image(bytes.data(), int32_t(bytes.size()), false);
        return type;
    }

    uint16_t& Pixel(int x, int y) { return static_cast<uint16_t*>(Screen.Lock(0, 0))[y * W + x]; }
    uint16_t& Depth(int x, int y) { return *Ring_Cursor(ZBuffer, x, y); }
    // The converter's colour of a palette index at normal brightness.
    uint16_t Lit(uint8_t index) const { return static_cast<const uint16_t*>(Converter->MidShade)[index]; }
    uint16_t Half(uint16_t colour) const { return uint16_t((colour >> 1) & DSurface::Half_Intensity_Mask); }

    void Draw(IsometricTileTypeClass& tile, int32_t subtile, int x, int y, bool use_depth = false, bool fill = false,
              bool depth_only = false, bool fog = false, int32_t brightness = 1000, int32_t variant = 0)
    {
        tile.Draw_SubTile(Converter.get(), subtile, &Screen, x, y, TRect<int>(0, 0, W, H), 0, brightness,
                          use_depth, variant, fill, depth_only, fog, 0xFFFF);
    }

    int Count_Changed()
    {
        int changed = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                changed += Pixel(x, y) != BACKGROUND ? 1 : 0;
            }
        }
        return changed;
    }

    TestRings Rings;
    BSurface Screen;
    PaletteClass Palette;
    std::unique_ptr<LightConvertClass> Converter;
    RulesClass RulesObject;
    Bytes File = Hand_Made_Tile();
    std::unique_ptr<IsometricTileTypeClass> Tile;
};

TEST_F(TileDrawTest, NormalDrawingLightsExactlyTheDiamond)
{
    Draw(*Tile, 0, 10, 5);
    const Bytes pixels = Counting_Pixels();
    int at = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (In_Diamond(x - 10, y - 5)) {
                ASSERT_EQ(Pixel(x, y), Lit(pixels[size_t(at++)])) << x << "," << y;
            } else {
                ASSERT_EQ(Pixel(x, y), BACKGROUND) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(at, 900);
    // Without depth data the depth ring is not touched.
    EXPECT_EQ(Depth(40, 10), ZBufferClass::NEUTRAL);

    // Brightness 0 takes the darkest row; sub-tile 4 is sub-tile 0 again.
    Draw(*Tile, 4, 10, 5, false, false, false, false, 0);
    EXPECT_EQ(Pixel(38, 5), static_cast<const uint16_t*>(Converter->ShadeTable)[pixels[0]]);
}

TEST_F(TileDrawTest, ClippedToTheWindowAndTheSurface)
{
    Tile->Draw_SubTile(Converter.get(), 2, &Screen, -30, -15, TRect<int>(-100, -100, 1000, 1000), 0, 1000, false, 0,
                       false, false, false, 0);
    // The lower right quarter of the diamond lies on the surface.
    EXPECT_EQ(Pixel(0, 0), Lit(3));
    EXPECT_EQ(Pixel(27, 0), Lit(3));
    EXPECT_EQ(Pixel(28, 0), BACKGROUND);
    EXPECT_EQ(Pixel(25, 1), Lit(3));
    EXPECT_EQ(Pixel(26, 1), BACKGROUND);
    Screen.Fill(BACKGROUND);
    Tile->Draw_SubTile(Converter.get(), 2, &Screen, 10, 5, TRect<int>(40, 0, 5, 100), 0, 1000, false, 0, false,
                       false, false, 0);
    for (int x = 0; x < W; ++x) {
        EXPECT_EQ(Pixel(x, 19) != BACKGROUND, x >= 40 && x < 45) << x;
    }
}

// With depth data a pixel is drawn where the ring is not nearer than the
// tile's depth there, which it then takes; the extra image is drawn the
// same way, without its index 0.
TEST_F(TileDrawTest, DepthDataTestsAndWritesTheRing)
{
    const int x = 50;
    const int y = 30;
    const int base = 32768 + 0 - y - 30;
    // Half the rows nearer than the diamond's depth (base + 9).
    for (int row = 0; row < 15; ++row) {
        for (int column = 0; column < 60; ++column) {
            Depth(x + column, y + row) = uint16_t(base + 8);
        }
    }
    Draw(*Tile, 3, x, y, true);
    for (int row = 0; row < 30; ++row) {
        for (int column = 0; column < 60; ++column) {
            if (!In_Diamond(column, row)) {
                continue;
            }
            const bool drawn = row >= 15;
            EXPECT_EQ(Pixel(x + column, y + row), drawn ? Lit(4) : BACKGROUND) << column << "," << row;
            EXPECT_EQ(Depth(x + column, y + row), drawn ? base + 9 : base + 8) << column << "," << row;
        }
    }
    // The extra image: 4 x 2 at (x + 10, y - 10), its zeros left out.
    for (int i = 0; i < 8; ++i) {
        const int px = x + 10 + i % 4;
        const int py = y - 10 + i / 4;
        const bool drawn = ExtraPixels[size_t(i)] != 0;
        EXPECT_EQ(Pixel(px, py), drawn ? Lit(5) : BACKGROUND) << i;
        EXPECT_EQ(Depth(px, py), drawn ? base + ExtraDepth[size_t(i)] : ZBufferClass::NEUTRAL) << i;
    }
    // Without use_depth every pixel is drawn and the ring kept.
    Screen.Fill(BACKGROUND);
    Draw(*Tile, 3, x, y, false);
    EXPECT_EQ(Pixel(x + 29, y), Lit(4));
    EXPECT_EQ(Depth(x + 29, y), base + 8);
}

TEST_F(TileDrawTest, PlainModes)
{
    const uint16_t half = Half(0xFFFF);
    const struct {
        const char* What;
        bool Fill, DepthOnly, Fog, Blended;
        int Coloured;
        uint16_t DepthAfter;
    } cases[] = {
        {"fill", true, false, false, false, 900, 0},
        {"depth only", false, true, false, false, 0, 0xFFFF},
        {"fog checker", false, false, true, false, 450, 0},
        {"blended fog", false, false, true, true, 900 - 44, 0},
    };
    const int x = 20;
    const int y = 10;
    for (const auto& c : cases) {
        Screen.Fill(BACKGROUND);
        Rings.Depth->Clear(0x1234);
        // Blended fog leaves pixels whose depth is 0: row 10 of the diamond,
        // 44 pixels.
        for (int column = 0; column < 60; ++column) {
            Depth(x + column, y + 10) = 0;
        }
        RulesObject.BlendedFog = c.Blended;
        Draw(*Tile, 0, x, y, false, c.Fill, c.DepthOnly, c.Fog);
        int coloured = 0;
        for (int row = 0; row < 30; ++row) {
            for (int column = 0; column < 60; ++column) {
                if (!In_Diamond(column, row)) {
                    EXPECT_EQ(Pixel(x + column, y + row), BACKGROUND) << c.What;
                    continue;
                }
                const uint16_t pixel = Pixel(x + column, y + row);
                if (pixel != BACKGROUND) {
                    ++coloured;
                    const uint16_t expected = c.Blended ? uint16_t(Half(BACKGROUND) + half) : half;
                    EXPECT_EQ(pixel, expected) << c.What;
                    EXPECT_TRUE(c.Blended || c.Fill || (x + column + y + row) % 2 == 1) << c.What;
                }
                EXPECT_EQ(Depth(x + column, y + row), c.DepthAfter) << c.What;
            }
        }
        EXPECT_EQ(coloured, c.Coloured) << c.What;
    }
}

// Rows of the diamond that run past the ring's end go on at its start.
TEST_F(TileDrawTest, RingsWrap)
{
    Rings.Depth->Scroll(7, 3, 0);
    Rings.Depth->Clear(0);
    Draw(*Tile, 0, W - 60, H - 30, false, false, true);
    int set = 0;
    for (int i = 0; i < Rings.Size(); ++i) {
        set += Rings.Depth->BufferStart[i] == 0xFFFF ? 1 : 0;
    }
    EXPECT_EQ(set, 900);
    for (int row = 0; row < 30; ++row) {
        for (int column = 0; column < 60; ++column) {
            if (In_Diamond(column, row)) {
                ASSERT_EQ(Depth(W - 60 + column, H - 30 + row), 0xFFFF) << column << "," << row;
            }
        }
    }
}

TEST_F(TileDrawTest, VariantsDrawTheirOwnPicture)
{
    const Bytes other = Single_Tile(7);
    Tile->NextVariant = Type_Of(other).release();
    IsoTileTypes.Delete(Tile->NextVariant);
    Tile->VariantCount = 2;
    Draw(*Tile, 0, 0, 0, false, false, false, false, 1000, 1);
    EXPECT_EQ(Pixel(29, 0), Lit(7));
    // Variant 2 of two is the main type again.
    Draw(*Tile, 0, 0, 0, false, false, false, false, 1000, 2);
    EXPECT_EQ(Pixel(29, 0), Lit(Counting_Pixels()[1]));
}

TEST_F(TileDrawTest, NothingWithoutAConverterOrOnAnEightBitSurface)
{
    BSurface bytes(W, H, 1);
    Tile->Draw_SubTile(Converter.get(), 0, &bytes, 0, 0, TRect<int>(0, 0, W, H), 0, 1000, false, 0, false, false,
                       false, 0);
    Tile->Draw_SubTile(nullptr, 0, &Screen, 0, 0, TRect<int>(0, 0, W, H), 0, 1000, false, 0, true, false, false, 0);
    Draw(*Tile, 1, 0, 0, false, true);
    EXPECT_EQ(Count_Changed(), 0);
}

TEST_F(TileDrawTest, CopyPutsTheExtraImageAboveTheDiamond)
{
    std::vector<uint8_t> buffer(60 * 40, 0xEE);
    ASSERT_TRUE(Tile->Copy_SubTile(3, buffer.data(), 60, 40));
    for (int row = 0; row < 40; ++row) {
        for (int column = 0; column < 60; ++column) {
            uint8_t expected = In_Diamond(column, row - 10) ? 4 : 0;
            if (row < 2 && column >= 10 && column < 14 && ExtraPixels[size_t(row * 4 + column - 10)] != 0) {
                expected = 5;
            }
            ASSERT_EQ(buffer[size_t(row * 60 + column)], expected) << column << "," << row;
        }
    }
    // Too small a buffer is emptied and refused.
    EXPECT_FALSE(Tile->Copy_SubTile(3, buffer.data(), 60, 30));
    EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + 60 * 30, 0), 60 * 30);
}

// A one-cell tile laid out by hand: the diamond at (x, y) in colour 4 and
// an extra image of colour 5 (every third pixel transparent) at
// (extra_x, extra_y).
Bytes Tile_With_Extra(int32_t x, int32_t y, int32_t extra_x, int32_t extra_y, int32_t width, int32_t height)
{
    Bytes out;
    for (const int32_t field : {1, 1, 60, 30, 20}) {
        Append_LE32(out, uint32_t(field));
    }
    Append_Record(out, {x, y, 952, 0, 0, extra_x, extra_y, width, height}, 0x1, 0, 0, 0, {1, 2, 3, 4, 5, 6});
    out.insert(out.end(), 900, 4);
    for (int32_t i = 0; i < width * height; ++i) {
        out.push_back(i % 3 == 0 ? 0 : 5);
    }
    return out;
}

// The extent holds the diamond and the extra image wherever the record puts
// it, and the copy is what the drawer puts on the screen.
TEST_F(TileDrawTest, CopyPutsTheExtraImageWhereTheDrawerDoes)
{
    const struct {
        const char* What;
        int32_t X, Y, ExtraX, ExtraY, Width, Height;
        int32_t ExtentWidth, ExtentHeight;
    } cases[] = {
        {"above", 30, 30, 40, 20, 4, 2, 60, 40},
        {"starting below Y, reaching under the diamond", 0, 0, 20, 25, 4, 10, 60, 35},
        {"wholly under the diamond", 0, 0, 10, 40, 6, 5, 60, 45},
        {"inside the diamond", 0, 0, 20, 10, 4, 4, 60, 30},
        {"left of the diamond and wider", 10, 0, 4, 10, 70, 3, 70, 30},
    };
    const int x = 40;
    const int y = 25;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const Bytes file = Tile_With_Extra(c.X, c.Y, c.ExtraX, c.ExtraY, c.Width, c.Height);
        const auto tile = Type_Of(file);
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_TRUE(tile->SubTile_Extent(0, width, height));
        EXPECT_EQ(width, c.ExtentWidth);
        EXPECT_EQ(height, c.ExtentHeight);
        std::vector<uint8_t> buffer(size_t(width * height), 0xEE);
        ASSERT_TRUE(tile->Copy_SubTile(0, buffer.data(), width, height));

        Screen.Fill(BACKGROUND);
        Draw(*tile, 0, x, y);
        // The buffer's corner on the screen.
        const int left = x + std::min(c.X, c.ExtraX) - c.X;
        const int top = y + std::min(c.Y, c.ExtraY) - c.Y;
        int drawn = 0;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const uint8_t index = buffer[size_t(row * width + column)];
                drawn += index != 0 ? 1 : 0;
                ASSERT_EQ(Pixel(left + column, top + row), index != 0 ? Lit(index) : BACKGROUND)
                    << column << "," << row;
            }
        }
        EXPECT_EQ(Count_Changed(), drawn);
    }
}

// The raised part: the extra image alone, through the neutral tile
// converter, every pixel at the depth of row y less the depth value, behind
// nearer pixels; nothing for a sub-tile without one.
TEST_F(TileDrawTest, RaisedPartIsTheExtraImageAtOneDepth)
{
    const int x = 50;
    const int y = 30;
    const int depth = 40;
    const int value = 32768 + 0 - y - depth;
    TileLightConverts.Add(Converter.get());
    // The extra image lies at (x + 10, y - 10); its first row is nearer.
    for (int column = 0; column < 4; ++column) {
        Depth(x + 10 + column, y - 10) = uint16_t(value - 1);
    }
    Tile->Draw_Raised_Part(3, &Screen, x, y, TRect<int>(0, 0, W, H), depth);
    for (int i = 0; i < 8; ++i) {
        const int px = x + 10 + i % 4;
        const int py = y - 10 + i / 4;
        const bool drawn = ExtraPixels[size_t(i)] != 0 && i >= 4;
        EXPECT_EQ(Pixel(px, py), drawn ? Lit(5) : BACKGROUND) << i;
        EXPECT_EQ(Depth(px, py), drawn ? value : (i < 4 ? value - 1 : ZBufferClass::NEUTRAL)) << i;
    }
    EXPECT_EQ(Count_Changed(), 2);
    for (const int32_t plain : {0, 2, 1}) {
        Tile->Draw_Raised_Part(plain, &Screen, x, y, TRect<int>(0, 0, W, H), depth);
    }
    EXPECT_EQ(Count_Changed(), 2);
    // Without a light converter there is nothing to draw with.
    TileLightConverts.Clear();
    Screen.Fill(BACKGROUND);
    Tile->Draw_Raised_Part(3, &Screen, x, y, TRect<int>(0, 0, W, H), depth);
    EXPECT_EQ(Count_Changed(), 0);
}

// Tile 4 of the slope set casts frame 12 of the cliff shadows from its
// sub-tile 6 only.
TEST_F(TileDrawTest, SlopeShadowsComeFromOneSubTile)
{
    const Bytes shape = Shadow_Shape(14, 8, 4);
    ShapeFile shadows(shape.data(), int32_t(shape.size()));
    CliffShadowShape = &shadows;
    TileLightConverts.Add(Converter.get());
    const int32_t old_start = SlopeSetPieces;
    SlopeSetPieces = 100;
    Tile->TileIndex = 104;

    for (int32_t subtile = 0; subtile < 9; ++subtile) {
        Screen.Fill(BACKGROUND);
        Tile->Draw_Shadow(subtile, &Screen, 0, 0, 0, 0, TRect<int>(0, 0, W, H));
        EXPECT_EQ(Count_Changed(), subtile == 6 ? 32 : 0) << subtile;
    }
    // Without a light converter there is nothing to draw with.
    TileLightConverts.Clear();
    Screen.Fill(BACKGROUND);
    Tile->Draw_Shadow(6, &Screen, 0, 0, 0, 0, TRect<int>(0, 0, W, H));
    EXPECT_EQ(Count_Changed(), 0);

    SlopeSetPieces = old_start;
    CliffShadowShape = nullptr;
}

}  // namespace
