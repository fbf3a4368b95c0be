/*
 * Packs rectangles of an 8-bit surface into one preallocated block, as rows of zero-run code
 * behind a 12-byte header. Capture passes the image's own offsets to Capture_At, which checks the
 * rectangle, writes the header at Cursor, locks the surface and appends the rows top to bottom.
 * Cursor moves past the header and each finished row, and a failure does not move it back.
 */
#include "graphics/voxel/image_arena.h"

#include <cstring>
#include <new>

#include "foundation/byte_order.h"
#include "graphics/shape/zero_run.h"
#include "graphics/surface/surface.h"
#include "graphics/voxel/voxel_render.h"

namespace {

// The longest row record of a row `width` pixels wide: pixels alternating
// zero and non-zero code to 3 bytes per pair, after the 2-byte length.
size_t Row_Record_Limit(int32_t width)
{
    // The + 1 rounds an odd width up: 5 pixels give 2 + 16 / 2 = 10 bytes.
    return 2 + (size_t(width) * 3 + 1) / 2;
}

}  // namespace

ImageArenaClass::ImageArenaClass(int32_t size)
    : Size(size)
    , Base(size > 0 ? new (std::nothrow) uint8_t[size] : nullptr)
    , Cursor(Base)
    , RowBuffer(Row_Record_Limit(VOXEL_BUFFER_SIZE))
{
}

ImageArenaClass::~ImageArenaClass()
{
    delete[] Base;
}

uint8_t* ImageArenaClass::Capture(const VoxelRenderRect& image, Surface& surface)
{
    return Capture_At(image, surface, image.XOffset, image.YOffset);
}

uint8_t* ImageArenaClass::Capture_At(const VoxelRenderRect& image, Surface& surface, int32_t x, int32_t y)
{
    const int32_t width = image.Width;
    const int32_t height = image.Height;
    // The sums are taken in 64 bits so that a large start plus extent cannot wrap and pass; 0xFFFF
    // is the most the 16-bit size fields of the header can hold.
    if (width < 0 || height < 0 || image.X < 0 || image.Y < 0 || image.X >= surface.Get_Width() ||
        image.Y >= surface.Get_Height() || int64_t(image.X) + width > surface.Get_Width() ||
        int64_t(image.Y) + height > surface.Get_Height() || width > 0xFFFF || height > 0xFFFF ||
        surface.Get_Bytes_Per_Pixel() != 1) {
        return nullptr;
    }
    if (Cursor == nullptr || Base + Size - Cursor < RECORD_HEADER_SIZE) {
        return nullptr;
    }
    const uint8_t* end = Base + Size;
    uint8_t* record = Cursor;
    Write_LE16(record, uint16_t(x));
    Write_LE16(record + 2, uint16_t(y));
    Write_LE16(record + 4, uint16_t(width));
    Write_LE16(record + 6, uint16_t(height));
    Write_LE32(record + 8, RECORD_HEADER_SIZE);
    Cursor += RECORD_HEADER_SIZE;
    // An image without rows is a bare header, and the surface is not locked for it.
    if (height == 0) {
        return record;
    }

    if (RowBuffer.size() < Row_Record_Limit(width)) {
        RowBuffer.resize(Row_Record_Limit(width));
    }
    const auto* row = static_cast<const uint8_t*>(surface.Lock(image.X, image.Y));
    if (row == nullptr) {
        return nullptr;
    }
    const int32_t pitch = surface.Get_Pitch();
    for (int32_t line = 0; line < height; ++line, row += pitch) {
        // A row's length is known only once it is encoded, so it goes through RowBuffer and
        // reaches the arena only if it fits.
        const int32_t length = Zero_Run_Encode_With_Length(row, RowBuffer.data(), width);
        if (length == 0 || end - Cursor < length) {
            surface.Unlock();
            return nullptr;
        }
        std::memcpy(Cursor, RowBuffer.data(), size_t(length));
        Cursor += length;
    }
    surface.Unlock();
    return record;
}
