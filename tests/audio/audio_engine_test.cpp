/*
 * Checks the engine's start, service, suspend, pause, level and shut-down paths mainly by the
 * exact order of the calls they make. The fixture fills the hook table with functions that write
 * their own names into the driver's list, so that hooks and driver calls compare as one sequence.
 * Time moves only when a test or its callback advances the test clock, which makes the service
 * interval and the length of a wait exact. Where preparing a test makes calls of its own, the list
 * is cleared before the action under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_buffer.h"
#include "audio/audio_channel.h"
#include "audio/audio_device.h"
#include "audio/audio_engine.h"
#include "audio/audio_level.h"
#include "audio/audio_timing.h"
#include "audio_fixture.h"

namespace {

// Every step logs its name into the driver's call list, so that steps and
// driver calls show in one order.
#define RECORD(row) AudioRows.row = [] { TestDriver::Calls.push_back(#row); }

// Open_Bank and AudioEvent_Init return a value, so the RECORD lambda, which returns nothing, does
// not fit them and they are written out. Output_Driver stays as AudioWorld set it.
void Record_Rows()
{
    RECORD(DS_Stop_Output);
    RECORD(DS_Resume_Output);
    AudioRows.Open_Bank = [] {
        TestDriver::Calls.push_back("Open_Bank");
        return true;
    };
    RECORD(Close_Bank);
    RECORD(Streamer_Start);
    RECORD(Streamer_Stop);
    RECORD(Streams_Stop_All);
    AudioRows.AudioEvent_Init = [](AudioDevice* device, SampleBank*) {
        // The log tells whether a device was passed, which separates a start with sound from a
        // silent one.
        TestDriver::Calls.push_back(device != nullptr ? "AudioEvent_Init device" : "AudioEvent_Init none");
        return true;
    };
    RECORD(AudioEvent_Update);
    RECORD(AudioEvent_Stop_All);
    RECORD(AudioEvent_Pause_All);
    RECORD(AudioEvent_Resume_All);
    RECORD(AudioEvent_Shutdown);
    RECORD(VocClass_Update);
    RECORD(VocClass_Pause_All);
    RECORD(VocClass_Resume_All);
    RECORD(VoxClass_Init_Speech);
    RECORD(VoxClass_Init_Taunts);
    RECORD(VoxClass_Shutdown_Speech);
    RECORD(VoxClass_Shutdown_Taunts);
    RECORD(VoxClass_Update);
    RECORD(VoxClass_Pause_Speech);
    RECORD(VoxClass_Pause_Taunt);
    RECORD(VoxClass_Resume_Taunt);
    RECORD(VoxClass_Resume_Speech);
    RECORD(ThemeClass_AI);
    RECORD(Mouse_Service);
}

using Calls = std::vector<std::string>;

// The start without a device: the bank is not opened, and the event system still starts but is
// given no device.
const Calls START_STEPS = {"Streamer_Start", "AudioEvent_Init none", "VoxClass_Init_Speech", "VoxClass_Init_Taunts"};
// The hooks of a shut-down in order: events and streams stop before their owners shut down, and
// the bank closes last. The driver's own calls are not in here, as they depend on whether a device
// was open.
const Calls SHUT_DOWN_STEPS = {"AudioEvent_Stop_All",      "Streams_Stop_All", "VoxClass_Shutdown_Speech",
                               "VoxClass_Shutdown_Taunts", "AudioEvent_Shutdown", "Streamer_Stop",
                               "Close_Bank"};
const Calls SERVICE_STEPS = {"AudioEvent_Update", "VocClass_Update", "VoxClass_Update", "ThemeClass_AI",
                             "Mouse_Service"};

// The first list is taken by value, so the shared constants stay unchanged.
Calls Joined(Calls a, const Calls& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// World is constructed before SetUp runs, so its reset of the hook table cannot wipe out the
// recording hooks put in there.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Record_Rows();
        AudioBuffer_Init(&Buffer);
        Buffer.Data = Bytes;
        Buffer.ByteCount = sizeof(Bytes);
    }
    // Starts the first channel of the engine's device on a buffer.
    AudioChannel* Play_First()
    {
        // Needs an open device. The list is cleared at the end, so the "start #0" made here does
        // not show up in a test's comparison.
        AudioChannel* channel = AudioDevice_First_Channel(Audio_Get_Device());
        AudioChannel_Set_Buffer(channel, &Buffer);
        EXPECT_EQ(AudioChannel_Start(channel), AUDIO_OK);
        TestDriver::Calls.clear();
        return channel;
    }
    AudioWorld World;
    uint8_t Bytes[16] = {};
    AudioBuffer Buffer;
};

// Owners fill these in; each one leaves this list when its owner arrives.
TEST_F(AudioEngineTest, RowsStillMissing)
{
    // Also drops the driver that AudioWorld put in, so the names that follow are those of an empty
    // table. Mouse_Service is not among them although Record_Rows fills it: a missing one is not
    // reported. The comparison includes the order of the names.
    AudioRows = AudioEngineRows{};
    const std::vector<const char*> names = Audio_Missing_Rows();
    const std::vector<std::string> missing(names.begin(), names.end());
    EXPECT_EQ(missing, (Calls{"Output_Driver",         "DS_Stop_Output",        "DS_Resume_Output",
                              "Open_Bank",             "Close_Bank",            "Streamer_Start",
                              "Streamer_Stop",         "Streams_Stop_All",      "AudioEvent_Init",
                              "AudioEvent_Update",     "AudioEvent_Stop_All",   "AudioEvent_Pause_All",
                              "AudioEvent_Resume_All", "AudioEvent_Shutdown",   "VocClass_Update",
                              "VocClass_Pause_All",    "VocClass_Resume_All",   "VoxClass_Init_Speech",
                              "VoxClass_Init_Taunts",  "VoxClass_Shutdown_Speech", "VoxClass_Shutdown_Taunts",
                              "VoxClass_Update",       "VoxClass_Pause_Speech", "VoxClass_Pause_Taunt",
                              "VoxClass_Resume_Taunt", "VoxClass_Resume_Speech", "ThemeClass_AI"}));
}

TEST_F(AudioEngineTest, StartsAndShutsDownWithADevice)
{
    EXPECT_TRUE(Audio_Open_Bank(true));
    EXPECT_EQ(TestDriver::Calls, (Calls{"driver open", "device open", "Open_Bank", "Streamer_Start",
                                        "AudioEvent_Init device", "VoxClass_Init_Speech", "VoxClass_Init_Taunts"}));
    ASSERT_TRUE(Audio_Is_Available());
    AudioDevice* device = Audio_Get_Device();
    EXPECT_EQ(AudioDevice_Channel_Count(device), 16);
    // The 88200 is 22050 * 2 * 2, so these numbers have to change together.
    EXPECT_EQ(device->RequestedFormat, (AudioFormat{AUDIO_FORMAT_KIND, AUDIO_PCM, 22050, 2, 2, 88200, 0, 0}));
    // The global pointer leads into the device while one is open, so shut-down has to point it
    // elsewhere; the last check of this test covers that.
    EXPECT_EQ(Audio_Output_Levels, &device->Output_Levels);
    EXPECT_EQ(AudioLevel_Current(&Audio_Game_Fader->Volume), 16384);

    // A playing channel makes the shut-down show its "stop #0" ahead of the hooks, and the device
    // and driver closes after them.
    Play_First();
    Audio_Shutdown();
    EXPECT_EQ(TestDriver::Calls, Joined(Joined({"stop #0"}, SHUT_DOWN_STEPS), {"device close", "driver close"}));
    EXPECT_FALSE(Audio_Is_Available());
    EXPECT_NE(Audio_Output_Levels, &device->Output_Levels) << "not left on the freed device";
}

TEST_F(AudioEngineTest, StartsWithoutADevice)
{
    // One way of starting for each row: what is set up, the calls the start should make, and
    // whether a device is left open. Audio_Open_Bank returns true in all of them, so running
    // silently does not count as a failure.
    struct Row {
        const char* name;
        bool enabled;
        bool driver;
        int32_t device_code;
        int32_t max_channels;
        Calls start;
        bool available;
    };
    const Row rows[] = {
        {"-noaudio", false, true, 0, 100, START_STEPS, false},
        {"no driver", true, false, 0, 100, START_STEPS, false},
        {"the device fails", true, true, 1, 100, Joined({"driver open", "device open", "device close"}, START_STEPS),
         false},
        // Fewer than 16 channels: the device stays, the rest is skipped.
        {"too few channels", true, true, 0, 10,
         {"driver open", "device open", "Streamer_Start", "AudioEvent_Init device", "VoxClass_Init_Speech",
          "VoxClass_Init_Taunts"},
         true},
    };
    for (const Row& row : rows) {
        TestDriver::Reset();
        // Set after Reset, which would put 100 and 0 back.
        TestDriver::MaxChannels = row.max_channels;
        TestDriver::OpenDeviceCode = row.device_code;
        AudioRows.Output_Driver = row.driver ? &TestDriver::Desc : nullptr;
        EXPECT_TRUE(Audio_Open_Bank(row.enabled)) << row.name;
        EXPECT_EQ(TestDriver::Calls, row.start) << row.name;
        EXPECT_EQ(Audio_Is_Available(), row.available) << row.name;
        EXPECT_EQ(Audio_Get_Device() != nullptr, row.available) << row.name;
        if (!row.available) {
            // Without a device the pointer still leads to a usable level group. Current keeps the
            // level shifted left by 16 bits, so 16384 is stored as 1073741824.
            EXPECT_EQ(Audio_Output_Levels->Volume.Current.load(), 16384 << 16) << row.name;
            TestDriver::Calls.clear();
            // Far more than the 34 ms between passes, so a missing pass cannot be put down to the
            // interval.
            TestClock::Advance(1000);
            Audio_Service();
            Audio_Pause_All();
            EXPECT_EQ(TestDriver::Calls, (Calls{"AudioEvent_Pause_All", "VocClass_Pause_All"}))
                << row.name << ": no service pass, no channels";
        }
        // Each row has to open from the closed state, so the device of the last row is closed here
        // too.
        Audio_Shutdown();
    }
}

TEST_F(AudioEngineTest, ServiceRunsOnceEvery34Ms)
{
    ASSERT_TRUE(Audio_Open_Bank(true));
    TestDriver::Calls.clear();
    // The first call makes a pass although the clock has not moved since the start.
    Audio_Service();
    EXPECT_EQ(TestDriver::Calls, SERVICE_STEPS);
    TestClock::Advance(33);
    Audio_Service();
    EXPECT_EQ(TestDriver::Count("ThemeClass_AI"), 1) << "33 ms apart";
    // 33 + 1 makes 34 ms since the last pass. The call refused at 33 ms did not start the interval
    // again, so time counts from the last pass and not from the last call.
    TestClock::Advance(1);
    Audio_Service();
    EXPECT_EQ(TestDriver::Count("ThemeClass_AI"), 2) << "34 ms apart";

    // A nested call from a step returns at once.
    AudioRows.AudioEvent_Update = [] {
        TestDriver::Calls.push_back("AudioEvent_Update");
        Audio_Service();
    };
    TestClock::Advance(100);
    Audio_Service();
    // Two passes came before, so 3 means that the outer pass ran the hook once and the nested call
    // ran nothing.
    EXPECT_EQ(TestDriver::Count("AudioEvent_Update"), 3);
}

TEST_F(AudioEngineTest, SuspendCount)
{
    // Suspends nest: two of them stop the output once, the first resume only lowers the count to
    // 1, and the second restarts the output. The third finds the count at 0 and must neither call
    // the hook nor push the count below zero.
    Audio_Suspend_Output();
    Audio_Suspend_Output();
    Audio_Resume_Output();
    EXPECT_EQ(TestDriver::Calls, Calls{"DS_Stop_Output"}) << "still stopped";
    Audio_Resume_Output();
    Audio_Resume_Output();
    EXPECT_EQ(TestDriver::Calls, (Calls{"DS_Stop_Output", "DS_Resume_Output"}));
    EXPECT_EQ(Audio_Suspend_Count(), 0);
}

// Lives outside the test because the hook lambdas capture nothing.
int CallBacks = 0;

TEST_F(AudioEngineTest, WaitNeverOutlastsTheDuration)
{
    Audio_Clock_Init();
    AudioLevel level;
    AudioLevel_Init(&level, 0);
    CallBacks = 0;
    AudioRows.Call_Back = [] {
        ++CallBacks;
        TestClock::Advance(10);
    };
    AudioLevel_Wait(&level);
    EXPECT_EQ(CallBacks, 0) << "at rest";
    AudioLevel_Fade_To(&level, 16384);
    AudioLevel_Wait(&level);
    // 100 callbacks of 10 ms make 1000 ms. The level still stands at 0 then, so the wait ends by
    // time and not by arrival.
    EXPECT_EQ(CallBacks, 100) << "nothing moves the level: one duration";

    // The level arrives while the callback runs, as the audio thread would
    // move it.
    static AudioLevel* moving = &level;
    AudioLevel_Init(&level, 8000);
    // 16000 in 400 ms is 40 per ms. From 8000 down to 0 that takes 200 ms, or 20 callbacks of 10
    // ms, so the wait must end at half of the 400 ms duration.
    AudioLevel_Set_Rate(&level, 16000, 400);
    AudioLevel_Fade_To(&level, 0);
    CallBacks = 0;
    AudioRows.Call_Back = [] {
        ++CallBacks;
        TestClock::Advance(10);
        AudioLevel_Update(moving);
    };
    AudioLevel_Wait(&level);
    EXPECT_EQ(CallBacks, 20);
    EXPECT_EQ(AudioLevel_Current(&level), 0);
}

TEST_F(AudioEngineTest, StopsAndPausesReachChannelsAndSteps)
{
    ASSERT_TRUE(Audio_Open_Bank(true));
    AudioChannel* channel = Play_First();
    // Pausing takes the channels first and then the hooks. Resuming runs through the same steps in
    // exactly the reverse order, so the channels come back last.
    Audio_Pause_Game();
    EXPECT_EQ(TestDriver::Calls,
              (Calls{"pause #0", "AudioEvent_Pause_All", "VocClass_Pause_All", "VoxClass_Pause_Speech",
                     "VoxClass_Pause_Taunt"}));
    TestDriver::Calls.clear();
    Audio_Resume_Game();
    EXPECT_EQ(TestDriver::Calls, (Calls{"VoxClass_Resume_Taunt", "VoxClass_Resume_Speech", "VocClass_Resume_All",
                                        "AudioEvent_Resume_All", "resume #0"}));
    TestDriver::Calls.clear();
    Audio_Stop_All();
    EXPECT_EQ(TestDriver::Calls, (Calls{"stop #0", "AudioEvent_Stop_All", "Streams_Stop_All"}));
    // The test driver's stop ends the channel at once, so no mixer has to run before this check.
    EXPECT_FALSE(AudioChannel_Is_Playing(channel));
    TestDriver::Calls.clear();
    Audio_Stop_All_Events();
    EXPECT_EQ(TestDriver::Calls, Calls{"AudioEvent_Stop_All"});
}

TEST_F(AudioEngineTest, LevelStepAndDeviceOfItsOwn)
{
    ASSERT_TRUE(Audio_Open_Bank(true));
    AudioChannel* channel = Play_First();
    // A null device is accepted and logs nothing: the list compared below holds just the one apply
    // of the real pass.
    Audio_Update_Levels(nullptr);
    // The link makes the channel follow the game fader. Combined comes out as the fader's 4096
    // unchanged, so no other level lowers it here.
    channel->FaderLink = Audio_Game_Fader;
    AudioLevel_Set(&Audio_Game_Fader->Volume, 4096);
    TestClock::Advance(40);
    Audio_Update_Levels(Audio_Get_Device());
    EXPECT_EQ(TestDriver::Calls, Calls{"apply #0"});
    EXPECT_EQ(AudioLevel_Current(&channel->Combined.Volume), 4096);
    // The fader was set just before the pass, so this shows that the pass itself clears the
    // changed state of the shared groups.
    EXPECT_FALSE(AudioLevelGroup_Changed(Audio_Game_Fader));
    EXPECT_FALSE(AudioLevelGroup_Changed(Audio_Output_Levels));

    // Device and bank are separate: the device alone can be closed and opened again, and it gets
    // its 16 channels anew.
    Audio_Close_Device();
    EXPECT_FALSE(Audio_Is_Available());
    TestDriver::Calls.clear();
    EXPECT_TRUE(Audio_Open_Device());
    EXPECT_EQ(AudioDevice_Channel_Count(Audio_Get_Device()), 16);
    // Taken away while the device is still open, so the close runs without the hook and it is the
    // next open that fails.
    AudioRows.Output_Driver = nullptr;
    Audio_Close_Device();
    EXPECT_FALSE(Audio_Open_Device()) << "no driver";
}

}  // namespace
