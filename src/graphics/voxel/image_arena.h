#pragma once
#include <cstdint>
#include <vector>

class Surface;
struct VoxelRenderRect;

// One block, allocated once, that the voxel images of the drawing code are
// packed into front to back; it is only ever emptied as a whole, by moving
// Cursor back to Base, which makes every record taken before invalid.
//
// A record, little-endian:
//   0  X u16, 2  Y u16 (the low 16 bits of the image's place)
//   4  width W u16, 6  height H u16
//   8  u32 offset of the first row record: always 12 (the record lives only
//      in memory, and an address does not fit these 4 bytes)
//   12 H row records, each a zero-run block with its 16-bit length.
class ImageArenaClass {
public:
    static constexpr int32_t DEFAULT_SIZE = 4000000;
    static constexpr int32_t RECORD_HEADER_SIZE = 12;

    // A failed allocation leaves Base and Cursor null: nothing fits.
    explicit ImageArenaClass(int32_t size = DEFAULT_SIZE);
    ~ImageArenaClass();

    ImageArenaClass(const ImageArenaClass&) = delete;
    ImageArenaClass& operator=(const ImageArenaClass&) = delete;

    // Packs the image that starts at (X, Y) of an 8-bit surface, Width by
    // Height, placed at (XOffset, YOffset). Null when the arena runs out
    // (the bytes taken so far stay taken; the caller rewinds), and, without
    // touching the surface or the arena, when its start or its extent lies
    // outside the surface or the surface is not 8-bit.
    uint8_t* Capture(const VoxelRenderRect& image, Surface& surface);
    // The same, placed at (x, y).
    uint8_t* Capture_At(const VoxelRenderRect& image, Surface& surface, int32_t x, int32_t y);

    int32_t Size;
    uint8_t* Base;
    uint8_t* Cursor;

private:
    // Where a row is packed before it is copied in: room for the longest
    // row record of the widest image captured so far.
    std::vector<uint8_t> RowBuffer;
};
