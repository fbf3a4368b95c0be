#pragma once
#include <cstdint>
#include <memory>

#include "io/block_codec_pipe.h"

// Largest LZO block: its worst coded size must fit a header's 16-bit count
// and stay below the count that means "no header".
constexpr int32_t LZO_MAX_BLOCK_SIZE = 61616;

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
    std::unique_ptr<uint8_t[]> WorkMemory;  // made on the first block coded
};
