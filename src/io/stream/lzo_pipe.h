#pragma once
#include <cstdint>

#include "io/stream/block_codec_pipe.h"
#include "io/stream/lzo_block_codec.h"

// Compresses (BLOCK_COMPRESS) or expands (BLOCK_DECOMPRESS) a block stream
// whose blocks are LZO1X data, framed as the LCW block stream. Block sizes
// are kept within 1 to LZO_MAX_BLOCK_SIZE.
class LZOPipe : public BlockCodecPipe {
public:
    LZOPipe(int32_t control, int32_t block_size = 8192);

protected:
    int32_t Encode(const uint8_t* in, int32_t n, uint8_t* out) override;
    int32_t Decode(const uint8_t* in, int32_t n, uint8_t* out, int32_t capacity) override;

private:
    LZOBlockCodec Codec;
};
