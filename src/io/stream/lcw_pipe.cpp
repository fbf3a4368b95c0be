/*
 * Runs LCW over the blocks of a BlockCodecPipe, which receives the clamped block size and the
 * worst coded size at construction.
 */
#include "io/stream/lcw_pipe.h"

#include <algorithm>

#include "io/stream/lcw.h"

// 52426 gives 52426 + 13106 + 2 = 65534, one below NONE; 52427 gives 65535 and collides with it.
static_assert(LCW_Worst_Case(LCW_MAX_BLOCK_SIZE) < LCWBlockHeader::NONE);
static_assert(LCW_Worst_Case(LCW_MAX_BLOCK_SIZE + 1) >= LCWBlockHeader::NONE);

int32_t LCW_Block_Size(int32_t block_size)
{
    return std::clamp(block_size, 1, LCW_MAX_BLOCK_SIZE);
}

LCWPipe::LCWPipe(int32_t control, int32_t block_size)
    : BlockCodecPipe(control, LCW_Block_Size(block_size), LCW_Worst_Case(LCW_Block_Size(block_size)))
{
}

int32_t LCWPipe::Encode(const uint8_t* in, int32_t n, uint8_t* out)
{
    return LCW_Compress(in, out, n);
}

int32_t LCWPipe::Decode(const uint8_t* in, int32_t n, uint8_t* out, int32_t capacity)
{
    return LCW_Uncompress(in, out, capacity, n);
}
