#pragma once
#include <cstdint>

#include "io/stream/block_codec_straw.h"

// The pull form of LCWPipe; block sizes as there.
class LCWStraw : public BlockCodecStraw {
public:
    LCWStraw(int32_t control, int32_t block_size = 8192);

protected:
    int32_t Encode(const uint8_t* in, int32_t n, uint8_t* out) override;
    int32_t Decode(const uint8_t* in, int32_t n, uint8_t* out, int32_t capacity) override;
};
