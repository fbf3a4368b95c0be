#pragma once
#include <cstdint>

#include "platform/dsound/sound_backend.h"

// The sound device through SDL2's audio: stereo signed 16-bit output whose
// callback, on SDL's audio thread, mixes every playing buffer. Runs with
// SDL's dummy driver too.
class SdlSoundBackend : public SoundBackend {
public:
    // The rate and callback size asked for; SDL may give others.
    explicit SdlSoundBackend(uint32_t rate = 44100, uint16_t frames = 1024, bool emulated = false);
    ~SdlSoundBackend() override;
    SdlSoundBackend(const SdlSoundBackend&) = delete;
    SdlSoundBackend& operator=(const SdlSoundBackend&) = delete;

    // Opens SDL's audio and an output device; false (with nothing held) when
    // it cannot.
    bool Start(SoundMixer& mixer) override;
    void Stop() override;
    // The device's rate while started; the rate asked for otherwise.
    uint32_t Output_Rate() override { return Rate; }
    // One callback's worth.
    uint32_t Write_Lead() override { return Frames; }
    bool Emulated() override { return EmulatedDriver; }
    uint32_t Loss_Count() override { return 0; }

private:
    static void Callback(void* user, uint8_t* stream, int bytes);

    uint32_t Rate;
    uint32_t Frames;
    bool EmulatedDriver;
    uint32_t Device = 0;
    SoundMixer* Mixer = nullptr;
};
