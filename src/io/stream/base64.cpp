/*
 * Converts between bytes and Base64 text, three bytes to four characters, with lookup tables for
 * both directions. Both converters keep within the destination size and return what they wrote, so
 * a short destination shows in the result.
 */
#include "io/stream/base64.h"

#include <array>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> Make_Decode_Table()
{
    std::array<int8_t, 256> table{};
    for (auto& t : table) {
        // Zero is the value of 'A', so characters outside the alphabet need a mark of their own.
        t = -1;
    }
    for (int i = 0; i < 64; ++i) {
        table[static_cast<uint8_t>(Alphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}

constexpr auto DecodeTable = Make_Decode_Table();

}  // namespace

int32_t Base64_Encoded_Length(int32_t length)
{
    // The limit is 1610612733 bytes, which need 2147483644 characters; one byte more would need
    // 2^31, past int32.
    if (length < 1 || length > INT32_MAX / 4 * 3) {
        return 0;
    }
    return (length + 2) / 3 * 4;
}

int32_t Base64_Encode(const void* source, int32_t length, char* destination, int32_t size)
{
    if (source == nullptr || destination == nullptr || length < 1 || size < 4) {
        return 0;
    }
    auto in = static_cast<const uint8_t*>(source);
    int32_t written = 0;
    // The last group may take length below zero, which also ends the loop. A single byte 0x4D
    // becomes "TQ==".
    while (length > 0 && size - written >= 4) {
        const uint32_t b0 = in[0];
        const uint32_t b1 = length > 1 ? in[1] : 0;
        const uint32_t b2 = length > 2 ? in[2] : 0;
        const uint32_t group = (b0 << 16) | (b1 << 8) | b2;
        destination[written++] = Alphabet[(group >> 18) & 63];
        destination[written++] = Alphabet[(group >> 12) & 63];
        destination[written++] = length > 1 ? Alphabet[(group >> 6) & 63] : '=';
        destination[written++] = length > 2 ? Alphabet[group & 63] : '=';
        in += 3;
        length -= 3;
    }
    return written;
}

int32_t Base64_Decode(const char* source, int32_t length, void* destination, int32_t size)
{
    if (source == nullptr || destination == nullptr || length < 1 || size < 1) {
        return 0;
    }
    auto out = static_cast<uint8_t*>(destination);
    int32_t written = 0;
    uint32_t bits = 0;
    int held = 0;  // six-bit units collected in bits
    for (int32_t i = 0; i < length && written < size; ++i) {
        const char c = source[i];
        if (c == '=') {
            break;
        }
        // The cast matters where char is signed: a character above 127 would give a negative
        // index.
        const int8_t v = DecodeTable[static_cast<uint8_t>(c)];
        if (v < 0) {
            continue;
        }
        bits = (bits << 6) | static_cast<uint32_t>(v);
        ++held;
        if (held == 4) {
            const uint8_t bytes[3] = {uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)};
            for (int k = 0; k < 3 && written < size; ++k) {
                out[written++] = bytes[k];
            }
            bits = 0;
            held = 0;
        }
    }
    // A short last group: two units carry one byte, three carry two.
    if (held >= 2 && written < size) {
        // Drops the unused low bits: "TQ" holds 19 and 16, so bits is 1232, and 1232 >> 4 gives
        // back 0x4D.
        out[written++] = uint8_t(bits >> (held * 6 - 8));
        if (held == 3 && written < size) {
            out[written++] = uint8_t(bits >> 2);
        }
    }
    return written;
}
