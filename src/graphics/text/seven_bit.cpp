/*
 * Packs UTF-16 text into nonzero bytes of seven data bits each and unpacks it again. Both
 * directions run a reading and a writing BitCursorClass side by side, stepping over or inserting a
 * marker bit after every seventh data bit. A cursor must be started with its First method before
 * Next is called.
 */
#include "graphics/text/seven_bit.h"

#include <cstring>
#include <vector>

#include "foundation/byte_order.h"

int32_t BitCursorClass::Read_First(const uint8_t* data)
{
    // Reading never writes through the pointer.
    Data = const_cast<uint8_t*>(data);
    BitIndex = 0;
    return *Data & 1;
}

int32_t BitCursorClass::Read_Next()
{
    // Steps before reading, so the cursor rests on the bit it last returned and does not enter the
    // next byte early.
    if (++BitIndex == 8) {
        BitIndex = 0;
        ++Data;
    }
    return (*Data >> BitIndex) & 1;
}

void BitCursorClass::Write_First(uint8_t* data, int32_t value)
{
    Data = data;
    BitIndex = 0;
    *Data = static_cast<uint8_t>(value & 1);
}

void BitCursorClass::Write_Next(int32_t value)
{
    if (++BitIndex == 8) {
        BitIndex = 0;
        *++Data = 0;
    }
    if (value != 0) {
        *Data = static_cast<uint8_t>(*Data | (1u << BitIndex));
    }
}

void Unpack_7Bit_To_Wide(const char* packed, WideChar* destination, uint32_t count)
{
    if (destination == nullptr) {
        return;
    }
    if (count == 0 || packed == nullptr) {
        destination[0] = 0;
        return;
    }
    const auto* source = reinterpret_cast<const uint8_t*>(packed);
    const uint8_t* last = source + std::strlen(packed);  // the terminating byte

    // The units' bytes, little-endian, then assembled portably.
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * 2 + 2, 0);
    BitCursorClass reader;
    BitCursorClass writer;
    bool beyond = false;
    auto next_bit = [&]() -> int32_t {
        // Bit 7 of the terminating byte is the last bit that may be read; stepping on would leave
        // the packed text.
        if (beyond || (reader.Data == last && reader.BitIndex == 7)) {
            beyond = true;
            return 0;
        }
        return reader.Read_Next();
    };

    writer.Write_First(bytes.data(), reader.Read_First(source));
    uint64_t placed = 1;
    uint32_t units = 0;
    for (uint64_t i = 1;; ++i) {
        // Data bits 0 to 6 fill one byte, so bit 7, 14 and so on come after a marker that must be
        // skipped first.
        if (i % 7 == 0) {
            next_bit();  // the marker bit
        }
        writer.Write_Next(next_bit());
        if (++placed % 16 == 0) {
            const size_t at = static_cast<size_t>(units) * 2;
            const uint16_t unit = Read_LE16(&bytes[at]);
            destination[units++] = unit;
            if (unit == 0) {
                return;
            }
            if (units == count) {
                break;
            }
        }
    }
    // No zero unit came within count units, so the last one gives way to the terminator.
    destination[count - 1] = 0;
}

Kstring Wide_To_7Bit_Text(const WideString& text)
{
    const size_t n = static_cast<size_t>(text.Length());
    std::vector<uint8_t> units((n + 1) * 2, 0);
    for (size_t i = 0; i < n; ++i) {
        Write_LE16(&units[2 * i], static_cast<uint16_t>(text.Text[i]));
    }
    const uint64_t bits = 16 * (uint64_t{n} + 1);
    std::vector<uint8_t> packed(static_cast<size_t>((bits + 6) / 7) + 1, 0);

    BitCursorClass reader;
    BitCursorClass writer;
    writer.Write_First(packed.data(), reader.Read_First(units.data()));
    for (uint64_t i = 1; i < bits; ++i) {
        if (i % 7 == 0) {
            // Markers keep the finished bytes nonzero. The last byte gets none and holds only bits
            // of the zero unit, so it ends the string: "A" becomes C1 80 80 80 00.
            writer.Write_Next(1);
        }
        writer.Write_Next(reader.Read_Next());
    }
    return Kstring(reinterpret_cast<const char*>(packed.data()));
}

WideString Wide_From_7Bit_Text(const Kstring& packed)
{
    const uint64_t length = static_cast<uint64_t>(packed.Length());
    // Whole data bytes, rounded up to units: length 4 gives 35 / 8 = 4 bytes, so 2 units, "A" and
    // its terminator. Length 0 gives count 0, which still writes a terminator.
    const uint32_t count = static_cast<uint32_t>((7 * (length + 1) / 8 + 1) / 2);
    std::vector<WideChar> buffer(static_cast<size_t>(count) + 1, 0);
    Unpack_7Bit_To_Wide(packed.Peek(), buffer.data(), count);
    return WideString(buffer.data());
}
