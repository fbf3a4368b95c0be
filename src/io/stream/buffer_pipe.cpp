#include "io/stream/buffer_pipe.h"

#include <algorithm>
#include <cstring>

int32_t BufferPipe::Put(const void* source, int32_t length)
{
    // A block without a stated size would take any amount: refused.
    if (Buffer.Data == nullptr || source == nullptr || length < 1 || Buffer.Size < 1) {
        return 0;
    }
    const int32_t count = std::clamp(Buffer.Size - Index, 0, length);
    std::memcpy(static_cast<uint8_t*>(Buffer.Data) + Index, source, static_cast<size_t>(count));
    Index += count;
    return count;
}
