/*
 * Pull-side twin of the LZO pipe: each straw has its own Codec, so its work memory is not shared
 * with other straws.
 */
#include "io/stream/lzo_straw.h"

LZOStraw::LZOStraw(int32_t control, int32_t block_size)
    : BlockCodecStraw(control, LZO_Block_Size(block_size), LZO_Block_Margin(LZO_Block_Size(block_size)))
{
}

int32_t LZOStraw::Encode(const uint8_t* in, int32_t n, uint8_t* out)
{
    return Codec.Encode(in, n, out);
}

int32_t LZOStraw::Decode(const uint8_t* in, int32_t n, uint8_t* out, int32_t capacity)
{
    return LZOBlockCodec::Decode(in, n, out, capacity);
}
