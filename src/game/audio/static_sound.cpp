/*
 * Keeps sounds that belong to a place on the map playing at the right volume and pan. A record
 * moves from the free list to the list in use when a sound starts, and Update goes back to it on
 * every pass until it has ended, then returns it. Make_Static_Pool has to run before a sound can
 * be taken, as an empty free list refuses them. Saving writes the list in use, and loading starts
 * its endless sounds again.
 */
#include <algorithm>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/audio_event.h"
#include "audio/audio_event_def.h"
#include "audio/audio_handle.h"
#include "game/audio/voc.h"
#include "objects/core/save_stream.h"

// The static sounds: positioned sounds kept in a list that the audio
// service updates, that pauses with the engine and that save games hold.

namespace {

// The static sounds: a fixed pool (records never move, as the events keep
// their handles' addresses), the ones in use in list order and the free ones.
StaticSound* Pool = nullptr;
std::vector<StaticSound*> InUse;
std::vector<StaticSound*> FreeSounds;
int32_t MaxInUse = 0;

void Make_Pool_Records()
{
    delete[] Pool;
    Pool = new StaticSound[VocClass::STATIC_SOUNDS];
    InUse.clear();
    InUse.reserve(VocClass::STATIC_SOUNDS);
    FreeSounds.clear();
    FreeSounds.reserve(VocClass::STATIC_SOUNDS);
    // Filled from the last record down, so that Take_Sound, which takes from the back, hands out
    // Pool[0] first.
    for (int32_t i = VocClass::STATIC_SOUNDS - 1; i >= 0; --i) {
        FreeSounds.push_back(&Pool[i]);
    }
    MaxInUse = 0;
}

void Free_Pool_Records()
{
    delete[] Pool;
    Pool = nullptr;
    InUse.clear();
    FreeSounds.clear();
}

StaticSound* Take_Sound()
{
    // An empty free list, either before the pool is made or with every record in use, gives null,
    // and the new sound is dropped.
    if (FreeSounds.empty()) {
        return nullptr;
    }
    StaticSound* sound = FreeSounds.back();
    FreeSounds.pop_back();
    AudioHandle_Init(sound->Handle);
    // A reused record must not keep its last user's pause count, or Update would leave the new
    // sound unserviced.
    sound->PauseCount = 0;
    sound->Owner = 0;
    return sound;
}

void Keep_Sound(StaticSound* sound)
{
    InUse.push_back(sound);
    MaxInUse = std::max(MaxInUse, int32_t(InUse.size()));
}

AudioEventDef* Definition_Of(int32_t index)
{
    return static_cast<uint32_t>(index) < static_cast<uint32_t>(Vocs.Count()) ? Vocs[index]->Definition : nullptr;
}

}  // namespace

void VocClass::Make_Static_Pool()
{
    Make_Pool_Records();
}

void VocClass::Free_Static_Pool()
{
    // The sounds are stopped before their records are deleted, because events hold the addresses
    // of the handles inside them.
    Stop_All();
    Free_Pool_Records();
}

AudioEvent* VocClass::Play_At_Checked(int32_t index, const Coordinate& coord, uint32_t owner)
{
    if (index < 0) {
        return nullptr;
    }
    StaticSound* sound = Take_Sound();
    if (sound == nullptr) {
        return nullptr;
    }
    sound->Position = coord;
    sound->Owner = owner;
    // The record is kept even when no event comes back, as for a place out of earshot. A null
    // result therefore does not mean refusal; the next Update decides whether the record stays.
    AudioEvent* event = Play_At(index, sound->Position, sound->Handle);
    Keep_Sound(sound);
    return event;
}

void VocClass::Stop_At(const Coordinate& coord, uint32_t owner)
{
    for (StaticSound* sound : InUse) {
        // Owner is a set of bits and one shared bit is enough: a mask of 1 matches owner 3 but not
        // owner 2. The position must be equal in full. The record stays in the list here, which
        // keeps this loop valid.
        if ((sound->Owner & owner) != 0 && sound->Position == coord) {
            AudioHandle_Stop(sound->Handle);
        }
    }
}

void VocClass::Stop_All()
{
    for (StaticSound* sound : InUse) {
        AudioHandle_Stop_Now(sound->Handle);
        FreeSounds.push_back(sound);
    }
    InUse.clear();
}

void VocClass::Update()
{
    size_t kept = 0;
    for (size_t i = 0; i < InUse.size(); ++i) {
        StaticSound* sound = InUse[i];
        // A paused sound is neither moved nor restarted, but still has to pass the test below to
        // keep its record.
        if (sound->PauseCount == 0) {
            Play_Attached(sound->Position, sound->Handle);
        }
        // An endless sound stays without an event, since it may only be out of earshot and
        // Play_Attached can start it again. Others are finished once their event is gone.
        if (AudioHandle_Get_Event(sound->Handle) != nullptr ||
            AudioEventDef_Is_Endless(AudioHandle_Get_Definition(sound->Handle))) {
            // The list is packed in place and keeps its order. `kept` never passes `i`, so no
            // unread entry is overwritten.
            InUse[kept++] = sound;
        } else {
            FreeSounds.push_back(sound);
        }
    }
    InUse.resize(kept);
}

void VocClass::Pause_All()
{
    for (StaticSound* sound : InUse) {
        // Pauses are counted, so two of them need two resumes before Update services the sound
        // again.
        ++sound->PauseCount;
        if (AudioEvent* event = AudioHandle_Get_Event(sound->Handle)) {
            AudioEvent_Pause(event);
        }
    }
}

void VocClass::Resume_All()
{
    for (StaticSound* sound : InUse) {
        // A sound started after the pause has a count of 0 and is passed over, so the count cannot
        // go negative.
        if (sound->PauseCount > 0) {
            --sound->PauseCount;
            if (AudioEvent* event = AudioHandle_Get_Event(sound->Handle)) {
                AudioEvent_Resume(event);
            }
        }
    }
}

int32_t VocClass::Static_Count()
{
    return int32_t(InUse.size());
}

int32_t VocClass::Static_Max()
{
    return MaxInUse;
}

HRESULT VocClass::Save(IStream* stream)
{
    SaveStream out(stream);
    out.Write(int32_t(InUse.size()));
    for (StaticSound* sound : InUse) {
        const AudioEventDef* def = AudioHandle_Get_Definition(sound->Handle);
        // The sound is saved as its index in the sound list, so the number means the same sound
        // only while that list keeps its order. A handle without a definition is written as -1.
        out.Write(def != nullptr ? From_Name(AudioEventDef_Name(def)) : int32_t(-1));
        out.Write(sound->Position.X);
        out.Write(sound->Position.Y);
        out.Write(sound->Position.Z);
    }
    return out.Result();
}

HRESULT VocClass::Load(IStream* stream)
{
    // This returns the records in use to the free list, so that the loaded sounds can take them.
    Stop_All();
    Audio_Stop_All_Events();
    LoadStream in(stream);
    int32_t count = 0;
    in.Read(count);
    if (SUCCEEDED(in.Result()) && count < 0) {
        return in.Fail(E_FAIL);
    }
    for (int32_t i = 0; i < count && SUCCEEDED(in.Result()); ++i) {
        int32_t index = -1;
        Coordinate where{};
        in.Read(index);
        in.Read(where.X);
        in.Read(where.Y);
        in.Read(where.Z);
        // The test comes after all four values are read, so a skipped entry still leaves the
        // stream at the start of the next. Sounds that are not endless are saved but do not come
        // back.
        if (FAILED(in.Result()) || !AudioEventDef_Is_Endless(Definition_Of(index))) {
            continue;
        }
        StaticSound* sound = Take_Sound();
        if (sound == nullptr) {
            continue;
        }
        sound->Position = where;
        Play_At(index, sound->Position, sound->Handle);
        Keep_Sound(sound);
    }
    return in.Result();
}
