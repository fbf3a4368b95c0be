// One level pass of a device with 100 playing channels whose own volumes
// are fading (AudioDevice_Update: every group moves and every channel gets
// its combined levels again), against 100 bare AudioLevelGroup_Update calls.
// "time_ratio" is the device pass's time over the bare updates'.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "audio/audio_buffer.h"
#include "audio/audio_channel.h"
#include "audio/audio_device.h"
#include "audio/audio_system.h"
#include "audio/audio_timing.h"
#include "foundation/clock.h"

namespace {

constexpr int32_t CHANNELS = 100;

// The time the audio code sees. It stands still except for the step added in each iteration, so
// how far the levels move doesn't depend on the machine's speed.
std::atomic<uint32_t> Msec{0};

uint32_t Read_Clock()
{
    return Msec.load(std::memory_order_relaxed);
}

// Reports one device, for AudioSystem_Open_Device to open; no sound hardware is touched.
int32_t Ok_Driver(AudioDriver* driver)
{
    driver->DeviceCount = 1;
    return 0;
}
void Close_Driver(AudioDriver*) {}
int32_t Open_Device(AudioDevice* device)
{
    // Leaves room for all the channels the benchmark creates on the device.
    device->MaxChannels = CHANNELS;
    return 0;
}
void Close_Device(AudioDevice*) {}
int32_t Channel_Code(AudioChannel*)
{
    return 0;
}
void Channel_Nothing(AudioChannel*) {}
// Answers from the channel's own state, as there is no hardware to ask.
bool Channel_Playing(AudioChannel* channel)
{
    return AudioChannel_Is_Playing(channel);
}

// Filled by position, so the entries have to keep the order of the fields in AudioChannelOps.
const AudioChannelOps Ops = {Channel_Code,    Channel_Nothing, Channel_Code,    Channel_Nothing,
                             Channel_Nothing, Channel_Code,    Channel_Playing, Channel_Nothing,
                             Channel_Code,    Channel_Nothing, Channel_Nothing};
AudioDriverDesc Driver = {"Bench Driver", 0, 0, Ok_Driver, Close_Driver, Open_Device, Close_Device, &Ops};

// Sends every level toward the other end of its range, slowly enough that it
// moves on every pass.
void Keep_Fading(AudioLevelGroup* group)
{
    for (AudioLevel* level : {&group->Volume, &group->Pan}) {
        if (!AudioLevel_Is_Changing(level)) {
            AudioLevel_Set_Rate(level, 1000, 1000);
            // A level that has come to rest above 8192 is sent to 0, any other to 16384, so it
            // swings between the ends. One still moving is left alone, since a new fade would
            // restart it.
            AudioLevel_Fade_To(level, AudioLevel_Current(level) > 8192 ? 0 : 16384);
        }
    }
}

void BM_Device_Update_vs_Group_Update(benchmark::State& state)
{
    // The clock source is set before the audio clock starts, and the driver is registered before a
    // device is asked for.
    Set_Clock_Source(Read_Clock);
    Audio_Clock_Init();
    AudioSystem_Init();
    AudioSystem_Register_Driver(&Driver);
    AudioDevice* device = AudioSystem_Open_Device(-1, nullptr);
    AudioDevice_Create_Channels(device, CHANNELS);
    // One short buffer serves all the channels. It and its bytes are locals that the channels
    // refer to, so they have to last until the shutdown below.
    uint8_t bytes[64] = {};
    AudioBuffer buffer;
    AudioBuffer_Init(&buffer);
    buffer.Data = bytes;
    buffer.ByteCount = sizeof(bytes);
    for (AudioChannel* channel = AudioDevice_First_Channel(device); channel != nullptr;
         channel = AudioDevice_Next_Channel(channel)) {
        AudioChannel_Set_Buffer(channel, &buffer);
        AudioChannel_Start(channel);
    }
    // As many groups as there are channels, faded in the same way, so both sides move the same
    // number of levels.
    std::vector<AudioLevelGroup> bare(CHANNELS);
    for (AudioLevelGroup& group : bare) {
        AudioLevelGroup_Init(&group);
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, reference{};

    for (auto _ : state) {
        state.PauseTiming();
        // Time moves on once, before both measurements, so the device and the bare groups see the
        // same step. Without it the levels would have no elapsed time to move by.
        Msec.fetch_add(33);
        for (AudioChannel* channel = AudioDevice_First_Channel(device); channel != nullptr;
             channel = AudioDevice_Next_Channel(channel)) {
            Keep_Fading(&channel->Own);
        }
        for (AudioLevelGroup& group : bare) {
            Keep_Fading(&group);
        }
        state.ResumeTiming();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(AudioDevice_Update(device));
        const auto t1 = Clock::now();
        for (AudioLevelGroup& group : bare) {
            AudioLevelGroup_Update(&group);
        }
        // Makes the compiler treat the updated groups as read, so that it can't drop the work
        // before t2 is taken.
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        ours += t1 - t0;
        reference += t2 - t1;
    }
    // Shuts down while the buffer still exists and Read_Clock is still the clock source.
    AudioSystem_Shutdown();
    Set_Clock_Source(nullptr);
    // With no time measured there is no ratio to report, and the division is skipped.
    if (reference.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(reference.count());
    }
}

BENCHMARK(BM_Device_Update_vs_Group_Update);

}  // namespace
