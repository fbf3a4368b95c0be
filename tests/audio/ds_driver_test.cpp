/*
 * Tests the DirectSound driver against a null sound device: how levels are converted, how the
 * looping secondary buffer is filled and refilled, and how a channel ends or recovers from a lost
 * buffer. The fixture's world has the threads off, so nothing moves until a test advances the
 * device and runs Audio_Thread_Pass itself. That makes the pass in which a refill, a stop or an
 * end happens part of what is checked. A "frame" in these tests is mostly a quarter of the
 * secondary buffer, not a sample frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_buffer.h"
#include "audio/audio_channel.h"
#include "audio/audio_device.h"
#include "audio/audio_engine.h"
#include "audio/audio_level.h"
#include "audio/ds_driver.h"
#include "audio/ima_adpcm_encoder.h"
#include "ds_fixture.h"

namespace {

// Bytes 1, 2, 3, … (never 0), so that data and silence differ.
std::vector<uint8_t> Pattern(size_t bytes)
{
    std::vector<uint8_t> data(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        // The run of 251 values doesn't divide the driver's frame size, so neighbouring frames
        // differ: byte 11,264, the first of the second mono frame, is 221 and not 1. A frame
        // copied to the wrong place would show.
        data[i] = uint8_t(1 + i % 251);
    }
    return data;
}

// A plain int is enough, since with the threads off the end hook runs on the test's own thread. It
// is global because the hook is a lambda without captures.
int Ends = 0;

class DSDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ends = 0;
        // World is a member and so already built, with the driver and the null backend in place
        // before the bank is opened.
        ASSERT_TRUE(Audio_Open_Bank(true));
        ASSERT_TRUE(Audio_Is_Available());
        Channel = AudioDevice_First_Channel(Audio_Get_Device());
    }

    // The loop count is the number of repeats after the first playing: 0 plays the sample once, 1
    // plays it twice. The result of the start is returned so that a test can also expect a
    // failure.
    int32_t Play(TestSample& sample, int32_t loops = 0)
    {
        AudioChannel_Set_Buffer(Channel, &sample.Buffer);
        Channel->LoopCount = loops;
        Channel->End_Hook = [](AudioChannel*) { ++Ends; };
        return AudioChannel_Start(Channel);
    }

    // Plays that many bytes of a 16-bit mono 22,050 Hz buffer (one sample
    // frame per output frame), then runs a pass.
    void Play_Bytes(uint32_t bytes)
    {
        World.Backend.Advance(bytes / 2);
        Audio_Thread_Pass();
    }

    DSWorld World;
    AudioChannel* Channel = nullptr;
};

// The driver's frame size for 16-bit mono at 22,050 Hz: about a quarter of a second at 44,100
// bytes a second. The secondary buffer holds four of these.
constexpr int32_t MONO_FRAME = 11264;

TEST(DSGeometry, FramesAndLevels)
{
    const AudioFormat mono{AUDIO_FORMAT_KIND, AUDIO_PCM, 22050, 1, 2, 44100, 0, 0};
    const AudioFormat stereo{AUDIO_FORMAT_KIND, AUDIO_PCM, 22050, 2, 2, 88200, 0, 0};
    EXPECT_EQ(DS_Frame_Size(&mono), 11264);
    EXPECT_EQ(DS_Frame_Size(&stereo), 21504);
    // A format with no data rate gives a frame size of 0.
    const AudioFormat silent{AUDIO_FORMAT_KIND, AUDIO_PCM, 0, 1, 2, 0, 0, 0};
    EXPECT_EQ(DS_Frame_Size(&silent), 0);

    // The table runs from 0 to 100 per cent and holds hundredths of a decibel, so half volume is
    // 10 dB down and 0 is DirectSound's full silence at -10000. Volume_To_Attenuation takes 0 to
    // 256 and clamps outside it: 128 is 50 per cent and gives -1000, -5 counts as 0 and 300 as
    // 256.
    EXPECT_EQ(DS_Attenuation[0], -10000);
    EXPECT_EQ(DS_Attenuation[50], -1000);
    EXPECT_EQ(DS_Attenuation[100], 0);
    for (const auto& [volume, attenuation] :
         std::vector<std::pair<int32_t, int32_t>>{{256, 0}, {128, -1000}, {-5, -10000}, {300, 0}, {0, -10000}}) {
        EXPECT_EQ(Volume_To_Attenuation(volume), attenuation) << volume;
    }
}

TEST_F(DSDriverTest, LevelsBecomeVolumePanAndFrequency)
{
    struct Case {
        int32_t volume, pan, rate;
        int32_t attenuation, ds_pan;
        uint32_t frequency;
    };
    // Volume is full at 16384. Pan is centred at 8192, with 0 hard left and 16384 hard right. At
    // 12288 the left side keeps half its level, which is the same 10 dB as half volume, hence a
    // pan of 1000. Rate is a percentage of the sample's own rate, so 50 turns 22050 into 11025.
    const Case cases[] = {
        {16384, 8192, 100, 0, 0, 22050},
        {8192, 0, 100, -1000, -10000, 22050},
        {0, 16384, 50, -10000, 10000, 11025},
        {16384, 12288, 200, 0, 1000, 44100},
    };
    TestSample sample(22050, 1, 2, Pattern(4000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        // Each case starts the channel anew, with its levels set while it is stopped.
        AudioChannel_Stop(Channel);
        AudioLevel_Set(&Channel->Own.Volume, c.volume);
        AudioLevel_Set(&Channel->Own.Pan, c.pan);
        AudioLevel_Set(&Channel->Own.Rate, c.rate);
        ASSERT_EQ(Play(sample), AUDIO_OK);
        IDirectSoundBuffer* buffer = DS_State(Channel)->Buffer;
        // Starting values that no case expects, so a getter that wrote nothing would fail the
        // checks.
        int32_t volume = 1;
        int32_t pan = 1;
        uint32_t frequency = 0;
        ASSERT_EQ(buffer->GetVolume(&volume), DS_OK);
        ASSERT_EQ(buffer->GetPan(&pan), DS_OK);
        ASSERT_EQ(buffer->GetFrequency(&frequency), DS_OK);
        EXPECT_EQ(volume, c.attenuation);
        EXPECT_EQ(pan, c.ds_pan);
        EXPECT_EQ(frequency, c.frequency);
    }
}

TEST_F(DSDriverTest, StartPrefillsAndPassesRefillFrameByFrame)
{
    // Ten frames of data: the start takes four to fill the buffer and leaves six in the source.
    // Each frame boundary the play cursor then crosses lets a pass take one more.
    TestSample sample(22050, 1, 2, Pattern(10 * MONO_FRAME));
    ASSERT_EQ(Play(sample), AUDIO_OK);
    DSChannel* state = DS_State(Channel);
    EXPECT_EQ(state->FrameSize, MONO_FRAME);
    EXPECT_EQ(state->BufferSize, 4 * MONO_FRAME);
    EXPECT_EQ(Buffer_Bytes(Channel), std::vector<uint8_t>(sample.Bytes.begin(), sample.Bytes.begin() + 4 * MONO_FRAME));
    EXPECT_EQ(state->Pending, 4 * MONO_FRAME);

    Play_Bytes(MONO_FRAME / 2);
    EXPECT_EQ(state->SourceLeft, 6 * MONO_FRAME) << "no frame crossed yet";
    // Brings the cursor from the middle of frame 0 exactly to the start of frame 3. Three
    // boundaries are crossed between two passes, and one pass makes up for all of them, taking the
    // source from six frames to three.
    Play_Bytes(3 * MONO_FRAME - MONO_FRAME / 2);
    EXPECT_EQ(state->CurrentFrame, 3);
    EXPECT_EQ(state->SourceLeft, 3 * MONO_FRAME);
    // The cursor wraps to frame 0: one frame crossed.
    Play_Bytes(MONO_FRAME);
    EXPECT_EQ(state->CurrentFrame, 0);
    EXPECT_EQ(state->SourceLeft, 2 * MONO_FRAME);
    EXPECT_EQ(Ends, 0);
}

TEST_F(DSDriverTest, ShortSoundIsFollowedBySilenceAndEndsAtTheNextFrame)
{
    struct Case {
        int32_t bytes_per_sample;
        uint8_t silence;
    };
    // Silence depends on the sample width: 16-bit samples are signed and rest at 0, 8-bit samples
    // are unsigned and rest at 0x80.
    for (const Case c : {Case{2, 0x00}, Case{1, 0x80}}) {
        SCOPED_TRACE(c.bytes_per_sample);
        Ends = 0;
        TestSample sample(22050, 1, c.bytes_per_sample, Pattern(1000));
        ASSERT_EQ(Play(sample), AUDIO_OK);
        DSChannel* state = DS_State(Channel);
        std::vector<uint8_t> expected = sample.Bytes;
        expected.resize(size_t(state->BufferSize), c.silence);
        EXPECT_EQ(Buffer_Bytes(Channel), expected);
        // Pending counts only bytes of sound, not the silence that fills up the rest of the
        // buffer.
        EXPECT_EQ(state->Pending, 1000);

        // Advance counts sample frames while FrameSize is in bytes. For 16-bit mono that is 11264
        // / 2 = 5632, so the steps below stop 10 short of the boundary and then 10 past it. The
        // sound itself is over after 500 sample frames, but the driver only notices at the
        // boundary.
        const uint32_t frame_frames = uint32_t(state->FrameSize / c.bytes_per_sample);
        World.Backend.Advance(frame_frames - 10);
        Audio_Thread_Pass();
        EXPECT_TRUE(AudioChannel_Is_Playing(Channel));
        World.Backend.Advance(20);
        Audio_Thread_Pass();
        EXPECT_TRUE(AudioChannel_Is_Playing(Channel)) << "the buffer stops now, the channel ends next pass";
        EXPECT_EQ(Ends, 0);
        Audio_Thread_Pass();
        EXPECT_FALSE(AudioChannel_Is_Playing(Channel));
        EXPECT_EQ(Ends, 1);
    }
}

TEST_F(DSDriverTest, LoopingAdpcmDecodesItsBlockAgain)
{
    // One 512-byte mono block holds 1,017 samples: one in the 4-byte header and two in each of the
    // other 508 bytes.
    std::vector<int16_t> wave(1017);
    for (size_t i = 0; i < wave.size(); ++i) {
        wave[i] = int16_t((i * 97) % 4000 - 2000);
    }
    std::vector<uint8_t> block;
    ASSERT_TRUE(Encode_IMA_ADPCM(wave.data(), int32_t(wave.size()), 1, 512, block));
    ASSERT_EQ(block.size(), 512u);
    TestSample sample(22050, 1, 2, block, AUDIO_IMA_ADPCM, 512);
    ASSERT_EQ(Play(sample, 1), AUDIO_OK);
    const std::vector<uint8_t> bytes = Buffer_Bytes(Channel);
    const size_t decoded = 1017 * 2;
    // One repeat makes 2 * 2034 = 4068 bytes. Both playings fit in the 45,056-byte buffer, so the
    // start alone decodes the block twice, and the second copy matches only if the decoder was set
    // back at the loop.
    EXPECT_EQ(DS_State(Channel)->Pending, int32_t(2 * decoded));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + decoded, bytes.begin() + decoded));
    EXPECT_TRUE(std::all_of(bytes.begin() + 2 * decoded, bytes.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(DSDriverTest, RestartKeepsTheBufferWhileTheFormatStays)
{
    TestSample first(22050, 1, 2, Pattern(3000));
    // Same format but a different length: the buffer's size follows from the format, so it can be
    // kept. The 44,100 Hz sample after it forces a new one.
    TestSample same(22050, 1, 2, Pattern(5000));
    TestSample faster(44100, 1, 2, Pattern(5000));
    ASSERT_EQ(Play(first), AUDIO_OK);
    EXPECT_TRUE(Channel->BufferRecreated);
    IDirectSoundBuffer* buffer = DS_State(Channel)->Buffer;
    AudioChannel_Stop(Channel);
    ASSERT_EQ(Play(same), AUDIO_OK);
    EXPECT_FALSE(Channel->BufferRecreated);
    EXPECT_EQ(DS_State(Channel)->Buffer, buffer);
    AudioChannel_Stop(Channel);
    ASSERT_EQ(Play(faster), AUDIO_OK);
    EXPECT_TRUE(Channel->BufferRecreated);
    std::vector<std::string> lines;
    // The dump takes a callback without captures, so the lines reach the local vector through a
    // static pointer, set anew on each run.
    static std::vector<std::string>* into;
    into = &lines;
    Audio_Device_Dump(Audio_Get_Device(), [](const char* line) { into->emplace_back(line); }, false);
    ASSERT_GT(lines.size(), 6u);
    EXPECT_NE(lines[6].find("44-16-M*+"), std::string::npos) << lines[6];
}

TEST_F(DSDriverTest, ReservedCompressionFailsToStart)
{
    TestSample sample(22050, 1, 2, Pattern(512), AUDIO_COMPRESSION_RESERVED, 512);
    // The driver's failure comes back from the start itself, and the channel is left stopped, not
    // half started.
    EXPECT_EQ(Play(sample), AUDIO_ERROR_DRIVER);
    EXPECT_FALSE(AudioChannel_Is_Playing(Channel));
}

TEST_F(DSDriverTest, LostBufferIsRestoredAndItsSoundDropped)
{
    TestSample sample(22050, 1, 2, Pattern(10 * MONO_FRAME));
    ASSERT_EQ(Play(sample), AUDIO_OK);
    World.Backend.Lose_Buffers();
    Audio_Thread_Pass();
    EXPECT_TRUE(DSWorld::Logged("Restored buffer\n"));
    // Restoring gives back the memory but not its contents. The six frames still in the source are
    // given up, and -1 marks that, as distinct from a source that has run down to 0. The channel
    // ends in the next pass.
    EXPECT_EQ(DS_State(Channel)->SourceLeft, -1) << "the rest of the source is dropped";
    Audio_Thread_Pass();
    EXPECT_FALSE(AudioChannel_Is_Playing(Channel));
    EXPECT_EQ(Ends, 1);
}

TEST_F(DSDriverTest, BufferThatCannotBeRestoredEndsItsChannel)
{
    TestSample sample(22050, 1, 2, Pattern(10 * MONO_FRAME));
    ASSERT_EQ(Play(sample), AUDIO_OK);
    // With the restore refused, the first pass only logs the failure and the channel still counts
    // as playing; the second pass ends it, so the end hook runs once here too.
    World.Backend.Set_Failing(SoundCall::Restore, true);
    World.Backend.Lose_Buffers();
    Audio_Thread_Pass();
    EXPECT_TRUE(DSWorld::Logged("Failed to restore buffer\n"));
    EXPECT_TRUE(AudioChannel_Is_Playing(Channel));
    Audio_Thread_Pass();
    EXPECT_FALSE(AudioChannel_Is_Playing(Channel));
    EXPECT_EQ(Ends, 1);
    // Lets the device work again before the fixture shuts the engine down.
    World.Backend.Set_Failing(SoundCall::Restore, false);
}

TEST_F(DSDriverTest, PrimaryBufferFollowsFocusAndMovies)
{
    IDirectSoundBuffer* primary = DS_Get_Primary_Buffer();
    ASSERT_NE(primary, nullptr);
    const auto rate = [primary] {
        WAVEFORMATEX format;
        primary->GetFormat(&format, sizeof(format), nullptr);
        return format.nSamplesPerSec;
    };
    const auto playing = [primary] {
        uint32_t status = 0;
        primary->GetStatus(&status);
        return (status & DSBSTATUS_PLAYING) != 0;
    };
    EXPECT_EQ(rate(), 22050u);
    EXPECT_TRUE(playing());
    DS_Stop_Output();
    EXPECT_FALSE(playing());
    // The buffer is lost while output is stopped, so resuming has to restore it before it can
    // play.
    World.Backend.Lose_Buffers();
    DS_Resume_Output();
    EXPECT_TRUE(playing());
    DS_Set_Output_Format(44100, 16, 2);
    EXPECT_EQ(rate(), 44100u);
    DS_Restore_Output_Format();
    EXPECT_EQ(rate(), 22050u);
    EXPECT_EQ(Audio_Get_Sound_Object() != nullptr, true);
}

}  // namespace
