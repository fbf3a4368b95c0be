#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/globals.h"
#include "foundation/byte_order.h"
#include "graphics/shape/shape_writer.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater_type.h"
#include "map/theater/tile_file.h"
#include "map/theater/tile_writer.h"

// Tile files of the tests.
namespace tile_fixture {

using Bytes = std::vector<uint8_t>;

// The diamond's pixels of sub-tile 0 of the hand-made file: 1 to 7 over
// and over.
inline Bytes Counting_Pixels()
{
    Bytes pixels(TileFileView::DIAMOND_PIXELS);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = uint8_t(i % 7 + 1);
    }
    return pixels;
}

// The 4 x 2 extra image of sub-tile 3 and its depth bytes.
inline const Bytes ExtraPixels = {0, 5, 5, 0, 5, 0, 0, 5};
inline const Bytes ExtraDepth = {1, 2, 3, 4, 5, 6, 7, 8};

inline void Append_Record(Bytes& out, std::initializer_list<int32_t> fields, uint32_t flags, int8_t height,
                          uint8_t terrain, int8_t ramp, std::initializer_list<uint8_t> radar)
{
    for (const int32_t field : fields) {
        Append_LE32(out, uint32_t(field));
    }
    Append_LE32(out, flags);
    out.push_back(uint8_t(height));
    out.push_back(terrain);
    out.push_back(uint8_t(ramp));
    out.insert(out.end(), radar);
    out.insert(out.end(), {0, 0, 0});
}

// A 2 x 2 tile laid out by hand from the file layout: sub-tile 0 water,
// damaged, height 1, ramp -2, radar (200, 100, 0) | (10, 20, 30), pixels
// counting 1 to 7; sub-tile 1 a hole; sub-tile 2 rough, one colour 3;
// sub-tile 3 with depth data 9 and a 4 x 2 extra image 10 pixels above its
// diamond.
inline Bytes Hand_Made_Tile()
{
    Bytes out;
    for (const int32_t field : {2, 2, 60, 30}) {
        Append_LE32(out, uint32_t(field));
    }
    // Records follow the table back to back: 952 bytes each, the last one
    // 952 + 900 depth + 8 extra + 8 extra depth.
    for (const uint32_t offset : {32u, 0u, 984u, 1936u}) {
        Append_LE32(out, offset);
    }
    Append_Record(out, {30, 0, 0, 0, 0, 0, 0, 0, 0}, 0x4, 1, 9, -2, {200, 100, 0, 10, 20, 30});
    const Bytes counting = Counting_Pixels();
    out.insert(out.end(), counting.begin(), counting.end());

    Append_Record(out, {0, 15, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 14, 0, {1, 2, 3, 4, 5, 6});
    out.insert(out.end(), 900, 3);

    Append_Record(out, {30, 30, 1852, 952, 1860, 40, 20, 4, 2}, 0x3, 2, 0, 0, {7, 8, 9, 10, 11, 12});
    out.insert(out.end(), 900, 4);
    out.insert(out.end(), 900, 9);
    out.insert(out.end(), ExtraPixels.begin(), ExtraPixels.end());
    out.insert(out.end(), ExtraDepth.begin(), ExtraDepth.end());
    return out;
}

// The same tile as a description for the writer.
inline TileImage Hand_Made_Description()
{
    TileImage tile;
    tile.Width = 2;
    tile.Height = 2;
    TileSubTileImage water;
    water.X = 30;
    water.Damaged = true;
    water.Height = 1;
    water.TerrainType = 9;
    water.RampType = -2;
    water.RadarLeft[0] = 200;
    water.RadarLeft[1] = 100;
    water.RadarRight[0] = 10;
    water.RadarRight[1] = 20;
    water.RadarRight[2] = 30;
    water.Pixels = Counting_Pixels();
    TileSubTileImage rough;
    rough.Y = 15;
    rough.TerrainType = 14;
    rough.RadarLeft[0] = 1;
    rough.RadarLeft[1] = 2;
    rough.RadarLeft[2] = 3;
    rough.RadarRight[0] = 4;
    rough.RadarRight[1] = 5;
    rough.RadarRight[2] = 6;
    rough.Pixels.assign(900, 3);
    TileSubTileImage raised;
    raised.X = 30;
    raised.Y = 30;
    raised.Height = 2;
    for (int c = 0; c < 3; ++c) {
        raised.RadarLeft[c] = uint8_t(7 + c);
        raised.RadarRight[c] = uint8_t(10 + c);
    }
    raised.Pixels.assign(900, 4);
    raised.Depth.assign(900, 9);
    raised.HasExtra = true;
    raised.ExtraX = 40;
    raised.ExtraY = 20;
    raised.ExtraWidth = 4;
    raised.ExtraHeight = 2;
    raised.ExtraPixels = ExtraPixels;
    raised.ExtraDepth = ExtraDepth;
    tile.SubTiles = {water, std::nullopt, rough, raised};
    return tile;
}

// A one-cell tile of one colour with the terrain type given, damaged when
// asked.
inline Bytes Single_Tile(uint8_t colour = 1, uint8_t terrain = 0, bool damaged = false)
{
    TileImage tile;
    TileSubTileImage sub;
    Default_SubTile_Box(0, 0, 1, sub.X, sub.Y);
    sub.TerrainType = terrain;
    sub.Damaged = damaged;
    sub.Pixels.assign(900, colour);
    tile.SubTiles = {sub};
    Bytes out;
    EXPECT_TRUE(Build_Tile_Image(tile, out));
    return out;
}

// A shape of `frames` frames of width x height pixels of colour 1, as the
// cliff shadows.
inline Bytes Shadow_Shape(int frames, int width, int height)
{
    std::vector<ShapeFrameImage> images(static_cast<size_t>(frames));
    for (ShapeFrameImage& frame : images) {
        frame.Width = width;
        frame.Height = height;
        frame.Pixels.assign(size_t(width * height), 1);
    }
    Bytes out;
    EXPECT_TRUE(Build_Shape_Image(width, height, images, out));
    return out;
}

}  // namespace tile_fixture

// Tile types made by a test leave with it, and the theater's numbers go back
// to those of no theater.
class TileTypeTest : public ::testing::Test {
protected:
    ~TileTypeTest() override { IsometricTileTypeClass::Init_Theater(THEATER_NONE, true); }
};
