/*
 * Fills the function pointers through which movie playback and other parts of the program reach
 * sound. One call runs the installers for the engine, sound effect, speech and theme rows, then
 * sets the movie's own pointers, some directly and some through lambdas that supply an object or
 * an argument. Nothing is played here; a pointer has to be set before a movie calls through it.
 */
#include "game/audio/movie_audio_glue.h"

#include "audio/audio_engine.h"
#include "audio/audio_level.h"
#include "audio/audio_stream.h"
#include "audio/ds_driver.h"
#include "game/audio/audio_archive.h"
#include "game/audio/sound_effect_rows.h"
#include "game/audio/speech_rows.h"
#include "game/audio/theme.h"
#include "game/audio/theme_rows.h"
#include "graphics/movie/movie_audio_hooks.h"
#include "graphics/movie/movie_play_hooks.h"
#include "graphics/movie/vqa_glue.h"

void Install_Movie_Audio_Hooks()
{
    Install_Audio_Rows();
    Install_Sound_Effect_Rows();
    Install_Speech_Rows(&MoviePlay);
    Install_Theme_Rows();
    MovieShell.Queue_Song = [](int32_t theme) { Theme.QueueSong(theme); };
    MovieAudio.Audio_Is_Available = Audio_Is_Available;
    MovieAudio.Audio_Get_Sound_Object = Audio_Get_Sound_Object;
    MovieAudio.Volume_To_Attenuation = Volume_To_Attenuation;
    // The fader pointer is read when a movie asks for the fade, so it must be valid then, not yet
    // when the hooks are installed.
    MoviePlay.Fade_Effects_To = [](int32_t level) { AudioLevel_Fade_To(&Audio_Game_Fader->Volume, level); };
    MoviePlay.Fade_Speech_To = [](int32_t level) { AudioLevel_Fade_To(&Audio_Speech_Fader->Volume, level); };
    MoviePlay.Audio_Pause_All = Audio_Pause_All;
    MoviePlay.Audio_Resume_All = Audio_Resume_All;
    MoviePlay.Streams_Hold_All = Streams_Hold_All;
    MoviePlay.Streams_Release_All = Streams_Release_All;
    MoviePlay.Streams_Pause_All = Streams_Pause_All;
    MoviePlay.Streams_Resume_All = Streams_Resume_All;
    MoviePlay.Streams_Fade_All = [](int32_t level) { Streams_Fade_All(level); };
    MoviePlay.Audio_Set_Primary_Format = DS_Set_Output_Format;
    MoviePlay.Audio_Restore_Primary_Format = DS_Restore_Output_Format;
}
