// Byte, DER and text forms of multi-precision numbers.
#include "io/crypto/mp_math.h"

#include <algorithm>
#include <cstring>

#include "foundation/byte_order.h"
#include "io/crypto/mp_math_internal.h"

using namespace mp_math_internal;

namespace {

// Index 0 is the least significant byte. Shifting the word, not viewing the array as bytes, makes
// the result independent of the machine's byte order: index 5 is bits 8 to 15 of word 1.
uint8_t Byte_Of(const uint32_t* number, int index)
{
    return uint8_t(number[index / 4] >> (8 * (index % 4)));
}

// Big-endian bytes into r, filled above them with zeros, or with sign_extend
// with copies of the first byte's top bit.
void Load_Bytes(uint32_t* r, const void* source, int length, int precision, bool sign_extend)
{
    if (precision < 1) {
        return;
    }
    if (source == nullptr || length < 1) {
        MPMath_Init(r, 0, precision);
        return;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    const uint8_t fill = sign_extend && (bytes[0] & 0x80) != 0 ? 0xFF : 0x00;
    const int width = 4 * precision;
    if (length > width) {
        // The string is big-endian, so moving the start forward drops the most significant bytes
        // and keeps the low end.
        bytes += length - width;
        length = width;
    }
    const uint32_t fill_word = fill * 0x01010101u;
    for (int i = 0; i < precision; ++i) {
        r[i] = fill_word;
    }
    // k counts from the least significant byte, which is the last one in the source. Each step
    // replaces one byte of the prefilled word, so a partly covered top word keeps its fill: 01 02
    // 03 gives 0x00010203, and a sign-extended FE gives 0xFFFFFFFE.
    for (int k = 0; k < length; ++k) {
        const uint8_t b = bytes[length - 1 - k];
        const int shift = 8 * (k % 4);
        r[k / 4] = (r[k / 4] & ~(uint32_t(0xFF) << shift)) | (uint32_t(b) << shift);
    }
}

} // namespace

int MPMath_To_Bytes(void* out, const uint32_t* number, int precision)
{
    if (precision < 1) {
        return 0;
    }
    uint8_t* o = static_cast<uint8_t*>(out);
    const bool negative = Is_Negative(number, precision);
    const uint8_t fill = negative ? 0xFF : 0x00;
    int index = 4 * precision - 1;
    // Leading bytes that merely repeat the sign are skipped. Stopping at index 0 leaves one byte
    // for 0 (00) and for −1 (FF).
    while (index > 0 && Byte_Of(number, index) == fill) {
        --index;
    }
    int length = 0;
    // If the top bit of the first kept byte contradicts the sign, one fill byte goes back in
    // front. So 128 becomes 00 80, while −128 is just 80 and −129 is FF 7F.
    if (((Byte_Of(number, index) & 0x80) != 0) != negative) {
        o[length++] = fill;
    }
    for (; index >= 0; --index) {
        o[length++] = Byte_Of(number, index);
    }
    return length;
}

int MPMath_To_Bytes_Fixed(void* out, int length, const uint32_t* number, int precision)
{
    if (length < 1 || precision < 1) {
        return 0;
    }
    uint8_t* o = static_cast<uint8_t*>(out);
    const uint8_t fill = Is_Negative(number, precision) ? 0xFF : 0x00;
    const int width = 4 * precision;
    int pos = 0;
    // Runs only when length exceeds the number's width: 6 bytes from one word are two fill bytes
    // and four number bytes. For a shorter length the next loop starts lower and the high bytes
    // are left out without notice.
    for (; pos < length - width; ++pos) {
        o[pos] = fill;
    }
    for (int index = std::min(length, width) - 1; index >= 0; --index) {
        o[pos++] = Byte_Of(number, index);
    }
    return length;
}

void MPMath_From_Bytes(uint32_t* r, const void* bytes, int length, int precision)
{
    Load_Bytes(r, bytes, length, precision, false);
}

void MPMath_From_Bytes_Signed(uint32_t* r, const void* bytes, int length, int precision)
{
    Load_Bytes(r, bytes, length, precision, true);
}

int MPMath_DER_Length(uint32_t length, void* out)
{
    uint8_t* o = static_cast<uint8_t*>(out);
    if (length <= 127) {
        o[0] = uint8_t(length);
        return 1;
    }
    int k = 1;
    // Counts the octets the length needs. The limit of 4 also keeps the shift below 32, where it
    // would be undefined. A length of 300 gives k = 2 and the output 82 01 2C.
    while (k < 4 && (length >> (8 * k)) != 0) {
        ++k;
    }
    o[0] = uint8_t(0x80 | k);
    for (int i = 0; i < k; ++i) {
        o[1 + i] = uint8_t(length >> (8 * (k - 1 - i)));
    }
    return k + 1;
}

int MPMath_DER_Encode(const uint32_t* number, void* out, int precision)
{
    if (Bad_Precision(precision)) {
        return 0;
    }
    // The content is built aside first because the size of the length octets, and so where the
    // content starts, depends on its length. The value 128 ends up as 02 02 00 80.
    uint8_t content[4 * MAXP + 1];
    const int length = MPMath_To_Bytes(content, number, precision);
    uint8_t* o = static_cast<uint8_t*>(out);
    o[0] = 0x02;
    const int header = 1 + MPMath_DER_Length(uint32_t(length), o + 1);
    std::memcpy(o + header, content, size_t(length));
    return header + length;
}

void MPMath_DER_Decode(uint32_t* r, const void* der, int available, int precision)
{
    if (der == nullptr || precision < 1 || available < 2) {
        return;
    }
    const uint8_t* d = static_cast<const uint8_t*>(der);
    if (d[0] != 0x02) {
        return;
    }
    int header = 2;
    int length = d[1];
    if (length == 0x81) {
        if (available < 3) {
            return;
        }
        length = d[2];
        header = 3;
    } else if (length == 0x82) {
        if (available < 4) {
            return;
        }
        length = Read_BE16(d + 2);
        header = 4;
    } else if (length > 0x7F) {
        // A first length octet of 0x80, or of 0x83 and above, ends here.
        return;
    }
    // header never exceeds available at this point, so the subtraction cannot go negative. The
    // width limit counts a leading 00 too: a positive value with the top bit of the full width set
    // needs 4 × precision + 1 bytes and is refused.
    if (length < 1 || length > 4 * precision || length > available - header) {
        return;
    }
    MPMath_From_Bytes_Signed(r, d + header, length, precision);
}

void MPMath_From_Text(const char* text, uint32_t* r, int precision)
{
    if (precision < 1) {
        return;
    }
    MPMath_Init(r, 0, precision);
    // The empty string must leave here, as the suffix lookup reads the character before the
    // terminator.
    if (text == nullptr || *text == '\0') {
        return;
    }
    uint16_t radix = 10;
    char last = text[std::strlen(text) - 1];
    if (last >= 'a' && last <= 'z') {
        last = char(last - 'a' + 'A');
    }
    if (last == 'H') {
        radix = 16;
    } else if (last == 'O') {
        radix = 8;
    } else if (last == 'B') {
        radix = 2;
    }
    bool negative = false;
    if (*text == '-') {
        negative = true;
        ++text;
    }
    for (; *text != '\0'; ++text) {
        char ch = *text;
        if (ch == ',') {
            continue;
        }
        if (ch >= 'a' && ch <= 'z') {
            ch = char(ch - 'a' + 'A');
        }
        int digit;
        if (ch >= '0' && ch <= '9') {
            digit = ch - '0';
        } else if (ch >= 'A' && ch <= 'Z') {
            digit = ch - 'A' + 10;
        } else {
            break;
        }
        // This also ends the scan at the base suffix: H, O and B count as 17, 24 and 11, each too
        // large for the base it selects. "FFH" runs through 15 and 255, then stops.
        if (digit >= radix) {
            break;
        }
        MPMath_Multiply_Unit(r, r, int16_t(radix), precision);
        MPMath_Add_Word(r, r, uint32_t(digit), false, precision);
    }
    // The digits are gathered as a plain magnitude, so the sign is applied once at the end.
    if (negative) {
        MPMath_Negate(r, precision);
    }
}
