/*
 * Runs the audio system against TestDriver, which logs the calls it receives and fails on request,
 * and TestClock, which moves time by hand. A test usually sets the driver's behaviour, calls Open
 * to get a device with channels, and then works on channels found by position. From there the
 * cases follow a sound's course: choosing a channel, starting it, feeding and looping its data,
 * stopping it, and folding its levels. Driver settings have to be in place before Open, which also
 * empties the call log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_buffer.h"
#include "audio/audio_channel.h"
#include "audio/audio_device.h"
#include "audio/audio_system.h"
#include "audio_fixture.h"

namespace {

// The three zeros are derived fields that AudioFormat_Update_Rate fills in. Leaving that out would
// make comparisons with a device's or channel's format fail.
AudioFormat Format(int32_t compression, int32_t rate, int32_t channels, int32_t bytes_per_sample)
{
    AudioFormat format{AUDIO_FORMAT_KIND, compression, rate, channels, bytes_per_sample, 0, 0, 0};
    AudioFormat_Update_Rate(&format);
    return format;
}

class AudioDeviceTest : public ::testing::Test {
protected:
    // Called by the tests instead of from SetUp, so that they can first set driver limits such as
    // MaxChannels. A failed ASSERT in here ends this helper, not the test that called it.
    void Open(int32_t channels)
    {
        AudioSystem_Init();
        ASSERT_NE(AudioSystem_Register_Driver(&TestDriver::Desc), nullptr);
        const AudioFormat format = Format(AUDIO_PCM, 22050, 2, 2);
        // -1 asks for the default device, which with this driver is the one at index 0.
        Device = AudioSystem_Open_Device(-1, &format);
        ASSERT_NE(Device, nullptr);
        ASSERT_EQ(AudioDevice_Create_Channels(Device, channels), channels);
        Buffer = AudioBuffer_Create(64);
        // Forgets the calls made while opening, so that the logs compared later hold the test's
        // own.
        TestDriver::Calls.clear();
    }
    // Buffer is null if the test never called Open, or if it freed the buffer itself as the choice
    // table does. World is a member, so it is destroyed after this has run.
    void TearDown() override { AudioBuffer_Destroy(Buffer); }
    // Walks the device's list from its first channel, so n must be below the channel count.
    AudioChannel* Nth(int n)
    {
        AudioChannel* channel = AudioDevice_First_Channel(Device);
        while (n-- > 0) {
            channel = AudioDevice_Next_Channel(channel);
        }
        return channel;
    }
    // The reverse of Nth. A null channel matches none and gives -1, which is how the choice table
    // writes "no channel".
    int Place(AudioChannel* channel)
    {
        for (int i = 0; i < AudioDevice_Channel_Count(Device); ++i) {
            if (Nth(i) == channel) {
                return i;
            }
        }
        return -1;
    }
    // Attaches the shared buffer first, because a channel without data refuses to start.
    int32_t Play(AudioChannel* channel)
    {
        AudioChannel_Set_Buffer(channel, Buffer);
        return AudioChannel_Start(channel);
    }
    AudioWorld World;
    AudioDevice* Device = nullptr;
    AudioBuffer* Buffer = nullptr;
};

TEST_F(AudioDeviceTest, DriversAndDevices)
{
    AudioSystem_Init();
    // The driver refuses to open, so registering it must return null and leave the descriptor
    // unmarked.
    TestDriver::OpenCode = 5;
    EXPECT_EQ(AudioSystem_Register_Driver(&TestDriver::Desc), nullptr);
    EXPECT_EQ(TestDriver::Desc.State & AUDIO_DRIVER_IN_USE, 0u);
    EXPECT_EQ(AudioSystem_Open_Device(-1, nullptr), nullptr) << "no driver";
    TestDriver::OpenCode = 0;
    AudioDriver* driver = AudioSystem_Register_Driver(&TestDriver::Desc);
    ASSERT_NE(driver, nullptr);
    EXPECT_NE(TestDriver::Desc.State & AUDIO_DRIVER_IN_USE, 0u);
    EXPECT_EQ(AudioSystem_Device_Count(), 1);
    EXPECT_EQ(AudioSystem_Open_Device(1, nullptr), nullptr) << "no such device";

    // A device that fails to open must leave no trace: the count goes back to 0 and the slot to
    // null, so the next attempt starts afresh.
    TestDriver::OpenDeviceCode = 7;
    EXPECT_EQ(AudioSystem_Open_Device(0, nullptr), nullptr);
    EXPECT_EQ(driver->OpenCount, 0);
    EXPECT_EQ(driver->Devices[0], nullptr);
    TestDriver::OpenDeviceCode = 0;

    const AudioFormat format = Format(AUDIO_PCM, 11025, 1, 1);
    AudioDevice* device = AudioSystem_Open_Device(0, &format);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->RequestedFormat, format);
    EXPECT_EQ(AudioSystem_Open_Device(-1, nullptr), device) << "the same device, shared";
    EXPECT_EQ(device->RefCount, 2);
    // The count goes from 2 to 1, so the device stays on the list and the driver is not asked to
    // close it; the second release does both.
    AudioDevice_Release(device);
    EXPECT_EQ(AudioList_Count(&AudioSystem.Devices), 1);
    EXPECT_EQ(TestDriver::Count("device close"), 1) << "only the failed open";
    AudioDevice_Release(device);
    EXPECT_EQ(AudioList_Count(&AudioSystem.Devices), 0);
    EXPECT_EQ(TestDriver::Count("device close"), 2);
    EXPECT_EQ(driver->OpenCount, 0);

    // Left open on purpose, to show that shutdown closes it: the third close after the failed open
    // and the last release.
    ASSERT_NE(AudioSystem_Open_Device(0, nullptr), nullptr);
    AudioSystem_Shutdown();
    EXPECT_EQ(TestDriver::Count("device close"), 3);
    EXPECT_EQ(TestDriver::Desc.State & AUDIO_DRIVER_IN_USE, 0u);
    EXPECT_FALSE(AudioSystem.Initialised);
}

TEST_F(AudioDeviceTest, ChannelsUpToTheLimit)
{
    TestDriver::MaxChannels = 4;
    Open(2);
    // Two exist and the limit is 4, so of the ten asked for two are made, and the return value
    // says so.
    EXPECT_EQ(AudioDevice_Create_Channels(Device, 10), 2);
    EXPECT_EQ(AudioDevice_Channel_Count(Device), 4);
    EXPECT_EQ(AudioDevice_Create_Channel(Device), nullptr);
    AudioChannel* channel = Nth(3);
    EXPECT_EQ(channel->Class, AUDIO_CHANNEL_STANDARD);
    // A new channel starts out in the standard class, tied to the system-wide levels and with the
    // format the device was opened with.
    EXPECT_EQ(channel->CategoryLink, &AudioSystem.System_Levels);
    EXPECT_EQ(channel->Format, Device->RequestedFormat);
    EXPECT_EQ(channel->Device, Device);

    AudioDevice_Free_Channels(Device, -1);
    EXPECT_EQ(AudioDevice_Channel_Count(Device), 0);
    TestDriver::ChannelOpenCode = 1;
    EXPECT_EQ(AudioDevice_Create_Channels(Device, 3), 0) << "the driver refuses them";
}

// Channel states of the choice table.
enum State { FREE, PLAYING, PAUSED, HELD, USER };

// One channel of a row: what it is doing and the two values that decide between busy channels.
struct ChannelSetup {
    State state;
    int32_t priority;
    // Combined volume in 16.16.
    int32_t volume;
};

// 8192 in 16.16, half of the full level 16384.
constexpr int32_t V = 0x20000000;

TEST_F(AudioDeviceTest, FindChannelTable)
{
    // One case: the channels in list order and the position expected, or -1 for none.
    struct Row {
        const char* name;
        std::vector<ChannelSetup> channels;
        int expected;
    };
    // A free channel wins outright. Otherwise the lowest priority is taken, and among equal
    // playing ones a later channel must be quieter by at least 0x666, about a fortieth of a unit:
    // 0x665 is not enough. A held channel beats a playing one of equal priority but not a lower
    // one. The limits differ: playing at 127 may be taken, paused at 127 may not.
    const Row rows[] = {
        {"all free: the first", {{FREE, 0, V}, {FREE, 0, V}, {FREE, 0, V}}, 0},
        {"held is not free", {{HELD, 0, V}, {FREE, 0, V}, {FREE, 0, V}}, 1},
        {"lowest priority", {{PLAYING, 50, V}, {PLAYING, 20, V}, {PLAYING, 40, V}}, 1},
        {"equal: quieter by the margin",
         {{PLAYING, 20, V}, {PLAYING, 20, V - 0x665}, {PLAYING, 20, V - 0x666}},
         2},
        {"equal: louder never", {{PLAYING, 20, V}, {PLAYING, 20, V + 0x10000}, {PLAYING, 30, 0}}, 0},
        {"held 10 over playing 10", {{PLAYING, 10, V}, {HELD, 10, V}, {PLAYING, 50, V}}, 1},
        {"held 10 not over playing 9", {{HELD, 10, V}, {PLAYING, 9, V}, {PLAYING, 50, V}}, 1},
        {"paused or held: lowest, earlier on ties", {{PAUSED, 30, V}, {HELD, 20, V}, {PAUSED, 20, V}}, 1},
        {"playing 127 may be taken", {{PLAYING, 128, V}, {PLAYING, 127, V}, {PLAYING, 200, V}}, 1},
        {"all busy", {{PLAYING, 128, V}, {PAUSED, 127, V}, {HELD, 300, V}}, -1},
        {"other classes are not looked at", {{USER, 0, V}, {PLAYING, 60, V}, {PLAYING, 40, V}}, 2},
    };
    for (const Row& row : rows) {
        // Sets the system up anew for a row, with as many channels as the row lists.
        Open(int32_t(row.channels.size()));
        for (size_t i = 0; i < row.channels.size(); ++i) {
            const ChannelSetup& setup = row.channels[i];
            AudioChannel* channel = Nth(int(i));
            channel->Priority = setup.priority;
            if (setup.state == PLAYING || setup.state == PAUSED) {
                ASSERT_EQ(Play(channel), AUDIO_OK);
            }
            if (setup.state == PAUSED) {
                AudioChannel_Pause(channel);
            }
            if (setup.state == HELD) {
                AudioChannel_Hold(channel);
            }
            if (setup.state == USER) {
                channel->Class = AUDIO_CHANNEL_USER;
            }
            // Written last and straight into the combined level, so that starting or pausing the
            // channel cannot replace it.
            channel->Combined.Volume.Current.store(setup.volume);
        }
        // With -1 the search keeps to the standard class: the idle USER channel in the last row is
        // passed over.
        EXPECT_EQ(Place(AudioDevice_Find_Channel(Device, -1)), row.expected) << row.name;
        Audio_Shutdown();
        AudioBuffer_Destroy(Buffer);
        // Nulled because TearDown destroys Buffer again after the last row.
        Buffer = nullptr;
    }
}

TEST_F(AudioDeviceTest, StartCodes)
{
    Open(1);
    AudioChannel* channel = Nth(0);
    // No buffer is attached yet. The driver is not asked, which is why the log at the end has no
    // entry for this.
    EXPECT_EQ(AudioChannel_Start(channel), AUDIO_ERROR_NO_DATA);
    TestDriver::StartCode = AUDIO_ERROR_DRIVER;
    EXPECT_EQ(Play(channel), AUDIO_ERROR_DRIVER);
    EXPECT_FALSE(AudioChannel_Is_Playing(channel));
    TestDriver::StartCode = 0;
    // The buffer survived the failed start, so it need not be attached again.
    EXPECT_EQ(AudioChannel_Start(channel), AUDIO_OK);
    EXPECT_EQ(AudioChannel_Start(channel), AUDIO_ERROR_BUSY);
    AudioChannel_Pause(channel);
    EXPECT_EQ(AudioChannel_Start(channel), AUDIO_ERROR_BUSY) << "paused";
    AudioChannel_Resume(channel);
    EXPECT_TRUE(AudioChannel_Is_Playing(channel));
    // Two starts: the one the driver refused and the one that worked. The two BUSY answers were
    // given without reaching the driver.
    EXPECT_EQ(TestDriver::Calls,
              (std::vector<std::string>{"start #0", "start #0", "pause #0", "resume #0"}));
}

TEST_F(AudioDeviceTest, LoopCounts)
{
    Open(1);
    AudioChannel* channel = Nth(0);
    // Counts repeats, not plays: 2 means one start and two restarts.
    channel->LoopCount = 2;
    ASSERT_EQ(Play(channel), AUDIO_OK);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(AudioChannel_Is_Playing(channel)) << i;
        TestDriver::Play_Out(channel);
    }
    EXPECT_FALSE(AudioChannel_Is_Playing(channel));
    EXPECT_EQ(TestDriver::Calls, (std::vector<std::string>{"start #0", "restart #0", "restart #0"}))
        << "three plays";

    TestDriver::Calls.clear();
    // Repeats without end, until the channel is stopped.
    channel->LoopCount = -1;
    ASSERT_EQ(Play(channel), AUDIO_OK);
    for (int i = 0; i < 50; ++i) {
        TestDriver::Play_Out(channel);
    }
    EXPECT_TRUE(AudioChannel_Is_Playing(channel));
    EXPECT_EQ(TestDriver::Count("restart"), 50);
    AudioChannel_Stop(channel);
    EXPECT_FALSE(AudioChannel_Is_Playing(channel));
    // Stopping clears the count, so a later sound on this channel does not inherit the endless
    // loop.
    EXPECT_EQ(channel->LoopCount, 0);
}

TEST_F(AudioDeviceTest, BlocksAreFedInOrderAndLoopFromTheFirst)
{
    Open(1);
    AudioChannel* channel = Nth(0);
    uint8_t bytes[9] = {};
    AudioBuffer chain;
    AudioBuffer_Init(&chain);
    AudioBufferBlock blocks[3];
    for (int i = 0; i < 3; ++i) {
        // Blocks of 1, 2 and 3 bytes at offsets 0, 3 and 6, so that lengths and addresses both
        // tell them apart.
        AudioBufferBlock_Init(&blocks[i], bytes + 3 * i, i + 1);
        AudioBuffer_Add_Block(&chain, &blocks[i]);
    }
    EXPECT_EQ(chain.ByteCount, 6);
    channel->LoopCount = 1;
    AudioChannel_Set_Buffer(channel, &chain);
    ASSERT_EQ(AudioChannel_Start(channel), AUDIO_OK);
    std::vector<int32_t> lengths;
    // One round more than there are blocks: after 1, 2 and 3 the chain has run out and 0 bytes are
    // available.
    for (int i = 0; i < 4; ++i) {
        lengths.push_back(channel->BytesAvailable);
        channel->Next_Data(channel);
    }
    EXPECT_EQ(lengths, (std::vector<int32_t>{1, 2, 3, 0}));
    // One repeat is left, so the end of the data leads back to the first block.
    channel->End_Of_Data(channel);
    EXPECT_EQ(channel->DataPointer, bytes);
    EXPECT_EQ(channel->BytesAvailable, 1);

    // A next-data hook of the owner supplies the data itself.
    channel->Next_Data_Hook = [](AudioChannel*) { return int32_t(1); };
    // The chain is not walked here, or DataPointer would now be at the second block. Pointer and
    // length are emptied instead, and filling them is up to the hook.
    channel->Next_Data(channel);
    EXPECT_EQ(channel->DataPointer, nullptr);
    EXPECT_EQ(channel->BlockLength, 0);
    // The chain and its blocks are locals, so the channel has to let go of them before the test
    // returns.
    AudioChannel_Stop(channel);
}

// At namespace scope because the hook lambdas capture nothing.
std::vector<std::string> Hooks;

TEST_F(AudioDeviceTest, StopRunsTheHooks)
{
    Open(1);
    AudioChannel* channel = Nth(0);
    Hooks.clear();
    channel->Release_Hook = [](AudioChannel*) { Hooks.push_back("release"); };
    channel->End_Hook = [](AudioChannel*) { Hooks.push_back("end"); };
    AudioChannel_Set_Buffer(channel, Buffer);
    // Nothing was playing, so there is no end to report and no driver call; the buffer is still
    // released.
    AudioChannel_Stop(channel);
    EXPECT_EQ(Hooks, std::vector<std::string>{"release"}) << "a free channel";
    EXPECT_EQ(channel->Buffer, nullptr);
    EXPECT_TRUE(TestDriver::Calls.empty());

    Hooks.clear();
    // Only the release hook is set again. The end hook did not run above and is still in place.
    channel->Release_Hook = [](AudioChannel*) { Hooks.push_back("release"); };
    ASSERT_EQ(Play(channel), AUDIO_OK);
    AudioChannel_Stop(channel);
    // The end is reported first, before the buffer is given up.
    EXPECT_EQ(Hooks, (std::vector<std::string>{"end", "release"}));
    EXPECT_EQ(TestDriver::Count("stop"), 1);
}

TEST_F(AudioDeviceTest, TakeGiveBackAndClassWideCalls)
{
    Open(3);
    ASSERT_EQ(Play(Nth(0)), AUDIO_OK);
    ASSERT_EQ(Play(Nth(1)), AUDIO_OK);
    // With the first two playing, the third is the free one. Taking it gives it the caller's
    // class, which keeps it out of calls meant for standard channels.
    AudioChannel* taken = AudioDevice_Allocate_Channel(Device, 5000);
    ASSERT_EQ(taken, Nth(2));
    EXPECT_TRUE(AudioChannel_Is_Taken(taken));
    EXPECT_EQ(taken->Class, 5000);
    ASSERT_EQ(Play(taken), AUDIO_OK);

    // Reaches the two standard channels; the taken one plays on.
    AudioDevice_Pause_Channels(Device, AUDIO_CHANNEL_STANDARD);
    EXPECT_EQ(TestDriver::Count("pause"), 2);
    EXPECT_TRUE(AudioChannel_Is_Playing(taken));
    AudioDevice_Resume_Channels(Device, -1);
    EXPECT_EQ(TestDriver::Count("resume"), 2);
    AudioDevice_Stop_Channels(Device, 5000);
    EXPECT_FALSE(AudioChannel_Is_Playing(taken));
    EXPECT_TRUE(AudioChannel_Is_Playing(Nth(0)));

    AudioChannel_Give_Back(taken);
    EXPECT_FALSE(AudioChannel_Is_Taken(taken));
    EXPECT_EQ(taken->Class, AUDIO_CHANNEL_STANDARD);
    // Back in the standard class and idle, it is the free channel again, while the other two still
    // play.
    EXPECT_EQ(AudioDevice_Find_Channel(Device, AUDIO_CHANNEL_STANDARD), taken);
}

// Whole-unit values of a group.
void Set_Group(AudioLevelGroup* group, int32_t volume, int32_t rate, int32_t pan)
{
    // Setting a level does not by itself fill the current value that is read when levels are
    // folded; the update at the end does. It leaves the group marked as changed.
    AudioLevelGroup_Init(group);
    AudioLevel_Set(&group->Volume, volume);
    AudioLevel_Set(&group->Rate, rate);
    AudioLevel_Set(&group->Pan, pan);
    AudioLevelGroup_Update(group);
}

TEST_F(AudioDeviceTest, ComputeLevelsFoldsInOrder)
{
    Open(1);
    AudioChannel* channel = Nth(0);
    AudioLevelGroup owner, master, fader;
    // The group values are chosen so that a step skipped or taken out of order shows in the
    // result: a quiet master, a rate of 33 and a pan that overshoots.
    Set_Group(&channel->Own, 8192, 150, 16000);
    Set_Group(&owner, 16384, 150, 8192);
    Set_Group(&AudioSystem.System_Levels, 12000, 100, 8192);
    Set_Group(&master, 10000, 33, 12192);
    Set_Group(&fader, 16384, 100, 0);
    Set_Group(&Device->Output_Levels, 8000, 100, 8192);
    channel->OwnerLink = &owner;
    channel->MasterLink = &master;
    channel->FaderLink = &fader;
    // Volumes multiply as parts of 16384, such as 8192 * 12000 / 16384 = 6000. Rates multiply as
    // percentages, 225 * 33 / 100 = 74. Pans add their distance from the centre 8192. The clamp
    // applies at each step: clamping once at the end would give 20000 - 8192 = 11808, not 8192.
    AudioChannel_Compute_Levels(channel);
    // Volume 8192 → 8192 → 6000 → 3662 → 3662 → 1788; rate 150 → 225 → 225
    // → 74; pan 16000 → 16000 → 16000 → 16384 (clamped) → 8192 → 8192.
    EXPECT_EQ(AudioLevel_Current(&channel->Combined.Volume), 1788);
    EXPECT_EQ(AudioLevel_Current(&channel->Combined.Rate), 74);
    EXPECT_EQ(AudioLevel_Current(&channel->Combined.Pan), 8192);
    // The channel's own group and its owner's have been taken in, so their flags are cleared.
    EXPECT_FALSE(AudioLevelGroup_Changed(&channel->Own));
    EXPECT_FALSE(AudioLevelGroup_Changed(&owner));
    EXPECT_TRUE(AudioLevelGroup_Changed(&AudioSystem.System_Levels)) << "shared groups keep their flags";
    EXPECT_TRUE(AudioLevelGroup_Changed(&master));
    EXPECT_TRUE(AudioLevelGroup_Changed(&fader));
}

TEST_F(AudioDeviceTest, UpdateRefreshesChangedChannelsEvery33Ms)
{
    Open(3);
    ASSERT_EQ(Play(Nth(0)), AUDIO_OK);
    ASSERT_EQ(Play(Nth(1)), AUDIO_OK);
    // Removes the marks left from opening, or the first update would find changes to apply.
    AudioLevelGroup_Clear_Changed(&AudioSystem.System_Levels);
    AudioLevelGroup_Clear_Changed(&Device->Output_Levels);
    TestDriver::Calls.clear();
    TestClock::Advance(40);
    EXPECT_EQ(AudioDevice_Update(Device), AUDIO_OK);
    EXPECT_TRUE(TestDriver::Calls.empty()) << "nothing changed";

    AudioLevel_Set(&Nth(1)->Own.Volume, 100);
    // This channel is not playing, so its change must not reach the driver.
    AudioLevel_Set(&Nth(2)->Own.Volume, 100);
    // 32 ms after the last update is too early; the one more below makes the 33 that are due.
    TestClock::Advance(32);
    AudioDevice_Update(Device);
    EXPECT_TRUE(TestDriver::Calls.empty()) << "not due yet";
    TestClock::Advance(1);
    AudioDevice_Update(Device);
    EXPECT_EQ(TestDriver::Calls, std::vector<std::string>{"apply #1"}) << "playing channels only";
    EXPECT_EQ(AudioLevel_Current(&Nth(1)->Combined.Volume), 100);

    AudioLevel_Set(&AudioSystem.System_Levels.Volume, 8192);
    AudioLevelGroup_Update(&AudioSystem.System_Levels);
    TestClock::Advance(33);
    AudioDevice_Update(Device);
    // One earlier apply plus one for each of the two playing channels.
    EXPECT_EQ(TestDriver::Count("apply"), 3) << "a changed category reaches both";

    AudioDevice_Fade_Volume(Device, 0);
    // Leaves the output levels as the only reason for the next two applies.
    AudioLevelGroup_Clear_Changed(&AudioSystem.System_Levels);
    TestClock::Advance(500);
    AudioDevice_Run_Update(Device);
    EXPECT_EQ(TestDriver::Count("apply"), 5) << "the output reaches both";
    EXPECT_FALSE(AudioLevelGroup_Changed(&Device->Output_Levels));
    // The updates after 40, 33, 33 and 500 ms count; the one that came too early does not.
    EXPECT_EQ(Device->LevelTiming.UpdateCount, 4u);

    // While Busy is non-zero an update is refused, even though it is due. The count is put back so
    // that the device can be shut down as usual.
    ++Device->Busy;
    TestClock::Advance(100);
    EXPECT_EQ(AudioDevice_Update(Device), AUDIO_ERROR_DEVICE_BUSY);
    --Device->Busy;
}

// Collects the dump's pieces exactly as they arrive, with nothing added between them.
std::string Dumped;

TEST_F(AudioDeviceTest, DumpText)
{
    TestDriver::Frames = 3;
    TestDriver::Oversampling = 4;
    TestDriver::Lag = 5;
    Open(3);
    AudioChannel* first = Nth(0);
    first->Priority = 50;
    const AudioFormat mono8 = Format(AUDIO_PCM, 11025, 1, 1);
    AudioChannel_Set_Format(first, &mono8);
    const AudioFormat stereo16 = Format(AUDIO_PCM, 22050, 2, 2);
    // True because the format differs from the one just set; setting an equal one, as on the
    // second channel, returns false.
    EXPECT_TRUE(AudioChannel_Set_Format(first, &stereo16));
    ASSERT_EQ(Play(first), AUDIO_OK);
    AudioChannel* second = Nth(1);
    second->Class = AUDIO_CHANNEL_USER;
    second->Priority = 7;
    AudioChannel_Set_Format(second, &mono8);
    EXPECT_FALSE(AudioChannel_Set_Format(second, &mono8));
    // Shows as the + in this channel's row.
    second->BufferRecreated = true;
    ASSERT_EQ(Play(second), AUDIO_OK);
    AudioChannel_Pause(second);
    // 8192 out of 16384, printed as 50.
    second->Combined.Volume.Current.store(8192 << 16);
    AudioChannel* third = Nth(2);
    third->Class = 7;
    // Rates print in whole thousands and sizes in bits, so this becomes 22- 4-M: four bits for IMA
    // ADPCM although the format says 2 bytes per sample.
    const AudioFormat ima = Format(AUDIO_IMA_ADPCM, 22050, 1, 2);
    AudioChannel_Set_Format(third, &ima);

    Dumped.clear();
    Audio_Device_Dump(Device, [](const char* line) { Dumped += line; }, true);
    // The text is compared whole, so spacing counts. The Frames piece has no line end, and the
    // column heading follows it directly.
    EXPECT_EQ(Dumped,
              "Audio Device Dump ---------------------\n"
              "Test Driver (0)\n"
              "mixer:00033ms (0000,0033,0000,~ 0) | \n"
              "level:00033ms (0000,0033,0000,~ 0) | \n"
              "Frames: 3 Oversamp: 4 Lag: 5"
              "Chan:TYPE: STATE : FORMAT  :PRI :VOL: NAME\n"
              "# 0 :STD :PLAYING:22-16-S* :  50:100:\n"
              "# 1 :USER:PAUSED :11- 8-M +:   7: 50:\n"
              "# 2 :??? :FREE   :22- 4-M* :   0:100:\n"
              "--------------------------------------\n");
    Dumped.clear();
    Audio_Device_Dump(Device, [](const char* line) { Dumped += line; }, false);
    // With false as the last argument the NAME column is left out of the heading.
    EXPECT_NE(Dumped.find("Chan:TYPE: STATE : FORMAT  :PRI :VOL:\n# 0"), std::string::npos);
}

}  // namespace
