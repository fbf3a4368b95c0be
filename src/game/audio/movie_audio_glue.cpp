#include "game/audio/movie_audio_glue.h"

#include "audio/audio_engine.h"
#include "audio/audio_level.h"
#include "graphics/movie/movie_audio_hooks.h"
#include "graphics/movie/movie_play_hooks.h"

void Install_Movie_Audio_Hooks()
{
    MovieAudio.Audio_Is_Available = Audio_Is_Available;
    MoviePlay.Fade_Effects_To = [](int32_t level) { AudioLevel_Fade_To(&Audio_Game_Fader->Volume, level); };
    MoviePlay.Fade_Speech_To = [](int32_t level) { AudioLevel_Fade_To(&Audio_Speech_Fader->Volume, level); };
    MoviePlay.Audio_Pause_All = Audio_Pause_All;
    MoviePlay.Audio_Resume_All = Audio_Resume_All;
}
