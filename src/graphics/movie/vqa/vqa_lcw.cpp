/*
 * Picks the LCW decoder by the stream's first byte and passes on its result.
 */
#include "graphics/movie/vqa/vqa_lcw.h"

#include "io/stream/lcw.h"

int32_t VQA_LCW_Uncompress(const void* source, void* destination, int32_t capacity, int32_t source_length)
{
    // One source byte must exist before in[0] is read; a null destination passes only with
    // capacity 0.
    if (source == nullptr || (destination == nullptr && capacity != 0) || capacity < 0 || source_length < 1) {
        return -1;
    }
    const auto* in = static_cast<const uint8_t*>(source);
    if (in[0] != 0) {
        return LCW_Uncompress(source, destination, capacity, source_length);
    }
    return LCW_Uncompress_Relative(in + 1, destination, capacity, source_length - 1);
}
