#pragma once
#include <cstdint>

#include "foundation/buffer.h"
#include "graphics/surface/xsurface.h"

// A surface whose pixels live in a memory block with packed rows: the pitch
// is the width times the bytes per pixel.
class BSurface : public XSurface {
public:
    // Over the given memory of width × height × bytes per pixel bytes, or over
    // an owned block, cleared to 0, when none is given. Sizes that are not positive, a pixel
    // width other than 1 or 2, or a block too large to address make an empty
    // surface whose locks fail.
    BSurface(int width, int height, int bytes_per_pixel, void* memory = nullptr);

    // Address of pixel (x, y), no range test; null for an empty surface.
    void* Lock(int x, int y) override;
    int Get_Bytes_Per_Pixel() const override { return BytesPerPixel; }
    int Get_Pitch() const override { return Width * BytesPerPixel; }

    int32_t BytesPerPixel = 0;
    BufferClass Buffer;
};
