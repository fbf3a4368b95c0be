#pragma once
#include <cstdint>

// One block, allocated once, that the voxel images of the drawing code are
// packed into front to back; it is only ever emptied as a whole, by moving
// Cursor back to Base.
class ImageArenaClass {
public:
    static constexpr int32_t DEFAULT_SIZE = 4000000;

    // A failed allocation leaves Base and Cursor null: nothing fits.
    explicit ImageArenaClass(int32_t size = DEFAULT_SIZE);
    ~ImageArenaClass();

    ImageArenaClass(const ImageArenaClass&) = delete;
    ImageArenaClass& operator=(const ImageArenaClass&) = delete;

    int32_t Size;
    uint8_t* Base;
    uint8_t* Cursor;
};
