/*
 * Puts a clock and a sound driver under a test's control, so that engine code runs without
 * hardware or real waiting. Opens and closes of driver and device, and the channel calls that go
 * through Log, are added to one shared list in the order they happen, while plain variables decide
 * what the open and start calls return and what a device reports. AudioWorld sets up the clock,
 * the hook table and the driver, and its destructor takes them down. A variable that shapes a
 * device must be set after Reset and before the device is opened.
 */
#include <atomic>
#include <mutex>

#include "audio/audio_channel.h"
#include "audio/audio_device.h"
#include "audio/audio_system.h"
#include "audio/audio_timing.h"
#include "audio_fixture.h"
#include "foundation/clock.h"

namespace TestClock {
namespace {
std::atomic<uint32_t> Msec{0};
uint32_t Read()
{
    return Msec.load();
}
}  // namespace

void Install(uint32_t start_ms)
{
    Msec.store(start_ms);
    Set_Clock_Source(Read);
}

void Remove()
{
    Set_Clock_Source(nullptr);
}

void Set(uint32_t ms)
{
    Msec.store(ms);
}

void Advance(uint32_t ms)
{
    Msec.fetch_add(ms);
}

uint32_t Now()
{
    return Msec.load();
}
}  // namespace TestClock

namespace TestDriver {

std::vector<std::string> Calls;
int32_t OpenCode = 0;
int32_t OpenDeviceCode = 0;
int32_t ChannelOpenCode = 0;
int32_t StartCode = 0;
int32_t MaxChannels = 100;
int32_t Frames = 0;
int32_t Oversampling = 0;
int32_t Lag = 0;

namespace {

// Recursive because Play_Out holds it while the channel's callbacks run, and these may come back
// through Channel_Lock on the same thread.
std::recursive_mutex Mixer;

// Counts from 0 along the device's channel list, which gives log lines such as "stop #0". A
// channel without a device, or not in its device's list, is logged as "#-1".
int Place(AudioChannel* channel)
{
    int place = 0;
    if (channel->Device == nullptr) {
        return -1;
    }
    for (AudioChannel* at = AudioDevice_First_Channel(channel->Device); at != nullptr;
         at = AudioDevice_Next_Channel(at), ++place) {
        if (at == channel) {
            return place;
        }
    }
    return -1;
}

void Log(const char* what, AudioChannel* channel)
{
    Calls.push_back(std::string(what) + " #" + std::to_string(Place(channel)));
}

int32_t Driver_Open(AudioDriver* driver)
{
    Calls.push_back("driver open");
    driver->DeviceCount = 1;
    return OpenCode;
}

void Driver_Close(AudioDriver* /*driver*/)
{
    Calls.push_back("driver close");
}

int32_t Device_Open(AudioDevice* device)
{
    Calls.push_back("device open");
    // The fields are filled in even when OpenDeviceCode makes the open fail.
    device->MaxChannels = MaxChannels;
    device->Frames = Frames;
    device->Oversampling = Oversampling;
    device->Lag = Lag;
    return OpenDeviceCode;
}

void Device_Close(AudioDevice* /*device*/)
{
    Calls.push_back("device close");
}

int32_t Channel_Open(AudioChannel* /*channel*/)
{
    return ChannelOpenCode;
}

void Channel_Close(AudioChannel* /*channel*/) {}

int32_t Channel_Start(AudioChannel* channel)
{
    Log("start", channel);
    return StartCode;
}

void Channel_Stop(AudioChannel* channel)
{
    Log("stop", channel);
    // The end callback runs inside the stop call, after the log line, so a channel has been told
    // of its end by the time the stop returns.
    channel->End(channel);
}

void Channel_Pause(AudioChannel* channel)
{
    Log("pause", channel);
}

int32_t Channel_Resume(AudioChannel* channel)
{
    Log("resume", channel);
    return 0;
}

bool Channel_Is_Playing(AudioChannel* channel)
{
    return AudioChannel_Is_Playing(channel);
}

void Channel_Apply_Levels(AudioChannel* channel)
{
    Log("apply", channel);
}

int32_t Channel_Restart(AudioChannel* channel)
{
    Log("restart", channel);
    return 0;
}

void Channel_Lock(AudioChannel* /*channel*/)
{
    Mixer.lock();
}

void Channel_Unlock(AudioChannel* /*channel*/)
{
    Mixer.unlock();
}

const AudioChannelOps Ops = {Channel_Open,       Channel_Close,        Channel_Start,   Channel_Stop,
                             Channel_Pause,      Channel_Resume,       Channel_Is_Playing,
                             Channel_Apply_Levels, Channel_Restart,    Channel_Lock,    Channel_Unlock};

}  // namespace

AudioDriverDesc Desc = {"Test Driver", 0, 0, Driver_Open, Driver_Close, Device_Open, Device_Close, &Ops};

void Reset()
{
    Calls.clear();
    OpenCode = 0;
    OpenDeviceCode = 0;
    ChannelOpenCode = 0;
    StartCode = 0;
    MaxChannels = 100;
    Frames = 0;
    Oversampling = 0;
    Lag = 0;
    // Desc outlives a single test, so its State goes back to the initial 0 here.
    Desc.State = 0;
}

// Acts as the mixer does when a buffer runs out. End_Of_Data may put a following buffer on the
// channel, so End is called only if none is there afterwards.
void Play_Out(AudioChannel* channel)
{
    std::lock_guard<std::recursive_mutex> lock(Mixer);
    channel->End_Of_Data(channel);
    if (channel->Buffer == nullptr) {
        channel->End(channel);
    }
}

int Count(const std::string& prefix)
{
    int count = 0;
    for (const std::string& call : Calls) {
        // A search limited to position 0 matches prefixes only: "stop" counts "stop #0" and "stop
        // #1".
        count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return count;
}

}  // namespace TestDriver

AudioWorld::AudioWorld()
{
    TestClock::Install();
    Audio_Clock_Init();
    AudioRows = AudioEngineRows{};
    TestDriver::Reset();
    AudioRows.Output_Driver = &TestDriver::Desc;
}

AudioWorld::~AudioWorld()
{
    Audio_Shutdown();
    // The suspend count can outlive a shut-down, and one left above 0 would carry into the next
    // test. The hooks are cleared only afterwards, since the last resume calls one of them.
    while (Audio_Suspend_Count() > 0) {
        Audio_Resume_Output();
    }
    AudioRows = AudioEngineRows{};
    TestClock::Remove();
}
