#pragma once
#include <cstdint>

struct AudioEvent;
struct AudioEventDef;

// What a game object holds of a sound it plays: the instance, the generation
// the instance had when it was attached, and the definition. An instance that
// ends or is reused gets a new generation, so an old handle no longer names
// it. Operations on a handle whose tag is not the marker do nothing.
struct AudioHandle {
    static constexpr uint32_t MARKER = 0x48414E44;  // "HAND"

    AudioEvent* Event = nullptr;
    uint32_t Generation = 0;
    AudioEventDef* Definition = nullptr;
    uint32_t Tag = 0;
};

// Empty, with the marker set.
void AudioHandle_Init(AudioHandle& handle);
// Let the sound end gracefully; the handle is empty after it.
void AudioHandle_Stop(AudioHandle& handle);
// End the sound at once; the handle is empty after it.
void AudioHandle_Stop_Now(AudioHandle& handle);
// As Stop_Now, and the marker goes too.
void AudioHandle_Destroy(AudioHandle& handle);
