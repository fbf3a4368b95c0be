#pragma once
#include <cstdint>

#include "foundation/buffer.h"
#include "io/stream/straw.h"

// Starts a straw chain by delivering the bytes of a memory block, up to the
// block's size; a block of size 0 delivers nothing.
class BufferStraw : public Straw {
public:
    // A null buffer with a positive size makes an owned block of zeros.
    BufferStraw(const void* buffer, int32_t size);

    int32_t Get(void* destination, int32_t length) override;

    BufferClass Buffer;
    int32_t Index = 0;  // next read position
};
