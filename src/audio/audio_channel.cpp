/*
 * Runs a voice from creation through playing to its end, leaving the sound output to the driver's
 * operations table. A caller sets a buffer and starts the channel; the driver then calls back for
 * the next block, at the end of the data and at the end of play. Those callbacks advance through
 * the buffer, rewind it for loops and finally clear the playing state, with optional hooks for the
 * owner. Flags are atomic, while changes to what plays are made under the driver's lock.
 */
#include "audio/audio_channel.h"

#include "audio/audio_buffer.h"
#include "audio/audio_device.h"
#include "audio/audio_engine.h"
#include "audio/audio_system.h"

namespace {

constexpr auto RELAXED = std::memory_order_relaxed;

// Holds the driver's lock for a scope.
class ChannelLock {
public:
    explicit ChannelLock(AudioChannel* channel) : Channel(channel) { AudioChannel_Lock(Channel); }
    ~ChannelLock() { AudioChannel_Unlock(Channel); }
    ChannelLock(const ChannelLock&) = delete;
    ChannelLock& operator=(const ChannelLock&) = delete;

private:
    AudioChannel* const Channel;
};

// True when at least one of the given flags is set, not necessarily all of them.
bool Has_Flags(const AudioChannel* channel, uint32_t flags)
{
    return (channel->Flags.load(RELAXED) & flags) != 0;
}

// The settings of a new channel that AudioChannel_Reset restores.
void Set_Defaults(AudioChannel* channel)
{
    channel->Next_Data = AudioChannel_Next_Block;
    channel->End_Of_Data = AudioChannel_Loop;
    channel->End = AudioChannel_End;
    channel->Next_Data_Hook = nullptr;
    channel->Loop_Hook = nullptr;
    channel->End_Hook = nullptr;
    channel->Release_Hook = nullptr;
    channel->Owner = nullptr;
    channel->Class = AUDIO_CHANNEL_STANDARD;
    channel->LoopCount = 0;
    // Clears the taken and held flags too, and does so without telling the driver, so a channel
    // must be stopped before it is reset.
    channel->Flags.store(0, RELAXED);
    channel->Priority = 0;
    channel->OwnerLink = nullptr;
    // A channel without a category of its own still follows the system-wide levels.
    channel->CategoryLink = &AudioSystem.System_Levels;
    channel->MasterLink = nullptr;
    channel->FaderLink = nullptr;
    AudioLevelGroup_Init(&channel->Own);
    channel->Buffer = nullptr;
}

// Stops what the driver plays (its end callback runs), then the release
// hook; the buffer is forgotten. The caller holds the lock.
void Stop_Locked(AudioChannel* channel)
{
    // Nothing here clears the playing and paused flags: that is the work of the end callback which
    // the driver's Stop runs. A replacement for AudioChannel_End must clear them as well, or the
    // next AudioChannel_Start answers busy.
    if (Has_Flags(channel, AUDIO_CHANNEL_PLAYING | AUDIO_CHANNEL_PAUSED)) {
        channel->Ops->Stop(channel);
    }
    // Runs for an idle channel too, so the hook cannot assume that something was playing.
    if (channel->Release_Hook != nullptr) {
        channel->Release_Hook(channel);
    }
    channel->Buffer = nullptr;
}

void Combine_Link(AudioLevelGroup* combined, AudioLevelGroup* link)
{
    if (link != nullptr) {
        AudioLevelGroup_Combine(combined, link);
    }
}

}  // namespace

AudioChannel* AudioChannel_Create(AudioDevice* device)
{
    auto* channel = new AudioChannel{};
    AudioNode_Init(&channel->Node);
    Set_Defaults(channel);
    AudioLevelGroup_Init(&channel->Combined);
    channel->Device = device;
    channel->Ops = device->Ops;
    channel->Format = device->RequestedFormat;
    // The device, operations and format are filled in before this call so that the driver can use
    // them. Close also follows a failed Open, so a driver's Close must cope with a half-opened
    // channel.
    if (channel->Ops->Open(channel) != 0) {
        channel->Ops->Close(channel);
        delete channel;
        return nullptr;
    }
    return channel;
}

void AudioChannel_Destroy(AudioChannel* channel)
{
    channel->Ops->Close(channel);
    delete channel;
}

// The order matters: unlinking takes the driver's lock through the channel, so the driver may
// close it only afterwards, and the device's list must not keep a node that has been deleted.
void AudioChannel_Free(AudioChannel* channel)
{
    AudioChannel_Stop(channel);
    AudioDevice_Remove_Channel(channel);
    AudioChannel_Destroy(channel);
}

void AudioChannel_Reset(AudioChannel* channel)
{
    Set_Defaults(channel);
}

void AudioChannel_Take(AudioChannel* channel, int32_t channel_class)
{
    // Set before the stop, so the end and release hooks already see the new class.
    channel->Class = channel_class;
    ChannelLock lock(channel);
    Stop_Locked(channel);
    // Set after the stop, so the flag survives hooks that reset the channel.
    channel->Flags.fetch_or(AUDIO_CHANNEL_TAKEN, RELAXED);
}

void AudioChannel_Give_Back(AudioChannel* channel)
{
    // The reset returns the class to standard and clears the flag, so giving a channel back twice
    // does nothing the second time.
    if (AudioChannel_Is_Taken(channel)) {
        channel->Flags.fetch_and(~AUDIO_CHANNEL_TAKEN, RELAXED);
        AudioChannel_Reset(channel);
    }
}

void AudioChannel_Stop(AudioChannel* channel)
{
    ChannelLock lock(channel);
    Stop_Locked(channel);
}

void AudioChannel_Pause(AudioChannel* channel)
{
    ChannelLock lock(channel);
    // Tested under the lock, because the sound may have ended since the caller last looked. While
    // the driver pauses, neither flag is set; the lock hides that gap from other threads that take
    // it.
    if (Has_Flags(channel, AUDIO_CHANNEL_PLAYING)) {
        channel->Flags.fetch_and(~AUDIO_CHANNEL_PLAYING, RELAXED);
        channel->Ops->Pause(channel);
        channel->Flags.fetch_or(AUDIO_CHANNEL_PAUSED, RELAXED);
    }
}

void AudioChannel_Resume(AudioChannel* channel)
{
    ChannelLock lock(channel);
    if (Has_Flags(channel, AUDIO_CHANNEL_PAUSED)) {
        channel->Ops->Resume(channel);
        channel->Flags.fetch_and(~AUDIO_CHANNEL_PAUSED, RELAXED);
        channel->Flags.fetch_or(AUDIO_CHANNEL_PLAYING, RELAXED);
    }
}

void AudioChannel_Hold(AudioChannel* channel)
{
    ChannelLock lock(channel);
    channel->Flags.fetch_or(AUDIO_CHANNEL_HELD, RELAXED);
}

void AudioChannel_Release_Hold(AudioChannel* channel)
{
    ChannelLock lock(channel);
    channel->Flags.fetch_and(~AUDIO_CHANNEL_HELD, RELAXED);
}

void AudioChannel_Lock(AudioChannel* channel)
{
    channel->Ops->Lock(channel);
}

void AudioChannel_Unlock(AudioChannel* channel)
{
    channel->Ops->Unlock(channel);
}

bool AudioChannel_Is_Taken(const AudioChannel* channel)
{
    return Has_Flags(channel, AUDIO_CHANNEL_TAKEN);
}

bool AudioChannel_Is_Playing(const AudioChannel* channel)
{
    return Has_Flags(channel, AUDIO_CHANNEL_PLAYING);
}

void AudioChannel_Set_Buffer(AudioChannel* channel, AudioBuffer* buffer)
{
    channel->Buffer = buffer;
    // With a chain of 400 and 600 bytes the driver first gets 400, and AudioChannel_Next_Block
    // supplies the rest. A flat buffer of 1,000 bytes is offered whole, and a null buffer offers
    // nothing.
    channel->CurrentBlock = buffer != nullptr ? AudioBuffer_First_Block(buffer) : nullptr;
    if (channel->CurrentBlock != nullptr) {
        channel->DataPointer = channel->CurrentBlock->Data;
        channel->BytesAvailable = channel->CurrentBlock->Length;
    } else {
        channel->DataPointer = buffer != nullptr ? buffer->Data : nullptr;
        channel->BytesAvailable = buffer != nullptr ? buffer->ByteCount : 0;
    }
    channel->BlockLength = channel->BytesAvailable;
}

bool AudioChannel_Set_Format(AudioChannel* channel, const AudioFormat* format)
{
    if (*format == channel->Format) {
        channel->FormatChanged = false;
        return false;
    }
    channel->Format = *format;
    channel->FormatChanged = true;
    return true;
}

int32_t AudioChannel_Start(AudioChannel* channel)
{
    if (Has_Flags(channel, AUDIO_CHANNEL_PLAYING | AUDIO_CHANNEL_PAUSED)) {
        return AUDIO_ERROR_BUSY;
    }
    if (channel->Buffer == nullptr) {
        return AUDIO_ERROR_NO_DATA;
    }
    // Levels are worked out before the driver starts, so the first sound already has the right
    // volume.
    AudioLevelGroup_Update(&channel->Own);
    AudioChannel_Compute_Levels(channel);
    ChannelLock lock(channel);
    const int32_t code = channel->Ops->Start(channel);
    if (code == AUDIO_OK) {
        // Still under the lock: an end callback for a very short sound has to wait, and so cannot
        // clear the flag before it is set here.
        channel->Flags.fetch_or(AUDIO_CHANNEL_PLAYING, RELAXED);
    }
    return code;
}

void AudioChannel_Compute_Levels(AudioChannel* channel)
{
    AudioLevelGroup* combined = &channel->Combined;
    // Starts afresh each time, since combining onto the previous result would apply every level
    // again.
    AudioLevelGroup_Init(combined);
    AudioLevelGroup_Combine(combined, &channel->Own);
    AudioLevelGroup_Clear_Changed(&channel->Own);
    if (channel->OwnerLink != nullptr) {
        AudioLevelGroup_Combine(combined, channel->OwnerLink);
        AudioLevelGroup_Clear_Changed(channel->OwnerLink);
    }
    // The shared groups' changed flags belong to the audio thread's pass.
    Combine_Link(combined, channel->CategoryLink);
    Combine_Link(combined, channel->MasterLink);
    Combine_Link(combined, channel->FaderLink);
    AudioLevelGroup_Combine(combined, &channel->Device->Output_Levels);
}

void AudioChannel_Next_Block(AudioChannel* channel)
{
    if (channel->Next_Data_Hook != nullptr) {
        // On 0 the hook has set the three data fields itself; any other answer empties them here.
        if (channel->Next_Data_Hook(channel) != 0) {
            channel->DataPointer = nullptr;
            channel->BytesAvailable = 0;
            channel->BlockLength = 0;
        }
        return;
    }
    if (channel->CurrentBlock != nullptr) {
        channel->CurrentBlock = AudioBuffer_Next_Block(channel->CurrentBlock);
    }
    if (channel->CurrentBlock != nullptr) {
        channel->DataPointer = channel->CurrentBlock->Data;
        channel->BytesAvailable = channel->CurrentBlock->Length;
        channel->BlockLength = channel->CurrentBlock->Length;
    } else {
        // Reached after the last block, and at once for a flat buffer, which has no current block
        // and was offered whole.
        channel->BytesAvailable = 0;
    }
}

void AudioChannel_Loop(AudioChannel* channel)
{
    // A count of 2 gives three passes: the first, then one rewind as it drops to 1 and another as
    // it drops to 0. The next call finds 0 and lets the buffer go.
    if (channel->LoopCount != 0) {
        if (channel->LoopCount != -1) {
            --channel->LoopCount;
        }
        if (channel->Buffer != nullptr) {
            AudioChannel_Set_Buffer(channel, channel->Buffer);
        }
    } else {
        channel->Buffer = nullptr;
    }
    // The hook runs after the last pass as well. If it sets a new buffer there, the restart below
    // carries on with that one.
    if (channel->Loop_Hook != nullptr) {
        channel->Loop_Hook(channel);
    }
    if (channel->Buffer != nullptr) {
        channel->Ops->Restart(channel);
    }
}

void AudioChannel_End(AudioChannel* channel)
{
    // The state is cleared before the hook runs, so a hook can set up a new sound without its
    // buffer, loop count or levels being wiped by this function.
    channel->Buffer = nullptr;
    channel->Flags.fetch_and(~(AUDIO_CHANNEL_PLAYING | AUDIO_CHANNEL_PAUSED), RELAXED);
    channel->LoopCount = 0;
    AudioLevelGroup_Init(&channel->Own);
    if (channel->End_Hook != nullptr) {
        channel->End_Hook(channel);
    }
}
