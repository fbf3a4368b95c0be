/*
 * Drives the movie sound handler against a null sound device, a clock set by hand and timer events
 * stepped by hand, so that playback runs sample by sample without real time. The fixture plays the
 * part of the movie player: its Get_Block makes numbered blocks and its Block_Done notes which
 * were finished. Tests open and start a stream, alternate Play, which moves the device, with Step,
 * which runs the timer event, and compare the samples heard and the clock. The last two tests use
 * a real player and a second thread.
 */
#include <gtest/gtest.h>

#include <deque>
#include <thread>
#include <vector>

#include "foundation/clock.h"
#include "graphics/movie/movie_audio_hooks.h"
#include "graphics/movie/vqa/player_helpers.h"
#include "graphics/movie/vq_audio_handler.h"
#include "graphics/movie/vqa/vqa_player.h"
#include "graphics/movie/vqa/vqa_result.h"
#include "platform/dsound/dsound.h"
#include "platform/dsound/null_sound.h"
#include "platform/win32/mm_timer.h"

namespace {

// 600 Hz 16-bit mono: a block of 10 samples is one tick of sound, and the
// device plays one sample per frame.
constexpr uint16_t RATE = 600;
// In bytes: 20 bytes are 10 samples of 16 bits, so the sound buffer's two halves last 10 frames
// each.
constexpr int32_t BLOCK = 20;
constexpr int32_t HALF_FRAMES = BLOCK / 2;

// The hooks and stream callbacks are functions without captures, so they reach the running test
// through the static Current. It is set first in SetUp, before anything can call them.
class VQAudioHandler : public ::testing::Test {
protected:
    void SetUp() override
    {
        Current = this;
        // The program's own timer-period holder may already hold a period.
        PeriodsBefore = Timer_Period_Requests();
        Msec = 1000;
        Set_Clock_Source([] { return Msec; });
        // Timer events now fire only when a test steps them, which makes the order of feeding and
        // playing exact.
        Set_Timer_Events_Manual(true);
        Device.Rate = RATE;
        // The backend is in place before the DirectSound object is created, and TearDown removes
        // it only after releasing that object.
        Set_Sound_Backend(&Device);
        ASSERT_EQ(DirectSoundCreate(nullptr, &Sound, nullptr), DS_OK);
        Available = true;
        VoiceVolume = 1.0f;
        Attenuations.clear();
        MovieAudio.Audio_Is_Available = [] { return Available; };
        MovieAudio.Audio_Get_Sound_Object = [] { return Current->Sound; };
        // Notes each volume asked for. Attenuations are in hundredths of a decibel, so anything
        // under 255 becomes -2000, or 20 dB down.
        MovieAudio.Volume_To_Attenuation = [](int32_t volume) {
            Current->Attenuations.push_back(volume);
            return volume >= 255 ? 0 : -2000;
        };
        MovieAudio.Voice_Volume = [] { return VoiceVolume; };
        Player.Header.FrameRate = 15;
        Player.Config.SoundBlockSize = BLOCK;
        Player.Config.LatencyAdjust = 9;
    }

    void TearDown() override
    {
        // Closing comes first, while the hooks and the device still exist, and runs even if the
        // test has already closed its stream. The two checks after it show that no timer event or
        // timer period was left behind.
        Ahandle_Handler(&Player, VQA_SOUND_CLOSE, 0, 0);
        EXPECT_EQ(Timer_Event_Count(), 0u);
        EXPECT_EQ(Timer_Period_Requests(), PeriodsBefore);
        MovieAudio = MovieAudioHooks();
        Sound->Release();
        Set_Sound_Backend(nullptr);
        Set_Timer_Events_Manual(false);
        Set_Clock_Source(nullptr);
    }

    // The record is a local copy whose address is good only during this call, so the handler
    // cannot go on using the pointer afterwards.
    intptr_t Open(VQASoundStream record, intptr_t size = sizeof(VQASoundStream))
    {
        return Ahandle_Handler(&Player, VQA_SOUND_OPEN, reinterpret_cast<intptr_t>(&record), size);
    }

    // A failed ASSERT here leaves only this helper; the test that called it goes on.
    void Open_And_Start()
    {
        ASSERT_EQ(Open(Record), VQAERR_NONE);
        ASSERT_EQ(Ahandle_Handler(&Player, VQA_SOUND_START, 0, 0), VQAERR_NONE);
    }

    // The event is looked up at each step, because a stream opened again gets a timer event of its
    // own.
    static void Step() { ASSERT_TRUE(Step_Timer_Event(Ahandle_Timer_Event())); }

    // Plays frames; the left samples heard.
    std::vector<int16_t> Play(uint32_t frames)
    {
        Device.Advance(frames);
        std::vector<int16_t> left;
        // The mixed output is interleaved stereo, so the even indices are the left channel.
        for (size_t i = 0; i < Device.Mixed.size(); i += 2) {
            left.push_back(Device.Mixed[i]);
        }
        return left;
    }

    static std::vector<int16_t> Samples(int16_t value, size_t count) { return std::vector<int16_t>(count, value); }

    // Block n holds the samples 1000 × (n + 1).
    static int32_t Get_Block(VQAPlayer* player)
    {
        auto& blocks = Current->Blocks;
        // Worked out before the block is added, so the first block holds 1000 and the second 2000.
        // Past 32 blocks the value no longer fits 16 bits; the tests that compare samples stay far
        // below that.
        const auto value = int16_t(1000 * (blocks.size() + 1));
        blocks.emplace_back();
        for (int32_t i = 0; i < BLOCK / 2; ++i) {
            Append_LE16(blocks.back(), uint16_t(value));
        }
        // The block is delivered by a nested call: the handler is still waiting in Get_Block when
        // VQA_SOUND_BLOCK arrives. The size returned afterwards reports the delivery.
        Ahandle_Handler(player, VQA_SOUND_BLOCK, reinterpret_cast<intptr_t>(blocks.back().data()), BLOCK);
        return BLOCK;
    }

    static int32_t Block_Done(VQAPlayer* /*player*/, const void* data)
    {
        // The handler gives back only the address, so the block's number is found by comparing
        // pointers. Done thus lists the blocks in the order they were finished.
        auto& blocks = Current->Blocks;
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i].data() == data) {
                Current->Done.push_back(int(i));
            }
        }
        return VQAERR_NONE;
    }

    // Underruns as the player's ring counts them.
    void Make_Underruns(int count)
    {
        // The ring is empty after Attach, so each Get_Block finds no sound and counts one
        // underrun. The memory belongs to the fixture because the ring goes on using it after this
        // method returns.
        RingData.assign(2 * BLOCK, 0);
        RingExtra.assign(size_t(VQASoundRing::Extra_Bytes(2, BLOCK, 100)), 0);
        Player.Ring.Attach(RingData.data(), 2, BLOCK, RingExtra.data(), 100);
        for (int i = 0; i < count; ++i) {
            Player.Ring.Get_Block();
        }
    }

    static inline VQAudioHandler* Current = nullptr;
    static inline uint32_t Msec = 0;
    static inline bool Available = true;
    static inline float VoiceVolume = 1.0f;

    NullSoundBackend Device;
    IDirectSound* Sound = nullptr;
    VQAPlayer Player;
    VQASoundStream Record{RATE, 1, 16, 0, Get_Block, Block_Done};
    // A deque leaves its elements in place when it grows, so addresses given to the handler stay
    // valid until Block_Done compares them.
    std::deque<std::vector<uint8_t>> Blocks;
    std::vector<int> Done;
    std::vector<int32_t> Attenuations;
    uint32_t PeriodsBefore = 0;
    std::vector<uint8_t> RingData;
    std::vector<uint8_t> RingExtra;
};

TEST_F(VQAudioHandler, OpensOneStreamOfAFormatItCanTime)
{
    // Without sound the program's clock stands in.
    EXPECT_EQ(Ahandle_Handler(&Player, VQA_SOUND_NONE, 0, 0), VQAERR_NONE);
    EXPECT_EQ(Player.Config.ClockReader, Ahandle_Plain_Clock);
    EXPECT_EQ(Player.Config.ClockRate, 60);

    struct Case {
        const char* name;
        VQASoundStream record;
        intptr_t size;
        uint8_t frame_rate;
    };
    // Each case spoils one thing and leaves the rest valid, so a refusal can be put down to that
    // one value.
    const Case refused[] = {
        {"a 32-bit record size", Record, 16, 15},
        {"no sound rate", {0, 1, 16, 0, Get_Block, Block_Done}, sizeof(VQASoundStream), 15},
        {"samples under a byte", {RATE, 1, 4, 0, Get_Block, Block_Done}, sizeof(VQASoundStream), 15},
        {"no channels", {RATE, 0, 16, 0, Get_Block, Block_Done}, sizeof(VQASoundStream), 15},
        {"no frame rate", Record, sizeof(VQASoundStream), 0},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        Player.Header.FrameRate = c.frame_rate;
        EXPECT_EQ(Open(c.record, c.size), VQAERR_AUDIO_STREAM);
    }
    Player.Header.FrameRate = 15;
    Available = false;
    EXPECT_EQ(Open(Record), VQAERR_AUDIO_STREAM);
    Available = true;
    // A stream whose timer cannot be had leaves the slot free.
    Set_Timer_Events_Refused(true);
    EXPECT_EQ(Open(Record), VQAERR_AUDIO_STREAM);
    Set_Timer_Events_Refused(false);
    // The refused open has to give back the timer period it may have asked for.
    EXPECT_EQ(Timer_Period_Requests(), PeriodsBefore);

    ASSERT_EQ(Open(Record), VQAERR_NONE);
    EXPECT_NE(Ahandle_Timer_Event(), 0u);
    EXPECT_EQ(Player.Config.LatencyAdjust, 0) << "a driver that is not emulated needs no latency adjustment";
    EXPECT_EQ(Open(Record), VQAERR_AUDIO_STREAM) << "one stream at a time";
    ASSERT_EQ(Ahandle_Handler(&Player, VQA_SOUND_CLOSE, 0, 0), VQAERR_NONE);
    EXPECT_EQ(Ahandle_Timer_Event(), 0u);

    Device.EmulatedDriver = true;
    // The earlier open set the adjustment to 0 in the player's settings, so it must be set again
    // to show that an emulated driver keeps it.
    Player.Config.LatencyAdjust = 9;
    ASSERT_EQ(Open(Record), VQAERR_NONE);
    EXPECT_EQ(Player.Config.LatencyAdjust, 9);
}

// The device always takes 600 frames a second, so a faster stream uses up more samples per frame.
// At 600 Hz, 12 frames give 10 samples of the first block and 2 of the second. At 30 frames a
// second the rate doubles: each block lasts 5 frames and the buffer then wraps to the first. A
// forced 300 Hz uses only 6 samples and overrides the frame rate.
TEST_F(VQAudioHandler, PlaybackRateFollowsTheFrameRateInForce)
{
    struct Case {
        const char* name;
        int32_t forced_rate;
        int32_t frame_rate;
        size_t second_block_samples;  // of the first 12 heard
    };
    const Case cases[] = {
        {"the header's frame rate", -1, -1, 2},
        {"twice the header's frame rate", -1, 30, 5},
        {"a forced rate of half", RATE / 2, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player.Config.ForcedSoundRate = c.forced_rate;
        Player.Config.FrameRate = c.frame_rate;
        // The previous stream is closed by now, so its blocks can go; numbering starts again and
        // 2000 marks the second block once more.
        Blocks.clear();
        Open_And_Start();
        const std::vector<int16_t> heard = Play(12);
        EXPECT_EQ(size_t(std::count(heard.begin(), heard.end(), 2000)), c.second_block_samples);
        Ahandle_Handler(&Player, VQA_SOUND_CLOSE, 0, 0);
    }
}

TEST_F(VQAudioHandler, TimerFeedsEachHalfOnceItHasPlayed)
{
    Open_And_Start();
    // Starting fills both halves at once, before any timer event.
    EXPECT_EQ(Blocks.size(), 2u);
    // Both block slots are full: a further block is refused.
    const uint8_t extra[BLOCK] = {};
    EXPECT_EQ(Ahandle_Handler(&Player, VQA_SOUND_BLOCK, reinterpret_cast<intptr_t>(extra), BLOCK),
              VQAERR_AUDIO_STREAM);

    Step();
    EXPECT_EQ(Blocks.size(), 2u) << "nothing played yet";
    EXPECT_EQ(Play(HALF_FRAMES), Samples(1000, HALF_FRAMES));
    // The first half has been played, so its block is reported done and the third block takes its
    // place while the second half plays.
    Step();
    EXPECT_EQ(Done, std::vector<int>{0});
    EXPECT_EQ(Blocks.size(), 3u);
    Step();
    EXPECT_EQ(Blocks.size(), 3u) << "the new block waits for its half";

    EXPECT_EQ(Play(HALF_FRAMES), Samples(2000, HALF_FRAMES));
    Step();
    EXPECT_EQ(Done, (std::vector<int>{0, 1}));
    // No step is needed between these two: the first half already holds 3000 and the second 4000.
    EXPECT_EQ(Play(HALF_FRAMES), Samples(3000, HALF_FRAMES));
    EXPECT_EQ(Play(HALF_FRAMES), Samples(4000, HALF_FRAMES));
}

TEST_F(VQAudioHandler, AStreamStartedAgainPlaysItsFirstBlockFirst)
{
    Open_And_Start();
    Play(HALF_FRAMES);
    Step();
    ASSERT_EQ(Blocks.size(), 3u);
    // Stopped midway, with the next block due in the second half.
    ASSERT_EQ(Ahandle_Handler(&Player, VQA_SOUND_STOP, 0, 0), VQAERR_NONE);
    ASSERT_EQ(Ahandle_Handler(&Player, VQA_SOUND_START, 0, 0), VQAERR_NONE);
    ASSERT_EQ(Blocks.size(), 5u);
    // The restart asks for two fresh blocks. The third block, 3000, was waiting when the stream
    // stopped and is never heard.
    EXPECT_EQ(Play(HALF_FRAMES), Samples(4000, HALF_FRAMES));
    EXPECT_EQ(Play(HALF_FRAMES), Samples(5000, HALF_FRAMES));
}

// The buffer's position is turned into ticks of 1/60 second: 10 samples at 600 Hz are one tick.
// Feeding a block alone must not move the clock.
TEST_F(VQAudioHandler, ClockCountsTheSoundPlayed)
{
    Open_And_Start();
    EXPECT_EQ(Ahandle_Clock(&Player), 0u);
    Play(HALF_FRAMES);
    EXPECT_EQ(Ahandle_Clock(&Player), 1u);
    Step();
    EXPECT_EQ(Ahandle_Clock(&Player), 1u);
    Play(HALF_FRAMES);
    EXPECT_EQ(Ahandle_Clock(&Player), 2u);

    // A cursor that does not move leaves the program's clock to go on.
    Msec += 500;
    // 500 ms of the program's clock are 500 * 60 / 1000 = 30 ticks on top of the 2 played.
    EXPECT_EQ(Ahandle_Clock(&Player), 2u + 30u);
    Step();
    Play(HALF_FRAMES);
    // Once the cursor moves again the sound alone counts: three halves played are 3 ticks, and the
    // 30 added meanwhile are gone.
    EXPECT_EQ(Ahandle_Clock(&Player), 3u);

    // The latency adjustment comes off, down to 0.
    Player.Config.LatencyAdjust = 1;
    Step();
    Play(HALF_FRAMES);
    // Four halves played less 1 give 3. Next, five less 10 must stop at 0, since an unsigned clock
    // would wrap to a huge time.
    EXPECT_EQ(Ahandle_Clock(&Player), 3u);
    Player.Config.LatencyAdjust = 10;
    Step();
    Play(HALF_FRAMES);
    EXPECT_EQ(Ahandle_Clock(&Player), 0u);
}

// Two underruns of one block each stand for 2 ticks of silence. They come off the sound played
// without going below 0: 0, 1, 2, 3 and 4 ticks played read as 0, 0, 0, 1 and 2.
TEST_F(VQAudioHandler, SilenceForWantOfSoundIsNoMovieTime)
{
    Open_And_Start();
    // The two priming blocks were silence.
    Make_Underruns(2);
    std::vector<uint32_t> times;
    for (int i = 0; i < 4; ++i) {
        times.push_back(Ahandle_Clock(&Player));
        Play(HALF_FRAMES);
        Step();
    }
    times.push_back(Ahandle_Clock(&Player));
    EXPECT_EQ(times, (std::vector<uint32_t>{0, 0, 0, 1, 2}));
}

TEST_F(VQAudioHandler, PausedClockStandsStillAndResumesWithoutThePause)
{
    Open_And_Start();
    Play(HALF_FRAMES);
    ASSERT_EQ(Ahandle_Clock(&Player), 1u);
    ASSERT_EQ(Ahandle_Handler(&Player, VQA_SOUND_PAUSE, 0, 0), VQAERR_NONE);
    Msec += 1000;
    // The device runs on through the pause but hears only silence, and the second that passes is
    // not counted either.
    EXPECT_EQ(Play(HALF_FRAMES), Samples(0, HALF_FRAMES));
    EXPECT_EQ(Ahandle_Clock(&Player), 1u);
    EXPECT_EQ(Ahandle_Clock(&Player), 1u);

    ASSERT_EQ(Ahandle_Handler(&Player, VQA_SOUND_START, 0, 0), VQAERR_NONE);
    EXPECT_EQ(Blocks.size(), 2u) << "a resume makes no new buffer";
    EXPECT_EQ(Ahandle_Clock(&Player), 1u);
    Msec += 100;
    // 100 ms are 6 ticks, counted from the resume, not from the pause.
    EXPECT_EQ(Ahandle_Clock(&Player), 1u + 6u);

    // Op 8 resumes as well, and pauses add up.
    ASSERT_EQ(Ahandle_Handler(&Player, VQA_SOUND_PAUSE, 0, 0), VQAERR_NONE);
    Msec += 1000;
    ASSERT_EQ(Ahandle_Handler(&Player, AHANDLE_OP_RESUME, 0, 0), VQAERR_NONE);
    Msec += 50;
    EXPECT_EQ(Ahandle_Clock(&Player), 1u + 6u + 3u);
    // The second block is heard from its first sample, so neither pause lost any sound.
    EXPECT_EQ(Play(HALF_FRAMES), Samples(2000, HALF_FRAMES));
}

TEST_F(VQAudioHandler, VoiceVolumeChangesWithTheNextBlock)
{
    Open_And_Start();
    ASSERT_FALSE(Attenuations.empty());
    EXPECT_EQ(Attenuations.back(), 255);
    const size_t asked = Attenuations.size();
    VoiceVolume = 0.5f;
    EXPECT_EQ(Play(HALF_FRAMES), Samples(1000, HALF_FRAMES));
    EXPECT_EQ(Attenuations.size(), asked);
    Step();
    EXPECT_EQ(Attenuations.size(), asked + 1);
    // 0.5 * 255 is 127.5, cut to 127. The volume is asked for again when the timer feeds a block,
    // not while the buffer merely plays.
    EXPECT_EQ(Attenuations.back(), 127);
    // 20 dB down.
    EXPECT_EQ(Play(HALF_FRAMES), Samples(200, HALF_FRAMES));
}

// Block 2000 is never heard: after the loss the buffer plays from its start with the next block,
// 3000, and goes on to 4000. The steps in between must not refill a half that has yet to play.
TEST_F(VQAudioHandler, LostBufferRestartsFromItsStart)
{
    Open_And_Start();
    Play(HALF_FRAMES / 2);
    Device.Lose_Buffers();
    Step();
    EXPECT_EQ(Done, std::vector<int>{0});
    ASSERT_EQ(Blocks.size(), 3u);
    // The first half is refilled at once, the second while the first plays.
    Step();
    EXPECT_EQ(Play(HALF_FRAMES / 2), Samples(3000, HALF_FRAMES / 2));
    Step();
    ASSERT_EQ(Blocks.size(), 4u);
    EXPECT_EQ(Play(HALF_FRAMES / 2), Samples(3000, HALF_FRAMES / 2));
    EXPECT_EQ(Play(HALF_FRAMES), Samples(4000, HALF_FRAMES));
}

TEST_F(VQAudioHandler, AMoviesSoundReachesTheBufferAndDrivesItsClock)
{
    // 8-bit mono at 600 Hz, one block of 40 bytes a frame.
    SolidMovie movie;
    movie.Frames = 12;
    movie.Rate = RATE;
    // 600 samples a second at 15 frames a second are 40 a frame, so sound and picture have the
    // same length.
    movie.SoundBytes = 40;
    PlayerHarness h(movie.Bytes_Of());
    h.Settings.Options = VQAOPT_SOUND;
    // Replaces the harness's recording handler and its hand-moved clock with the pair under test.
    h.Settings.SoundHandler = Ahandle_Handler;
    h.Settings.ClockReader = Ahandle_Clock;
    h.Settings.SoundBlockSize = 40;
    ASSERT_EQ(h.Open(), VQAERR_NONE);
    VQA_Play(h.Player, 1);
    ASSERT_NE(Ahandle_Timer_Event(), 0u);

    std::vector<int16_t> heard;
    // 8 rounds of 20 samples play four blocks of 40. In each round the timer feeds the buffer
    // before the player runs again and loads more sound.
    for (int i = 0; i < 8; ++i) {
        const std::vector<int16_t> part = Play(20);
        heard.insert(heard.end(), part.begin(), part.end());
        Step();
        VQA_Play(h.Player, 0);
    }
    std::vector<int16_t> expected;
    for (int frame = 0; frame < 4; ++frame) {
        // Unsigned 8-bit sound has its zero at 128: frame 0 holds the byte 1, which becomes (1 -
        // 128) * 256 = -32512.
        const std::vector<int16_t> block = Samples(int16_t((frame + 1 - 128) * 256), 40);
        expected.insert(expected.end(), block.begin(), block.end());
    }
    EXPECT_EQ(heard, expected);
    // 160 samples at 600 Hz.
    EXPECT_EQ(Ahandle_Clock(h.Player), 16u);
}

// The timer's thread feeds while the player's thread reads the clock,
// pauses and resumes (run under ThreadSanitizer).
TEST_F(VQAudioHandler, TimerAndPlayerThreadsShareTheStream)
{
    Open_And_Start();
    // Taken once, before the thread starts; pausing and resuming keep the same event.
    const uint32_t timer = Ahandle_Timer_Event();
    std::thread device([&] {
        for (int i = 0; i < 300; ++i) {
            // 3 frames are less than the 10 of a half, so many steps find nothing to feed and
            // overlap with the other thread in different states.
            Device.Advance(3);
            Step_Timer_Event(timer);
        }
    });
    for (int i = 0; i < 300; ++i) {
        Ahandle_Clock(&Player);
        if (i % 50 == 0) {
            Ahandle_Handler(&Player, VQA_SOUND_PAUSE, 0, 0);
            Ahandle_Handler(&Player, VQA_SOUND_START, 0, 0);
        }
    }
    // Blocks grows on the timer's thread, so it may be read here only after the join.
    device.join();
    EXPECT_GT(Blocks.size(), 2u);
}

}  // namespace
