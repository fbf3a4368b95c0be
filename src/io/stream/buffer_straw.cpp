/*
 * Copies a memory block out piece by piece, with Index marking how far reading has got.
 */
#include "io/stream/buffer_straw.h"

#include <algorithm>
#include <cstring>

BufferStraw::BufferStraw(const void* buffer, int32_t size)
    : Buffer(const_cast<void*>(buffer), size)
{
    if (Buffer.OwnsData) {
        std::memset(Buffer.Data, 0, static_cast<size_t>(Buffer.Size));
    }
}

int32_t BufferStraw::Get(void* destination, int32_t length)
{
    // A block without a stated size would hand out any amount: refused.
    if (Buffer.Data == nullptr || destination == nullptr || length < 1 || Buffer.Size < 1) {
        return 0;
    }
    // Only what is left is delivered: size 100 at Index 90 gives 10 bytes for a request of 30,
    // then 0.
    const int32_t count = std::clamp(Buffer.Size - Index, 0, length);
    std::memcpy(destination, static_cast<const uint8_t*>(Buffer.Data) + Index, static_cast<size_t>(count));
    Index += count;
    return count;
}
