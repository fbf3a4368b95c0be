#pragma once

// The machine's sound output the program's DirectSound stand-in plays
// through; only the program links it (tools and tests keep their own).
enum class SoundDeviceKind {
    // SDL's audio: heard on a desktop, silent but pulling in real time
    // under SDL_AUDIODRIVER=dummy.
    SDL,
    // No device: the play cursors follow the program's millisecond clock.
    NULL_CLOCKED,
};

// Sets the stand-in's backend; call before the audio engine opens. When
// SDL's audio cannot open, the engine runs without a device.
void Install_Sound_Device(SoundDeviceKind kind);
// NULL_CLOCKED when the environment's XE_SOUND is "null", else SDL.
SoundDeviceKind Sound_Device_From_Environment();
