#pragma once
#include <cstdint>

#include "io/stream/block_codec_straw.h"
#include "io/stream/lzo_block_codec.h"

// The pull form of LZOPipe; block sizes as there.
class LZOStraw : public BlockCodecStraw {
public:
    LZOStraw(int32_t control, int32_t block_size = 8192);

protected:
    int32_t Encode(const uint8_t* in, int32_t n, uint8_t* out) override;
    int32_t Decode(const uint8_t* in, int32_t n, uint8_t* out, int32_t capacity) override;

private:
    LZOBlockCodec Codec;
};
