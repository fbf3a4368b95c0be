// Input: a 16-bit little-endian output capacity, then an LCW stream. The
// bounded decoder writes into a block of exactly that capacity; whatever it
// decodes must encode and decode back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/byte_order.h"
#include "io/stream/lcw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    const int32_t capacity = Read_LE16(data);
    const auto length = static_cast<int32_t>(size - 2);
    auto source = std::make_unique<uint8_t[]>(size - 2);
    std::memcpy(source.get(), data + 2, size - 2);
    auto out = std::make_unique<uint8_t[]>(static_cast<size_t>(capacity));
    const int32_t n = LCW_Uncompress(source.get(), out.get(), capacity, length);
    if (n < -1 || n > capacity) {
        std::abort();
    }
    if (n <= 0) {
        return 0;
    }
    std::vector<uint8_t> coded(static_cast<size_t>(LCW_Worst_Case(n)));
    const int32_t coded_size = LCW_Compress(out.get(), coded.data(), n);
    if (coded_size < 1 || coded_size > LCW_Worst_Case(n)) {
        std::abort();
    }
    std::vector<uint8_t> back(static_cast<size_t>(n));
    if (LCW_Uncompress(coded.data(), back.data(), n, coded_size) != n ||
        std::memcmp(back.data(), out.get(), static_cast<size_t>(n)) != 0) {
        std::abort();
    }
    return 0;
}
