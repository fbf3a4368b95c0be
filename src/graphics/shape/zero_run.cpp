/*
 * Packs and unpacks bytes whose zeros come in runs. Zero_Run_Encode uses one loop for counting and
 * writing, so the size measured with a null destination is exactly what a second call writes; the
 * form with length relies on this to check its total before touching the destination. Decoding
 * limits each run to the room left.
 */
#include "graphics/shape/zero_run.h"

#include <algorithm>
#include <cstring>

#include "foundation/byte_order.h"

// Nothing bounds the writes, so dest must have the measured size. Isolated zeros make the output
// grow: 0 1 0 packs to 00 01 01 00 01.
int32_t Zero_Run_Encode(const void* source, void* dest, int32_t length)
{
    if (source == nullptr || length < 1) {
        return 0;
    }
    const auto* in = static_cast<const uint8_t*>(source);
    auto* out = static_cast<uint8_t*>(dest);
    int32_t written = 0;
    int32_t at = 0;
    while (at < length) {
        if (in[at] != 0) {
            if (out != nullptr) {
                out[written] = in[at];
            }
            ++written;
            ++at;
            continue;
        }
        int32_t run = 1;
        // The count is a single byte: 300 zeros become 00 FF 00 2D, that is 255 and then 45.
        while (run < 255 && at + run < length && in[at + run] == 0) {
            ++run;
        }
        if (out != nullptr) {
            out[written] = 0;
            out[written + 1] = uint8_t(run);
        }
        written += 2;
        at += run;
    }
    return written;
}

int32_t Zero_Run_Encode_With_Length(const void* source, void* dest, int32_t length)
{
    // Empty input gives 0 + 2, a bare length field that decodes to nothing.
    const int32_t total = Zero_Run_Encode(source, nullptr, length) + 2;
    if (total > 0xFFFF) {
        return 0;
    }
    if (dest != nullptr) {
        auto* out = static_cast<uint8_t*>(dest);
        Zero_Run_Encode(source, out + 2, length);
        Write_LE16(out, uint16_t(total));
    }
    return total;
}

int32_t Zero_Run_Decode(const void* source, void* dest, int32_t length, int32_t capacity)
{
    if (source == nullptr || dest == nullptr || length < 1 || capacity < 1) {
        return 0;
    }
    const auto* in = static_cast<const uint8_t*>(source);
    auto* out = static_cast<uint8_t*>(dest);
    int32_t written = 0;
    int32_t at = 0;
    while (at < length && written < capacity) {
        const uint8_t b = in[at++];
        if (b != 0) {
            out[written++] = b;
            continue;
        }
        if (at >= length) {
            break;
        }
        // With 8 of 10 bytes written, a run of 5 is cut to 2, which also ends the loop.
        const int32_t run = std::min<int32_t>(in[at++], capacity - written);
        std::memset(out + written, 0, size_t(run));
        written += run;
    }
    return written;
}

int32_t Zero_Run_Decode_With_Length(const void* block, int32_t block_size, void* dest, int32_t capacity)
{
    if (block == nullptr || block_size < 2) {
        return 0;
    }
    const auto* in = static_cast<const uint8_t*>(block);
    const int32_t total = Read_LE16(in);
    if (total <= 2 || total > block_size) {
        return 0;
    }
    return Zero_Run_Decode(in + 2, dest, total - 2, capacity);
}
