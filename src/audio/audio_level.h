#pragma once
#include <atomic>
#include <cstdint>

// Flags of AudioLevel.
enum : uint32_t {
    // The next update sets the current value to the target at once.
    AUDIO_LEVEL_JUMP = 0x1,
    // Set by every update that moved the level; cleared by whoever applied
    // it.
    AUDIO_LEVEL_CHANGED = 0x2,
};

// One ramped value in 16.16 fixed point. The operations take and return
// whole units. The main thread sets targets, flags and rates while the audio
// thread updates the level, so every field is atomic (relaxed: a change
// takes effect at the next update, on whichever thread it runs).
struct AudioLevel {
    std::atomic<uint32_t> Flags;
    std::atomic<int32_t> Current;
    std::atomic<int32_t> Target;
    // Change per millisecond of a ramp; an unsigned quantity.
    std::atomic<int32_t> Rate;
    // The longest time one update accounts for, and the longest
    // AudioLevel_Wait waits (ms).
    std::atomic<uint64_t> Duration;
    // Audio-clock time of the last moving update, or of the start of a ramp.
    std::atomic<uint64_t> Stamp;
};

// Volume 0..16384 (16384 full), rate in percent of a sample's own rate, pan
// 0 (left) .. 8192 (centre) .. 16384 (right). Where one level is wanted, a
// group's Volume stands for the group.
struct AudioLevelGroup {
    AudioLevel Volume;
    AudioLevel Rate;
    AudioLevel Pan;
};

// At v at once, with a ramp of 16384 units a second.
void AudioLevel_Init(AudioLevel* level, int32_t value);
// Jumps to v at the next update.
void AudioLevel_Set(AudioLevel* level, int32_t value);
void AudioLevel_Snap(AudioLevel* level);
// Ramps to v. A level at rest starts its ramp now; a moving one keeps its
// stamp, so the ramp goes on from its last update.
void AudioLevel_Fade_To(AudioLevel* level, int32_t value);
void AudioLevel_Fade_Out(AudioLevel* level);
void AudioLevel_Fade_In(AudioLevel* level);
// A ramp moves units in milliseconds. 0 ms (in its low word) makes the level
// jump.
void AudioLevel_Set_Rate(AudioLevel* level, int32_t units, uint64_t milliseconds);
// Moves the level toward its target by the time since its stamp (at most one
// duration); true when it moved.
bool AudioLevel_Update(AudioLevel* level);
// Runs the idle callback until the level arrives or one duration has passed.
void AudioLevel_Wait(AudioLevel* level);
bool AudioLevel_Is_Changing(const AudioLevel* level);
// The target (not the current value).
int32_t AudioLevel_Get(const AudioLevel* level);
// The current value in whole units.
int32_t AudioLevel_Current(const AudioLevel* level);
bool AudioLevel_Changed(const AudioLevel* level);

// Volume 16384, rate 100, pan 8192; the rate ramps 10 units a second, volume
// and pan 16384.
void AudioLevelGroup_Init(AudioLevelGroup* group);
void AudioLevelGroup_Update(AudioLevelGroup* group);
bool AudioLevelGroup_Changed(const AudioLevelGroup* group);
void AudioLevelGroup_Clear_Changed(AudioLevelGroup* group);
// Folds src into dest: volumes multiply in 16384ths, rates in hundredths
// (each truncated), pan offsets from the centre add up, clamped to 0..16384.
void AudioLevelGroup_Combine(AudioLevelGroup* dest, AudioLevelGroup* src);
// A sample's own rate scaled by the group's current rate percentage.
int32_t AudioLevelGroup_Scale_Rate(const AudioLevelGroup* group, int32_t value);
