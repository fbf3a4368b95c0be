#pragma once
#include <cstdint>

class IDirectSound;

// What movie sound asks of the audio engine and of the settings, which live
// above this library. The game installs its answers; while a question has
// none, the engine is not available, the voice volume is full (1.0) and no
// attenuation is applied.
struct MovieAudioHooks {
    // The audio engine was initialised.
    bool (*Audio_Is_Available)() = nullptr;
    // The engine's DirectSound object, for buffers and capabilities.
    IDirectSound* (*Audio_Get_Sound_Object)() = nullptr;
    // Volume 0 to 256 into hundredths of a decibel.
    int32_t (*Volume_To_Attenuation)(int32_t volume) = nullptr;
    // The settings' VoiceVolume, 0 to 1.
    float (*Voice_Volume)() = nullptr;
};
extern MovieAudioHooks MovieAudio;

// The answers through the hooks, with the defaults above.
bool Movie_Audio_Available();
IDirectSound* Movie_Sound_Object();
float Movie_Voice_Volume();
