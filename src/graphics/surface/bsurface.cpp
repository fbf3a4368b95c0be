/*
 * Lays a surface over tightly packed rows in memory. A refused size turns into zero dimensions and
 * no buffer, so Lock needs just one null test.
 */
#include "graphics/surface/bsurface.h"

#include <cstring>
#include <limits>

namespace {

bool Usable(int width, int height, int bytes_per_pixel)
{
    if (width <= 0 || height <= 0 || (bytes_per_pixel != 1 && bytes_per_pixel != 2)) {
        return false;
    }
    // Multiplied in 64 bits: 40000 × 30000 × 2 is 2,400,000,000, past the 32-bit limit, and is
    // refused. This also keeps the constructor's int product from overflowing.
    return int64_t(width) * height * bytes_per_pixel <= std::numeric_limits<int32_t>::max();
}

}  // namespace

BSurface::BSurface(int width, int height, int bytes_per_pixel, void* memory)
    : XSurface(Usable(width, height, bytes_per_pixel) ? width : 0,
               Usable(width, height, bytes_per_pixel) ? height : 0),
      BytesPerPixel(Usable(width, height, bytes_per_pixel) ? bytes_per_pixel : 0),
      Buffer(Usable(width, height, bytes_per_pixel) ? memory : nullptr, Width * Height * BytesPerPixel)
{
    // A block of our own starts black rather than with whatever it held.
    if (memory == nullptr && Buffer.Data != nullptr) {
        std::memset(Buffer.Data, 0, size_t(Buffer.Size));
    }
}

void* BSurface::Lock(int x, int y)
{
    if (Buffer.Data == nullptr) {
        return nullptr;
    }
    // A lock that fails is not counted.
    ++LockCount;
    return static_cast<uint8_t*>(Buffer.Data) + intptr_t(y) * Get_Pitch() + intptr_t(x) * BytesPerPixel;
}
