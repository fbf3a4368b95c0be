/*
 * Checks the bytes of an isometric tile file once and then answers from them in place, without a
 * copy. Attach tests the header and runs Record_Fits over the offset table, storing 0 for a record
 * that fails; Record then turns a sub-tile number into a pointer into the caller's bytes. Field
 * and Picture_Box do no bounds checks, so outside code should give them only records that Record
 * returned.
 */
#include "map/theater/tile_file.h"

#include <algorithm>

#include "foundation/byte_order.h"

namespace {

// An area of `length` bytes at `offset` from the record at `record`, wholly
// inside a file of `size` bytes.
bool Area_Fits(int64_t record, int64_t offset, int64_t length, int64_t size)
{
    // The sum is 64-bit, so large offsets from the file cannot wrap around. An area ending exactly
    // at size fits.
    return offset >= 0 && length >= 0 && record + offset + length <= size;
}

bool In_Extent(int32_t value)
{
    // Both ends are excluded: 32767 passes, 32768 and -32768 do not.
    return value > -TileFileView::MAX_EXTENT && value < TileFileView::MAX_EXTENT;
}

}  // namespace

int32_t TileFileView::Field(const uint8_t* record, int32_t field)
{
    return int32_t(Read_LE32(record + field));
}

TRect<int32_t> TileFileView::Picture_Box(const uint8_t* record)
{
    const int32_t x = Field(record, X);
    const int32_t y = Field(record, Y);
    TRect<int32_t> box(x, y, BLOCK_WIDTH, BLOCK_HEIGHT);
    const int32_t width = Field(record, EXTRA_WIDTH);
    const int32_t height = Field(record, EXTRA_HEIGHT);
    if ((Flags(record) & FLAG_EXTRA) == 0 || width <= 0 || height <= 0) {
        return box;
    }
    // A checked record keeps every term inside MAX_EXTENT.
    const int32_t extra_x = Field(record, EXTRA_X);
    const int32_t extra_y = Field(record, EXTRA_Y);
    // The result is the smallest box around both. A diamond at 0, 0 with a 40 x 30 extra image at
    // 10, -20 gives X 0, Y -20, width 60 and height 50.
    const int32_t left = std::min(x, extra_x);
    const int32_t top = std::min(y, extra_y);
    box.Width = std::max(x + BLOCK_WIDTH, extra_x + width) - left;
    box.Height = std::max(y + BLOCK_HEIGHT, extra_y + height) - top;
    box.X = left;
    box.Y = top;
    return box;
}

bool TileFileView::Record_Fits(uint32_t offset) const
{
    const int64_t start = offset;
    // Has to come before the first Field call, which reads from the record.
    if (offset == 0 || start + RECORD_SIZE > Size) {
        return false;
    }
    const uint8_t* const record = Data + offset;
    const uint32_t flags = Flags(record);
    for (const int32_t field : {X, Y, EXTRA_X, EXTRA_Y}) {
        if (!In_Extent(Field(record, field))) {
            return false;
        }
    }
    if ((flags & FLAG_DEPTH) != 0 && !Area_Fits(start, Field(record, DEPTH_OFFSET), DIAMOND_PIXELS, Size)) {
        return false;
    }
    if ((flags & FLAG_EXTRA) != 0) {
        const int32_t width = Field(record, EXTRA_WIDTH);
        const int32_t height = Field(record, EXTRA_HEIGHT);
        if (width < 0 || height < 0 || width >= MAX_EXTENT || height >= MAX_EXTENT) {
            return false;
        }
        const int64_t pixels = int64_t(width) * height;
        if (!Area_Fits(start, Field(record, EXTRA_OFFSET), pixels, Size)) {
            return false;
        }
        if ((flags & FLAG_DEPTH) != 0 && !Area_Fits(start, Field(record, EXTRA_DEPTH_OFFSET), pixels, Size)) {
            return false;
        }
    }
    return true;
}

bool TileFileView::Attach(const uint8_t* data, int32_t size)
{
    // Resetting first means a refused file leaves Count at 0.
    Reset();
    if (data == nullptr || size < HEADER_SIZE) {
        return false;
    }
    const int32_t columns = int32_t(Read_LE32(data) & 0xFF);
    const int32_t rows = int32_t(Read_LE32(data + 4) & 0xFF);
    if (Field(data, 8) != BLOCK_WIDTH || Field(data, 12) != BLOCK_HEIGHT || columns * rows > MAX_SUBTILES ||
        HEADER_SIZE + int64_t(columns) * rows * 4 > size) {
        return false;
    }
    // Set before the loop because Record_Fits reads both.
    Data = data;
    Size = size;
    Columns = columns;
    Rows = rows;
    for (int32_t n = 0; n < columns * rows; ++n) {
        const uint32_t offset = Read_LE32(data + HEADER_SIZE + 4 * n);
        Offsets[n] = Record_Fits(offset) ? offset : 0;
    }
    return true;
}

// Offsets keeps its old values; with Count at 0, Record does not look at them.
void TileFileView::Reset()
{
    Data = nullptr;
    Size = 0;
    Columns = 0;
    Rows = 0;
}

const uint8_t* TileFileView::Record(int32_t n) const
{
    if (n < 0 || n >= Count() || Offsets[n] == 0) {
        return nullptr;
    }
    return Data + Offsets[n];
}
