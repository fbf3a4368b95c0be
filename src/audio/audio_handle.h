#pragma once
#include <cstdint>

struct AudioEvent;
struct AudioEventDef;

// What a game object holds of a sound it plays: the instance, the generation
// the instance had when it was attached, and the definition. An instance that
// ends or is reused gets a new generation, so an old handle no longer names
// it; instance records stay allocated while the event system runs, so the
// comparison always reads one. Operations on a handle whose tag is not the
// marker do nothing, and after the event system shuts down every handle but
// Init and Attach does nothing too. Handles are never saved.
//
// An endless sound lives only while the handle it was attached to still names
// it, and it reads that handle by address: a handle going out of scope lets
// its sound forget the address, so the sound ends instead of reading a dead
// handle. Copies are not attached.
struct AudioHandle {
    static constexpr uint32_t MARKER = 0x48414E44;  // "HAND"

    AudioHandle() = default;
    AudioHandle(const AudioHandle&) = default;
    AudioHandle& operator=(const AudioHandle&) = default;
    ~AudioHandle();

    AudioEvent* Event = nullptr;
    uint32_t Generation = 0;
    AudioEventDef* Definition = nullptr;
    uint32_t Tag = 0;
};

// Empty, with the marker set.
void AudioHandle_Init(AudioHandle& handle);
// Holds the event (or none) and the definition (the event's own when none is
// given); the event remembers the handle's address.
void AudioHandle_Attach(AudioHandle& handle, AudioEvent* event, AudioEventDef* definition);
// The instance while the handle still names it; a stale one is forgotten.
AudioEvent* AudioHandle_Get_Event(AudioHandle& handle);
AudioEventDef* AudioHandle_Get_Definition(const AudioHandle& handle);
bool AudioHandle_Is_Playing(AudioHandle& handle);
// Let the sound end gracefully; the handle is empty after it.
void AudioHandle_Stop(AudioHandle& handle);
// End the sound at once; the handle is empty after it.
void AudioHandle_Stop_Now(AudioHandle& handle);
// As Stop and Stop_Now, but a sound that ends by itself is left playing and
// held (only the definition is forgotten).
void AudioHandle_Stop_Looping(AudioHandle& handle);
void AudioHandle_Stop_Looping_Now(AudioHandle& handle);
// As Stop_Now, and the marker goes too.
void AudioHandle_Destroy(AudioHandle& handle);
