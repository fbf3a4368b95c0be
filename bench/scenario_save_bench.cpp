// Saving and loading the scenario object field by field, as a save game does
// first of all, against copying an image of the same size in and out of a
// memory stream with one write and one read each.
// "time_ratio" is the field-by-field time over the image copy's; the
// checksum pass of every frame is measured against a CRC of the record.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/crc.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "scenario/scenario.h"

namespace {

using Clock = std::chrono::steady_clock;

// A scenario with its texts, variables and waypoints in use.
void Fill(ScenarioClass& scenario)
{
    std::strcpy(scenario.ScenarioName, "BENCH.MAP");
    std::strcpy(scenario.UINameLabel, "Name:Bench");
    for (int32_t i = 0; i < ScenarioClass::VARIABLE_COUNT; ++i) {
        std::snprintf(scenario.GlobalVariables[i].Name, VariableRecord::NAME_LENGTH, "Global %d", i);
        std::snprintf(scenario.LocalVariables[i].Name, VariableRecord::NAME_LENGTH, "Local %d", i);
    }
    for (int32_t i = 0; i < ScenarioClass::WAYPOINT_COUNT; ++i) {
        scenario.Set_Waypoint(i, Cell(i + 1, 2 * i + 1));
    }
    for (int32_t i = 0; i < 8; ++i) {
        scenario.AllowableUnitMaximums.Add(i);
        scenario.AllowableUnitsBuilt.Add(0);
    }
}

void BM_Scenario_Save_Load_vs_image(benchmark::State& state)
{
    ScenarioClass scenario;
    Fill(scenario);
    ScenarioClass loaded;
    SwizzleManager.Start_Save();
    MemoryStream* stream = MemoryStream::Create();
    scenario.Save(stream);
    const std::vector<uint8_t> image(stream->Bytes().size(), 0x5A);
    std::vector<uint8_t> back(image.size());

    Clock::duration ours{};
    Clock::duration theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        stream->SetSize(0);
        stream->Seek(0, STREAM_SEEK_SET, nullptr);
        scenario.Save(stream);
        stream->Seek(0, STREAM_SEEK_SET, nullptr);
        loaded.Load(stream);
        const auto t1 = Clock::now();
        stream->SetSize(0);
        stream->Seek(0, STREAM_SEEK_SET, nullptr);
        stream->Write(image.data(), static_cast<uint32_t>(image.size()), nullptr);
        stream->Seek(0, STREAM_SEEK_SET, nullptr);
        stream->Read(back.data(), static_cast<uint32_t>(back.size()), nullptr);
        benchmark::DoNotOptimize(back.data());
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    stream->Release();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
    if (theirs.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
    }
}

void BM_Scenario_CRC_vs_buffer(benchmark::State& state)
{
    ScenarioClass scenario;
    Fill(scenario);
    // The bytes the checksum feeds: about 45 values.
    const std::vector<uint8_t> buffer(160, 0x3C);
    Clock::duration ours{};
    Clock::duration theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 100; ++i) {
            CRCAccumulator crc;
            scenario.Compute_CRC(crc);
            benchmark::DoNotOptimize(crc.Value());
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < 100; ++i) {
            CRCAccumulator crc;
            crc.Add_Buffer(buffer.data(), static_cast<int32_t>(buffer.size()));
            benchmark::DoNotOptimize(crc.Value());
        }
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    if (theirs.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
    }
}

BENCHMARK(BM_Scenario_Save_Load_vs_image)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scenario_CRC_vs_buffer)->Unit(benchmark::kMicrosecond);

}  // namespace
