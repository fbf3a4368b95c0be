#pragma once
#include <cstdint>

#include "foundation/rect.h"

// An isometric tile file: a rectangle of sub-tiles, one per cell the tile
// covers. All integers little-endian, offsets from the start of the file.
//
//   0   int32  Width (sub-tiles across; only the low byte counts)
//   4   int32  Height (sub-tiles down; only the low byte counts)
//   8   int32  BlockWidth, 60
//   12  int32  BlockHeight, 30
//   16  Width x Height uint32: each sub-tile's record offset, row by row;
//       0 where the tile has no sub-tile
//
// A sub-tile record (offsets from the record's start):
//
//   0   int32 X, 4 int32 Y: the diamond's box inside the whole tile picture
//   8   int32 ExtraOffset      12 int32 DepthOffset   16 int32 ExtraDepthOffset
//   20  int32 ExtraX           24 int32 ExtraY
//   28  int32 ExtraWidth       32 int32 ExtraHeight
//   36  uint32 Flags: FLAG_EXTRA, FLAG_DEPTH, FLAG_DAMAGED
//   40  int8 Height  41 uint8 TerrainType  42 int8 RampType
//   43  3 bytes RadarLeft (r, g, b)  46  3 bytes RadarRight  49  3 reserved
//   52  the diamond: 900 palette indices, only the pixels inside it
//
// The diamond of a 60 x 30 block has 4 + 4r pixels from column 28 - 2r on
// rows r = 0..14, rows 15..28 mirror rows 13..0, row 29 is empty. The extra
// image is ExtraWidth x ExtraHeight indices (0 transparent); depth data are
// one byte per pixel of the diamond and, with an extra image, of that too.
//
// TileFileView checks a file once and then answers from the bytes in
// place. A file is refused whole for a bad header (a block size other than
// 60 x 30, more than MAX_SUBTILES sub-tiles) or an offset table past its
// end; a record that does not lie wholly inside the file (its fixed part,
// the diamond, and the depth and extra areas its flags announce) counts as
// no sub-tile.
class TileFileView {
public:
    static constexpr int32_t HEADER_SIZE = 16;
    static constexpr int32_t BLOCK_WIDTH = 60;
    static constexpr int32_t BLOCK_HEIGHT = 30;
    static constexpr int32_t DIAMOND_PIXELS = 900;
    static constexpr int32_t RECORD_FIXED_SIZE = 52;
    static constexpr int32_t RECORD_SIZE = RECORD_FIXED_SIZE + DIAMOND_PIXELS;
    // The cells an occupy list can hold, less its end mark.
    static constexpr int32_t MAX_SUBTILES = 119;
    // Positions and sizes past this count as a bad record.
    static constexpr int32_t MAX_EXTENT = 0x8000;

    static constexpr uint32_t FLAG_EXTRA = 0x1;
    static constexpr uint32_t FLAG_DEPTH = 0x2;
    static constexpr uint32_t FLAG_DAMAGED = 0x4;

    // Record fields.
    enum : int32_t {
        X = 0,
        Y = 4,
        EXTRA_OFFSET = 8,
        DEPTH_OFFSET = 12,
        EXTRA_DEPTH_OFFSET = 16,
        EXTRA_X = 20,
        EXTRA_Y = 24,
        EXTRA_WIDTH = 28,
        EXTRA_HEIGHT = 32,
        FLAGS = 36,
        HEIGHT = 40,
        TERRAIN_TYPE = 41,
        RAMP_TYPE = 42,
        RADAR_LEFT = 43,
        RADAR_RIGHT = 46,
        IMAGE = 52,
    };

    // The diamond row r: its first column and its pixels.
    static constexpr int32_t Diamond_Row_Start(int32_t row)
    {
        return row < 15 ? 28 - 2 * row : (row < 29 ? 28 - 2 * (28 - row) : 0);
    }
    static constexpr int32_t Diamond_Row_Length(int32_t row)
    {
        return row < 15 ? 4 + 4 * row : (row < 29 ? 4 + 4 * (28 - row) : 0);
    }

    // Checks the bytes (which must outlive the view); false leaves a view
    // with no sub-tiles.
    bool Attach(const uint8_t* data, int32_t size);
    void Reset();

    bool Is_Valid() const { return Data != nullptr; }
    int32_t Width() const { return Columns; }
    int32_t Height() const { return Rows; }
    // Width x Height, 0 for a refused or empty file.
    int32_t Count() const { return Columns * Rows; }
    // The record of sub-tile n, null for a hole, a bad record or n outside
    // 0..Count() - 1.
    const uint8_t* Record(int32_t n) const;

    static int32_t Field(const uint8_t* record, int32_t field);
    static uint32_t Flags(const uint8_t* record) { return uint32_t(Field(record, FLAGS)); }
    // What a record draws, in pixels of the whole tile picture: the
    // diamond's box and, when it has one that is not empty, the extra
    // image's, above, below or beside it.
    static TRect<int32_t> Picture_Box(const uint8_t* record);

private:
    bool Record_Fits(uint32_t offset) const;

    const uint8_t* Data = nullptr;
    int32_t Size = 0;
    int32_t Columns = 0;
    int32_t Rows = 0;
    // Each sub-tile's record offset as checked; 0 for none.
    uint32_t Offsets[MAX_SUBTILES] = {};
};
