/*
 * Runs the LCW and LZO block codecs through one set of typed tests, then adds tests for the
 * largest LCW block and for both codecs chained through a file. Pipes are pushed with Put and hand
 * their output to the next pipe; straws are pulled with Get and fetch their input from the straw
 * before. Both share one stream form: a 4-byte header with the compressed and uncompressed counts,
 * then the compressed bytes, for each 8,192 bytes of input and a shorter last block. Through_Pipe
 * and Through_Straw run a whole input through one codec, and Blocks_Of walks the headers to show
 * where the blocks were cut.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "io/stream/buffer_straw.h"
#include "io/stream/codec_data.h"
#include "io/stream/file_pipe.h"
#include "io/stream/file_straw.h"
#include "io/stream/lcw.h"
#include "io/stream/lcw_pipe.h"
#include "io/stream/lcw_straw.h"
#include "io/stream/lzo_pipe.h"
#include "io/stream/lzo_straw.h"
#include "io/file/raw_file.h"
#include "io/temp_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Ends a chain by keeping everything it is given.
class VectorPipe : public Pipe {
public:
    int32_t Put(const void* source, int32_t length) override
    {
        const auto* bytes = static_cast<const uint8_t*>(source);
        Data.insert(Data.end(), bytes, bytes + length);
        return length;
    }
    Bytes Data;
};

// The order of the fields matters: Blocks_Of fills them by position, compressed count first.
struct Block {
    uint16_t Compressed, Uncompressed;
};

// The headers of a block stream; stops at a block that runs past the end.
std::vector<Block> Blocks_Of(const Bytes& stream)
{
    std::vector<Block> blocks;
    size_t at = 0;
    // A header is read only when all 4 bytes of it are there. With 10 bytes and a first compressed
    // count of 3, the walk goes from 0 to 7 and stops, as 7 + 4 is past the end.
    while (at + 4 <= stream.size()) {
        const LCWBlockHeader h = LCWBlockHeader::From_Bytes(stream.data() + at);
        if (at + 4 + h.CompressedCount > stream.size()) {
            break;
        }
        blocks.push_back({h.CompressedCount, h.UncompressedCount});
        at += 4 + h.CompressedCount;
    }
    return blocks;
}

// Joins a pipe and the straw of the same codec into one type, since a typed test takes a single
// type parameter.
template <typename P, typename S>
struct Codec {
    using PipeType = P;
    using StrawType = S;
};

template <typename C>
class BlockCodecTest : public ::testing::Test {
protected:
    using PipeType = typename C::PipeType;
    using StrawType = typename C::StrawType;

    // Puts data in pieces of the given sizes (cycled), then flushes.
    static Bytes Through_Pipe(int32_t control, const Bytes& data, std::vector<size_t> pieces = {})
    {
        PipeType pipe(control, 8192);
        VectorPipe sink;
        pipe.Put_To(&sink);
        if (pieces.empty()) {
            // Without sizes the data goes in as one piece. The minimum of 1 keeps the piece from
            // being empty when the data is; a list of nothing but zeros would never move the loop
            // on.
            pieces.push_back(std::max<size_t>(data.size(), 1));
        }
        size_t at = 0;
        for (size_t i = 0; at < data.size(); ++i) {
            // The last piece is trimmed to what is left. For 20,000 bytes in pieces of 1000, 3000
            // and 777, four rounds take 19,108 and the next piece shrinks from 1000 to 892.
            const size_t n = std::min(pieces[i % pieces.size()], data.size() - at);
            pipe.Put(data.data() + at, static_cast<int32_t>(n));
            at += n;
        }
        // A last block shorter than 8,192 bytes leaves the compressing pipe only here, so the sink
        // must be read after the flush.
        pipe.Flush();
        return sink.Data;
    }

    // Pulls with Get sizes cycled from sizes until nothing more comes.
    static Bytes Through_Straw(int32_t control, const Bytes& data, std::vector<int32_t> sizes = {65536})
    {
        BufferStraw source(data.data(), static_cast<int32_t>(data.size()));
        StrawType straw(control, 8192);
        straw.Get_From(&source);
        Bytes out;
        for (size_t i = 0;; ++i) {
            // The chunk is exactly as large as the request, so a Get that wrote more than it was
            // asked for would run off the buffer.
            Bytes chunk(static_cast<size_t>(sizes[i % sizes.size()]));
            const int32_t n = straw.Get(chunk.data(), static_cast<int32_t>(chunk.size()));
            // Only 0 ends the loop; a count below the request is taken as it comes and the next
            // Get is tried.
            if (n == 0) {
                break;
            }
            out.insert(out.end(), chunk.begin(), chunk.begin() + n);
        }
        return out;
    }
};

using Codecs = ::testing::Types<Codec<LCWPipe, LCWStraw>, Codec<LZOPipe, LZOStraw>>;
TYPED_TEST_SUITE(BlockCodecTest, Codecs);

TYPED_TEST(BlockCodecTest, CompressingPipeCutsBlocksAndFlushesTheRest)
{
    for (const auto& [size, expected] : std::vector<std::pair<size_t, std::vector<uint16_t>>>{
             {8193, {8192, 1}}, {20000, {8192, 8192, 3616}}, {8192, {8192}}, {5, {5}}, {0, {}}}) {
        const Bytes data = Structured_Bytes(size);
        typename TestFixture::PipeType pipe(BLOCK_COMPRESS, 8192);
        VectorPipe sink;
        pipe.Put_To(&sink);
        pipe.Put(data.data(), static_cast<int32_t>(data.size()));
        // A full block must leave during Put, without waiting for more input. For 20,000 bytes two
        // blocks are out before the flush and the 3,616 left over follow with it; for exactly
        // 8,192 the one block is already out and the flush adds nothing.
        const size_t before_flush = Blocks_Of(sink.Data).size();
        pipe.Flush();
        const std::vector<Block> blocks = Blocks_Of(sink.Data);
        std::vector<uint16_t> counts;
        size_t total = 0;
        for (const Block& b : blocks) {
            counts.push_back(b.Uncompressed);
            total += 4u + b.Compressed;
        }
        EXPECT_EQ(counts, expected) << size;
        // Headers and block data account for each byte of the stream: nothing stands between the
        // blocks or after the last.
        EXPECT_EQ(total, sink.Data.size());
        EXPECT_EQ(before_flush, size % 8192 == 0 ? expected.size() : expected.size() - 1) << size;
    }
}

// Pieces that do not divide the block size must still make a block of every
// 8,192 bytes, and lose nothing.
TYPED_TEST(BlockCodecTest, PiecesOfAnySizeMakeTheSameBlocks)
{
    const Bytes data = Random_Bytes(20000);
    const Bytes whole = this->Through_Pipe(BLOCK_COMPRESS, data);
    // The sizes fall on both sides of the block edge. With 5000 and then 16384, trimmed to 15,000,
    // the second Put uses 3,192 bytes to complete the first block, makes a second one whole and
    // keeps 3,616.
    for (const std::vector<size_t>& pieces : std::vector<std::vector<size_t>>{{1000, 3000, 777}, {1}, {8191}, {8193}, {5000, 16384}}) {
        const Bytes stream = this->Through_Pipe(BLOCK_COMPRESS, data, pieces);
        EXPECT_EQ(stream, whole) << pieces[0];
    }
    EXPECT_EQ(this->Through_Pipe(BLOCK_DECOMPRESS, whole), data);
}

TYPED_TEST(BlockCodecTest, DecompressingPipeFedByteByByteMatchesWhole)
{
    const Bytes data = Structured_Bytes(30000);
    const Bytes stream = this->Through_Pipe(BLOCK_COMPRESS, data);
    // Single bytes split each header over four calls, so the pipe must gather a header before it
    // can use the counts.
    EXPECT_EQ(this->Through_Pipe(BLOCK_DECOMPRESS, stream, {1}), data);
    EXPECT_EQ(this->Through_Pipe(BLOCK_DECOMPRESS, stream, {3, 4097}), data);
}

TYPED_TEST(BlockCodecTest, DecompressingPipeFlushPassesAPartialBlockOnAsItCame)
{
    const Bytes data = Structured_Bytes(10000);
    const Bytes stream = this->Through_Pipe(BLOCK_COMPRESS, data);
    const size_t first = 4u + Blocks_Of(stream)[0].Compressed;
    // The cut falls inside the second header (2), right after it (4), and 5 bytes into the block's
    // data (9).
    for (const size_t extra : {2u, 4u, 9u}) {
        const Bytes cut(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(first + extra));
        Bytes expected(data.begin(), data.begin() + 8192);
        // The incomplete block comes out still coded, header included, behind the 8,192 decoded
        // bytes.
        expected.insert(expected.end(), cut.begin() + static_cast<std::ptrdiff_t>(first), cut.end());
        EXPECT_EQ(this->Through_Pipe(BLOCK_DECOMPRESS, cut), expected) << extra;
    }
}

TYPED_TEST(BlockCodecTest, StrawsReadBackWhateverTheGetSizes)
{
    const Bytes data = Structured_Bytes(40000);
    const Bytes stream = this->Through_Pipe(BLOCK_COMPRESS, data);
    // A compressing straw makes the same stream as the pipe.
    EXPECT_EQ(this->Through_Straw(BLOCK_COMPRESS, data), stream);
    // Gets of 1 and 5 bytes split headers and data, so the straw has to remember how much of a
    // block it has handed out.
    EXPECT_EQ(this->Through_Straw(BLOCK_COMPRESS, data, {1, 5}), stream);
    for (const std::vector<int32_t>& sizes : std::vector<std::vector<int32_t>>{{1}, {7, 8192}, {8193}, {65536}}) {
        EXPECT_EQ(this->Through_Straw(BLOCK_DECOMPRESS, stream, sizes), data) << sizes[0];
    }
}

TYPED_TEST(BlockCodecTest, StreamCutInsideABlockGivesTheCompleteBlocks)
{
    const Bytes data = Random_Bytes(20000);
    const Bytes stream = this->Through_Pipe(BLOCK_COMPRESS, data);
    const std::vector<Block> blocks = Blocks_Of(stream);
    // The length of the first two blocks: two headers of 4 bytes and their compressed data.
    const size_t two = 8u + blocks[0].Compressed + blocks[1].Compressed;
    for (const size_t cut : {two + 2, two + 4, two + 100, stream.size() - 1}) {
        const Bytes partial(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
        // Unlike the pipe, which passes an incomplete block on at the flush, the straw drops it
        // and gives just the 16,384 bytes of the two whole blocks.
        EXPECT_EQ(this->Through_Straw(BLOCK_DECOMPRESS, partial), Bytes(data.begin(), data.begin() + 16384)) << cut;
    }
}

// Counts in a header are outside data: a block that does not fit, or that
// decodes to another length than it states, ends the stream.
TYPED_TEST(BlockCodecTest, BadBlocksEndTheStream)
{
    const Bytes data = Random_Bytes(20000, 5);
    const Bytes stream = this->Through_Pipe(BLOCK_COMPRESS, data);
    const std::vector<Block> blocks = Blocks_Of(stream);
    const size_t second = 4u + blocks[0].Compressed;
    const Bytes first_block(data.begin(), data.begin() + 8192);

    auto with_header = [&](uint16_t compressed, uint16_t uncompressed) {
        // Each case starts from a fresh copy of the good stream with only the second header
        // changed; the first block stays intact and must still decode.
        Bytes bad = stream;
        LCWBlockHeader{compressed, uncompressed}.To_Bytes(bad.data() + second);
        return bad;
    };
    const std::vector<Bytes> bad_streams = {
        with_header(blocks[1].Compressed, 8193),           // more than a block
        with_header(0xFFFE, 8192),                          // more than the buffers hold
        with_header(blocks[1].Compressed, 8191),           // decodes to more
        with_header(blocks[1].Compressed - 1, 8192),       // data cut short
        with_header(0, 0),
    };
    for (size_t i = 0; i < bad_streams.size(); ++i) {
        // The third block must not come through either, and the pipe adds nothing at its flush: a
        // bad block is dropped, not passed on like a block that is merely incomplete.
        EXPECT_EQ(this->Through_Straw(BLOCK_DECOMPRESS, bad_streams[i]), first_block) << i;
        EXPECT_EQ(this->Through_Pipe(BLOCK_DECOMPRESS, bad_streams[i], {1}), first_block) << i;
        EXPECT_EQ(this->Through_Pipe(BLOCK_DECOMPRESS, bad_streams[i]), first_block) << i;
    }
}

TEST(LCWBlockTest, WorstCaseBlockFitsEveryBuffer)
{
    Bytes data = LCW_Worst_Block(8192);
    const Bytes tail = Random_Bytes(100, 9);
    data.insert(data.end(), tail.begin(), tail.end());

    LCWPipe pipe(BLOCK_COMPRESS, 8192);
    VectorPipe sink;
    pipe.Put_To(&sink);
    pipe.Put(data.data(), static_cast<int32_t>(data.size()));
    pipe.Flush();
    const std::vector<Block> blocks = Blocks_Of(sink.Data);
    ASSERT_EQ(blocks.size(), 2u);
    // Far above the 8,323 bytes that n + n/63 + 1 gives for 8,192, so a buffer of that size would
    // be too small for this block.
    EXPECT_GT(blocks[0].Compressed, 9200);

    LCWPipe expand(BLOCK_DECOMPRESS, 8192);
    VectorPipe out;
    expand.Put_To(&out);
    expand.Put(sink.Data.data(), static_cast<int32_t>(sink.Data.size()));
    // There was no flush: complete blocks, even the last one of 100 bytes, must be decoded within
    // Put.
    EXPECT_EQ(out.Data, data);

    BufferStraw source(sink.Data.data(), static_cast<int32_t>(sink.Data.size()));
    LCWStraw straw(BLOCK_DECOMPRESS, 8192);
    straw.Get_From(&source);
    // The 10 spare bytes let a Get that returns too much show up in the count. One call has to
    // cross from the first block into the second.
    Bytes back(data.size() + 10);
    EXPECT_EQ(straw.Get(back.data(), static_cast<int32_t>(back.size())), static_cast<int32_t>(data.size()));
    back.resize(data.size());
    EXPECT_EQ(back, data);

    BufferStraw raw(data.data(), static_cast<int32_t>(data.size()));
    LCWStraw packer(BLOCK_COMPRESS, 8192);
    packer.Get_From(&raw);
    Bytes packed(sink.Data.size() + 10);
    EXPECT_EQ(packer.Get(packed.data(), static_cast<int32_t>(packed.size())), static_cast<int32_t>(sink.Data.size()));
}

TEST(BlockChainTest, FileRoundTripThroughBothCodecs)
{
    TempFolder folder;
    const std::string path = folder / "packed.bin";
    const Bytes data = Structured_Bytes(50000);
    RawFileClass out(path.c_str());
    {
        LCWPipe lcw(BLOCK_COMPRESS, 8192);
        LZOPipe lzo(BLOCK_COMPRESS, 8192);
        FilePipe end(out);
        // The data is coded with LCW first and LZO second, so reading back must undo LZO first.
        // End is called on the first pipe alone and has to reach the others.
        lcw.Put_To(&lzo);
        lzo.Put_To(&end);
        lcw.Put(data.data(), static_cast<int32_t>(data.size()));
        lcw.End();
    }
    EXPECT_FALSE(out.Is_Open());  // closed by the file end that opened it
    RawFileClass file(path.c_str());
    FileStraw start(file);
    LZOStraw lzo(BLOCK_DECOMPRESS, 8192);
    LCWStraw lcw(BLOCK_DECOMPRESS, 8192);
    lzo.Get_From(&start);
    lcw.Get_From(&lzo);
    Bytes back(data.size() + 1);
    EXPECT_EQ(lcw.Get(back.data(), static_cast<int32_t>(back.size())), static_cast<int32_t>(data.size()));
    back.resize(data.size());
    EXPECT_EQ(back, data);
}

}  // namespace
