/*
 * Cuts a stream into blocks and codes each one, or reassembles coded blocks and expands them, with
 * Encode and Decode supplied by the derived class. Put accepts input in pieces of any length and
 * keeps an unfinished block in Buffer, with Counter as its fill level, while Buffer2 takes the
 * codec's output. Failed stops both directions, and nothing here clears it. Compressed data needs
 * a final Flush, or the last partial block stays behind.
 */
#include "io/stream/block_codec_pipe.h"

#include <algorithm>
#include <cstring>

BlockCodecPipe::BlockCodecPipe(int32_t control, int32_t block_size, int32_t margin)
    : Control(control), BlockSize(block_size), SafetyMargin(margin)
{
    // One size serves both directions: each buffer may hold up to BlockSize raw bytes or up to
    // SafetyMargin coded ones.
    const auto size = static_cast<size_t>(BlockSize + SafetyMargin + LCWBlockHeader::SIZE);
    Buffer = std::make_unique<uint8_t[]>(size);
    Buffer2 = std::make_unique<uint8_t[]>(size);
}

BlockCodecPipe::~BlockCodecPipe() = default;

int32_t BlockCodecPipe::Emit_Block(const uint8_t* raw, int32_t n)
{
    const int32_t coded = Encode(raw, n, Buffer2.get());
    // Checked before the header is built, so a failed block sends nothing at all.
    if (coded <= 0 || coded > SafetyMargin) {
        Failed = true;
        return 0;
    }
    BlockHeader.CompressedCount = static_cast<uint16_t>(coded);
    BlockHeader.UncompressedCount = static_cast<uint16_t>(n);
    uint8_t header[LCWBlockHeader::SIZE];
    BlockHeader.To_Bytes(header);
    int32_t total = Pipe::Put(header, LCWBlockHeader::SIZE);
    total += Pipe::Put(Buffer2.get(), coded);
    return total;
}

int32_t BlockCodecPipe::Put(const void* source, int32_t length)
{
    if (source == nullptr || length < 1) {
        return Pipe::Put(source, length);
    }
    const auto* in = static_cast<const uint8_t*>(source);
    if (Control == BLOCK_DECOMPRESS) {
        return Put_Coded(in, length);
    }
    if (Failed) {
        return 0;
    }

    int32_t total = 0;
    if (Counter > 0) {
        // Tops up the held block first. With BlockSize 8192, 8000 bytes held and 9000 arriving,
        // 192 complete that block, 8192 are coded as the next, and 616 are kept.
        const int32_t take = std::min(length, BlockSize - Counter);
        std::memcpy(Buffer.get() + Counter, in, static_cast<size_t>(take));
        Counter += take;
        in += take;
        length -= take;
        if (Counter == BlockSize) {
            total += Emit_Block(Buffer.get(), BlockSize);
            Counter = 0;
        }
    }
    while (length >= BlockSize && !Failed) {
        // Whole blocks are coded straight from the caller's memory, without passing through
        // Buffer.
        total += Emit_Block(in, BlockSize);
        in += BlockSize;
        length -= BlockSize;
    }
    // Only reached with input left over once the held block went out.
    if (length > 0 && !Failed) {
        std::memcpy(Buffer.get() + Counter, in, static_cast<size_t>(length));
        Counter += length;
    }
    return total;
}

int32_t BlockCodecPipe::Put_Coded(const uint8_t* in, int32_t length)
{
    int32_t total = 0;
    while (length > 0 && !Failed) {
        // A CompressedCount of NONE means the header is still being collected; otherwise Counter
        // counts coded data. Both phases fill Buffer from its start.
        if (BlockHeader.CompressedCount == LCWBlockHeader::NONE) {
            const int32_t take = std::min(length, LCWBlockHeader::SIZE - Counter);
            std::memcpy(Buffer.get() + Counter, in, static_cast<size_t>(take));
            Counter += take;
            in += take;
            length -= take;
            if (Counter == LCWBlockHeader::SIZE) {
                const LCWBlockHeader header = LCWBlockHeader::From_Bytes(Buffer.get());
                // The counts come from the stream, so they are checked before they steer any copy
                // into Buffer or output into Buffer2.
                if (header.CompressedCount > SafetyMargin || header.UncompressedCount > BlockSize) {
                    Failed = true;
                    break;
                }
                BlockHeader = header;
                Counter = 0;
            }
            continue;
        }
        const int32_t take = std::min(length, BlockHeader.CompressedCount - Counter);
        std::memcpy(Buffer.get() + Counter, in, static_cast<size_t>(take));
        Counter += take;
        in += take;
        length -= take;
        if (Counter == BlockHeader.CompressedCount) {
            const int32_t expected = BlockHeader.UncompressedCount;
            if (Decode(Buffer.get(), Counter, Buffer2.get(), expected) != expected) {
                Failed = true;
                break;
            }
            // Expanded data goes on only once the block is complete and its length matches the
            // header.
            total += Pipe::Put(Buffer2.get(), expected);
            Counter = 0;
            BlockHeader.CompressedCount = LCWBlockHeader::NONE;
        }
    }
    if (Failed) {
        Counter = 0;
    }
    return total;
}

int32_t BlockCodecPipe::Flush()
{
    int32_t total = 0;
    if (Failed) {
        // Nothing more of a broken stream goes on.
    } else if (Control != BLOCK_DECOMPRESS) {
        if (Counter > 0) {
            total += Emit_Block(Buffer.get(), Counter);
        }
    } else if (BlockHeader.CompressedCount == LCWBlockHeader::NONE) {
        if (Counter > 0) {
            total += Pipe::Put(Buffer.get(), Counter);
        }
    } else {
        // A whole header with none of its data yet goes on as well.
        uint8_t header[LCWBlockHeader::SIZE];
        // The header is rebuilt from its fields, because coded data has been collected over its
        // bytes in Buffer.
        BlockHeader.To_Bytes(header);
        total += Pipe::Put(header, LCWBlockHeader::SIZE);
        if (Counter > 0) {
            total += Pipe::Put(Buffer.get(), Counter);
        }
        BlockHeader.CompressedCount = LCWBlockHeader::NONE;
    }
    // Buffer counts as empty again, so the next Put begins a new block or header.
    Counter = 0;
    total += Pipe::Flush();
    return total;
}
