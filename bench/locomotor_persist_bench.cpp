// A carrier and the locomotor it carries saved as their object saves them
// and loaded back through the locomotor slot, against copying the same
// bytes out and back with memcpy. "time_ratio" is our time over the copies'.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "locomotion/locomotion.h"
#include "objects/core/swizzle.h"
#include "platform/com/class_objects.h"
#include "platform/com/memory_stream.h"
#include "time_ratio.h"
#include "world/test_locomotor.h"

namespace {

// The carrier and its passenger are built once. Each pass then saves the pair into one reused
// stream, rewinds it and loads a new pair from it, while the reference copies the stream's bytes
// twice, once out and once back.
void BM_Locomotor_round_trip_vs_memcpy(benchmark::State& state)
{
    Register_Test_Locomotor();
    ComPtr<ILocomotion> carrier(static_cast<ILocomotion*>(new TestLocomotor));
    ComPtr<ILocomotion> carried(static_cast<ILocomotion*>(new TestLocomotor));
    TestLocomotor::Of(carried.Get()).Move_To(Coordinate(10 * 256, 4 * 256, 0));
    TestLocomotor::Of(carrier.Get()).Begin_Piggyback(carried.Get());
    ComPtr<IPersistStream> persist;
    carrier->QueryInterface(IID_IPersistStream, persist.Put_Void());

    MemoryStream* stream = MemoryStream::Create();
    std::vector<uint8_t> copy;
    std::vector<uint8_t> back;
    bool loaded = true;
    Time_Ratio(
        state,
        [&] {
            // Rewinding makes each save overwrite the last one, so the stream does not grow with
            // the iterations. The second seek below returns to the start for the load.
            stream->Seek(0, STREAM_SEEK_SET, nullptr);
            SwizzleManager.Start_Save();
            OleSaveToStream(persist.Get(), stream);
            stream->Seek(0, STREAM_SEEK_SET, nullptr);
            ComPtr<ILocomotion> again;
            // After one failed load the flag stays false and later loads are skipped; the failure
            // is reported once the timing is over.
            loaded = loaded && Load_Locomotor(stream, again) == S_OK;
            SwizzleManager.Reset();
            // The loaded object is released as the lambda ends, so the cost of letting it go is
            // part of our time.
            benchmark::DoNotOptimize(again.Get());
        },
        [&] {
            const std::vector<uint8_t>& bytes = stream->Bytes();
            copy.resize(bytes.size());
            back.resize(bytes.size());
            std::memcpy(copy.data(), bytes.data(), bytes.size());
            std::memcpy(back.data(), copy.data(), copy.size());
            benchmark::DoNotOptimize(back.data());
        });
    // The size is read before the stream is released, since the pointer must not be used
    // afterwards.
    state.counters["bytes"] = double(stream->Bytes().size());
    stream->Release();
    if (!loaded) {
        state.SkipWithError("a round trip failed to load");
    }
}
BENCHMARK(BM_Locomotor_round_trip_vs_memcpy);

}  // namespace
