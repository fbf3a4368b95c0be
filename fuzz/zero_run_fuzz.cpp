// Any bytes as zero-run packed data, unpacked into destinations of every
// capacity the first two bytes choose, and as a block with length; the
// bytes also go through packing and must unpack to themselves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/byte_order.h"
#include "graphics/shape/zero_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 2 || size > 65536) {
        return 0;
    }
    const int32_t capacity = Read_LE16(data);
    const int32_t length = int32_t(size - 2);
    std::vector<uint8_t> out(size_t(capacity) + 1);
    const int32_t written = Zero_Run_Decode(data + 2, out.data(), length, capacity);
    if (written < 0 || written > capacity) {
        std::abort();
    }
    if (Zero_Run_Decode_With_Length(data + 2, length, out.data(), capacity) > capacity) {
        std::abort();
    }

    const int32_t packed_size = Zero_Run_Encode(data, nullptr, int32_t(size));
    std::vector<uint8_t> packed(size_t(packed_size) + 1);
    if (Zero_Run_Encode(data, packed.data(), int32_t(size)) != packed_size) {
        std::abort();
    }
    std::vector<uint8_t> back(size);
    if (Zero_Run_Decode(packed.data(), back.data(), packed_size, int32_t(size)) != int32_t(size) ||
        std::memcmp(back.data(), data, size) != 0) {
        std::abort();
    }
    return 0;
}
