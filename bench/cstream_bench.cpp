// The compressed save stream writing and reading 16 MB of object records
// against the codec alone on the same 64 KB blocks ("time_ratio": the
// framing's overhead, ours over LZO_Compress/LZO_Uncompress) and against
// memcpy of the same bytes ("memcpy_ratio"). The argument is the size of each
// Write or Read call: one record at a time, or the whole data at once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/byte_order.h"
#include "io/stream/lzo.h"
#include "objects/core/cstream.h"
#include "platform/com/com_ptr.h"
#include "platform/com/memory_stream.h"

namespace {

using Clock = std::chrono::steady_clock;
// 16,777,216 bytes. This must stay a multiple of BLOCK, because the codec loops take a full block
// at every step without checking for a shorter last one; blocks of 64 KB make 256.
constexpr size_t DATA_SIZE = 16u << 20;
constexpr int32_t BLOCK = CStreamClass::BLOCK_SIZE;
// Does not divide DATA_SIZE evenly: 174,762 records fit and 64 bytes remain.
constexpr size_t RECORD = 96;

// Records as objects save them: key, ID, kind flags, a few pointer keys,
// coordinates, strength, mission state, padding and a little noise.
std::vector<uint8_t> Object_Records()
{
    // Starts as zeros, so the bytes no field writes, among them 48 to 95 of each record and the 64
    // after the last, stay zero and compress well.
    std::vector<uint8_t> data(DATA_SIZE);
    uint32_t seed = 12345;
    for (size_t at = 0, n = 0; at + RECORD <= data.size(); at += RECORD, ++n) {
        uint8_t* r = data.data() + at;
        // One step per record from a fixed seed, so the data and their compressed size are the
        // same on every run.
        seed = seed * 1664525u + 1013904223u;
        Write_LE32(r, uint32_t(n + 1));
        Write_LE32(r + 4, uint32_t(n * 3 + 100));
        r[8] = uint8_t(n % 4 == 0 ? 7 : 3);
        for (int p = 0; p < 4; ++p) {
            // A key is 0 in about one case of five. Otherwise it lies between 1 and n + 1, and the
            // keys of one record that are not 0 share the same value. Adding 1 to n also keeps the
            // first record from dividing by zero.
            Write_LE32(r + 12 + 4 * p, (seed >> (p * 3)) % 5 == 0 ? 0 : uint32_t((seed >> 8) % (n + 1) + 1));
        }
        // Coordinates are multiples of 256, from 0 to 199 * 256 = 50944.
        Write_LE32(r + 28, uint32_t(256 * ((seed >> 4) % 200)));
        Write_LE32(r + 32, uint32_t(256 * ((seed >> 12) % 200)));
        Write_LE32(r + 36, 0);
        // One record in four gets a strength below 600; the others hold the full 600.
        Write_LE16(r + 40, uint16_t(seed % 4 == 0 ? (seed >> 16) % 600 : 600));
        r[42] = uint8_t((seed >> 20) % 12);
        // The raw seed is the noise: four bytes that hardly compress.
        Write_LE32(r + 44, seed);
    }
    return data;
}

// The data and their compressed form, built once and used by both benchmarks. The member
// initializers fill Data and Work before the constructor's body compresses the blocks.
struct Reference {
    std::vector<uint8_t> Data = Object_Records();
    // The stream CStreamClass makes of the data.
    std::vector<uint8_t> Blocks;
    std::vector<uint8_t> Work = std::vector<uint8_t>(size_t(LZO_Work_Memory_Size()));

    Reference()
    {
        // Room for the worst case of every block plus its 8-byte header; cut to the length really
        // used at the end.
        Blocks.resize(DATA_SIZE / BLOCK * (8 + size_t(LZO_Worst_Case(BLOCK))));
        size_t used = 0;
        for (size_t at = 0; at < Data.size(); at += BLOCK) {
            // The packed bytes go 8 past the block's start, because the header before them needs
            // n, which is known only after compressing. It holds the packed size, then the
            // unpacked size.
            const int32_t n = LZO_Compress(Data.data() + at, BLOCK, Blocks.data() + used + 8, Work.data());
            Write_LE32(Blocks.data() + used, uint32_t(n));
            Write_LE32(Blocks.data() + used + 4, uint32_t(BLOCK));
            used += 8 + size_t(n);
        }
        Blocks.resize(used);
    }
};

const Reference& Shared()
{
    // Built at the first call, which each benchmark makes before its timed loop, and kept until
    // the program ends.
    static const Reference reference;
    return reference;
}

void Report(benchmark::State& state, Clock::duration ours, Clock::duration codec, Clock::duration copy)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(DATA_SIZE));
    if (codec.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(codec.count());
    }
    if (copy.count() > 0) {
        state.counters["memcpy_ratio"] = double(ours.count()) / double(copy.count());
    }
}

void BM_CStream_Write(benchmark::State& state)
{
    const Reference& ref = Shared();
    const size_t piece = size_t(state.range(0));
    MemoryStream* target = MemoryStream::Create();
    // Sized beforehand, so that growing the memory stream is not part of the measured writing.
    target->SetSize(ref.Blocks.size() + 65536);
    std::vector<uint8_t> packed(ref.Blocks.size() + 65536);
    std::vector<uint8_t> copy(DATA_SIZE);
    Clock::duration ours{}, codec{}, plain{};
    for (auto _ : state) {
        // Each iteration writes over the last one, so the final position is the length of a single
        // stream.
        target->Seek(0, STREAM_SEEK_SET, nullptr);
        const auto t0 = Clock::now();
        {
            ComPtr<CStreamClass> stream(new CStreamClass);
            stream->Link_Stream(target);
            for (size_t at = 0; at < DATA_SIZE; at += piece) {
                // The last piece may be shorter: in steps of 96 it is 64 bytes.
                stream->Write(ref.Data.data() + at, uint32_t(std::min(piece, DATA_SIZE - at)), nullptr);
            }
            // Unlinking and releasing the stream belong to the timed span, so whatever work they
            // do counts as framing.
            stream->Unlink_Stream(nullptr);
        }
        const auto t1 = Clock::now();
        size_t used = 0;
        for (size_t at = 0; at < DATA_SIZE; at += BLOCK) {
            // Packs the blocks end to end without headers. The cast is needed because Shared()
            // gives a const reference while the codec writes to its work memory.
            used += size_t(LZO_Compress(ref.Data.data() + at, BLOCK, packed.data() + used, const_cast<uint8_t*>(
                                                                                                ref.Work.data())));
        }
        benchmark::DoNotOptimize(used);
        const auto t2 = Clock::now();
        std::memcpy(copy.data(), ref.Data.data(), DATA_SIZE);
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        ours += t1 - t0;
        codec += t2 - t1;
        plain += t3 - t2;
    }
    // Compares lengths only: headers and packed blocks must add up to the size of the reference
    // stream.
    if (target->Position() != ref.Blocks.size()) {
        state.SkipWithError("the stream does not match the blocks");
    }
    target->Release();
    Report(state, ours, codec, plain);
}

void BM_CStream_Read(benchmark::State& state)
{
    const Reference& ref = Shared();
    const size_t piece = size_t(state.range(0));
    // Reads the reference's blocks and not the output of the write benchmark, so either can run
    // alone.
    MemoryStream* source = MemoryStream::Create(ref.Blocks);
    std::vector<uint8_t> out(DATA_SIZE);
    std::vector<uint8_t> direct(DATA_SIZE);
    Clock::duration ours{}, codec{}, plain{};
    for (auto _ : state) {
        source->Seek(0, STREAM_SEEK_SET, nullptr);
        const auto t0 = Clock::now();
        {
            ComPtr<CStreamClass> stream(new CStreamClass);
            stream->Link_Stream(source);
            for (size_t at = 0; at < DATA_SIZE; at += piece) {
                stream->Read(out.data() + at, uint32_t(std::min(piece, DATA_SIZE - at)), nullptr);
            }
            stream->Unlink_Stream(nullptr);
        }
        const auto t1 = Clock::now();
        size_t at = 0;
        for (size_t written = 0; at < ref.Blocks.size(); written += BLOCK) {
            // The packed size in the header leads to the next block, 8 + n bytes further on.
            const uint32_t n = Read_LE32(ref.Blocks.data() + at);
            LZO_Uncompress(ref.Blocks.data() + at + 8, int32_t(n), direct.data() + written, BLOCK);
            at += 8 + n;
        }
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        std::memcpy(direct.data(), ref.Data.data(), DATA_SIZE);
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        ours += t1 - t0;
        codec += t2 - t1;
        plain += t3 - t2;
    }
    // Checked once after the loop, outside the timing, on what the last iteration read.
    if (out != ref.Data) {
        state.SkipWithError("the data read back differ");
    }
    source->Release();
    Report(state, ours, codec, plain);
}

// With RECORD the data take 174,763 calls, with DATA_SIZE a single one, which shows what the calls
// themselves cost.
BENCHMARK(BM_CStream_Write)->Arg(RECORD)->Arg(DATA_SIZE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CStream_Read)->Arg(RECORD)->Arg(DATA_SIZE)->Unit(benchmark::kMillisecond);

}  // namespace
