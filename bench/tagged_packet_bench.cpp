// PacketClass::Parse then Build_Buffer of a message the size of a game
// results report (a few hundred fields of every type), against memcpy of
// the message bytes. "time_ratio" is our time over memcpy's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/field.h"
#include "online/tournament/packet.h"
#include "time_ratio.h"

namespace {

// Builds a message of 241 fields (60 rounds of a string, a 32-bit, a 16-bit and an 8-bit number,
// then one 512-byte block) and times reading it into a packet and writing it out again. The
// message is made once, before timing, and is the input of both sides. Each rebuilt length is held
// against the original, and a mismatch is reported after the timing.
std::vector<uint8_t> Results_Message()
{
    PacketClass packet;
    packet.ID = 0x12;
    char tag[5];
    for (int i = 0; i < 60; ++i) {
        // Four characters and the closing null fill the five bytes exactly: i = 7 gives "N007".
        std::snprintf(tag, sizeof(tag), "N%03d", i);
        packet.Add_Field(new FieldClass(tag, "a player's name"));
        std::snprintf(tag, sizeof(tag), "S%03d", i);
        packet.Add_Field(new FieldClass(tag, int32_t(i * 1000)));
        std::snprintf(tag, sizeof(tag), "U%03d", i);
        packet.Add_Field(new FieldClass(tag, uint16_t(i)));
        std::snprintf(tag, sizeof(tag), "C%03d", i);
        packet.Add_Field(new FieldClass(tag, uint8_t(i)));
    }
    std::vector<uint8_t> totals(512);
    packet.Add_Field(new FieldClass("UNB", totals.data(), int32_t(totals.size())));
    int32_t length = 0;
    const auto buffer = packet.Build_Buffer(length);
    return std::vector<uint8_t>(buffer.get(), buffer.get() + length);
}

void BM_Parse_Build_vs_memcpy(benchmark::State& state)
{
    const std::vector<uint8_t> message = Results_Message();
    std::vector<uint8_t> copy(message.size());
    bool differs = false;

    Time_Ratio(
        state,
        [&] {
            PacketClass packet;
            packet.Parse(message.data(), int32_t(message.size()));
            int32_t length = 0;
            const auto buffer = packet.Build_Buffer(length);
            benchmark::DoNotOptimize(buffer.get());
            // Or-ing keeps a mismatch from an earlier run from being overwritten by a later match.
            differs |= size_t(length) != message.size();
        },
        [&] {
            std::memcpy(copy.data(), message.data(), message.size());
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        });
    if (differs) {
        state.SkipWithError("the message did not come back whole");
    }
    // Counts the message once per iteration, though each run both reads and writes it.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(message.size()));
}

BENCHMARK(BM_Parse_Build_vs_memcpy);

}  // namespace
