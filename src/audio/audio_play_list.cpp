/*
 * Chooses the samples of a sound instance and carries it from one to the next.
 * AudioEvent_Load_Samples locks cached samples into the play list: a gapless definition keeps its
 * set and draws from it through the shuffle pool, others get their next sample from the sequence
 * at each load. AudioEvent_First_Sample picks from the loaded list, and AudioEvent_Start_Sample
 * hands NextSample to the channel. After that the sample-end hook selects what follows or notes a
 * gap, and the channel-end hook turns that into the ready, delay or done state.
 */
#include <algorithm>

#include "audio/audio_channel.h"
#include "audio/audio_event.h"
#include "audio/audio_event_state.h"
#include "audio/audio_timing.h"
#include "audio/sample_bank.h"

// Which samples an instance holds, which it plays next and how the channel's
// hooks move it on. N samples: attack 0..A-1, body A..N-D-1, decay N-D..N-1.

namespace {

struct Counts {
    int32_t N;
    int32_t A;
    int32_t D;
    // Body samples exist.
    bool Body() const { return N - D - 1 >= A; }
};

// The counts within the sample list whatever the setters were given.
Counts Counts_Of(const AudioEventDef* def)
{
    const int32_t n = std::clamp(def->SampleCount, 0, AUDIO_EVENT_MAX_SAMPLES);
    const int32_t a = std::clamp(def->AttackCount, 0, n);
    // Attack is counted first: 4 samples with 3 attack and 2 decay give A 3, D 1 and no body, as 4
    // - 1 - 1 is below 3.
    return {n, a, std::clamp(def->DecayCount, 0, n - a)};
}

bool Has(const AudioEventDef* def, uint32_t control)
{
    return (def->Control & control) != 0;
}

bool Gapless(const AudioEventDef* def)
{
    return def->DelayMin <= AUDIO_GAPLESS_DELAY;
}

bool Stopping(const AudioEvent* event)
{
    return (event->Flags & AUDIO_EVENT_STOPPING) != 0;
}

void Fetch(AudioEvent* event, int32_t sample)
{
    const AudioEventDef* def = event->Definition;
    // An index out of range or a full list adds nothing; a failed load also leaves no hole, so
    // later entries move up.
    if (sample < 0 || sample >= def->SampleCount || event->PlayListCount >= AUDIO_EVENT_MAX_SAMPLES) {
        return;
    }
    CachedSample* cached =
        AudioEvents.Cache != nullptr ? SampleCache_Load(AudioEvents.Cache, def->Samples[sample]) : nullptr;
    if (cached == nullptr) {
        AudioEvents.LoadFailed = true;
        return;
    }
    // One lock per entry, given back by AudioEvent_Release_Play_List.
    CachedSample_Lock(cached);
    event->PlayList[event->PlayListCount++] = cached;
}

AudioBuffer* Entry(AudioEvent* event, int32_t index)
{
    if (index < 0 || index >= event->PlayListCount) {
        return nullptr;
    }
    return CachedSample_Buffer(event->PlayList[index]);
}

// A new gapless pass over the body; false (and the definition disabled)
// when there is no body to play.
bool Begin_Pass(AudioEvent* event)
{
    AudioEventDef* def = event->Definition;
    const bool attack = Has(def, AUDIO_CONTROL_ATTACK);
    // Attack, three body samples and decay make 5 entries and a ShuffleCount of 3: the pool holds
    // 1, 2, 3, and CurrentEntry starts at 0 so that the first increment gives 1.
    event->ShuffleCount = event->PlayListCount - (attack ? 1 : 0) - (Has(def, AUDIO_CONTROL_DECAY) ? 1 : 0);
    event->CurrentEntry = attack ? 0 : -1;
    if (event->ShuffleCount <= 0) {
        def->Enabled = 0;
        return false;
    }
    for (int32_t i = 0; i < event->ShuffleCount; ++i) {
        event->ShufflePool[i] = (attack ? 1 : 0) + i;
    }
    return true;
}

bool Sequence_Empty(const AudioEvent* event)
{
    return event->SequencePosition >= event->SequenceLength;
}

}  // namespace

void AudioEvent_Release_Play_List(AudioEvent* event)
{
    for (int32_t i = 0; i < event->PlayListCount; ++i) {
        CachedSample_Unlock(event->PlayList[i]);
        event->PlayList[i] = nullptr;
    }
    event->PlayListCount = 0;
}

void AudioEvent_Load_Samples(AudioEvent* event)
{
    const AudioEventDef* def = event->Definition;
    const Counts c = Counts_Of(def);
    AudioEvents.LoadFailed = false;
    if (Gapless(def)) {
        // The set is loaded once and reused by later passes.
        if (event->PlayListCount != 0) {
            return;
        }
        // The order matters: the attack is read back as entry 0 and the decay as the last entry.
        if (c.A > 0) {
            Fetch(event, AudioEvent_Random(0, c.A - 1));
        }
        if (c.Body()) {
            if (Has(def, AUDIO_CONTROL_ALL)) {
                for (int32_t k = c.A; k <= c.N - c.D - 1; ++k) {
                    Fetch(event, k);
                }
            } else if (Has(def, AUDIO_CONTROL_RANDOM)) {
                Fetch(event, AudioEvent_Random(c.A, c.N - c.D - 1));
            } else {
                Fetch(event, c.A);
            }
        }
        if (c.D > 0) {
            Fetch(event, AudioEvent_Random(c.N - c.D, c.N - 1));
        }
        return;
    }
    AudioEvent_Release_Play_List(event);
    const int32_t decay = c.D > 0 && Has(def, AUDIO_CONTROL_DECAY) ? AudioEvent_Random(c.N - c.D, c.N - 1) : -1;
    const int32_t next = AudioEvent_Next_Index(event);
    if (next < 0) {
        // With the sequence used up, the decay is loaded alone, and the flag keeps it from being
        // loaded this way again.
        if (decay >= 0 && (event->Flags & AUDIO_EVENT_DECAY_TAKEN) == 0) {
            Fetch(event, decay);
            event->Flags |= AUDIO_EVENT_DECAY_TAKEN;
        }
        return;
    }
    Fetch(event, next);
    if (decay >= 0) {
        Fetch(event, decay);
    }
}

int32_t AudioEvent_Next_Index(AudioEvent* event)
{
    const AudioEventDef* def = event->Definition;
    const Counts c = Counts_Of(def);
    // STARTED is set by AudioEvent_Start_Sample, so the attack goes into a sequence only until the
    // first start.
    const bool attack_due = c.A > 0 && (event->Flags & AUDIO_EVENT_STARTED) == 0;
    if (Sequence_Empty(event)) {
        const bool loop = Has(def, AUDIO_CONTROL_LOOP);
        // Passes counts sequences built: one without the loop control, three for a LoopCount of 3,
        // no limit for 0.
        if ((!loop && event->Passes >= 1) || (loop && def->LoopCount != 0 && event->Passes >= def->LoopCount)) {
            return -1;
        }
        int32_t length = 0;
        if (attack_due) {
            event->Sequence[length++] = AudioEvent_Random(0, c.A - 1);
        }
        if (c.Body()) {
            if (Has(def, AUDIO_CONTROL_ALL)) {
                for (int32_t k = c.A; k <= c.N - c.D - 1; ++k) {
                    event->Sequence[length++] = k;
                }
            } else if (Has(def, AUDIO_CONTROL_RANDOM)) {
                if (event->Passes == 0) {
                    // Chosen on the first pass and kept, so a loop repeats the same body sample.
                    event->ChosenBody = AudioEvent_Random(c.A, c.N - c.D - 1);
                }
                event->Sequence[length++] = event->ChosenBody;
            } else {
                event->Sequence[length++] = c.A;
            }
        }
        event->SequenceLength = length;
        event->SequencePosition = 0;
        ++event->Passes;
        if (length == 0) {
            return -1;
        }
    }
    if (!Has(def, AUDIO_CONTROL_RANDOM) || (attack_due && event->SequencePosition == 0)) {
        return event->Sequence[event->SequencePosition++];
    }
    // Entries before the position are spent (the attack of this pass).
    const int32_t r = AudioEvent_Random(event->SequencePosition, event->SequenceLength - 1);
    // Drawn without replacement: from 0, 1, 2, 3 at position 1, r = 2 returns 2 and leaves 0, 1,
    // 3.
    const int32_t sample = event->Sequence[r];
    std::copy(event->Sequence + r + 1, event->Sequence + event->SequenceLength, event->Sequence + r);
    --event->SequenceLength;
    return sample;
}

AudioBuffer* AudioEvent_First_Sample(AudioEvent* event)
{
    if (event->PlayListCount == 0 || Stopping(event)) {
        return nullptr;
    }
    const AudioEventDef* def = event->Definition;
    if (!Gapless(def)) {
        return Entry(event, 0);
    }
    if (!Begin_Pass(event)) {
        return nullptr;
    }
    if (Has(def, AUDIO_CONTROL_ATTACK) && (event->Flags & AUDIO_EVENT_STARTED) == 0) {
        return Entry(event, 0);
    }
    return AudioEvent_Next_Sample(event);
}

AudioBuffer* AudioEvent_Next_Sample(AudioEvent* event)
{
    const AudioEventDef* def = event->Definition;
    const bool gapless = Gapless(def);
    // With gaps, samples come from the sequence instead; here only a stopping event goes on, to
    // its decay.
    if (!gapless && !Stopping(event)) {
        return nullptr;
    }
    for (;;) {
        if (gapless && event->ShuffleCount > 0 && !Stopping(event)) {
            int32_t index;
            if (Has(def, AUDIO_CONTROL_RANDOM)) {
                const int32_t r = AudioEvent_Random(0, event->ShuffleCount - 1);
                index = event->ShufflePool[r];
                std::copy(event->ShufflePool + r + 1, event->ShufflePool + event->ShuffleCount,
                          event->ShufflePool + r);
            } else {
                index = ++event->CurrentEntry;
            }
            --event->ShuffleCount;
            return Entry(event, index);
        }
        // LoopCounter counts repeats: from 0, a LoopCount of 3 allows two more passes, three in
        // all.
        const bool again = def->LoopCount == 0 || event->LoopCounter < def->LoopCount - 1;
        if (gapless && Has(def, AUDIO_CONTROL_LOOP) && !Stopping(event) && again) {
            ++event->LoopCounter;
            if (!Begin_Pass(event)) {
                return nullptr;
            }
            continue;
        }
        if (Has(def, AUDIO_CONTROL_DECAY) && (event->Flags & AUDIO_EVENT_DECAY_TAKEN) == 0 &&
            event->PlayListCount > 0) {
            // Marked before it is returned, so the next call finds nothing left and the sound can
            // end.
            event->Flags |= AUDIO_EVENT_DECAY_TAKEN;
            return Entry(event, event->PlayListCount - 1);
        }
        return nullptr;
    }
}

bool AudioEvent_Start_Sample(AudioEvent* event)
{
    AudioChannel* channel = event->Channel;
    if (channel == nullptr || channel->Owner != event) {
        return false;
    }
    AudioChannel_Lock(channel);
    event->Flags |= AUDIO_EVENT_STARTED;
    AudioBuffer* sample = event->NextSample;
    AudioChannel_Set_Buffer(channel, sample);
    AudioLevel_Set(&channel->Own.Rate, event->Pitch);
    // A VolumeCut of 25 gives 16384 - 4096 = 12288.
    AudioLevel_Set(&channel->Own.Volume, 16384 - event->VolumeCut * 16384 / 100);
    event->State = AUDIO_EVENT_PLAYING;
    event->Flags |= AUDIO_EVENT_SAMPLE_ON;
    event->NextSample = nullptr;
    const bool started = AudioChannel_Start(channel) == 0;
    if (!started) {
        // A failed start puts the sample back for another try; STARTED stays set, but the attack
        // is not lost, being held in NextSample.
        event->State = AUDIO_EVENT_READY;
        event->NextSample = sample;
        event->Flags &= ~AUDIO_EVENT_SAMPLE_ON;
    }
    AudioChannel_Unlock(channel);
    return started;
}

void AudioEvent_On_Sample_End(AudioChannel* channel)
{
    auto* event = static_cast<AudioEvent*>(channel->Owner);
    if (event == nullptr) {
        return;
    }
    const AudioEventDef* def = event->Definition;
    AudioBuffer* next = AudioEvent_Next_Sample(event);
    // Tests DelayMax where Gapless tests DelayMin, so a definition with a range across the limit
    // draws from the pool and can still pause between samples.
    if (def->DelayMax <= AUDIO_GAPLESS_DELAY) {
        AudioChannel_Set_Buffer(channel, next);
        return;
    }
    AudioChannel_Set_Buffer(channel, nullptr);
    // These sounds skip the gap after their last sample; others still draw one.
    if (Has(def, AUDIO_CONTROL_PREDELAY | AUDIO_CONTROL_AMBIENT) && next == nullptr && Sequence_Empty(event)) {
        return;
    }
    const int32_t gap = AudioEvent_Random(def->DelayMin, def->DelayMax);
    // A gap this short is dropped and the channel goes straight on.
    if (gap < 33) {
        AudioChannel_Set_Buffer(channel, next);
    } else {
        event->PendingGap = uint32_t(gap);
        event->NextSample = next;
    }
}

void AudioEvent_On_Channel_End(AudioChannel* channel)
{
    auto* event = static_cast<AudioEvent*>(channel->Owner);
    if (event == nullptr) {
        return;
    }
    event->Flags &= ~AUDIO_EVENT_SAMPLE_ON;
    if (event->State == AUDIO_EVENT_DONE) {
        return;
    }
    // A pending gap counts as more even without a NextSample, so the state after the delay is
    // ready, not done.
    const bool more = event->NextSample != nullptr || !Sequence_Empty(event) || event->PendingGap != 0;
    const int32_t following = more ? AUDIO_EVENT_READY : AUDIO_EVENT_DONE;
    if (event->PendingGap != 0) {
        event->StateAfterDelay = following;
        // While paused, WakeUp holds the length of the gap; otherwise it is a clock time: 500 at
        // clock 10,000 gives 10,500.
        event->WakeUp = event->PauseCount > 0 ? event->PendingGap : Audio_Clock() + event->PendingGap;
        event->State = AUDIO_EVENT_DELAY;
        event->PendingGap = 0;
    } else {
        event->State = following;
    }
}

void AudioEvent_On_Channel_Stop(AudioChannel* channel)
{
    if (auto* event = static_cast<AudioEvent*>(channel->Owner)) {
        // Whatever is still queued is ignored, because AudioEvent_On_Channel_End leaves a DONE
        // event in that state.
        event->State = AUDIO_EVENT_DONE;
    }
}
