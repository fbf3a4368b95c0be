/*
 * Asks the installed hook afresh on every call and falls back to a fixed default when its pointer
 * is null, so callers need no check.
 */
#include "graphics/movie/movie_audio_hooks.h"

MovieAudioHooks MovieAudio;

bool Movie_Audio_Available()
{
    return MovieAudio.Audio_Is_Available != nullptr && MovieAudio.Audio_Is_Available();
}

IDirectSound* Movie_Sound_Object()
{
    return MovieAudio.Audio_Get_Sound_Object != nullptr ? MovieAudio.Audio_Get_Sound_Object() : nullptr;
}

float Movie_Voice_Volume()
{
    return MovieAudio.Voice_Volume != nullptr ? MovieAudio.Voice_Volume() : 1.0f;
}
