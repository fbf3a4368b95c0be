/*
 * Couples LCW to the pull side; sizes go through the pipe's LCW_Block_Size, so equal requests give
 * both ends the same block size.
 */
#include "io/stream/lcw_straw.h"

#include "io/stream/lcw.h"
#include "io/stream/lcw_pipe.h"

LCWStraw::LCWStraw(int32_t control, int32_t block_size)
    : BlockCodecStraw(control, LCW_Block_Size(block_size), LCW_Worst_Case(LCW_Block_Size(block_size)))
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
