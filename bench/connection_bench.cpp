// A pair of connections over a lossless in-memory link: Send_Packet,
// Service, Receive_Packet and Get_Packet of acknowledged payloads, with the
// acknowledgements going back, against memcpy of the same payload bytes.
// "time_ratio" is our time over memcpy's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/clock.h"
#include "net/transport/comm_buffer.h"
#include "net/transport/connection.h"
#include "time_ratio.h"

namespace {

constexpr int32_t PAYLOAD = 256;
constexpr int32_t BATCH = 8;

uint32_t Msec = 0;
uint32_t Bench_Clock()
{
    return Msec;
}

// Hands every datagram to a list the other end reads.
class ListConnection : public ConnectionClass {
public:
    ListConnection() : ConnectionClass(BATCH, 2 * BATCH, PAYLOAD, 0x1234, 0, NO_LIMIT, NO_LIMIT) { Init(); }

    bool Send(const void* buf, int32_t buflen, const void*, int32_t, bool) override
    {
        const auto* bytes = static_cast<const uint8_t*>(buf);
        Out.emplace_back(bytes, bytes + buflen);
        return true;
    }

    void Deliver_To(ConnectionClass& other)
    {
        for (const auto& datagram : Out) {
            other.Receive_Packet(datagram.data(), int32_t(datagram.size()));
        }
        Out.clear();
    }

    std::vector<std::vector<uint8_t>> Out;
};

void BM_Connection_Pair_vs_memcpy(benchmark::State& state)
{
    Set_Clock_Source(Bench_Clock);
    ListConnection a;
    ListConnection b;
    std::vector<uint8_t> payload(PAYLOAD * BATCH);
    for (size_t i = 0; i < payload.size(); ++i) {
        payload[i] = uint8_t(i * 7);
    }
    std::vector<uint8_t> received(PAYLOAD * BATCH);
    std::vector<uint8_t> copy(PAYLOAD * BATCH);
    bool lost = false;

    Time_Ratio(
        state,
        [&] {
            Msec += 16;
            a.Service();  // drops the packets acknowledged last time
            for (int32_t i = 0; i < BATCH; ++i) {
                a.Send_Packet(payload.data() + i * PAYLOAD, PAYLOAD, true);
            }
            a.Service();
            a.Deliver_To(b);
            int32_t length = 0;
            int32_t got = 0;
            while (b.Get_Packet(received.data() + got * PAYLOAD, PAYLOAD, &length)) {
                ++got;
            }
            lost |= got != BATCH;
            b.Service();
            b.Deliver_To(a);
            benchmark::DoNotOptimize(received.data());
        },
        [&] {
            std::memcpy(copy.data(), payload.data(), payload.size());
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        });
    if (lost || received != payload) {
        state.SkipWithError("payloads did not arrive whole and in order");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * PAYLOAD * BATCH);
    Set_Clock_Source(nullptr);
}

BENCHMARK(BM_Connection_Pair_vs_memcpy);

}  // namespace
