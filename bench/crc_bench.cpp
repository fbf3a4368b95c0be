// CRCAccumulator::Add_Buffer against zlib's crc32 over the same bytes.
// "ratio" is our time over zlib's (below 1 is faster than zlib; goal at most
// 1 on 1 KB and on 64 KB).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "foundation/crc.h"

namespace {

std::vector<uint8_t> Make_Data(size_t size)
{
    std::vector<uint8_t> data(size);
    uint32_t x = 0x12345678u;
    for (auto& b : data) {
        x = x * 1664525u + 1013904223u;
        b = uint8_t(x >> 24);
    }
    return data;
}

void CRC_vs_zlib(benchmark::State& state)
{
    const auto data = Make_Data(size_t(state.range(0)));
    const auto length = int32_t(data.size());
    // Short buffers are timed in batches, so that the clock's own cost stays
    // out of the ratio.
    const int batch = std::max(1, (64 * 1024) / length);
    using clock = std::chrono::steady_clock;
    clock::duration ours{}, theirs{};

    for (auto _ : state) {
        int32_t a = 0;
        uLong b = 0;
        const auto t0 = clock::now();
        for (int i = 0; i < batch; ++i) {
            CRCAccumulator crc;
            a = crc.Add_Buffer(data.data(), length);
            benchmark::DoNotOptimize(a);
        }
        const auto t1 = clock::now();
        for (int i = 0; i < batch; ++i) {
            b = crc32(crc32(0L, Z_NULL, 0), data.data(), uInt(data.size()));
            benchmark::DoNotOptimize(b);
        }
        const auto t2 = clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
        // A length that is a multiple of four has exactly the zlib value.
        if (uint32_t(a) != uint32_t(b)) {
            state.SkipWithError("CRC differs from zlib");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * batch * length);
    if (theirs.count() > 0) {
        state.counters["ratio"] = double(ours.count()) / double(theirs.count());
    }
}

BENCHMARK(CRC_vs_zlib)->Arg(1024)->Arg(64 * 1024);

}  // namespace
