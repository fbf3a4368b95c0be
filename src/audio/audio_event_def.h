#pragma once
#include <cstdint>

#include "audio/audio_level.h"
#include "audio/audio_list.h"

// A sound effect of the event system: up to 32 samples of the main bank and
// the rules for playing them. Made by name, filled by the sound-effect layer
// (samples, volume, volume shift, minimum volume, priority, attack, decay,
// control, type, limit, loop, range, delay, pitch shift, then
// AudioEventDef_Validate), and kept until AudioEvent_Shutdown.
constexpr int32_t AUDIO_EVENT_MAX_SAMPLES = 32;
constexpr int32_t AUDIO_EVENT_NAME_LENGTH = 32;

// Control flags.
enum : uint32_t {
    AUDIO_CONTROL_LOOP = 0x01,
    AUDIO_CONTROL_RANDOM = 0x02,
    AUDIO_CONTROL_ALL = 0x04,
    AUDIO_CONTROL_PREDELAY = 0x08,
    AUDIO_CONTROL_INTERRUPT = 0x10,
    AUDIO_CONTROL_ATTACK = 0x20,
    AUDIO_CONTROL_DECAY = 0x40,
    AUDIO_CONTROL_AMBIENT = 0x80,
};

// Type flags: stored for the sound-effect layer, which reads a few of them.
enum : uint32_t {
    AUDIO_TYPE_NORMAL = 0,
    AUDIO_TYPE_VIOLENT = 0x0001,
    AUDIO_TYPE_MOVEMENT = 0x0002,
    AUDIO_TYPE_QUIET = 0x0004,
    AUDIO_TYPE_LOUD = 0x0008,
    AUDIO_TYPE_GLOBAL = 0x0010,
    AUDIO_TYPE_SCREEN = 0x0020,
    AUDIO_TYPE_LOCAL = 0x0040,
    AUDIO_TYPE_PLAYER = 0x0080,
    AUDIO_TYPE_NOISE_SHY = 0x0100,
    AUDIO_TYPE_GUN_SHY = 0x0200,
    AUDIO_TYPE_UNSHROUD = 0x0400,
    AUDIO_TYPE_SHROUD = 0x0800,
    AUDIO_TYPE_AMBIENT = 0x1000,
};

// Gapless play lists when the delay minimum is at most this.
constexpr int32_t AUDIO_GAPLESS_DELAY = 32;

struct AudioEventDef {
    AudioNode Node;
    int32_t Enabled;
    uint32_t Control;
    uint32_t Type;
    AudioLevel Volume;
    int32_t Priority;
    int32_t ActiveCount;
    // Instances at once; 0 for no limit.
    int32_t Limit;
    // Passes of a LOOP event; 0 for endless.
    int32_t LoopCount;
    int32_t Range;
    float MinVolume;
    int32_t DelayMin;
    int32_t DelayMax;
    int32_t PitchShiftMin;
    int32_t PitchShiftMax;
    int32_t VolumeShift;
    char Name[AUDIO_EVENT_NAME_LENGTH];
    // The update's live instances, loudest first (the limit rule).
    AudioList Loudness;
    uint32_t LoudnessStamp;
    uint32_t BucketStamp;
    int32_t BucketPriority;
    AudioNode BucketNode;
    uint32_t BucketVolume;
    int32_t Samples[AUDIO_EVENT_MAX_SAMPLES];
    int32_t SampleCount;
    int32_t AttackCount;
    int32_t DecayCount;
};

// A keyword table ends with an entry whose keyword is null.
struct AudioEventKeyword {
    const char* Keyword;
    uint32_t Value;
};
extern const AudioEventKeyword AudioEventPriority[];
extern const AudioEventKeyword AudioEventControl[];
extern const AudioEventKeyword AudioEventType[];

// False (and value 2, NORMAL) for an unknown keyword.
bool AudioEvent_Parse_Priority(const char* keyword, int32_t& value);
// OR the keyword's flag into flags; false, flags unchanged, when unknown. A
// type keyword with a bit of 0x60 first clears 0x60 and one with a bit of
// 0x0C00 clears 0x0C00: SCREEN and LOCAL replace each other, and so do
// SHROUD and UNSHROUD.
bool AudioEvent_Parse_Control(uint32_t& flags, const char* keyword);
bool AudioEvent_Parse_Type(uint32_t& flags, const char* keyword);

// Null while the event system is not initialised. Names fold case.
AudioEventDef* AudioEventDef_Find_Or_Create(const char* name);
AudioEventDef* AudioEventDef_Find(const char* name);
// False only when 32 samples are there. Leading "$" and "#" are not part of
// the name; a name the bank lacks logs "Missing sample %s" and disables the
// definition.
bool AudioEventDef_Add_Sample(AudioEventDef* def, const char* name);
void AudioEventDef_Set_Volume(AudioEventDef* def, int32_t volume);
// Also: attack count 0 without ATTACK, at least 1 with it; decay likewise.
void AudioEventDef_Set_Control(AudioEventDef* def, uint32_t flags);
void AudioEventDef_Set_Attack(AudioEventDef* def, int32_t count);
void AudioEventDef_Set_Decay(AudioEventDef* def, int32_t count);
void AudioEventDef_Set_Priority(AudioEventDef* def, int32_t priority);
void AudioEventDef_Set_Type(AudioEventDef* def, uint32_t flags);
void AudioEventDef_Set_Limit(AudioEventDef* def, int32_t limit);
void AudioEventDef_Set_Range(AudioEventDef* def, int32_t range);
void AudioEventDef_Set_Min_Volume(AudioEventDef* def, float volume);
void AudioEventDef_Set_Loop(AudioEventDef* def, int32_t count);
void AudioEventDef_Set_Delay(AudioEventDef* def, int32_t min, int32_t max);
void AudioEventDef_Set_Frequency_Shift(AudioEventDef* def, int32_t min, int32_t max);
// Clamped to 0..100.
void AudioEventDef_Set_Volume_Shift(AudioEventDef* def, int32_t percent);
// After the setters: attack and decay counts within 0..samples with their
// sum no more than the samples, delays not negative, each pair in order,
// and no pitch that would stop the sound (at least 1% of its rate). True
// when something changed; one log line names the sound.
bool AudioEventDef_Validate(AudioEventDef* def);

// LOOP with a loop count of 0.
bool AudioEventDef_Is_Endless(const AudioEventDef* def);
int32_t AudioEventDef_Range(const AudioEventDef* def);
float AudioEventDef_Min_Volume(const AudioEventDef* def);
uint32_t AudioEventDef_Type(const AudioEventDef* def);
const char* AudioEventDef_Name(const AudioEventDef* def);
