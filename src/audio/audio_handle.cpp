#include "audio/audio_handle.h"

// No audio event attaches itself to a handle yet, so a handle's event word
// is never set: stopping only empties it.

void AudioHandle_Init(AudioHandle& handle)
{
    handle.Event = nullptr;
    handle.Generation = 0;
    handle.Definition = nullptr;
    handle.Tag = AudioHandle::MARKER;
}

void AudioHandle_Stop(AudioHandle& handle)
{
    if (handle.Tag != AudioHandle::MARKER) {
        return;
    }
    handle.Event = nullptr;
    handle.Definition = nullptr;
}

void AudioHandle_Stop_Now(AudioHandle& handle)
{
    AudioHandle_Stop(handle);
}

void AudioHandle_Destroy(AudioHandle& handle)
{
    if (handle.Tag != AudioHandle::MARKER) {
        return;
    }
    AudioHandle_Stop_Now(handle);
    handle.Tag = 0;
}
