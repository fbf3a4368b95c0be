/*
 * Plugs LCW into BlockCodecStraw by giving it a block size, a worst-case output size and the two
 * calls that code one block.
 */
#include "io/lcw_straw.h"

#include <algorithm>

#include "io/lcw.h"
#include "io/lcw_pipe.h"

namespace {

int32_t Block_Size(int32_t block_size)
{
    // Zero or a negative size becomes 1.
    return std::clamp(block_size, 1, LCW_MAX_BLOCK_SIZE);
}

}  // namespace

LCWStraw::LCWStraw(int32_t control, int32_t block_size)
    : BlockCodecStraw(control, Block_Size(block_size), LCW_Worst_Case(Block_Size(block_size)))
{
}

int32_t LCWStraw::Encode(const uint8_t* in, int32_t n, uint8_t* out)
{
    return LCW_Compress(in, out, n);
}

int32_t LCWStraw::Decode(const uint8_t* in, int32_t n, uint8_t* out, int32_t capacity)
{
    return LCW_Uncompress(in, out, capacity, n);
}
