/*
 * Plays sound events: an instance made from a definition takes a channel, plays its samples and
 * returns to a pool of records. AudioEvent_Create only queues the instance in the START state.
 * AudioEvent_Update then walks the instances in four passes: loudness limits, state service,
 * freeing with load accounting, and sample starts. AudioEvent_Stop and the pause calls set flags
 * and counts that these passes act on, while AudioEvent_Stop_Now ends an instance at once.
 * AudioEvents holds the shared state, AudioMixerLock guards each pass's work on an instance, and
 * AudioEvent_Init has to succeed before anything can be created.
 */
#include "audio/audio_event.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/audio_channel.h"
#include "audio/audio_device.h"
#include "audio/audio_engine.h"
#include "audio/audio_event_state.h"
#include "audio/audio_handle.h"
#include "audio/audio_timing.h"
#include "audio/sample_bank.h"

AudioEventModule AudioEvents;
// Optional source of the second line in AudioEvent_Report_Counts; while it is null that line shows
// zeros.
void (*AudioEvent_Static_Counts)(int32_t& count, int32_t& max) = nullptr;

namespace {

constexpr int32_t CACHE_BYTES = 1048576;
constexpr int32_t CACHE_RECORDS = 200;
constexpr int32_t CACHE_BLOCK = 8192;
// Seven priorities of ten volume steps each; Account computes the index.
constexpr int32_t BUCKET_COUNT = 70;
// In ms. Service_Start does not wait for a gap shorter than this.
constexpr uint32_t SHORTEST_GAP = 33;

// Every slab of instance records ever made, and the free ones linked
// through their Node. Slabs go only at shut-down.
std::vector<AudioEvent*> Slabs;
AudioList FreeRecords;

// Adds AUDIO_EVENT_SLAB zeroed records to the free list, or returns false without memory. The
// grown mark tells records added after the first slab and stays with a record through every reuse.
bool Add_Slab(bool grown)
{
    auto* slab = new (std::nothrow) AudioEvent[AUDIO_EVENT_SLAB];
    if (slab == nullptr) {
        return false;
    }
    Slabs.push_back(slab);
    for (int32_t i = 0; i < AUDIO_EVENT_SLAB; ++i) {
        AudioEvent& record = slab[i];
        std::memset(static_cast<void*>(&record), 0, sizeof(record));
        record.Flags = grown ? uint32_t(AUDIO_EVENT_GROWN) : 0u;
        AudioNode_Init(&record.Node);
        AudioNode_Init(&record.LoudnessNode);
        AudioList_Add_Tail(&FreeRecords, &record.Node);
    }
    return true;
}

// Instances live inside the slabs, so the instance list has to be empty by now;
// AudioEvent_Shutdown sees to that. The free list is reset because its links lead into the deleted
// memory.
void Free_Slabs()
{
    for (AudioEvent* slab : Slabs) {
        delete[] slab;
    }
    Slabs.clear();
    AudioList_Init(&FreeRecords);
}

// Null when no record is free. The record may still hold fields of its last use, which
// AudioEvent_Create clears.
AudioEvent* Take_Record()
{
    AudioNode* node = AudioList_First(&FreeRecords);
    if (node == nullptr) {
        return nullptr;
    }
    AudioNode_Remove(node);
    return Audio_Record<AudioEvent>(node);
}

// A record sits in two lists through two nodes. This one is not reached through Node, so its
// offset within the record is subtracted.
AudioEvent* Of_Loudness(AudioNode* node)
{
    return reinterpret_cast<AudioEvent*>(reinterpret_cast<char*>(node) - offsetof(AudioEvent, LoudnessNode));
}

AudioEventDef* Of_Bucket(AudioNode* node)
{
    return reinterpret_cast<AudioEventDef*>(reinterpret_cast<char*>(node) - offsetof(AudioEventDef, BucketNode));
}

// Unlinks node by node instead of only resetting the head, so no record keeps links into a list
// that has been refilled without it.
void Empty_List(AudioList* head)
{
    while (AudioNode* node = AudioList_First(head)) {
        AudioNode_Remove(node);
    }
}

bool Paused(const AudioEvent* event)
{
    return event->PauseCount > 0;
}

// Returns a record to the pool. It releases neither channel nor play list, so the instance must
// have been through AudioEvent_End first; the callers end it or test the FINISHED flag.
void Free(AudioEvent* event)
{
    AudioNode_Remove(&event->Node);
    AudioNode_Remove(&event->LoudnessNode);
    event->Generation = 0;
    event->Flags &= AUDIO_EVENT_GROWN;
    event->Definition = nullptr;
    AudioList_Add_Head(&FreeRecords, &event->Node);
    --AudioEvents.LiveCount;
}

void End_Unless_Finished(AudioEvent* event)
{
    if ((event->Flags & AUDIO_EVENT_FINISHED) == 0) {
        AudioEvent_End(event);
    }
}

// A standard channel for the priority; null when the one the device offers
// plays something of higher priority.
AudioChannel* Acquire_Channel(int32_t priority)
{
    if (AudioEvents.Device == nullptr) {
        return nullptr;
    }
    AudioChannel* channel = AudioDevice_Find_Channel(AudioEvents.Device, -1);
    if (channel == nullptr) {
        return nullptr;
    }
    const uint32_t busy = AUDIO_CHANNEL_PLAYING | AUDIO_CHANNEL_PAUSED | AUDIO_CHANNEL_HELD;
    // The device may offer a channel that is still in use. Equal priority is enough to take it: a
    // request of 3 takes over a channel at 3, but not one at 4.
    if ((channel->Flags.load(std::memory_order_relaxed) & busy) != 0 && channel->Priority > priority) {
        return nullptr;
    }
    // A previous owner's release hook makes it DONE; the accounting pass
    // ends it, as its channel now has another owner.
    AudioChannel_Stop(channel);
    channel->CategoryLink = Audio_Sound_Levels;
    channel->FaderLink = Audio_Game_Fader;
    channel->Priority = priority;
    channel->LoopCount = 0;
    return channel;
}

// Carries out a stop that AudioEvent_Stop only marked. With the DECAY control and no decay taken
// yet, the instance goes back to READY for a further sample instead of being finished.
void Carry_Out_Stop(AudioEvent* event)
{
    if (event->Channel == nullptr) {
        event->Flags &= ~AUDIO_EVENT_STOP_PENDING;
        return;
    }
    AudioChannel_Lock(event->Channel);
    event->Flags &= ~AUDIO_EVENT_STOP_PENDING;
    AudioChannel_Stop(event->Channel);
    AudioChannel_Unlock(event->Channel);
    const AudioEventDef* def = event->Definition;
    if ((def->Control & AUDIO_CONTROL_DECAY) != 0 && (event->Flags & AUDIO_EVENT_DECAY_TAKEN) == 0) {
        // Has to follow the channel's stop, whose release hook makes the instance DONE and would
        // overwrite READY.
        event->State = AUDIO_EVENT_READY;
        event->NextSample = AudioEvent_Next_Sample(event);
        // A paused instance stays READY with NextSample kept, and the start pass plays it after
        // the resume.
        if (!Paused(event) && !AudioEvent_Start_Sample(event)) {
            AudioEvent_End(event);
        }
    }
}

void Service(AudioEvent* event);

// WakeUp has two meanings: a clock time while running, the time left while paused. A gap of 500 at
// clock 10000 gives 10500, or plain 500 when paused; AudioEvent_Resume adds the clock later.
void Start_Delay(AudioEvent* event, uint32_t gap, int32_t after)
{
    event->StateAfterDelay = after;
    event->WakeUp = Paused(event) ? gap : Audio_Clock() + gap;
    event->State = AUDIO_EVENT_DELAY;
}

// Takes an instance from START to READY with a channel of its own, or ends it when the definition
// has no samples, is disabled, or no channel can be had.
void Service_Start(AudioEvent* event)
{
    AudioEventDef* def = event->Definition;
    AudioChannel* channel = nullptr;
    if (def->SampleCount > 0 && def->Enabled != 0) {
        event->LoopCounter = 0;
        channel = Acquire_Channel(def->Priority);
    }
    if (channel == nullptr) {
        AudioEvent_End(event);
        return;
    }
    // The shift is added to 100, so limits of -10 and 5 give a Pitch between 90 and 105.
    event->Pitch = 100 + AudioEvent_Random(def->PitchShiftMin, def->PitchShiftMax);
    event->VolumeCut = AudioEvent_Random(0, def->VolumeShift);
    // Keeps the channel from counting as free while the instance is between samples or waiting out
    // a gap.
    AudioChannel_Hold(channel);
    channel->Owner = event;
    channel->Loop_Hook = AudioEvent_On_Sample_End;
    channel->End_Hook = AudioEvent_On_Channel_End;
    channel->Release_Hook = AudioEvent_On_Channel_Stop;
    event->Channel = channel;
    event->State = AUDIO_EVENT_READY;
    channel->OwnerLink = &event->Levels;
    channel->MasterLink = &AudioEvents.Master;
    if ((def->Control & (AUDIO_CONTROL_PREDELAY | AUDIO_CONTROL_AMBIENT)) != 0) {
        const int32_t low = (def->Control & AUDIO_CONTROL_AMBIENT) != 0 ? int32_t(SHORTEST_GAP) : def->DelayMin;
        // An ambient sound whose longest gap is below the shortest one
        // starts at once.
        const int32_t gap = def->DelayMax >= low ? AudioEvent_Random(low, def->DelayMax) : 0;
        // A gap of 20 is dropped and the instance stays READY for this update's start pass; a gap
        // of 200 waits in DELAY first.
        if (gap >= int32_t(SHORTEST_GAP)) {
            Start_Delay(event, uint32_t(gap), AUDIO_EVENT_READY);
        }
    }
}

void Service(AudioEvent* event)
{
    if (!AudioEvents.Enabled) {
        // While events are disabled every state is replaced by DONE, so the switch below ends the
        // instance whatever it was doing.
        event->State = AUDIO_EVENT_DONE;
    }
    switch (event->State) {
    case AUDIO_EVENT_START:
        Service_Start(event);
        break;
    case AUDIO_EVENT_DELAY:
        // Tested before the wake-up time, so a stop does not wait for the gap to run out, nor for
        // a resume.
        if ((event->Flags & AUDIO_EVENT_STOP_PENDING) != 0) {
            Carry_Out_Stop(event);
        } else if (!Paused(event) && Audio_Clock() >= event->WakeUp) {
            event->State = event->StateAfterDelay;
            // The new state is served in the same pass. The test keeps a delay that leads to
            // another DELAY from recursing without end.
            if (event->State != AUDIO_EVENT_DELAY) {
                Service(event);
            }
        }
        break;
    case AUDIO_EVENT_PLAYING:
        // An endless sound would play on with nobody able to stop it, so it ends once its handle
        // is gone or refers to another instance. One that is already stopping may finish without a
        // handle.
        if (AudioEventDef_Is_Endless(event->Definition) && (event->Flags & AUDIO_EVENT_STOPPING) == 0) {
            if (event->Handle == nullptr || AudioHandle_Get_Event(*event->Handle) != event) {
                AudioEvent_End(event);
                break;
            }
        }
        if ((event->Flags & AUDIO_EVENT_STOP_PENDING) != 0) {
            Carry_Out_Stop(event);
        }
        break;
    case AUDIO_EVENT_DONE:
        End_Unless_Finished(event);
        break;
    // READY is left alone here, as the last pass of AudioEvent_Update starts it.
    default:
        break;
    }
}

// Inserts the instance into its definition's loudness list by the limit
// rule and drops the quietest over the limit.
void Count_Loudness(AudioEvent* event)
{
    AudioEventDef* def = event->Definition;
    // A stamp from an earlier update means the list is stale. Resetting it at the first instance
    // met saves a walk over all definitions.
    if (def->LoudnessStamp != AudioEvents.LoudnessStamp) {
        Empty_List(&def->Loudness);
        def->ActiveCount = 0;
        def->LoudnessStamp = AudioEvents.LoudnessStamp;
    }
    AudioLevelGroup_Update(&event->Levels);
    if (event->State == AUDIO_EVENT_DONE) {
        return;
    }
    const int32_t volume = AudioLevel_Current(&event->Levels.Volume);
    // Volumes closer than a tenth of the definition's count as equal. At 16384 the margin is 1638,
    // so 10000 and 11000 tie and the states decide.
    const int32_t near = AudioLevel_Current(&def->Volume) / 10;
    const bool interrupt = (def->Control & AUDIO_CONTROL_INTERRUPT) != 0;
    AudioNode* before = nullptr;
    for (AudioNode* node = AudioList_First(&def->Loudness); node != nullptr; node = AudioList_Next(node)) {
        const AudioEvent* other = Of_Loudness(node);
        const int32_t other_volume = AudioLevel_Current(&other->Levels.Volume);
        // The list runs from loudest to quietest, and its tail is dropped at the limit. In a tie,
        // INTERRUPT places the instance ahead of those that have left START, so running ones go
        // first; without it the instance goes ahead of those still in START, so waiting ones go
        // first.
        const bool wins = std::abs(other_volume - volume) < near
                              ? (interrupt ? other->State != AUDIO_EVENT_START : other->State == AUDIO_EVENT_START)
                              : other_volume < volume;
        if (wins) {
            before = node;
            break;
        }
    }
    if (before != nullptr) {
        // Linked in front of `before`.
        AudioNode* node = &event->LoudnessNode;
        node->Next = before;
        // The old before->Prev is needed here and in the next step, so it is overwritten last.
        node->Prev = before->Prev;
        before->Prev->Next = node;
        before->Prev = node;
    } else {
        AudioList_Add_Tail(&def->Loudness, &event->LoudnessNode);
    }
    ++def->ActiveCount;
    // A Limit of 0 means no limit. With a limit of 2, the third instance raises the count to 3 and
    // the tail is ended, which may be the very instance just inserted. As each insertion is
    // checked, one removal is enough.
    if (def->Limit != 0 && def->ActiveCount > def->Limit) {
        AudioNode* last = AudioNode_Prev(&def->Loudness);
        if (last == nullptr) {
            last = def->Loudness.Prev;
        }
        AudioEvent* dropped = Of_Loudness(last);
        AudioNode_Remove(last);
        // The ended record stays in the instance list until the accounting pass frees it, so the
        // walk in AudioEvent_Update is not disturbed.
        End_Unless_Finished(dropped);
        --def->ActiveCount;
    }
}

// The accounting pass for one live instance: the load and the buckets.
int32_t Account(AudioEvent* event)
{
    AudioEventDef* def = event->Definition;
    // A definition at full volume weighs 20 and one at 8192 weighs 10, whatever the instance's own
    // volume; paused instances weigh nothing.
    const int32_t load = Paused(event) ? 0 : AudioLevel_Current(&def->Volume) * 20 / 16384;
    const int32_t priority = std::clamp(def->Priority, 0, 6);
    const uint32_t tenth = uint32_t(std::clamp(AudioLevel_Current(&event->Levels.Volume) / 1638, 0, 10));
    bool move = false;
    if (def->BucketStamp == AudioEvents.BucketStamp) {
        // A definition stands in one bucket, that of its highest-ranked instance: within a pass,
        // further instances can only move it up.
        if (priority > def->BucketPriority || (priority == def->BucketPriority && tenth > def->BucketVolume)) {
            move = true;
        }
    } else {
        def->BucketStamp = AudioEvents.BucketStamp;
        move = true;
    }
    if (move) {
        def->BucketPriority = priority;
        def->BucketVolume = tenth;
        AudioNode_Remove(&def->BucketNode);
        // Priority 3 with a tenth of 5 gives bucket 35. Priority 6 at full volume would give 70,
        // so the index is held at 69.
        AudioList_Add_Tail(&AudioEvents.Buckets[std::min(priority * 10 + int32_t(tenth), BUCKET_COUNT - 1)],
                           &def->BucketNode);
    }
    return load;
}

// Looks from the lowest bucket up and stops below the requester's own priority: a request of 3
// searches buckets 0 to 29. Null when nothing there can give way.
AudioEventDef* Find_Victim(int32_t priority)
{
    const int32_t end = std::clamp(priority, 0, 7) * 10;
    for (int32_t i = 0; i < std::min(end, BUCKET_COUNT); ++i) {
        if (AudioNode* node = AudioList_First(&AudioEvents.Buckets[i])) {
            return Of_Bucket(node);
        }
    }
    return nullptr;
}

// Ends and frees every instance of the definition; how many there were.
int32_t Evict(AudioEventDef* def, const AudioEvent* keep)
{
    int32_t count = 0;
    AudioNode* node = AudioList_First(&AudioEvents.Instances);
    while (node != nullptr) {
        // Read before Free, which relinks the node into the free list.
        AudioNode* next = AudioList_Next(node);
        AudioEvent* event = Audio_Record<AudioEvent>(node);
        // The instance being started is spared, since Start goes on using it after the eviction.
        if (event->Definition == def && event != keep) {
            End_Unless_Finished(event);
            Free(event);
            ++count;
        }
        node = next;
    }
    return count;
}

// The start pass for one READY instance; false when it was ended.
bool Start(AudioEvent* event)
{
    // A sample decided before a gap plays now; otherwise a new pass.
    if (event->NextSample == nullptr) {
        AudioEvent_Load_Samples(event);
        AudioBuffer* first = AudioEvent_First_Sample(event);
        // Only a fetch that failed for want of room makes room: a play list
        // that has simply run out evicts nothing.
        while (first == nullptr && AudioEvents.LoadFailed) {
            AudioEventDef* victim = Find_Victim(event->Definition->Priority);
            if (victim == nullptr) {
                break;
            }
            // Taken out of its bucket so the next search finds another definition and the loop
            // comes to an end.
            AudioNode_Remove(&victim->BucketNode);
            // No instance ended means no room was gained, so trying further is given up.
            if (Evict(victim, event) == 0) {
                break;
            }
            AudioEvent_Load_Samples(event);
            first = AudioEvent_First_Sample(event);
        }
        event->NextSample = first;
    }
    if (event->NextSample == nullptr || !AudioEvent_Start_Sample(event)) {
        // Only ends the instance. The caller frees the record, as it still needs the node to move
        // on.
        AudioEvent_End(event);
        return false;
    }
    return true;
}

}  // namespace

int32_t AudioEvent_Random(int32_t a, int32_t b)
{
    return AudioEvents.Random(a, b);
}

// Holds the first channel's lock for its scope and does nothing without a device or channel. Locks
// nest, for example when AudioEvent_End runs inside a pass of AudioEvent_Update, so the channel
// lock must allow the same thread to take it again.
AudioMixerLock::AudioMixerLock()
    : Channel(AudioEvents.Device != nullptr ? AudioDevice_First_Channel(AudioEvents.Device) : nullptr)
{
    if (Channel != nullptr) {
        AudioChannel_Lock(Channel);
    }
}

AudioMixerLock::~AudioMixerLock()
{
    // Uses the channel remembered at construction, so the lock released is the one that was taken.
    if (Channel != nullptr) {
        AudioChannel_Unlock(Channel);
    }
}

bool AudioEvent_Init(AudioDevice* device, SampleBank* bank)
{
    if (AudioEvents.Initialised) {
        // A second initialisation first releases the slabs, cache and definitions of the one
        // before.
        AudioEvent_Shutdown();
    }
    AudioList_Init(&AudioEvents.Definitions);
    AudioList_Init(&AudioEvents.Instances);
    for (AudioList& bucket : AudioEvents.Buckets) {
        AudioList_Init(&bucket);
    }
    AudioList_Init(&FreeRecords);
    AudioEvents.Device = device;
    AudioEvents.Bank = bank;
    AudioLevelGroup_Init(&AudioEvents.Master);
    AudioEvents.LiveCount = 0;
    AudioEvents.MaxCount = 0;
    AudioEvents.NextGeneration = 1;
    AudioEvents.LoudnessStamp = 0;
    AudioEvents.BucketStamp = 0;
    AudioEvents.InUpdate = false;
    // The fixed seed gives the same sequence of random choices after each initialisation.
    AudioEvents.Random = R250RandomClass(0);
    AudioEvents.Initialised = true;
    AudioEvents.Enabled = true;
    bool pool = false;
    if (bank != nullptr) {
        AudioEvents.Cache = SampleCache_Create(bank, CACHE_BYTES, CACHE_RECORDS, CACHE_BLOCK);
        pool = Add_Slab(false);
        char line[64];
        std::snprintf(line, sizeof(line), "event mempool size = %d", int(AUDIO_EVENT_SLAB * sizeof(AudioEvent)));
        Audio_Log(line);
    }
    // Initialised and Enabled are set even when this is false: updates then run over empty lists,
    // while AudioEvent_Create returns null.
    AudioEvents.Ready = AudioEvents.Cache != nullptr && bank != nullptr && device != nullptr && pool;
    return AudioEvents.Ready;
}

void AudioEvent_Shutdown()
{
    if (!AudioEvents.Initialised) {
        return;
    }
    // Instances go first because they refer to the definitions, cached samples and slabs released
    // below.
    AudioEvent_Stop_All();
    while (AudioNode* node = AudioList_First(&AudioEvents.Definitions)) {
        AudioNode_Remove(node);
        delete Audio_Record<AudioEventDef>(node);
    }
    for (AudioList& bucket : AudioEvents.Buckets) {
        // The buckets link nodes inside the definitions just deleted, so the heads are reset
        // without following any link.
        AudioList_Init(&bucket);
    }
    SampleCache_Destroy(AudioEvents.Cache);
    AudioEvents.Cache = nullptr;
    Free_Slabs();
    AudioEvents.Device = nullptr;
    AudioEvents.Bank = nullptr;
    AudioEvents.Ready = false;
    AudioEvents.Initialised = false;
}

void AudioEvent_Update()
{
    // InUpdate turns away a nested call, which could free records that the outer walk still stands
    // on.
    if (!AudioEvents.Initialised || AudioEvents.InUpdate) {
        return;
    }
    AudioEvents.InUpdate = true;
    AudioList* instances = &AudioEvents.Instances;

    // A new stamp makes every definition's loudness list stale at once.
    ++AudioEvents.LoudnessStamp;
    for (AudioNode* node = AudioList_First(instances); node != nullptr; node = AudioList_Next(node)) {
        // Taken anew for each instance, so the lock is free between two of them instead of being
        // held for the whole pass.
        AudioMixerLock lock;
        Count_Loudness(Audio_Record<AudioEvent>(node));
    }

    // Follows the loudness pass, so an instance dropped there is already DONE and takes no
    // channel.
    for (AudioNode* node = AudioList_First(instances); node != nullptr; node = AudioList_Next(node)) {
        AudioMixerLock lock;
        Service(Audio_Record<AudioEvent>(node));
    }

    for (AudioList& bucket : AudioEvents.Buckets) {
        Empty_List(&bucket);
    }
    ++AudioEvents.BucketStamp;
    int32_t load = 0;
    for (AudioNode* node = AudioList_First(instances); node != nullptr;) {
        AudioNode* next = AudioList_Next(node);
        AudioEvent* event = Audio_Record<AudioEvent>(node);
        AudioMixerLock lock;
        // Another sound may have taken the channel over, and the instance is then finished. The
        // service pass has to come first: an instance in START has no channel yet and would be
        // ended here.
        if (event->Channel == nullptr || event->Channel->Owner != event) {
            End_Unless_Finished(event);
        }
        if ((event->Flags & AUDIO_EVENT_FINISHED) != 0) {
            Free(event);
        } else {
            load += Account(event);
        }
        node = next;
    }
    // Keeps the total near 100. Six definitions' worth at full volume load 120, and the master
    // fades to 16384 * 100 / 120 = 13653; at 100 or less it returns to 16384.
    AudioLevel_Fade_To(&AudioEvents.Master.Volume, load > 100 ? 16384 * 100 / load : 16384);
    AudioLevelGroup_Update(&AudioEvents.Master);

    for (AudioNode* node = AudioList_First(instances); node != nullptr;) {
        AudioEvent* event = Audio_Record<AudioEvent>(node);
        AudioMixerLock lock;
        // Starts come last because Find_Victim relies on the buckets the accounting pass has just
        // filled.
        if (event->State == AUDIO_EVENT_READY && !Paused(event)) {
            const bool started = Start(event);
            // Read after Start, not before: Start may evict and free other instances, the next one
            // among them.
            node = AudioList_Next(node);
            if (!started) {
                Free(event);
            }
        } else {
            node = AudioList_Next(node);
        }
    }
    AudioEvents.InUpdate = false;
}

void AudioEvent_Stop_All()
{
    // Begins at the head each time, since Free takes the instance out of this list.
    while (AudioNode* node = AudioList_First(&AudioEvents.Instances)) {
        AudioEvent* event = Audio_Record<AudioEvent>(node);
        AudioMixerLock lock;
        End_Unless_Finished(event);
        Free(event);
    }
}

// Pauses are counted, so an instance already paused on its own goes from 1 to 2 here and back to 1
// in AudioEvent_Resume_All, and stays paused.
void AudioEvent_Pause_All()
{
    for (AudioNode* node = AudioList_First(&AudioEvents.Instances); node != nullptr; node = AudioList_Next(node)) {
        AudioEvent_Pause(Audio_Record<AudioEvent>(node));
    }
}

void AudioEvent_Resume_All()
{
    for (AudioNode* node = AudioList_First(&AudioEvents.Instances); node != nullptr; node = AudioList_Next(node)) {
        AudioEvent_Resume(Audio_Record<AudioEvent>(node));
    }
}

void AudioEvent_Purge()
{
    for (AudioNode* node = AudioList_First(&AudioEvents.Instances); node != nullptr;) {
        AudioNode* next = AudioList_Next(node);
        AudioEvent* event = Audio_Record<AudioEvent>(node);
        if ((event->Flags & AUDIO_EVENT_FINISHED) != 0) {
            Free(event);
        }
        node = next;
    }
}

// The instance returned has no channel and makes no sound until AudioEvent_Update serves it. A
// record comes from the free list, else from purging finished instances, else from a new slab;
// null when all three fail.
AudioEvent* AudioEvent_Create(AudioEventDef* def)
{
    if (!AudioEvents.Enabled || !AudioEvents.Ready || def == nullptr || def->Enabled == 0) {
        return nullptr;
    }
    AudioEvent* event = Take_Record();
    if (event == nullptr) {
        AudioEvent_Purge();
        event = Take_Record();
    }
    if (event == nullptr && Add_Slab(true)) {
        event = Take_Record();
    }
    if (event == nullptr) {
        return nullptr;
    }
    AudioMixerLock lock;
    AudioEvents.MaxCount = std::max(AudioEvents.MaxCount, ++AudioEvents.LiveCount);
    const uint32_t grown = event->Flags & AUDIO_EVENT_GROWN;
    std::memset(static_cast<void*>(event), 0, sizeof(*event));
    event->Flags = grown;
    AudioNode_Init(&event->Node);
    AudioNode_Init(&event->LoudnessNode);
    event->Definition = def;
    event->State = AUDIO_EVENT_START;
    event->CurrentEntry = -1;
    AudioLevelGroup_Init(&event->Levels);
    AudioList_Add_Tail(&AudioEvents.Instances, &event->Node);
    event->Generation = AudioEvents.NextGeneration++;
    // On overflow the counter wraps to 0, the value that marks an ended instance, so it goes on at
    // 1.
    if (AudioEvents.NextGeneration == 0) {
        AudioEvents.NextGeneration = 1;
    }
    return event;
}

// The volume is a share of the definition's, with 16384 as the whole: 8192 of a definition at 8192
// gives 4096. A playing instance fades to avoid a jump; any other takes the value at once.
void AudioEvent_Set_Volume(AudioEvent* event, int32_t volume)
{
    AudioMixerLock lock;
    const int32_t target = AudioLevel_Current(&event->Definition->Volume) * std::clamp(volume, 0, 16384) / 16384;
    if (event->State == AUDIO_EVENT_PLAYING) {
        AudioLevel_Fade_To(&event->Levels.Volume, target);
    } else {
        AudioLevel_Set(&event->Levels.Volume, target);
    }
}

void AudioEvent_Set_Volume_Now(AudioEvent* event, int32_t volume)
{
    const int32_t target = AudioLevel_Current(&event->Definition->Volume) * std::clamp(volume, 0, 16384) / 16384;
    AudioLevel_Set(&event->Levels.Volume, target);
}

void AudioEvent_Set_Pan(AudioEvent* event, int32_t pan)
{
    AudioMixerLock lock;
    if (event->State == AUDIO_EVENT_PLAYING) {
        AudioLevel_Fade_To(&event->Levels.Pan, std::clamp(pan, 0, 16384));
    } else {
        AudioLevel_Set(&event->Levels.Pan, std::clamp(pan, 0, 16384));
    }
}

void AudioEvent_Set_Pan_Now(AudioEvent* event, int32_t pan)
{
    AudioLevel_Set(&event->Levels.Pan, std::clamp(pan, 0, 16384));
}

void AudioEvent_Set_Ramp_Time(AudioEvent* event, uint64_t milliseconds)
{
    AudioLevel_Set_Rate(&event->Levels.Volume, 16384, milliseconds);
    AudioLevel_Set_Rate(&event->Levels.Rate, 16384, milliseconds);
    AudioLevel_Set_Rate(&event->Levels.Pan, 16384, milliseconds);
}

void AudioEvent_Skip_Attack(AudioEvent* event)
{
    AudioMixerLock lock;
    event->Flags |= AUDIO_EVENT_STARTED;
}

// Only marks the instance, and the next service pass carries it out. STOPPING stays set
// afterwards, so a repeated call does not raise STOP_PENDING again and cut off the decay.
void AudioEvent_Stop(AudioEvent* event)
{
    AudioMixerLock lock;
    if ((event->Flags & AUDIO_EVENT_STOPPING) == 0) {
        event->Flags |= AUDIO_EVENT_STOPPING | AUDIO_EVENT_STOP_PENDING;
    }
}

// Ends at once without a decay. The record is freed by the next update or purge.
void AudioEvent_Stop_Now(AudioEvent* event)
{
    AudioMixerLock lock;
    End_Unless_Finished(event);
}

void AudioEvent_Pause(AudioEvent* event)
{
    AudioMixerLock lock;
    if (event->PauseCount == 0 && event->State == AUDIO_EVENT_DELAY) {
        const uint64_t now = Audio_Clock();
        // Turns the wake-up time into the time left: 10500 at clock 10200 becomes 300. A time
        // already past gives 0, where the unsigned subtraction would wrap.
        event->WakeUp = event->WakeUp > now ? event->WakeUp - now : 0;
    }
    ++event->PauseCount;
}

void AudioEvent_Resume(AudioEvent* event)
{
    AudioMixerLock lock;
    if (event->PauseCount == 0) {
        return;
    }
    // Only the last resume restarts the wait: 300 left at clock 12000 wakes at 12300.
    if (--event->PauseCount == 0 && event->State == AUDIO_EVENT_DELAY) {
        event->WakeUp += Audio_Clock();
    }
}

int32_t AudioEvent_Pause_Count(const AudioEvent* event)
{
    return event->PauseCount;
}

AudioEventDef* AudioEvent_Definition(const AudioEvent* event)
{
    return event->Definition;
}

bool AudioEvent_Is_Endless(const AudioEvent* event)
{
    return AudioEventDef_Is_Endless(event->Definition);
}

const char* AudioEvent_Name(const AudioEvent* event)
{
    // Tested before the event is read, because shut-down deletes the records and definitions.
    if (!AudioEvents.Initialised) {
        return "no events";
    }
    return event != nullptr && event->Definition != nullptr ? event->Definition->Name : "unknown";
}

void AudioEvent_Play_Name(const char* name, int32_t volume)
{
    if (!AudioEvents.Initialised) {
        return;
    }
    AudioEventDef* def = AudioEventDef_Find(name);
    if (AudioEvent* event = AudioEvent_Create(def)) {
        // A volume of 100 becomes 6400, and 256 or more gives the full 16384. It is set without a
        // fade, as the instance has not started.
        AudioEvent_Set_Volume_Now(event, std::min(volume * 64, 16384));
    }
}

// New instances are refused at once; running ones are ended by the next AudioEvent_Update.
void AudioEvents_Disable()
{
    AudioEvents.Enabled = false;
}

void AudioEvents_Enable()
{
    AudioEvents.Enabled = true;
}

bool AudioEvents_Enabled()
{
    return AudioEvents.Enabled;
}

void AudioEvent_Report_Counts(void (*line)(const char* text))
{
    if (AudioEvents.Cache == nullptr || line == nullptr) {
        return;
    }
    char text[64];
    std::snprintf(text, sizeof(text), "AudioEvents : %05d - Max: %05d", AudioEvents.LiveCount, AudioEvents.MaxCount);
    line(text);
    int32_t count = 0;
    int32_t max = 0;
    if (AudioEvent_Static_Counts != nullptr) {
        AudioEvent_Static_Counts(count, max);
    }
    std::snprintf(text, sizeof(text), "StaticSounds: %05d - Max: %05d", count, max);
    line(text);
}

int32_t AudioEvent_Live_Count()
{
    return AudioEvents.LiveCount;
}

// Gives back the channel and play list and marks the instance FINISHED. A repeated call does
// nothing, and the record stays listed until Free.
void AudioEvent_End(AudioEvent* event)
{
    if ((event->Flags & AUDIO_EVENT_FINISHED) != 0) {
        return;
    }
    AudioMixerLock lock;
    AudioChannel* channel = event->Channel;
    // A channel that now has another owner is left untouched, or the new owner's sound would be
    // cut off.
    if (channel != nullptr && channel->Owner == event) {
        if ((event->Flags & AUDIO_EVENT_SAMPLE_ON) != 0) {
            AudioChannel_Stop(channel);
        }
        AudioChannel_Release_Hold(channel);
        channel->Owner = nullptr;
        channel->Loop_Hook = nullptr;
        channel->End_Hook = nullptr;
        channel->Release_Hook = nullptr;
        // OwnerLink leads to the Levels inside this record, so it must be gone before the record
        // is reused.
        channel->OwnerLink = nullptr;
        channel->CategoryLink = nullptr;
        channel->MasterLink = nullptr;
        channel->FaderLink = nullptr;
    }
    event->Channel = nullptr;
    AudioEvent_Release_Play_List(event);
    event->State = AUDIO_EVENT_DONE;
    event->Generation = 0;
    event->Handle = nullptr;
    event->NextSample = nullptr;
    event->Flags |= AUDIO_EVENT_FINISHED;
}
