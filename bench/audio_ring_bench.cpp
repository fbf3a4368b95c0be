// A writer thread and a reader thread moving bytes through an AudioRing with
// AudioAccess_Copy, against one memcpy of the same bytes. "time_ratio" is the
// ring's time over memcpy's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "audio/audio_ring.h"

namespace {

// Moves total bytes between memory and the ring through one side, chunk
// bytes at a time, waiting while the other side has to catch up.
void Move(AudioAccess* access, uint8_t* memory, size_t total, int32_t chunk)
{
    size_t done = 0;
    while (done < total) {
        const int32_t n = int32_t(std::min<size_t>(size_t(chunk), total - done));
        const int32_t copied = AudioAccess_Copy(access, memory + done, n);
        if (copied == 0) {
            std::this_thread::yield();
        }
        done += size_t(copied);
    }
}

void BM_Ring_Copy_vs_memcpy(benchmark::State& state)
{
    const size_t total = size_t(state.range(0));
    const int32_t chunk = int32_t(state.range(1));
    std::vector<uint8_t> source(total), target(total);
    for (size_t i = 0; i < total; ++i) {
        source[i] = uint8_t(i * 131);
    }
    AudioRing* ring = AudioRing_Create();
    AudioRing_Add_Blocks(ring, 8, 16 * 1024, 4);
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, reference{};

    for (auto _ : state) {
        AudioAccess* writer = AudioRing_Acquire(ring, AUDIO_ACCESS_WRITE);
        AudioAccess* reader = AudioRing_Acquire(ring, AUDIO_ACCESS_READ);
        const auto t0 = Clock::now();
        std::thread producer(Move, writer, source.data(), total, chunk);
        Move(reader, target.data(), total, chunk);
        producer.join();
        const auto t1 = Clock::now();
        std::memcpy(target.data(), source.data(), total);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        ours += t1 - t0;
        reference += t2 - t1;
        AudioAccess_Release(writer);
        AudioAccess_Release(reader);
    }
    AudioRing_Destroy(ring);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total));
    if (reference.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(reference.count());
    }
}

BENCHMARK(BM_Ring_Copy_vs_memcpy)->Args({16 << 20, 4096})->Args({16 << 20, 500})->UseRealTime();

}  // namespace
