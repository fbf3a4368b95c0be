/*
 * Pulls blocks from the source, codes or expands them, and hands the result out in whatever
 * lengths the reader asks for. Get delivers what remains of the current block and calls Next_Block
 * whenever Counter reaches zero. Failed marks a stream that broke off, after which no further
 * block is pulled.
 */
#include "io/stream/block_codec_straw.h"

#include <algorithm>
#include <cstring>

BlockCodecStraw::BlockCodecStraw(int32_t control, int32_t block_size, int32_t margin)
    : Control(control), BlockSize(block_size), SafetyMargin(margin)
{
    Buffer = std::make_unique<uint8_t[]>(static_cast<size_t>(Buffer_Size()));
    if (Control == BLOCK_COMPRESS) {
        Buffer2 = std::make_unique<uint8_t[]>(static_cast<size_t>(Buffer_Size()));
    }
}

BlockCodecStraw::~BlockCodecStraw() = default;

bool BlockCodecStraw::Next_Block()
{
    if (Control == BLOCK_COMPRESS) {
        const int32_t raw = Straw::Get(Buffer.get(), BlockSize);
        if (raw <= 0) {
            return false;
        }
        // Room for the header is left in front, so that header and coded data can be delivered as
        // one run of bytes.
        const int32_t coded = Encode(Buffer.get(), raw, Buffer2.get() + LCWBlockHeader::SIZE);
        if (coded <= 0 || coded > SafetyMargin) {
            Failed = true;
            return false;
        }
        BlockHeader.CompressedCount = static_cast<uint16_t>(coded);
        BlockHeader.UncompressedCount = static_cast<uint16_t>(raw);
        BlockHeader.To_Bytes(Buffer2.get());
        Counter = coded + LCWBlockHeader::SIZE;
        return true;
    }

    uint8_t bytes[LCWBlockHeader::SIZE];
    const int32_t got = Straw::Get(bytes, LCWBlockHeader::SIZE);
    if (got != LCWBlockHeader::SIZE) {
        // No bytes at all is a normal end between blocks; a partial header means the stream was
        // cut short.
        Failed = got > 0;
        return false;
    }
    const LCWBlockHeader header = LCWBlockHeader::From_Bytes(bytes);
    if (header.CompressedCount > SafetyMargin || header.UncompressedCount > BlockSize) {
        Failed = true;
        return false;
    }
    BlockHeader = header;
    // Since CompressedCount is at most SafetyMargin, the coded data starts at or beyond BlockSize
    // + SIZE, and the expanded block of at most BlockSize bytes cannot overwrite it.
    uint8_t* coded = Buffer.get() + Buffer_Size() - BlockHeader.CompressedCount;
    if (Straw::Get(coded, BlockHeader.CompressedCount) != BlockHeader.CompressedCount) {
        Failed = true;
        return false;
    }
    const int32_t expected = BlockHeader.UncompressedCount;
    if (Decode(coded, BlockHeader.CompressedCount, Buffer.get(), expected) != expected) {
        Failed = true;
        return false;
    }
    Counter = expected;
    return true;
}

int32_t BlockCodecStraw::Get(void* destination, int32_t length)
{
    if (destination == nullptr || length < 1 ||
        (Control != BLOCK_COMPRESS && Control != BLOCK_DECOMPRESS)) {
        return 0;
    }
    auto* out = static_cast<uint8_t*>(destination);
    int32_t total = 0;
    while (length > 0) {
        if (Counter > 0) {
            const int32_t n = std::min(length, Counter);
            const uint8_t* from =
                Control == BLOCK_DECOMPRESS
                    ? Buffer.get() + BlockHeader.UncompressedCount - Counter
                    : Buffer2.get() + BlockHeader.CompressedCount + LCWBlockHeader::SIZE - Counter;
            std::memcpy(out, from, static_cast<size_t>(n));
            out += n;
            total += n;
            length -= n;
            Counter -= n;
            continue;
        }
        // A block that expands to nothing leaves Counter at zero, and the loop goes on to the next
        // one.
        if (Failed || !Next_Block()) {
            break;
        }
    }
    return total;
}
