#pragma once
#include <cstdint>
#include <memory>

#include "io/stream/lcw_block_header.h"
#include "io/stream/pipe.h"

// Control values of the block pipes and straws.
enum : int32_t {
    BLOCK_COMPRESS = 0,
    BLOCK_DECOMPRESS = 1,
};

// A pipe that codes its stream in blocks of BlockSize raw bytes, each passed
// on as an LCWBlockHeader and the coded data. The codec comes from the
// derived class. A decompressing pipe that meets a block whose counts exceed
// its buffers, or whose data do not decode to exactly the stated count,
// passes nothing more on: the stream ends there.
class BlockCodecPipe : public Pipe {
public:
    ~BlockCodecPipe() override;

    // Pushes out a partial block: compressing, it is coded and passed on;
    // decompressing, the bytes of an unfinished block are passed on as they
    // came. Then flushes the rest of the chain.
    int32_t Flush() override;
    int32_t Put(const void* source, int32_t length) override;

    int32_t Control;
    int32_t Counter = 0;  // bytes held in Buffer for the current block
    std::unique_ptr<uint8_t[]> Buffer;
    std::unique_ptr<uint8_t[]> Buffer2;
    int32_t BlockSize;
    int32_t SafetyMargin;  // room beyond BlockSize: at least the coded worst case
    LCWBlockHeader BlockHeader;
    bool Failed = false;  // a bad block ended the stream

protected:
    // block_size is already within the codec's limits; margin covers the
    // codec's worst case for it.
    BlockCodecPipe(int32_t control, int32_t block_size, int32_t margin);

    // Codes n bytes into out (room for SafetyMargin bytes); the coded length,
    // 0 on failure.
    virtual int32_t Encode(const uint8_t* in, int32_t n, uint8_t* out) = 0;
    // Decodes n bytes into out (room for capacity bytes); the decoded length,
    // -1 for bad data.
    virtual int32_t Decode(const uint8_t* in, int32_t n, uint8_t* out, int32_t capacity) = 0;

private:
    int32_t Emit_Block(const uint8_t* raw, int32_t n);
    int32_t Put_Coded(const uint8_t* in, int32_t length);
};
