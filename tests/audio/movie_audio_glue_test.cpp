/*
 * Checks that movie playback can drive the audio engine through two global tables of function
 * pointers, MovieAudio and MoviePlay, which Install_Movie_Audio_Hooks fills. A test calls a hook
 * and then reads the engine's own state, such as fader levels, channels, streams or the primary
 * buffer, to see that the call arrived. One fixture runs the engine on a test driver without bank
 * or streams, the other on the DirectSound driver with a real archive. Both reset the tables
 * afterwards, because they outlive a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_buffer.h"
#include "audio/audio_channel.h"
#include "audio/audio_device.h"
#include "audio/audio_engine.h"
#include "audio/audio_level.h"
#include "audio/audio_stream.h"
#include "audio/ds_driver.h"
#include "audio/sample_bank.h"
#include "audio/sample_bank_writer.h"
#include "audio/wave_header.h"
#include "audio/wave_writer.h"
#include "audio_fixture.h"
#include "ds_fixture.h"
#include "game/audio/audio_archive.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/temp_folder.h"
#include "game/audio/movie_audio_glue.h"
#include "graphics/movie/movie_audio_hooks.h"
#include "graphics/movie/movie_play_hooks.h"

namespace {

class MovieAudioGlueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Install_Movie_Audio_Hooks();
        // This test's engine plays on the test driver, without bank or streams.
        AudioRows = AudioEngineRows{};
        // The rows must be in place before Audio_Open_Bank. The reset above clears what an earlier
        // test left, so the driver is the one row set here.
        AudioRows.Output_Driver = &TestDriver::Desc;
    }
    void TearDown() override
    {
        MovieAudio = MovieAudioHooks{};
        MoviePlay = MoviePlayHooks{};
    }
    AudioWorld World;
};

TEST_F(MovieAudioGlueTest, MoviesAskTheEngine)
{
    EXPECT_FALSE(Movie_Audio_Available()) << "not started";
    ASSERT_TRUE(Audio_Open_Bank(true));
    EXPECT_TRUE(Movie_Audio_Available());

    MoviePlay.Fade_Effects_To(8192);
    MoviePlay.Fade_Speech_To(4096);
    EXPECT_EQ(AudioLevel_Get(&Audio_Game_Fader->Volume), 8192);
    EXPECT_EQ(AudioLevel_Get(&Audio_Speech_Fader->Volume), 4096);
    // A fade sets the target that AudioLevel_Get returns, while AudioLevel_Current moves when the
    // group is updated. From 16384 towards 8192, 250 ms bring it down by 4096 to 12288, half of
    // the way.
    EXPECT_EQ(AudioLevel_Current(&Audio_Game_Fader->Volume), 16384) << "a fade, not a jump";
    TestClock::Advance(250);
    AudioLevelGroup_Update(Audio_Game_Fader);
    EXPECT_EQ(AudioLevel_Current(&Audio_Game_Fader->Volume), 12288);
    EXPECT_EQ(AudioLevel_Get(&Audio_Music_Fader->Volume), 16384) << "music is not faded";

    uint8_t bytes[8] = {};
    AudioBuffer buffer;
    AudioBuffer_Init(&buffer);
    buffer.Data = bytes;
    buffer.ByteCount = sizeof(bytes);
    AudioChannel* channel = AudioDevice_First_Channel(Audio_Get_Device());
    AudioChannel_Set_Buffer(channel, &buffer);
    ASSERT_EQ(AudioChannel_Start(channel), AUDIO_OK);
    MoviePlay.Audio_Pause_All();
    EXPECT_FALSE(AudioChannel_Is_Playing(channel));
    MoviePlay.Audio_Resume_All();
    EXPECT_TRUE(AudioChannel_Is_Playing(channel));
}

// "AUDIO.MIX" with a bank "audio" of one sample and a WAV file, as members
// of a cached archive in the folder.
std::unique_ptr<MixFileClass> Audio_Archive(const TempFolder& folder)
{
    SampleBankSample sample;
    sample.Name = "Beep";
    sample.Flags = SAMPLE_16BIT;
    sample.Data.assign(4000, 7);
    std::vector<uint8_t> index;
    std::vector<uint8_t> data;
    // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void.
    EXPECT_TRUE(Write_Sample_Bank({sample}, 0, index, data));
    std::vector<uint8_t> audio;
    // The bank lies two levels deep: its index and data are members of AUDIO.MIX, which is itself
    // a member of OUTER.MIX.
    EXPECT_TRUE(Build_Mix_Image({{"audio.idx", index}, {"audio.bag", data}}, {}, audio));
    // Stereo 16-bit sound at 22,050 Hz takes 22050 * 4 = 88200 bytes a second, so this is six
    // seconds.
    const std::vector<uint8_t> wave(88200 * 6, 5);
    const std::string path = folder / "OUTER.MIX";
    EXPECT_TRUE(Write_Mix_File(
        path.c_str(), {{"AUDIO.MIX", audio}, {"SPEECH.WAV", Build_Wave_Image(WAVE_TAG_PCM, 2, 22050, 16, 4, wave)}},
        {}));
    auto archive = std::make_unique<MixFileClass>(path.c_str(), nullptr);
    EXPECT_TRUE(archive->Cache());
    return archive;
}

// The program's rows over the null sound device.
class SoundRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Install_Movie_Audio_Hooks();
        Outer = Audio_Archive(Folder);
    }
    void TearDown() override
    {
        // The engine goes down while Outer still exists, because its bank was opened from that
        // archive. A test may already have shut it down, so this can be the second call.
        Audio_Shutdown();
        MovieAudio = MovieAudioHooks{};
        MoviePlay = MoviePlayHooks{};
    }
    DSWorld World;
    TempFolder Folder;
    // Members are destroyed in reverse order, so the archive is gone before the folder that holds
    // its file.
    std::unique_ptr<MixFileClass> Outer;
};

TEST_F(SoundRowsTest, StartUpOpensDeviceBankAndStreamer)
{
    EXPECT_TRUE(Audio_Missing_Rows().size() < 20u);
    for (const char* row : Audio_Missing_Rows()) {
        const std::string name(row);
        // rfind with position 0 can match at the start alone, so this is a prefix test. Rows
        // outside these groups may not be missing.
        EXPECT_TRUE(name.rfind("AudioEvent_", 0) == 0 || name.rfind("VocClass_", 0) == 0 ||
                    name.rfind("VoxClass_", 0) == 0 || name == "ThemeClass_AI")
            << name;
    }
    ASSERT_TRUE(Audio_Open_Bank(true));
    ASSERT_TRUE(Audio_Is_Available());
    EXPECT_EQ(AudioDevice_Channel_Count(Audio_Get_Device()), 16);
    EXPECT_STREQ(Audio_Get_Device()->Driver->Desc->Name, "Direct Sound Driver V2.0");
    ASSERT_NE(Audio_Mix_Archive, nullptr);
    ASSERT_NE(Audio_Bank, nullptr);
    EXPECT_EQ(SampleBank_Find(Audio_Bank, "BEEP"), 0);
    EXPECT_TRUE(Streamer_Started());

    Audio_Suspend_Output();
    uint32_t status = 0;
    DS_Get_Primary_Buffer()->GetStatus(&status);
    EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
    Audio_Resume_Output();
    DS_Get_Primary_Buffer()->GetStatus(&status);
    EXPECT_NE(status & DSBSTATUS_PLAYING, 0u);

    Audio_Shutdown();
    EXPECT_FALSE(Audio_Is_Available());
    EXPECT_EQ(Audio_Bank, nullptr);
    EXPECT_EQ(Audio_Mix_Archive, nullptr);
    EXPECT_FALSE(Streamer_Started());
    EXPECT_EQ(AudioThread.Device.load(), nullptr);
}

TEST_F(SoundRowsTest, WithoutASoundDeviceNothingOpens)
{
    Set_Sound_Backend(nullptr);
    // Opening reports success even without a device, so a caller has to ask Audio_Is_Available to
    // learn whether there is sound.
    EXPECT_TRUE(Audio_Open_Bank(true));
    EXPECT_FALSE(Audio_Is_Available());
    EXPECT_EQ(Audio_Bank, nullptr);
    EXPECT_EQ(Audio_Mix_Archive, nullptr);
    EXPECT_EQ(Audio_Get_Sound_Object(), nullptr);
    EXPECT_TRUE(DSWorld::Logged("Unable to open the DirectSound device\n"));
}

TEST_F(SoundRowsTest, MoviesReachTheDriverAndTheStreams)
{
    ASSERT_TRUE(Audio_Open_Bank(true));
    EXPECT_EQ(MovieAudio.Audio_Get_Sound_Object(), Audio_Get_Sound_Object());
    EXPECT_NE(Movie_Sound_Object(), nullptr);
    // DirectSound counts volume in hundredths of a decibel, so -1000 is 10 dB down.
    EXPECT_EQ(MovieAudio.Volume_To_Attenuation(128), -1000);

    AudioStream* stream = AudioStream_Create(Audio_Get_Device(), 7000);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(AudioStream_Play(stream, "SPEECH.WAV", true));
    MoviePlay.Streams_Hold_All();
    EXPECT_EQ(stream->HoldCount, 1);
    MoviePlay.Streams_Pause_All();
    EXPECT_FALSE(AudioStream_Is_Playing(stream));
    MoviePlay.Streams_Resume_All();
    EXPECT_TRUE(AudioStream_Is_Playing(stream));
    MoviePlay.Streams_Fade_All(0);
    // This reads the target of the fade, so the clock need not move first.
    EXPECT_EQ(AudioLevel_Get(&stream->Channel->Own.Volume), 0);
    MoviePlay.Streams_Release_All();
    EXPECT_EQ(stream->HoldCount, 0);

    // Asks the primary buffer itself, so the test sees what reached DirectSound and not a value
    // the engine remembers.
    const auto rate = [] {
        WAVEFORMATEX format;
        DS_Get_Primary_Buffer()->GetFormat(&format, sizeof(format), nullptr);
        return format.nSamplesPerSec;
    };
    MoviePlay.Audio_Set_Primary_Format(44100, 16, 2);
    EXPECT_EQ(rate(), 44100u);
    MoviePlay.Audio_Restore_Primary_Format();
    EXPECT_EQ(rate(), 22050u);
}

}  // namespace
