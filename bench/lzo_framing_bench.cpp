// The LZO block pipe and straw against raw liblzo2 calls doing the same
// blocks: "time_ratio" is the framed time over the raw one (the framing's
// overhead, above 1).
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>

#include <chrono>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "io/stream/buffer_straw.h"
#include "io/stream/lcw_block_header.h"
#include "io/stream/lzo.h"
#include "io/stream/lzo_pipe.h"
#include "io/stream/lzo_straw.h"

namespace {

using Clock = std::chrono::steady_clock;
// The pipe, the straw and the raw calls all use this size, so both sides handle the same blocks:
// 256 KiB makes 32 of them.
constexpr int32_t Block = 8192;

std::vector<uint8_t> Make_Data(size_t n)
{
    std::vector<uint8_t> data(n);
    uint32_t x = 0x2468ACE1u;
    for (size_t i = 0; i < n; ++i) {
        // The top four bits choose the kind of byte. Below 8, about half the time, the byte is i /
        // 7, which stays the same for seven positions and wraps to 0 at i = 1792. Otherwise it is
        // the top byte of x, which is then 128 or more.
        x = x * 1664525u + 1013904223u;
        // Half-predictable bytes: LZO finds some matches.
        data[i] = (x >> 28) < 8 ? static_cast<uint8_t>(i / 7) : static_cast<uint8_t>(x >> 24);
    }
    return data;
}

// Keeps the coded stream in a preallocated block.
class SinkPipe : public Pipe {
public:
    explicit SinkPipe(size_t room) : Data(room) {}
    int32_t Put(const void* source, int32_t length) override
    {
        // Data never grows here, so the room given at construction must hold the whole coded
        // stream. Having it ready also keeps allocation out of the timed part.
        std::memcpy(Data.data() + Used, source, static_cast<size_t>(length));
        Used += static_cast<size_t>(length);
        return length;
    }
    std::vector<uint8_t> Data;
    size_t Used = 0;
};

// The raw library doing what the compressing pipe does: headers and blocks.
size_t Raw_Compress(const std::vector<uint8_t>& data, std::vector<uint8_t>& out, std::vector<uint8_t>& work)
{
    size_t used = 0;
    for (size_t at = 0; at < data.size(); at += Block) {
        // The last block may be short: 20,000 bytes would split into 8192, 8192 and 3616.
        const size_t n = std::min<size_t>(Block, data.size() - at);
        lzo_uint coded = 0;
        // The coded bytes go four past the block's start because the header in front of them needs
        // the coded size, which is known only after this call.
        lzo1x_1_compress(data.data() + at, n, out.data() + used + 4, &coded, work.data());
        // Both counts fit in 16 bits: n is at most 8192, and LZO1X's worst growth for that, n / 16
        // + 64 + 3 bytes, gives 8771.
        LCWBlockHeader{static_cast<uint16_t>(coded), static_cast<uint16_t>(n)}.To_Bytes(out.data() + used);
        used += 4 + coded;
    }
    return used;
}

void BM_LZOPipe_Compress(benchmark::State& state)
{
    const auto data = Make_Data(256 * 1024);
    const size_t room = data.size() + data.size() / 8 + 4096;
    std::vector<uint8_t> raw(room);
    std::vector<uint8_t> work(static_cast<size_t>(LZO_Work_Memory_Size()));
    Clock::duration framed{}, direct{};
    for (auto _ : state) {
        // A new sink per iteration starts with Used at zero. It is made before the first clock
        // reading, so its allocation is not timed.
        SinkPipe sink(room);
        const auto t0 = Clock::now();
        {
            // The inner scope puts the pipe's construction and destruction inside the timed part,
            // so they count as framing cost.
            LZOPipe pipe(BLOCK_COMPRESS, Block);
            pipe.Put_To(&sink);
            pipe.Put(data.data(), static_cast<int32_t>(data.size()));
            pipe.Flush();
        }
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(Raw_Compress(data, raw, work));
        const auto t2 = Clock::now();
        framed += t1 - t0;
        direct += t2 - t1;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    if (direct.count() > 0) {
        state.counters["time_ratio"] = double(framed.count()) / double(direct.count());
    }
}

void BM_LZOStraw_Decompress(benchmark::State& state)
{
    const auto data = Make_Data(256 * 1024);
    std::vector<uint8_t> stream(data.size() + data.size() / 8 + 4096);
    std::vector<uint8_t> work(static_cast<size_t>(LZO_Work_Memory_Size()));
    // The stream is made by the raw code, so the straw and the raw loop decode the same bytes. The
    // resize drops the unused tail, which the raw loop would otherwise read as headers.
    stream.resize(Raw_Compress(data, stream, work));
    std::vector<uint8_t> out(data.size());
    Clock::duration framed{}, direct{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            BufferStraw source(stream.data(), static_cast<int32_t>(stream.size()));
            LZOStraw straw(BLOCK_DECOMPRESS, Block);
            straw.Get_From(&source);
            benchmark::DoNotOptimize(straw.Get(out.data(), static_cast<int32_t>(out.size())));
        }
        const auto t1 = Clock::now();
        size_t at = 0, written = 0;
        // A block is read only while a whole four-byte header is left. After the last block, at
        // equals the stream's size and the loop ends.
        while (at + 4 <= stream.size()) {
            const LCWBlockHeader h = LCWBlockHeader::From_Bytes(stream.data() + at);
            // On entry n is the room allowed for this block, on return the bytes decoded, which is
            // what moves the output position on.
            lzo_uint n = h.UncompressedCount;
            lzo1x_decompress_safe(stream.data() + at + 4, h.CompressedCount, out.data() + written, &n, nullptr);
            // A block coded to 5000 bytes moves the position by 5004, onto the next header.
            at += 4u + h.CompressedCount;
            written += n;
        }
        benchmark::DoNotOptimize(written);
        const auto t2 = Clock::now();
        framed += t1 - t0;
        direct += t2 - t1;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    if (direct.count() > 0) {
        state.counters["time_ratio"] = double(framed.count()) / double(direct.count());
    }
}

BENCHMARK(BM_LZOPipe_Compress);
BENCHMARK(BM_LZOStraw_Decompress);

}  // namespace
