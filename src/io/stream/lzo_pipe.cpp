/*
 * Plugs the LZO codec into BlockCodecPipe; Encode goes through the Codec member to reuse its work
 * memory, while Decode needs none.
 */
#include "io/stream/lzo_pipe.h"

LZOPipe::LZOPipe(int32_t control, int32_t block_size)
    : BlockCodecPipe(control, LZO_Block_Size(block_size), LZO_Block_Margin(LZO_Block_Size(block_size)))
{
}

int32_t LZOPipe::Encode(const uint8_t* in, int32_t n, uint8_t* out)
{
    return Codec.Encode(in, n, out);
}

int32_t LZOPipe::Decode(const uint8_t* in, int32_t n, uint8_t* out, int32_t capacity)
{
    return LZOBlockCodec::Decode(in, n, out, capacity);
}
