// Seven-bit decoding of any bytes, and packing any wide text without zero
// units, which must decode to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/byte_order.h"
#include "graphics/text/seven_bit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const Kstring packed(bytes.c_str());
    const WideString decoded = Wide_From_7Bit_Text(packed);
    if (static_cast<uint64_t>(decoded.Length()) * 16 > 7 * (static_cast<uint64_t>(packed.Length()) + 1)) {
        std::abort();
    }

    std::u16string wide;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = Read_LE16(data + i);
        if (unit != 0) {
            wide.push_back(unit);
        }
    }
    const WideString text(wide.c_str());
    const Kstring seven = Wide_To_7Bit_Text(text);
    if (Wide_From_7Bit_Text(seven) != text) {
        std::abort();
    }
    return 0;
}
