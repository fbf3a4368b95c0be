#pragma once
#include <cstdint>

#include "foundation/kstring.h"
#include "foundation/wide_char.h"
#include "foundation/wide_string.h"

// Seven-bit packing of UTF-16 texts, so that a wide text can stand as one
// field of a plain-text message: the bits of the units and of their
// terminating zero unit (least significant first) are cut into groups of 7,
// one group per byte with bit 7 set, except the last byte, which is always
// 0x00 and ends the packed text.

// A position in a bit sequence laid over a byte array, least significant bit
// of each byte first. The array belongs to the caller and must hold every bit
// the cursor steps to.
class BitCursorClass {
public:
    // Starts at bit 0 of the array and returns it.
    int32_t Read_First(const uint8_t* data);
    // Steps one bit on and returns it.
    int32_t Read_Next();
    // Starts at bit 0 of the array, storing the value as the whole first byte.
    void Write_First(uint8_t* data, int32_t value);
    // Steps one bit on (a byte entered is cleared first) and sets it for 1.
    void Write_Next(int32_t value);

    uint8_t* Data = nullptr;
    uint8_t BitIndex = 0;
};

// Decodes count units (the terminating one included) of a zero-terminated
// packed text into destination, which has room for count + 1 units, and
// terminates it. A zero unit ends the text early; without one it is cut to
// count - 1 units. Bits past the packed text's terminating byte read as 0.
void Unpack_7Bit_To_Wide(const char* packed, WideChar* destination, uint32_t count);

// The packed form of a wide text (null packs like the empty text).
Kstring Wide_To_7Bit_Text(const WideString& text);
// The wide text of a packed one; any bytes are taken, bit 7 is ignored.
WideString Wide_From_7Bit_Text(const Kstring& packed);
