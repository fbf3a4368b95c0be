/*
 * Runs the audio engine with real threads and checks that play, pause, stop and shutdown hold up
 * while other threads work on the same state. The first two tests drive the passes from their own
 * std::threads over a null device moved by hand, so the interleaving varies from run to run and
 * the checks are mostly on the state at the end. The last two let the engine run its own threads
 * and poll for progress under a deadline. In all of them the world is set up first, then the rows
 * or backend are changed, and only then is the bank opened.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "audio/audio_channel.h"
#include "audio/audio_device.h"
#include "audio/audio_engine.h"
#include "audio/audio_stream.h"
#include "audio/ds_driver.h"
#include "audio/wave_header.h"
#include "audio/wave_writer.h"
#include "ds_fixture.h"
#include "event_fixture.h"
#include "audio/audio_handle.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "platform/dsound/sdl_sound.h"

namespace {

std::unique_ptr<MixFileClass> Wave_Archive()
{
    // Ten seconds of sound: 22,050 sample frames a second at 4 bytes each (stereo, 16-bit) is
    // 88,200 bytes a second.
    std::vector<uint8_t> data(88200 * 10);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = uint8_t(i);
    }
    std::vector<uint8_t> image;
    EXPECT_TRUE(Build_Mix_Image({{"TALK.WAV", Build_Wave_Image(WAVE_TAG_PCM, 2, 22050, 16, 4, data)}}, {}, image));
    return std::make_unique<MixFileClass>("THREADS.MIX", image, nullptr);
}

void Install_Stream_Rows()
{
    // Must run after a DSWorld is built, since its constructor resets AudioRows, and before
    // Audio_Open_Bank in these tests.
    AudioRows.Streamer_Start = [] { Streamer_Start(); };
    AudioRows.Streamer_Stop = Streamer_Stop;
    AudioRows.Streams_Stop_All = Streams_Stop_All;
}

bool Wait_Until(const std::function<bool()>& done)
{
    // The deadline uses the steady clock because TestClock only moves when a test moves it. The
    // condition is tested before the deadline, so one that already holds succeeds without a sleep.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The main thread plays, pauses and stops a stream while one thread runs
// the streamer's passes and another plays the device and runs the audio
// thread's passes.
TEST(AudioThreads, MainStreamerAndAudioThreadShareAStream)
{
    DSWorld world;
    Install_Stream_Rows();
    ASSERT_TRUE(Audio_Open_Bank(true));
    std::unique_ptr<MixFileClass> archive = Wave_Archive();
    AudioStream* stream = AudioStream_Create(Audio_Get_Device(), 7000);
    ASSERT_NE(stream, nullptr);
    std::atomic<bool> done{false};
    std::thread streamer([&done] {
        while (!done.load()) {
            Streamer_Pass();
            std::this_thread::yield();
        }
    });
    std::thread mixer([&done, &world] {
        while (!done.load()) {
            // 2,205 sample frames at 22,050 Hz are 100 ms, the same step the program clock takes
            // on the next line, so device and clock stay together.
            world.Backend.Advance(2205);
            TestClock::Advance(100);
            Audio_Thread_Pass();
        }
    });
    for (int round = 0; round < 30; ++round) {
        // EXPECT and not ASSERT: an early return here would destroy two joinable threads, which
        // ends the whole program.
        EXPECT_TRUE(AudioStream_Play(stream, "TALK.WAV", true));
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        AudioStream_Pause(stream);
        AudioStream_Resume(stream);
        Streams_Fade_All(8192);
        AudioStream_Stop(stream);
    }
    done.store(true);
    // Both threads are joined before the shutdown, so no pass can run while the engine is being
    // taken down.
    streamer.join();
    mixer.join();
    EXPECT_FALSE(AudioStream_Is_Playing(stream));
    Audio_Shutdown();
}

// The audio thread's hooks move instances on (gaps, next samples, the end
// of a sample) while the main thread updates, pauses and stops them: every
// access on both sides is under the mixer lock.
TEST(AudioThreads, EventHooksAndTheUpdateShareInstances)
{
    EventWorld world({"b1", "b2", "d1"}, 441);
    ASSERT_TRUE(world.Ready);
    AudioEventDef* drip = EventWorld::Define("Drip", {"b1", "b2", "d1"},
                                             AUDIO_CONTROL_ALL | AUDIO_CONTROL_RANDOM | AUDIO_CONTROL_DECAY);
    AudioEventDef_Set_Delay(drip, 0, 60);
    AudioEventDef* spaced = EventWorld::Define("Spaced", {"b1", "b2"}, AUDIO_CONTROL_LOOP | AUDIO_CONTROL_RANDOM);
    AudioEventDef_Set_Delay(spaced, 40, 80);
    std::atomic<bool> done{false};
    std::thread mixer([&done, &world] {
        while (!done.load()) {
            // 441 sample frames are 20 ms at 22,050 Hz, matching the clock step below.
            world.World.Backend.Advance(441);
            TestClock::Advance(20);
            Audio_Thread_Pass();
        }
    });
    AudioHandle handle;
    AudioHandle_Init(handle);
    for (int round = 0; round < 200; ++round) {
        // Each group of ten rounds creates both events in its first round and stops the handle in
        // its last. Only the "Spaced" event is attached to the handle; "Drip" is left to the hooks
        // and to the final AudioEvent_Stop_All.
        if (round % 10 == 0) {
            AudioEvent_Create(drip);
            AudioHandle_Attach(handle, AudioEvent_Create(spaced), nullptr);
        }
        AudioEvent_Update();
        // Rounds 3, 10, 17 and so on. Seven and ten share no factor, so the pause falls at a
        // different place in the create and stop cycle each time.
        if (round % 7 == 3) {
            AudioEvent_Pause_All();
            AudioEvent_Resume_All();
        }
        if (round % 10 == 9) {
            AudioHandle_Stop(handle);
        }
        std::this_thread::yield();
    }
    done.store(true);
    mixer.join();
    AudioEvent_Stop_All();
    EXPECT_EQ(AudioEvent_Live_Count(), 0);
}

// With their own threads the driver and the streamer start with the engine
// and end with it.
TEST(AudioThreads, ThreadsRunFromStartUpToShutDown)
{
    DSWorld world(true);
    Install_Stream_Rows();
    // Nothing in this test calls Advance, so the device has to move on its own.
    world.Backend.Set_Clocked(true);
    ASSERT_TRUE(Audio_Open_Bank(true));
    ASSERT_TRUE(Audio_Is_Available());
    std::unique_ptr<MixFileClass> archive = Wave_Archive();
    AudioStream* stream = AudioStream_Create(Audio_Get_Device(), 7000);
    ASSERT_TRUE(AudioStream_Play(stream, "TALK.WAV", true));
    EXPECT_TRUE(Wait_Until([] { return AudioThread.Running.load() && AudioThread.Passes.load() > 2; }));
    EXPECT_TRUE(Wait_Until([] { return Streamer_Passes() > 0; }));
    // Shut down explicitly while the archive is still alive. The world's destructor shuts down
    // too, but it runs after the archive, declared later, is gone.
    Audio_Shutdown();
    EXPECT_TRUE(AudioThread.Exited.load());
    EXPECT_FALSE(AudioThread.Thread.Is_Running());
    EXPECT_FALSE(Streamer_Started());
}

// Through SDL's silent driver the audio thread plays a sound to its end.
TEST(AudioThreads, SdlDevicePlaysAChannelToItsEnd)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Declared before the world so that it outlives it: the world's destructor shuts the engine
    // down and only then takes the backend away.
    SdlSoundBackend sdl(22050, 512);
    DSWorld world(true);
    // Replaces the null backend that the world's constructor has just installed, before the bank
    // is opened on it.
    Set_Sound_Backend(&sdl);
    ASSERT_TRUE(Audio_Open_Bank(true));
    ASSERT_TRUE(Audio_Is_Available());
    // 4,410 bytes of 16-bit mono are 2,205 sample frames, or 100 ms, far inside the ten seconds
    // Wait_Until allows.
    TestSample sample(22050, 1, 2, std::vector<uint8_t>(4410, 3));
    AudioChannel* channel = AudioDevice_First_Channel(Audio_Get_Device());
    // Static because the hook is a lambda without captures, and atomic because the audio thread
    // raises it while this thread polls. A static outlives the test, hence the reset to 0 for a
    // repeated run.
    static std::atomic<int> ends;
    ends = 0;
    AudioChannel_Set_Buffer(channel, &sample.Buffer);
    channel->End_Hook = [](AudioChannel*) { ++ends; };
    {
        // The audio thread is already running, so the start is made under the channel's lock.
        AudioChannel_Lock(channel);
        ASSERT_EQ(AudioChannel_Start(channel), AUDIO_OK);
        AudioChannel_Unlock(channel);
    }
    EXPECT_TRUE(Wait_Until([] { return ends.load() == 1; }));
    EXPECT_FALSE(AudioChannel_Is_Playing(channel));
    Audio_Shutdown();
}

}  // namespace
