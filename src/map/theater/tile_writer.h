#pragma once
#include <cstdint>
#include <optional>
#include <vector>

// One sub-tile of a tile file to be written.
struct TileSubTileImage {
    // The diamond's box inside the whole tile picture (Default_SubTile_Box
    // gives the usual place).
    int32_t X = 0;
    int32_t Y = 0;
    int8_t Height = 0;
    // 0-15, the cell's land (see IsometricTileTypeClass::SubTile_Land_Type).
    uint8_t TerrainType = 0;
    int8_t RampType = 0;
    uint8_t RadarLeft[3] = {};
    uint8_t RadarRight[3] = {};
    // The tile's second variant shows where the cell is damaged.
    bool Damaged = false;
    // The diamond's 900 palette indices row by row; empty for all 0.
    std::vector<uint8_t> Pixels;
    // One byte per diamond pixel; empty for no depth data.
    std::vector<uint8_t> Depth;
    // The extra image: its box in the tile picture and its indices (0
    // transparent); with depth data also ExtraDepth, one byte per pixel.
    bool HasExtra = false;
    int32_t ExtraX = 0;
    int32_t ExtraY = 0;
    int32_t ExtraWidth = 0;
    int32_t ExtraHeight = 0;
    std::vector<uint8_t> ExtraPixels;
    std::vector<uint8_t> ExtraDepth;
};

// A tile file to be written: Width x Height sub-tiles row by row, each one
// or a hole.
struct TileImage {
    int32_t Width = 1;
    int32_t Height = 1;
    std::vector<std::optional<TileSubTileImage>> SubTiles;
};

// The usual box of the sub-tile at (column, row) of a tile `rows` high: the
// diamonds laid out as on the map, the leftmost one at x 0.
void Default_SubTile_Box(int32_t column, int32_t row, int32_t rows, int32_t& x, int32_t& y);

// Writes a tile file in the layout TileFileView reads: the header, the
// offset table, then each sub-tile's record, diamond, depth data, extra
// image and extra depth, in sub-tile order. False (out empty) for a size
// outside 0..255 or of more than 119 sub-tiles, a sub-tile list of another
// length, a terrain type past 15, or pictures or depth data whose sizes do
// not match.
bool Build_Tile_Image(const TileImage& tile, std::vector<uint8_t>& out);
