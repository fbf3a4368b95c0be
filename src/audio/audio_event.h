#pragma once
#include <cstdint>

#include "audio/audio_event_def.h"
#include "audio/audio_level.h"
#include "audio/audio_list.h"

struct AudioBuffer;
struct AudioChannel;
struct AudioDevice;
struct AudioHandle;
struct CachedSample;
struct SampleBank;

// One playing instance of an AudioEventDef. Instances come from slabs of
// AUDIO_EVENT_SLAB records that stay allocated while the system runs, so a
// stale AudioHandle always reads a record and fails its generation test.
constexpr int32_t AUDIO_EVENT_SLAB = 100;

enum : uint32_t {
    AUDIO_EVENT_FINISHED = 0x01,
    // A sample is on the channel.
    AUDIO_EVENT_SAMPLE_ON = 0x02,
    // The first sample has started: the attack is spent.
    AUDIO_EVENT_STARTED = 0x08,
    AUDIO_EVENT_DECAY_TAKEN = 0x10,
    AUDIO_EVENT_STOPPING = 0x20,
    AUDIO_EVENT_STOP_PENDING = 0x40,
    // From a slab added when the first one ran out.
    AUDIO_EVENT_GROWN = 0x80,
};

enum AudioEventState : int32_t {
    AUDIO_EVENT_START = 0,
    AUDIO_EVENT_READY = 1,
    AUDIO_EVENT_DELAY = 2,
    AUDIO_EVENT_PLAYING = 3,
    AUDIO_EVENT_DONE = 4,
};

// The channel hooks change State, PendingGap, NextSample, WakeUp and the
// SAMPLE_ON flag on the audio thread, under the mixer lock: the main thread
// touches them only under it too.
struct AudioEvent {
    AudioNode Node;
    AudioNode LoudnessNode;
    uint32_t Flags;
    int32_t State;
    int32_t StateAfterDelay;
    AudioEventDef* Definition;
    CachedSample* PlayList[AUDIO_EVENT_MAX_SAMPLES];
    int32_t PlayListCount;
    int32_t CurrentEntry;
    AudioChannel* Channel;
    AudioLevelGroup Levels;
    // Non-zero from creation until the instance ends.
    uint32_t Generation;
    uint32_t PendingGap;
    // End of the DELAY; while paused, the time still to wait.
    uint64_t WakeUp;
    AudioBuffer* NextSample;
    int32_t Pitch;
    int32_t VolumeCut;
    int32_t PauseCount;
    int32_t ShufflePool[AUDIO_EVENT_MAX_SAMPLES];
    int32_t ShuffleCount;
    int32_t LoopCounter;
    int32_t Sequence[AUDIO_EVENT_MAX_SAMPLES];
    int32_t SequenceLength;
    int32_t Passes;
    int32_t SequencePosition;
    int32_t ChosenBody;
    AudioHandle* Handle;
};

// Start-up and service (the engine's rows). Init is true when the cache,
// the bank, the device and the first slab all exist.
bool AudioEvent_Init(AudioDevice* device, SampleBank* bank);
void AudioEvent_Shutdown();
void AudioEvent_Update();
void AudioEvent_Stop_All();
void AudioEvent_Pause_All();
void AudioEvent_Resume_All();
// Frees every finished instance.
void AudioEvent_Purge();

// Null when events are off, the system is not ready or the definition is
// disabled.
AudioEvent* AudioEvent_Create(AudioEventDef* def);
// 0..16384: ramps while PLAYING, else jumps.
void AudioEvent_Set_Volume(AudioEvent* event, int32_t volume);
void AudioEvent_Set_Volume_Now(AudioEvent* event, int32_t volume);
void AudioEvent_Set_Pan(AudioEvent* event, int32_t pan);
void AudioEvent_Set_Pan_Now(AudioEvent* event, int32_t pan);
// 16384 units per that many milliseconds on each of the three levels.
void AudioEvent_Set_Ramp_Time(AudioEvent* event, uint64_t milliseconds);
void AudioEvent_Skip_Attack(AudioEvent* event);
// Graceful: the decay (when there is one) follows.
void AudioEvent_Stop(AudioEvent* event);
// Ends it; the next update frees it.
void AudioEvent_Stop_Now(AudioEvent* event);
void AudioEvent_Pause(AudioEvent* event);
void AudioEvent_Resume(AudioEvent* event);
int32_t AudioEvent_Pause_Count(const AudioEvent* event);
AudioEventDef* AudioEvent_Definition(const AudioEvent* event);
bool AudioEvent_Is_Endless(const AudioEvent* event);
const char* AudioEvent_Name(const AudioEvent* event);
// By name, volume 0..256, without a handle.
void AudioEvent_Play_Name(const char* name, int32_t volume);
void AudioEvents_Disable();
void AudioEvents_Enable();
bool AudioEvents_Enabled();
// The sound-effect layer's static-sound counts for the report (current,
// highest); the layer sits above and fills this in.
extern void (*AudioEvent_Static_Counts)(int32_t& count, int32_t& max);
void AudioEvent_Report_Counts(void (*line)(const char* text));
// The live-instance counts the report shows.
int32_t AudioEvent_Live_Count();

// Play lists (the instance's samples, the next one, the start on its
// channel) and the channel's loop, end and release hooks.
void AudioEvent_Load_Samples(AudioEvent* event);
int32_t AudioEvent_Next_Index(AudioEvent* event);
AudioBuffer* AudioEvent_First_Sample(AudioEvent* event);
AudioBuffer* AudioEvent_Next_Sample(AudioEvent* event);
bool AudioEvent_Start_Sample(AudioEvent* event);
void AudioEvent_On_Sample_End(AudioChannel* channel);
void AudioEvent_On_Channel_End(AudioChannel* channel);
void AudioEvent_On_Channel_Stop(AudioChannel* channel);

// Shared by the event system's files: ends an instance (its channel given
// back, its samples unlocked, generation 0) and releases its play list.
void AudioEvent_End(AudioEvent* event);
void AudioEvent_Release_Play_List(AudioEvent* event);
