/*
 * Moves volume, rate and pan values toward targets, at once or as timed ramps. The setters leave
 * the current value alone; AudioLevel_Update does the moving, from the clock time since the last
 * stamp, and raises the changed flag that stays up until it is cleared. Groups run the same steps
 * on three levels, and AudioLevelGroup_Combine folds one group's current values into another.
 * Current and target are 16.16 fixed point inside, whole units outside.
 */
#include "audio/audio_level.h"

#include <algorithm>
#include <thread>

#include "audio/audio_engine.h"
#include "audio/audio_timing.h"

namespace {

constexpr auto RELAXED = std::memory_order_relaxed;

constexpr int32_t Fixed(int32_t units)
{
    // Whole units from -32768 to 32767 survive the shift; full volume, 16384, becomes
    // 1,073,741,824.
    return int32_t(uint32_t(units) << 16);
}

constexpr int32_t Whole(int32_t fixed)
{
    return fixed >> 16;
}

void Set_Flags(AudioLevel* level, uint32_t flags)
{
    level->Flags.fetch_or(flags, RELAXED);
}

void Clear_Flags(AudioLevel* level, uint32_t flags)
{
    // One atomic step, so a flag that another thread raises meanwhile is not lost.
    level->Flags.fetch_and(~flags, RELAXED);
}

// Current value after a ramp of `elapsed` ms toward the target.
int32_t Ramp(int32_t current, int32_t target, uint32_t rate, uint64_t elapsed, uint64_t duration)
{
    // Widening keeps the sign, and the unsigned difference still gives the true distance when one
    // value is negative.
    const uint64_t distance = uint64_t(std::max(current, target)) - uint64_t(std::min(current, target));
    // The product is taken in 64 bits and clamped to what is left; a zero
    // duration (a rate over 0 ms) arrives at once.
    uint64_t step = distance;
    if (duration != 0) {
        elapsed = std::min(elapsed, duration);
        step = elapsed > UINT32_MAX ? UINT64_MAX : uint64_t(rate) * elapsed;
    }
    if (step >= distance) {
        return target;
    }
    return target > current ? int32_t(int64_t(current) + int64_t(step)) : int32_t(int64_t(current) - int64_t(step));
}

// Sets dest to value and updates it, as a fold step does.
void Fold(AudioLevel* dest, int32_t value)
{
    AudioLevel_Set(dest, value);
    AudioLevel_Update(dest);
}

}  // namespace

void AudioLevel_Init(AudioLevel* level, int32_t value)
{
    level->Flags.store(AUDIO_LEVEL_JUMP, RELAXED);
    level->Stamp.store(Audio_Clock(), RELAXED);
    level->Duration.store(1000, RELAXED);
    level->Target.store(Fixed(value), RELAXED);
    // 16384 units per 1000 ms.
    level->Rate.store(1073741, RELAXED);
    // Current is not stored above; with the jump flag and target in place, this update copies the
    // target into it.
    AudioLevel_Update(level);
}

void AudioLevel_Set(AudioLevel* level, int32_t value)
{
    Set_Flags(level, AUDIO_LEVEL_JUMP);
    level->Target.store(Fixed(value), RELAXED);
}

void AudioLevel_Snap(AudioLevel* level)
{
    Set_Flags(level, AUDIO_LEVEL_JUMP);
}

void AudioLevel_Fade_To(AudioLevel* level, int32_t value)
{
    Clear_Flags(level, AUDIO_LEVEL_JUMP);
    // The stamp of a resting level is old; without a new one the idle time would count as part of
    // the ramp.
    if (level->Current.load(RELAXED) == level->Target.load(RELAXED)) {
        level->Stamp.store(Audio_Clock(), RELAXED);
    }
    level->Target.store(Fixed(value), RELAXED);
}

void AudioLevel_Fade_Out(AudioLevel* level)
{
    AudioLevel_Fade_To(level, 0);
}

void AudioLevel_Fade_In(AudioLevel* level)
{
    AudioLevel_Fade_To(level, 16384);
}

void AudioLevel_Set_Rate(AudioLevel* level, int32_t units, uint64_t milliseconds)
{
    const uint32_t divisor = uint32_t(milliseconds);
    if (divisor == 0) {
        Set_Flags(level, AUDIO_LEVEL_JUMP);
        // AudioLevel_Fade_To clears the jump flag, but with a zero duration Ramp still arrives at
        // once.
        level->Duration.store(0, RELAXED);
        return;
    }
    // 10 units in 1000 ms give 655,360 / 1000 = 655 fixed-point steps per millisecond.
    level->Rate.store(int32_t((uint32_t(units) << 16) / divisor), RELAXED);
    level->Duration.store(milliseconds, RELAXED);
}

bool AudioLevel_Update(AudioLevel* level)
{
    const int32_t current = level->Current.load(RELAXED);
    const int32_t target = level->Target.load(RELAXED);
    if (current == target) {
        return false;
    }
    if ((level->Flags.load(RELAXED) & AUDIO_LEVEL_JUMP) != 0) {
        // The jump flag stays set after the move, so later targets are jumped to as well until
        // AudioLevel_Fade_To clears it.
        level->Current.store(target, RELAXED);
    } else {
        const uint64_t now = Audio_Clock();
        const uint64_t elapsed = now - level->Stamp.load(RELAXED);
        level->Stamp.store(now, RELAXED);
        level->Current.store(Ramp(current, target, uint32_t(level->Rate.load(RELAXED)), elapsed,
                                  level->Duration.load(RELAXED)),
                             RELAXED);
    }
    Set_Flags(level, AUDIO_LEVEL_CHANGED);
    return true;
}

void AudioLevel_Wait(AudioLevel* level)
{
    // The deadline ends the wait even when nothing updates the level.
    const uint64_t end = Audio_Clock() + level->Duration.load(RELAXED);
    while (AudioLevel_Is_Changing(level) && Audio_Clock() < end) {
        // The audio thread moves the level; this only keeps the game alive.
        if (AudioRows.Call_Back != nullptr) {
            AudioRows.Call_Back();
        } else {
            std::this_thread::yield();
        }
    }
}

bool AudioLevel_Is_Changing(const AudioLevel* level)
{
    return level->Current.load(RELAXED) != level->Target.load(RELAXED);
}

int32_t AudioLevel_Get(const AudioLevel* level)
{
    return Whole(level->Target.load(RELAXED));
}

int32_t AudioLevel_Current(const AudioLevel* level)
{
    return Whole(level->Current.load(RELAXED));
}

bool AudioLevel_Changed(const AudioLevel* level)
{
    return (level->Flags.load(RELAXED) & AUDIO_LEVEL_CHANGED) != 0;
}

void AudioLevelGroup_Init(AudioLevelGroup* group)
{
    AudioLevel_Init(&group->Volume, 16384);
    AudioLevel_Init(&group->Rate, 100);
    AudioLevel_Init(&group->Pan, 8192);
    AudioLevel_Set_Rate(&group->Rate, 10, 1000);
    AudioLevel_Set_Rate(&group->Volume, 16384, 1000);
    AudioLevel_Set_Rate(&group->Pan, 16384, 1000);
    AudioLevel_Set(&group->Volume, 16384);
}

void AudioLevelGroup_Update(AudioLevelGroup* group)
{
    AudioLevel_Update(&group->Volume);
    AudioLevel_Update(&group->Rate);
    AudioLevel_Update(&group->Pan);
}

bool AudioLevelGroup_Changed(const AudioLevelGroup* group)
{
    return AudioLevel_Changed(&group->Volume) || AudioLevel_Changed(&group->Rate) ||
           AudioLevel_Changed(&group->Pan);
}

void AudioLevelGroup_Clear_Changed(AudioLevelGroup* group)
{
    Clear_Flags(&group->Volume, AUDIO_LEVEL_CHANGED);
    Clear_Flags(&group->Rate, AUDIO_LEVEL_CHANGED);
    Clear_Flags(&group->Pan, AUDIO_LEVEL_CHANGED);
}

void AudioLevelGroup_Combine(AudioLevelGroup* dest, AudioLevelGroup* src)
{
    // Half volume on half volume: 8192 * 8192 >> 14 = 4096.
    Fold(&dest->Volume,
         int32_t((int64_t(AudioLevel_Current(&dest->Volume)) * AudioLevel_Current(&src->Volume)) >> 14));
    Fold(&dest->Rate, int32_t(int64_t(AudioLevel_Current(&dest->Rate)) * AudioLevel_Current(&src->Rate) / 100));
    const int32_t offset = AudioLevel_Current(&src->Pan) - 8192;
    if (offset == 0) {
        // A centred source adds nothing, so dest's pan keeps its own target and any ramp toward
        // it.
        AudioLevel_Update(&dest->Pan);
    } else {
        // 12288 with an offset of 6144 would be 18432 and is held at 16384.
        Fold(&dest->Pan, std::clamp(AudioLevel_Current(&dest->Pan) + offset, 0, 16384));
    }
}

int32_t AudioLevelGroup_Scale_Rate(const AudioLevelGroup* group, int32_t value)
{
    // At 150 percent, 22,050 becomes 33,075; the product is taken in 64 bits before the division.
    return int32_t(int64_t(AudioLevel_Current(&group->Rate)) * value / 100);
}
