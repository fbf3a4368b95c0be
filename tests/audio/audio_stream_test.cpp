/*
 * Checks streams that play WAV files from an in-memory archive through a ring on the null audio
 * device. Play reads part of the file ahead, Streamer_Pass tops the ring up, and Audio_Thread_Pass
 * moves playback and fades along. The tests advance the output and the clock by hand and watch the
 * bytes left, the flags and the playing state. Sizes follow from bytes a second: 88200 for 22050
 * Hz 16-bit stereo.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_channel.h"
#include "audio/audio_engine.h"
#include "audio/audio_level.h"
#include "audio/audio_ring.h"
#include "audio/audio_stream.h"
#include "audio/wave_header.h"
#include "audio/wave_writer.h"
#include "ds_fixture.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"

namespace {

// A 16-bit PCM WAV file of that many seconds (bytes 1, 2, 3, …).
std::vector<uint8_t> Wave(uint32_t rate, uint16_t channels, uint32_t milliseconds)
{
    // The product comes before the division and reaches 5,292,000,000 for MUSIC.WAV, past 32 bits,
    // so it must start as a size_t. SHORT.WAV gives 22050 × 1 × 2 × 500 / 1000 = 22050 bytes.
    std::vector<uint8_t> data(size_t(rate) * channels * 2 * milliseconds / 1000);
    for (size_t i = 0; i < data.size(); ++i) {
        // Values run from 1 to 251 and are never 0.
        data[i] = uint8_t(1 + i % 251);
    }
    return Build_Wave_Image(WAVE_TAG_PCM, channels, rate, 16, uint16_t(channels * 2), data);
}

// The engine on the null device with the streamer's rows, and an archive
// of WAV files in memory.
class AudioStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rows must be filled before the bank is opened; the check below expects the streamer
        // to be running by then.
        AudioRows.Streamer_Start = [] { Streamer_Start(); };
        AudioRows.Streamer_Stop = Streamer_Stop;
        AudioRows.Streams_Stop_All = Streams_Stop_All;
        ASSERT_TRUE(Audio_Open_Bank(true));
        ASSERT_TRUE(Streamer_Started());
        std::vector<uint8_t> image;
        ASSERT_TRUE(Build_Mix_Image({{"LONG.WAV", Wave(22050, 2, 12000)},
                                     {"SHORT.WAV", Wave(22050, 1, 500)},
                                     {"MUSIC.WAV", Wave(44100, 2, 30000)}},
                                    {}, image));
        Archive = std::make_unique<MixFileClass>("STREAMS.MIX", image, nullptr);
    }
    void TearDown() override
    {
        // The engine goes down first, because its streams may still have files of the archive
        // open.
        Audio_Shutdown();
        Archive.reset();
    }

    AudioStream* Make(uint64_t time = 3000)
    {
        AudioStream* stream = AudioStream_Create(Audio_Get_Device(), time);
        EXPECT_NE(stream, nullptr);
        return stream;
    }

    // Plays output frames (22,050 a second) and runs the audio thread's
    // pass each 33 ms of them.
    void Play_For(uint32_t milliseconds)
    {
        for (uint32_t t = 0; t < milliseconds; t += 33) {
            World.Backend.Advance(22050 * 33 / 1000);
            TestClock::Advance(33);
            Audio_Thread_Pass();
        }
    }

    DSWorld World;
    std::unique_ptr<MixFileClass> Archive;
};

TEST_F(AudioStreamTest, PlaysFromItsRingAndTheStreamerTopsItUp)
{
    AudioStream* stream = Make(3000);
    // A request of 3000 ms still gets a 7000 ms buffer, so the ring below holds 7 × 88200 =
    // 617,400 bytes.
    EXPECT_EQ(stream->BufferTime, 7000u);
    EXPECT_STREQ(AudioStream_Name(stream), "Audio Stream");
    ASSERT_TRUE(AudioStream_Play(stream, "LONG.WAV", true));
    EXPECT_TRUE(AudioStream_Is_Playing(stream));
    EXPECT_EQ(AudioRing_Size(stream->Ring), 88200 * 7);
    // 1,058,400 bytes in the file less the 352,800 read ahead leave 705,600, so the reading flag
    // stays set.
    EXPECT_EQ(stream->BytesLeft, 88200 * 12 - 88200 * 4) << "four seconds read ahead";
    EXPECT_NE(stream->Flags.load() & AUDIO_STREAM_READING, 0u);
    Play_For(1500);
    const int32_t left = stream->BytesLeft;
    Streamer_Pass();
    EXPECT_LT(stream->BytesLeft, left);
    EXPECT_TRUE(AudioStream_Is_Playing(stream));

    // A held stream ignores plays and stops.
    AudioStream_Hold(stream);
    FileClass* file = stream->File;
    EXPECT_FALSE(AudioStream_Play(stream, "SHORT.WAV", true));
    AudioStream_Stop(stream);
    EXPECT_EQ(stream->File, file);
    EXPECT_TRUE(AudioStream_Is_Playing(stream));
    // One hold and two releases: the count must stop at 0, or the stop below would depend on how
    // often the streams were released.
    Streams_Release_All();
    Streams_Release_All();
    EXPECT_EQ(stream->HoldCount, 0);
    AudioStream_Stop(stream);
    EXPECT_FALSE(AudioStream_Is_Playing(stream));
}

TEST_F(AudioStreamTest, ShortFileIsReadWholeAndEndsWithItsTime)
{
    AudioStream* stream = Make();
    ASSERT_TRUE(AudioStream_Play(stream, "SHORT.WAV", true));
    // The half second of sound fits into the first read, so nothing is left and the reading flag
    // is clear.
    EXPECT_EQ(stream->BytesLeft, 0);
    EXPECT_EQ(stream->Flags.load() & AUDIO_STREAM_READING, 0u);
    const int32_t readable = AudioRing_Readable(stream->Ring);
    Streamer_Pass();
    EXPECT_EQ(AudioRing_Readable(stream->Ring), readable) << "nothing more to read";
    const uint64_t started = AudioStream_Time(stream);
    Play_For(3000);
    EXPECT_FALSE(AudioStream_Is_Playing(stream));
    // The clock has moved by about 3000 ms, yet the time stays near the end of the half-second
    // sound. That shows it stops with the stream.
    EXPECT_GT(AudioStream_Time(stream), started + 500) << "the time it ended";
    EXPECT_LT(AudioStream_Time(stream), started + 1500);
}

TEST_F(AudioStreamTest, PausesAndResumesAreCounted)
{
    AudioStream* stream = Make();
    ASSERT_TRUE(AudioStream_Play(stream, "LONG.WAV", true));
    AudioStream_Pause(stream);
    AudioStream_Pause(stream);
    // Two pauses need two resumes; after the first the stream is still paused.
    AudioStream_Resume(stream);
    EXPECT_FALSE(AudioStream_Is_Playing(stream));
    EXPECT_NE(stream->Flags.load() & AUDIO_STREAM_PAUSED, 0u);
    AudioStream_Resume(stream);
    EXPECT_TRUE(AudioStream_Is_Playing(stream));
    EXPECT_TRUE(AudioChannel_Is_Playing(stream->Channel));
}

TEST_F(AudioStreamTest, MusicRingPlaysAFastStereoFile)
{
    AudioStream* stream = Make(20000);
    ASSERT_TRUE(AudioStream_Play(stream, "MUSIC.WAV", true));
    // The longer request of 20000 ms is kept as it is: 20 × 176400 = 3,528,000 bytes.
    EXPECT_EQ(AudioRing_Size(stream->Ring), 176400 * 20);
    Play_For(2000);
    Streamer_Pass();
    EXPECT_TRUE(AudioStream_Is_Playing(stream));
    // The channel takes on the file's rate, though the output runs at 22050 frames a second.
    EXPECT_EQ(DS_State(stream->Channel)->Format.Rate, 44100);
}

TEST_F(AudioStreamTest, RefusesNamesOutsideTheFolderAndMissingFiles)
{
    AudioStream* stream = Make();
    // LONG.WAV exists in the archive, so the names with a path or drive must be refused as they
    // are and not cut down to the bare file name.
    for (const char* name : {"/etc/passwd", "..\\LONG.WAV", "../LONG.WAV", "C:LONG.WAV", "NONE.WAV"}) {
        EXPECT_FALSE(AudioStream_Play(stream, name, false)) << name;
        EXPECT_FALSE(AudioStream_Is_Playing(stream));
    }
    EXPECT_TRUE(AudioStream_Play(stream, "LONG.WAV", false)) << "no loose file: the archive's";
}

TEST_F(AudioStreamTest, WholeSetFades)
{
    AudioStream* stream = Make();
    ASSERT_TRUE(AudioStream_Play(stream, "LONG.WAV", true));
    Streams_Fade_Out_All();
    // No pass has run since the fade began, so the volume cannot have arrived yet.
    EXPECT_FALSE(Streams_Fades_Done());
    Play_For(1100);
    EXPECT_TRUE(Streams_Fades_Done());
    EXPECT_EQ(AudioLevel_Current(&stream->Channel->Own.Volume), 0);
    Streams_Fade_All(8192);
    // The target changes at once, before any update moves the current volume.
    EXPECT_EQ(AudioLevel_Get(&stream->Channel->Own.Volume), 8192);
}

}  // namespace
