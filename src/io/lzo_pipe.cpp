/*
 * Plugs LZO into BlockCodecPipe by giving it a block size, a margin and the calls that code one
 * block.
 */
#include "io/lzo_pipe.h"

#include <algorithm>

#include "io/lcw_block_header.h"
#include "io/lzo.h"

// Together these pin the largest block: its worst case stays below NONE, and one byte more would
// reach it.
static_assert(LZO_Worst_Case(LZO_MAX_BLOCK_SIZE) < LCWBlockHeader::NONE);
static_assert(LZO_Worst_Case(LZO_MAX_BLOCK_SIZE + 1) >= LCWBlockHeader::NONE);

namespace {

int32_t Block_Size(int32_t block_size)
{
    return std::clamp(block_size, 1, LZO_MAX_BLOCK_SIZE);
}

// Twice the block, or the library's worst case when that is more.
int32_t Margin(int32_t block_size)
{
    return std::max(block_size, LZO_Worst_Case(block_size));
}

}  // namespace

LZOPipe::LZOPipe(int32_t control, int32_t block_size)
    : BlockCodecPipe(control, Block_Size(block_size), Margin(Block_Size(block_size)))
{
}

int32_t LZOPipe::Encode(const uint8_t* in, int32_t n, uint8_t* out)
{
    // Made at the first encoded block and reused; decoding does without it.
    if (!WorkMemory) {
        WorkMemory = std::make_unique<uint8_t[]>(static_cast<size_t>(LZO_Work_Memory_Size()));
    }
    return LZO_Compress(in, n, out, WorkMemory.get());
}

int32_t LZOPipe::Decode(const uint8_t* in, int32_t n, uint8_t* out, int32_t capacity)
{
    return LZO_Uncompress(in, n, out, capacity);
}
