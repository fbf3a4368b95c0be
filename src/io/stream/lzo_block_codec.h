#pragma once
#include <cstdint>
#include <memory>

// Largest LZO block: its worst coded size must fit a header's 16-bit count
// and stay below the count that means "no header".
constexpr int32_t LZO_MAX_BLOCK_SIZE = 61616;

// A block size kept within 1 to LZO_MAX_BLOCK_SIZE.
int32_t LZO_Block_Size(int32_t block_size);
// Room beyond a block for its coded form: twice the block, or the library's
// worst case when that is more.
int32_t LZO_Block_Margin(int32_t block_size);

// The LZO1X codec as LZOPipe and LZOStraw run it on their blocks.
class LZOBlockCodec {
public:
    // Codes n bytes into out; the coded length, 0 on failure.
    int32_t Encode(const uint8_t* in, int32_t n, uint8_t* out);
    // Decodes n bytes into out (room for capacity); -1 for bad data.
    static int32_t Decode(const uint8_t* in, int32_t n, uint8_t* out, int32_t capacity);

private:
    std::unique_ptr<uint8_t[]> WorkMemory;  // made on the first block coded
};
