/*
 * Turns sub-tile pictures held in memory into the bytes of one tile file. Build_Tile_Image first
 * checks the whole tile through Describable and only then starts writing, so the append helpers
 * rely on sizes that already match. The output grows front to back, and a sub-tile's table slot is
 * filled just before its record is appended. After a failure the output buffer is empty.
 */
#include "map/theater/tile_writer.h"

#include <algorithm>

#include "foundation/byte_order.h"
#include "map/theater/tile_file.h"

namespace {

using V = TileFileView;

size_t Extra_Pixels(const TileSubTileImage& sub)
{
    return sub.HasExtra ? size_t(sub.ExtraWidth) * size_t(sub.ExtraHeight) : 0;
}

// Append_Record repeats none of these checks. An empty Pixels passes and is written as zeros,
// while an empty Depth means that the record carries no depth data.
bool Describable(const TileSubTileImage& sub)
{
    const bool depth = !sub.Depth.empty();
    if (sub.TerrainType > 15 || (!sub.Pixels.empty() && sub.Pixels.size() != size_t(V::DIAMOND_PIXELS)) ||
        (depth && sub.Depth.size() != size_t(V::DIAMOND_PIXELS))) {
        return false;
    }
    for (const int32_t value : {sub.X, sub.Y, sub.ExtraX, sub.ExtraY}) {
        if (value <= -V::MAX_EXTENT || value >= V::MAX_EXTENT) {
            return false;
        }
    }
    if (!sub.HasExtra) {
        return true;
    }
    if (sub.ExtraWidth < 0 || sub.ExtraHeight < 0 || sub.ExtraWidth >= V::MAX_EXTENT ||
        sub.ExtraHeight >= V::MAX_EXTENT) {
        return false;
    }
    // The extents are known to be in range here, so the casts in Extra_Pixels see no negative
    // number. ExtraDepth counts only beside depth data; otherwise it is neither checked nor
    // written.
    const size_t pixels = Extra_Pixels(sub);
    return sub.ExtraPixels.size() == pixels && (!depth || sub.ExtraDepth.size() == pixels);
}

// Fills up with zeros to `size`. The bytes must not outnumber `size`, or the unsigned subtraction
// wraps; Describable has let through only vectors that are empty or exactly full.
void Append_Bytes(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes, size_t size)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
    out.resize(out.size() + (size - bytes.size()), 0);
}

void Append_Record(std::vector<uint8_t>& out, const TileSubTileImage& sub)
{
    const bool depth = !sub.Depth.empty();
    const int32_t extra_pixels = int32_t(Extra_Pixels(sub));
    // Offsets count from the start of this record, 0 meaning absent. The depth data directly
    // follows the diamond, so RECORD_SIZE has to cover the 52 header bytes and the diamond: 52 +
    // 900 = 952.
    const int32_t depth_offset = depth ? V::RECORD_SIZE : 0;
    const int32_t extra_offset = sub.HasExtra ? V::RECORD_SIZE + (depth ? V::DIAMOND_PIXELS : 0) : 0;
    const int32_t extra_depth_offset = sub.HasExtra && depth ? extra_offset + extra_pixels : 0;
    const uint32_t flags = (sub.HasExtra ? V::FLAG_EXTRA : 0) | (depth ? V::FLAG_DEPTH : 0) |
                           (sub.Damaged ? V::FLAG_DAMAGED : 0);
    for (const int32_t value : {sub.X, sub.Y, extra_offset, depth_offset, extra_depth_offset, sub.ExtraX, sub.ExtraY,
                                sub.HasExtra ? sub.ExtraWidth : 0, sub.HasExtra ? sub.ExtraHeight : 0}) {
        Append_LE32(out, uint32_t(value));
    }
    Append_LE32(out, flags);
    out.push_back(uint8_t(sub.Height));
    out.push_back(sub.TerrainType);
    out.push_back(uint8_t(sub.RampType));
    out.insert(out.end(), std::begin(sub.RadarLeft), std::end(sub.RadarLeft));
    out.insert(out.end(), std::begin(sub.RadarRight), std::end(sub.RadarRight));
    // Ten 32-bit numbers, three single bytes and six radar bytes make 49; three zeros bring the
    // header to 52.
    out.resize(out.size() + 3, 0);
    Append_Bytes(out, sub.Pixels, V::DIAMOND_PIXELS);
    if (depth) {
        Append_Bytes(out, sub.Depth, V::DIAMOND_PIXELS);
    }
    if (sub.HasExtra) {
        Append_Bytes(out, sub.ExtraPixels, size_t(extra_pixels));
        if (depth) {
            Append_Bytes(out, sub.ExtraDepth, size_t(extra_pixels));
        }
    }
}

}  // namespace

void Default_SubTile_Box(int32_t column, int32_t row, int32_t rows, int32_t& x, int32_t& y)
{
    // In a tile 2 rows high, (0, 1) gets x 0 and (0, 0) gets x of half a block.
    x = (column - row + rows - 1) * (V::BLOCK_WIDTH / 2);
    y = (column + row) * (V::BLOCK_HEIGHT / 2);
}

bool Build_Tile_Image(const TileImage& tile, std::vector<uint8_t>& out)
{
    out.clear();
    if (tile.Width < 0 || tile.Height < 0 || tile.Width > 0xFF || tile.Height > 0xFF ||
        tile.Width * tile.Height > V::MAX_SUBTILES || tile.SubTiles.size() != size_t(tile.Width * tile.Height)) {
        return false;
    }
    for (const auto& sub : tile.SubTiles) {
        if (sub.has_value() && !Describable(*sub)) {
            return false;
        }
    }
    for (const int32_t value : {tile.Width, tile.Height, V::BLOCK_WIDTH, V::BLOCK_HEIGHT}) {
        Append_LE32(out, uint32_t(value));
    }
    const size_t table = out.size();
    // Slots start as 0, and a hole keeps that value.
    out.resize(table + 4 * tile.SubTiles.size(), 0);
    for (size_t n = 0; n < tile.SubTiles.size(); ++n) {
        if (!tile.SubTiles[n].has_value()) {
            continue;
        }
        // Past 2 GB an offset no longer fits.
        if (out.size() > size_t(INT32_MAX) - size_t(V::RECORD_SIZE)) {
            out.clear();
            return false;
        }
        // The offset counts from the start of the file: with two sub-tiles the first record lies
        // at 16 + 8 = 24. The slot's address is taken anew each time because appending can move
        // the buffer.
        Write_LE32(out.data() + table + 4 * n, uint32_t(out.size()));
        Append_Record(out, *tile.SubTiles[n]);
    }
    return true;
}
