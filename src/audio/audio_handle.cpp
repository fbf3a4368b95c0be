/*
 * Lets a holder look up or end a sound instance that may already have ended or been reused.
 * AudioHandle_Attach notes the instance's generation and gives the instance the handle's address.
 * AudioHandle_Get_Event and the stop functions then test the marker and compare definition and
 * generation under the mixer lock before they use the instance; the four stop functions share one
 * routine.
 */
#include "audio/audio_handle.h"

#include "audio/audio_event.h"
#include "audio/audio_event_state.h"

namespace {

bool Usable(const AudioHandle& handle)
{
    return AudioEvents.Initialised && handle.Tag == AudioHandle::MARKER;
}

// Definition and generation compared before anything else of the event is
// trusted.
bool Valid(const AudioHandle& handle)
{
    return handle.Event != nullptr && handle.Definition == handle.Event->Definition &&
           handle.Generation == handle.Event->Generation;
}

enum class StopKind { GRACEFUL, NOW };

void Stop(AudioHandle& handle, StopKind kind, bool looping_only)
{
    if (!Usable(handle)) {
        return;
    }
    if (handle.Event != nullptr) {
        // The mixer thread ends instances under the same lock.
        AudioMixerLock lock;
        const bool valid = Valid(handle);
        if (valid && looping_only && !AudioEvent_Is_Endless(handle.Event)) {
            handle.Definition = nullptr;
            return;
        }
        if (valid) {
            AudioEvent* event = handle.Event;
            // A second graceful stop of a sound already stopping makes no further call and only
            // empties the handle.
            if (kind == StopKind::GRACEFUL && (event->Flags & AUDIO_EVENT_STOPPING) == 0) {
                AudioEvent_Stop(event);
            } else if (kind == StopKind::NOW && (event->Flags & AUDIO_EVENT_FINISHED) == 0) {
                AudioEvent_Stop_Now(event);
            }
        }
        // A stale handle is emptied here too, without a call on the instance that may now use the
        // record.
        handle.Event = nullptr;
    }
    handle.Definition = nullptr;
}

}  // namespace

AudioHandle::~AudioHandle()
{
    if (AudioEvents.Initialised && Tag == MARKER && Event != nullptr) {
        AudioMixerLock lock;
        // A copy names the same event from another address, so its end must not cut the attached
        // handle's link.
        if (Event->Handle == this) {
            Event->Handle = nullptr;
        }
    }
}

void AudioHandle_Init(AudioHandle& handle)
{
    handle.Event = nullptr;
    handle.Generation = 0;
    handle.Definition = nullptr;
    handle.Tag = AudioHandle::MARKER;
}

void AudioHandle_Attach(AudioHandle& handle, AudioEvent* event, AudioEventDef* definition)
{
    if (handle.Tag != AudioHandle::MARKER) {
        return;
    }
    handle.Event = event;
    handle.Definition = definition;
    handle.Generation = 0;
    if (event != nullptr) {
        handle.Generation = event->Generation;
        // Valid compares this with the event's own definition, so a different one passed in makes
        // the handle count as stale.
        if (definition == nullptr) {
            handle.Definition = event->Definition;
        }
        event->Handle = &handle;
    }
}

AudioEvent* AudioHandle_Get_Event(AudioHandle& handle)
{
    if (!Usable(handle) || handle.Event == nullptr) {
        return nullptr;
    }
    AudioMixerLock lock;
    if (!Valid(handle)) {
        handle.Event = nullptr;
        return nullptr;
    }
    return handle.Event;
}

AudioEventDef* AudioHandle_Get_Definition(const AudioHandle& handle)
{
    return Usable(handle) ? handle.Definition : nullptr;
}

bool AudioHandle_Is_Playing(AudioHandle& handle)
{
    return AudioHandle_Get_Event(handle) != nullptr;
}

void AudioHandle_Stop(AudioHandle& handle)
{
    Stop(handle, StopKind::GRACEFUL, false);
}

void AudioHandle_Stop_Now(AudioHandle& handle)
{
    Stop(handle, StopKind::NOW, false);
}

void AudioHandle_Stop_Looping(AudioHandle& handle)
{
    Stop(handle, StopKind::GRACEFUL, true);
}

void AudioHandle_Stop_Looping_Now(AudioHandle& handle)
{
    Stop(handle, StopKind::NOW, true);
}

void AudioHandle_Destroy(AudioHandle& handle)
{
    if (handle.Tag != AudioHandle::MARKER) {
        return;
    }
    // The stop has to come before the tag is cleared, since Stop ignores a handle without the
    // marker.
    AudioHandle_Stop_Now(handle);
    handle.Tag = 0;
}
