/*
 * Fits the LZO functions to the block streams, clamping block sizes so that a coded length fits
 * the 16-bit header.
 */
#include "io/stream/lzo_block_codec.h"

#include <algorithm>

#include "io/stream/lcw_block_header.h"
#include "io/stream/lzo.h"

// 61616 gives 61616 + 3851 + 67 = 65534, one below NONE; 61617 reaches it.
static_assert(LZO_Worst_Case(LZO_MAX_BLOCK_SIZE) < LCWBlockHeader::NONE);
static_assert(LZO_Worst_Case(LZO_MAX_BLOCK_SIZE + 1) >= LCWBlockHeader::NONE);

int32_t LZO_Block_Size(int32_t block_size)
{
    return std::clamp(block_size, 1, LZO_MAX_BLOCK_SIZE);
}

int32_t LZO_Block_Margin(int32_t block_size)
{
    return std::max(block_size, LZO_Worst_Case(block_size));
}

int32_t LZOBlockCodec::Encode(const uint8_t* in, int32_t n, uint8_t* out)
{
    // Kept for later blocks; a codec that just decodes allocates none.
    if (!WorkMemory) {
        WorkMemory = std::make_unique<uint8_t[]>(static_cast<size_t>(LZO_Work_Memory_Size()));
    }
    return LZO_Compress(in, n, out, WorkMemory.get());
}

int32_t LZOBlockCodec::Decode(const uint8_t* in, int32_t n, uint8_t* out, int32_t capacity)
{
    return LZO_Uncompress(in, n, out, capacity);
}
