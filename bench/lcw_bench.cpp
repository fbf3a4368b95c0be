// LCW encode and decode of 8,192-byte blocks (the block pipes' size) against
// liblzo2's LZO1X-1 and against memcpy of the same bytes, in the same run.
// "time_ratio_lzo" and "time_ratio_memcpy" are LCW's time over the
// reference's; "size_ratio_lzo" is LCW's coded size over LZO's.
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "io/stream/lcw.h"
#include "io/stream/lzo.h"

namespace {

using Clock = std::chrono::steady_clock;

// 0: text-like rules data with runs; 1: random bytes.
std::vector<uint8_t> Make_Data(int kind, size_t n)
{
    std::vector<uint8_t> data;
    uint32_t x = 0x13579BDFu;
    auto next = [&] {
        // Unsigned arithmetic wraps modulo 2^32, so the sequence, and with it the data, is the
        // same on every run.
        x = x * 1103515245u + 12345u;
        // The upper half is returned because the low bits of a generator with a power-of-two
        // modulus repeat after short periods. The result lies in 0..65535.
        return x >> 16;
    };
    static const char* const words[] = {"[Tank]\n", "Name=", "Cost=", "Armor=heavy\n", "Speed=", "700\n"};
    while (data.size() < n) {
        const uint32_t pick = next();
        // Kind 1 takes this branch on every pass and so adds one byte at a time. Kind 0 takes it
        // when the draw divides by five, which scatters single noise bytes among the words and
        // runs.
        if (kind == 1 || pick % 5 == 0) {
            data.push_back(static_cast<uint8_t>(pick));
        } else if (pick % 23 == 0) {
            // Runs are 80 to 179 bytes long. A pick of 46 gets here (46 % 5 is 1, 46 % 23 is 0)
            // and adds 126 bytes of value 2.
            data.insert(data.end(), 80 + pick % 100, static_cast<uint8_t>(pick >> 4));
        } else {
            const std::string word = words[pick % 6];
            data.insert(data.end(), word.begin(), word.end());
        }
    }
    // The last word or run can pass n, by up to 178 bytes for a run, so the tail is cut to give
    // exactly n bytes.
    data.resize(n);
    return data;
}

void BM_LCW_Decode(benchmark::State& state)
{
    const auto data = Make_Data(static_cast<int>(state.range(0)), 8192);
    const auto n = static_cast<int32_t>(data.size());
    std::vector<uint8_t> lcw(static_cast<size_t>(LCW_Worst_Case(n)));
    std::vector<uint8_t> lzo(static_cast<size_t>(LZO_Worst_Case(n)));
    std::vector<uint8_t> work(static_cast<size_t>(LZO_Work_Memory_Size()));
    std::vector<uint8_t> out(data.size());
    // Both streams are coded once, outside the timing. The argument orders differ: LCW takes
    // source, destination, length, while LZO takes source, length, destination, work memory.
    const int32_t lcw_size = LCW_Compress(data.data(), lcw.data(), n);
    const int32_t lzo_size = LZO_Compress(data.data(), n, lzo.data(), work.data());

    Clock::duration ours{}, lzo_time{}, copy_time{};
    for (auto _ : state) {
        // The three jobs share each iteration, so a change in machine speed during the run touches
        // all of them and largely cancels out of the ratios.
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(LCW_Uncompress(lcw.data(), out.data(), n, lcw_size));
        // The barrier makes the compiler treat the decoded bytes as read, so the writes to out
        // cannot be dropped or moved past the next clock reading.
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        // The length goes in as the room in out and comes back as the decoded size, so it has to
        // be set again before each call.
        lzo_uint length = out.size();
        benchmark::DoNotOptimize(lzo1x_decompress_safe(lzo.data(), static_cast<lzo_uint>(lzo_size), out.data(), &length, nullptr));
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        std::memcpy(out.data(), data.data(), data.size());
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        ours += t1 - t0;
        lzo_time += t2 - t1;
        copy_time += t3 - t2;
    }
    // One block is counted per iteration, although an iteration also runs the LZO decode and the
    // memcpy. The reported byte rate therefore covers all three jobs and is not LCW's own speed;
    // the ratios isolate that.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n);
    // A clock too coarse to see the reference would leave a zero total, and then no ratio is
    // reported.
    if (lzo_time.count() > 0 && copy_time.count() > 0) {
        state.counters["time_ratio_lzo"] = double(ours.count()) / double(lzo_time.count());
        state.counters["time_ratio_memcpy"] = double(ours.count()) / double(copy_time.count());
    }
    state.counters["size_ratio_lzo"] = double(lcw_size) / double(lzo_size);
}

void BM_LCW_Encode(benchmark::State& state)
{
    const auto data = Make_Data(static_cast<int>(state.range(0)), 8192);
    const auto n = static_cast<int32_t>(data.size());
    std::vector<uint8_t> lcw(static_cast<size_t>(LCW_Worst_Case(n)));
    std::vector<uint8_t> lzo(static_cast<size_t>(LZO_Worst_Case(n)));
    std::vector<uint8_t> work(static_cast<size_t>(LZO_Work_Memory_Size()));
    std::vector<uint8_t> copy(data.size());
    // The sizes live outside the loop so that the last iteration's values are still there for the
    // size ratio.
    int32_t lcw_size = 0;
    lzo_uint lzo_size = 0;

    Clock::duration ours{}, lzo_time{}, copy_time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        lcw_size = LCW_Compress(data.data(), lcw.data(), n);
        benchmark::DoNotOptimize(lcw_size);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(lzo1x_1_compress(data.data(), static_cast<lzo_uint>(n), lzo.data(), &lzo_size, work.data()));
        const auto t2 = Clock::now();
        std::memcpy(copy.data(), data.data(), data.size());
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        ours += t1 - t0;
        lzo_time += t2 - t1;
        copy_time += t3 - t2;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n);
    if (lzo_time.count() > 0 && copy_time.count() > 0) {
        state.counters["time_ratio_lzo"] = double(ours.count()) / double(lzo_time.count());
        state.counters["time_ratio_memcpy"] = double(ours.count()) / double(copy_time.count());
    }
    // lzo_size is set only inside the loop, so it is still zero if no iteration ran, and the
    // division is skipped.
    if (lzo_size > 0) {
        state.counters["size_ratio_lzo"] = double(lcw_size) / double(lzo_size);
    }
}

// The argument reaches Make_Data as its kind through state.range(0): 0 is the text-like data, 1
// the random bytes.
BENCHMARK(BM_LCW_Decode)->Arg(0)->Arg(1)->ArgName("random");
BENCHMARK(BM_LCW_Encode)->Arg(0)->Arg(1)->ArgName("random");

}  // namespace
