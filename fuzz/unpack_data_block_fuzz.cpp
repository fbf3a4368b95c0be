// Any bytes as a data block, unpacked into a block of exactly the capacity
// given by a 16-bit little-endian prefix.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/byte_order.h"
#include "io/stream/lcw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    const int32_t capacity = Read_LE16(data);
    auto block = std::make_unique<uint8_t[]>(size - 2);
    std::memcpy(block.get(), data + 2, size - 2);
    auto out = std::make_unique<uint8_t[]>(static_cast<size_t>(capacity));
    const int32_t n = Unpack_Data_Block(block.get(), static_cast<int32_t>(size - 2), out.get(), capacity);
    if (n < 0 || n > capacity) {
        std::abort();
    }
    return 0;
}
