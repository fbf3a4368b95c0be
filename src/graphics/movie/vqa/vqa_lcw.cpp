#include "graphics/movie/vqa/vqa_lcw.h"

#include <cstring>

#include "io/lcw.h"

namespace {

int32_t Uncompress_Relative(const uint8_t* in, const uint8_t* const in_end, uint8_t* const out_start, int32_t capacity)
{
    uint8_t* out = out_start;
    uint8_t* const out_end = out_start + capacity;

    // Byte by byte, lowest address first: an overlapping source repeats a
    // pattern.
    auto copy_back = [&](int32_t distance, int32_t count) {
        if (count == 0) {
            return;
        }
        const uint8_t* from = out - distance;
        for (int32_t i = 0; i < count; ++i) {
            *out++ = *from++;
        }
    };

    while (in < in_end) {
        const uint8_t command = *in++;
        const int64_t available = in_end - in;
        const int64_t room = out_end - out;
        const int64_t written = out - out_start;
        if (command < 0x80) {
            if (available < 1) {
                return -1;
            }
            const int32_t count = (command >> 4) + 3;
            const int32_t distance = (command & 0x0F) << 8 | *in++;
            if (distance < 1 || distance > written || count > room) {
                return -1;
            }
            copy_back(distance, count);
        } else if (command == 0x80) {
            return static_cast<int32_t>(written);
        } else if (command < 0xC0) {
            const int32_t count = command & 0x3F;
            if (count > available || count > room) {
                return -1;
            }
            std::memcpy(out, in, static_cast<size_t>(count));
            in += count;
            out += count;
        } else if (command < 0xFE) {
            if (available < 2) {
                return -1;
            }
            const int32_t count = (command & 0x3F) + 3;
            const int32_t distance = in[0] | in[1] << 8;
            in += 2;
            if (distance < 1 || distance > written || count > room) {
                return -1;
            }
            copy_back(distance, count);
        } else if (command == 0xFE) {
            if (available < 3) {
                return -1;
            }
            const int32_t count = in[0] | in[1] << 8;
            const uint8_t value = in[2];
            in += 3;
            if (count > room) {
                return -1;
            }
            if (count > 0) {
                std::memset(out, value, static_cast<size_t>(count));
                out += count;
            }
        } else {
            if (available < 4) {
                return -1;
            }
            const int32_t count = in[0] | in[1] << 8;
            const int32_t distance = in[2] | in[3] << 8;
            in += 4;
            if (count > room || (count > 0 && (distance < 1 || distance > written))) {
                return -1;
            }
            copy_back(distance, count);
        }
    }
    return -1;
}

}  // namespace

int32_t VQA_LCW_Uncompress(const void* source, void* destination, int32_t capacity, int32_t source_length)
{
    if (source == nullptr || (destination == nullptr && capacity != 0) || capacity < 0 || source_length < 1) {
        return -1;
    }
    const auto* in = static_cast<const uint8_t*>(source);
    if (in[0] != 0) {
        return LCW_Uncompress(source, destination, capacity, source_length);
    }
    return Uncompress_Relative(in + 1, in + source_length, static_cast<uint8_t*>(destination), capacity);
}
