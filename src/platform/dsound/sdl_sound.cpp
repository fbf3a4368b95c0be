/*
 * Lets SDL's audio thread pull stereo frames from the mixer through a static callback. Start sets
 * Mixer before the device exists and Stop clears it only after the device is closed, so no
 * callback meets a null mixer.
 */
#include "platform/dsound/sdl_sound.h"

#include <SDL2/SDL.h>

SdlSoundBackend::SdlSoundBackend(uint32_t rate, uint16_t frames, bool emulated)
    : Rate(rate), Frames(frames), EmulatedDriver(emulated)
{
}

SdlSoundBackend::~SdlSoundBackend()
{
    Stop();
}

void SdlSoundBackend::Callback(void* user, uint8_t* stream, int bytes)
{
    auto* self = static_cast<SdlSoundBackend*>(user);
    // Stereo 16-bit frames are 4 bytes; the stream is suitably aligned.
    self->Mixer->Mix(reinterpret_cast<int16_t*>(stream), uint32_t(bytes) / 4);
}

bool SdlSoundBackend::Start(SoundMixer& mixer)
{
    if (Device != 0) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = int(Rate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = uint16_t(Frames);
    want.callback = &SdlSoundBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    Mixer = &mixer;
    // Only rate and buffer size may differ from the request; SDL converts the rest, which keeps
    // Callback's 4-byte frames true.
    const int changes = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
    if (device == 0) {
        Mixer = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Device = device;
    // Devices open paused, so the granted values are in place before the first callback.
    Rate = uint32_t(have.freq);
    Frames = have.samples;
    SDL_PauseAudioDevice(Device, 0);
    return true;
}

void SdlSoundBackend::Stop()
{
    if (Device == 0) {
        return;
    }
    // Waits for a running callback to finish.
    SDL_CloseAudioDevice(Device);
    Device = 0;
    Mixer = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
