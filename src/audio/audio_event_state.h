#pragma once
#include <cstdint>

#include "audio/audio_level.h"
#include "audio/audio_list.h"
#include "foundation/random.h"

struct AudioDevice;
struct AudioEvent;
struct SampleBank;
struct SampleCache;

// The event system's module state, shared by its definitions, instances,
// play lists and handles (not for use outside them).
struct AudioEventModule {
    AudioList Definitions;
    AudioList Instances;
    AudioDevice* Device = nullptr;
    SampleBank* Bank = nullptr;
    SampleCache* Cache = nullptr;
    AudioLevelGroup Master;
    // The priority buckets: 7 rows of 10 volume tenths.
    AudioList Buckets[70];
    int32_t LiveCount = 0;
    int32_t MaxCount = 0;
    uint32_t NextGeneration = 1;
    uint32_t LoudnessStamp = 0;
    uint32_t BucketStamp = 0;
    // The last AudioEvent_Load_Samples left a sample out: the cache was
    // full or the sample unreadable.
    bool LoadFailed = false;
    bool InUpdate = false;
    bool Initialised = false;
    bool Ready = false;
    bool Enabled = true;
    // Drawn on the main thread and by the hooks on the audio thread, always
    // under the mixer lock; never part of the game's synchronised state.
    R250RandomClass Random{0};
};
extern AudioEventModule AudioEvents;

// random(a, b) of the event system, both bounds included.
int32_t AudioEvent_Random(int32_t a, int32_t b);

// The device's mixer lock (re-entrant) for a scope; nothing without a
// device or channel.
class AudioMixerLock {
public:
    AudioMixerLock();
    ~AudioMixerLock();
    AudioMixerLock(const AudioMixerLock&) = delete;
    AudioMixerLock& operator=(const AudioMixerLock&) = delete;

private:
    struct AudioChannel* Channel;
};
