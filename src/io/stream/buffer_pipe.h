#pragma once
#include <cstdint>

#include "foundation/buffer.h"
#include "io/stream/pipe.h"

// Ends a pipe chain by storing what it is given in a memory block, up to the
// block's size; a block of size 0 takes nothing.
class BufferPipe : public Pipe {
public:
    // A null buffer with a positive size allocates an owned block.
    BufferPipe(void* buffer, int32_t size) : Buffer(buffer, size) {}

    int32_t Put(const void* source, int32_t length) override;

    BufferClass Buffer;
    int32_t Index = 0;  // next write position
};
