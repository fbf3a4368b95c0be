#include <gtest/gtest.h>

#include "audio/audio_buffer.h"
#include "audio/audio_channel.h"
#include "audio/audio_device.h"
#include "audio/audio_engine.h"
#include "audio/audio_level.h"
#include "audio_fixture.h"
#include "game/audio/movie_audio_glue.h"
#include "graphics/movie/movie_audio_hooks.h"
#include "graphics/movie/movie_play_hooks.h"

namespace {

class MovieAudioGlueTest : public ::testing::Test {
protected:
    void SetUp() override { Install_Movie_Audio_Hooks(); }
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

}  // namespace
