#pragma once
#include <cstdint>
#include <memory>

#include "io/stream/block_codec_pipe.h"
#include "io/stream/lcw_block_header.h"
#include "io/stream/straw.h"

// The pull form of BlockCodecPipe: compressing (BLOCK_COMPRESS) it delivers
// header and coded data of each block it pulls; decompressing
// (BLOCK_DECOMPRESS) it delivers the expanded blocks. A source that runs dry
// inside a block, or a bad block, ends the stream: Get returns what it
// delivered and nothing more comes.
class BlockCodecStraw : public Straw {
public:
    ~BlockCodecStraw() override;

    int32_t Get(void* destination, int32_t length) override;

    int32_t Control;
    int32_t Counter = 0;  // bytes of the current block not yet delivered
    // Decompressing: the expanded block at the start, the coded one pulled
    // into the end, clear of the output.
    std::unique_ptr<uint8_t[]> Buffer;
    // Compressing only: header and coded data of the current block.
    std::unique_ptr<uint8_t[]> Buffer2;
    int32_t BlockSize;
    int32_t SafetyMargin;  // room beyond BlockSize: at least the coded worst case
    LCWBlockHeader BlockHeader;
    bool Failed = false;

protected:
    BlockCodecStraw(int32_t control, int32_t block_size, int32_t margin);

    virtual int32_t Encode(const uint8_t* in, int32_t n, uint8_t* out) = 0;
    virtual int32_t Decode(const uint8_t* in, int32_t n, uint8_t* out, int32_t capacity) = 0;

private:
    int32_t Buffer_Size() const { return BlockSize + SafetyMargin + LCWBlockHeader::SIZE; }
    bool Next_Block();
};
