// SHAHasher against nettle's sha1 over the same bytes in the same run.
// "time_ratio" is our time over nettle's (goal: at most 1.25, that is at
// least 0.8 of nettle's throughput). The second argument asks for the SHA
// instructions (1) or the portable code (0); the label names the path that
// ran, as a processor without the instructions runs the portable code.
#include <benchmark/benchmark.h>
#include <nettle/sha1.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "io/crypto/sha.h"

namespace {

std::vector<uint8_t> Make_Data(size_t size)
{
    std::vector<uint8_t> data(size);
    uint32_t x = 0x9E3779B9u;
    for (auto& b : data) {
        x = x * 1664525u + 1013904223u;
        b = uint8_t(x >> 24);
    }
    return data;
}

void BM_SHA1_vs_nettle(benchmark::State& state)
{
    const auto data = Make_Data(size_t(state.range(0)));
    SHAHasher::Use_Instructions(state.range(1) != 0);
    state.SetLabel(SHAHasher::Uses_Instructions() ? "sha instructions" : "portable");
    using clock = std::chrono::steady_clock;
    clock::duration ours{}, theirs{};
    for (auto _ : state) {
        uint8_t a[20], b[20];
        auto t0 = clock::now();
        SHAHasher sha;
        sha.Hash(data.data(), int32_t(data.size()));
        sha.Result(a);
        benchmark::DoNotOptimize(a);
        auto t1 = clock::now();
        sha1_ctx ctx;
        sha1_init(&ctx);
        sha1_update(&ctx, data.size(), data.data());
        sha1_digest(&ctx, sizeof(b), b);
        benchmark::DoNotOptimize(b);
        auto t2 = clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
        if (std::memcmp(a, b, 20) != 0) {
            state.SkipWithError("digest differs from nettle");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    if (theirs.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
    }
    SHAHasher::Use_Instructions(true);
}

BENCHMARK(BM_SHA1_vs_nettle)->ArgNames({"bytes", "instructions"})->ArgsProduct({{64, 64 * 1024}, {1, 0}});

} // namespace
