#pragma once
#include <cstdint>

#include "io/stream/block_codec_pipe.h"

// Largest LCW block: its worst coded size must fit a header's 16-bit count
// and stay below the count that means "no header".
constexpr int32_t LCW_MAX_BLOCK_SIZE = 52426;

// A block size kept within 1 to LCW_MAX_BLOCK_SIZE.
int32_t LCW_Block_Size(int32_t block_size);

// Compresses (BLOCK_COMPRESS) or expands (BLOCK_DECOMPRESS) an LCW block
// stream; block sizes are kept within 1 to LCW_MAX_BLOCK_SIZE.
class LCWPipe : public BlockCodecPipe {
public:
    LCWPipe(int32_t control, int32_t block_size = 8192);

protected:
    int32_t Encode(const uint8_t* in, int32_t n, uint8_t* out) override;
    int32_t Decode(const uint8_t* in, int32_t n, uint8_t* out, int32_t capacity) override;
};
