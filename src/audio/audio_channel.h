#pragma once
#include <atomic>
#include <cstdint>

#include "audio/audio_format.h"
#include "audio/audio_level.h"
#include "audio/audio_list.h"

struct AudioBuffer;
struct AudioBufferBlock;
struct AudioChannel;
struct AudioDevice;

// Channel classes: the engine's pool of channels for events, and the values
// from which the dump shows a channel as taken by a user.
constexpr int32_t AUDIO_CHANNEL_STANDARD = 1;
constexpr int32_t AUDIO_CHANNEL_USER = 4096;

// Channel state flags.
enum : uint32_t {
    AUDIO_CHANNEL_PLAYING = 0x01,
    AUDIO_CHANNEL_PAUSED = 0x04,
    // Handed out of the standard pool.
    AUDIO_CHANNEL_TAKEN = 0x08,
    // Reserved by its owner while not playing.
    AUDIO_CHANNEL_HELD = 0x10,
};

// What a driver does with a channel. Codes are 0 for success.
struct AudioChannelOps {
    int32_t (*Open)(AudioChannel* channel);
    void (*Close)(AudioChannel* channel);
    int32_t (*Start)(AudioChannel* channel);
    // Runs the channel's end callback.
    void (*Stop)(AudioChannel* channel);
    void (*Pause)(AudioChannel* channel);
    int32_t (*Resume)(AudioChannel* channel);
    bool (*Is_Playing)(AudioChannel* channel);
    void (*Apply_Levels)(AudioChannel* channel);
    int32_t (*Restart)(AudioChannel* channel);
    // A lock that the thread holding it may take again.
    void (*Lock)(AudioChannel* channel);
    void (*Unlock)(AudioChannel* channel);
};

using AudioChannelHook = void (*)(AudioChannel* channel);
// Sets the channel's data pointer, bytes available and block length itself
// and answers 0, or answers non-zero when it has no data now.
using AudioChannelDataHook = int32_t (*)(AudioChannel* channel);

// A voice of a device: plays one AudioBuffer at a time. Its output level is
// its own group folded with the groups it links to (AudioChannel_Compute_
// Levels). The main thread changes what plays; the audio thread feeds the
// channel and runs its callbacks under the driver's lock.
struct AudioChannel {
    AudioNode Node;
    int32_t Class;
    AudioLevelGroup Own;
    AudioLevelGroup* OwnerLink;
    AudioLevelGroup* CategoryLink;
    AudioLevelGroup* MasterLink;
    AudioLevelGroup* FaderLink;
    // Higher wins.
    int32_t Priority;
    std::atomic<uint32_t> Flags;
    // 0 plays once, -1 repeats for ever, n repeats n more times.
    int32_t LoopCount;
    AudioDevice* Device;
    AudioChannelDataHook Next_Data_Hook;
    AudioChannelHook Loop_Hook;
    AudioChannelHook End_Hook;
    AudioChannelHook Release_Hook;
    void* Owner;
    const AudioChannelOps* Ops;
    AudioLevelGroup Combined;
    void* DriverState;
    // What the driver calls: AudioChannel_Next_Block, AudioChannel_Loop and
    // AudioChannel_End unless replaced.
    AudioChannelHook Next_Data;
    AudioChannelHook End_Of_Data;
    AudioChannelHook End;
    AudioBuffer* Buffer;
    AudioBufferBlock* CurrentBlock;
    // The piece of data the driver takes next.
    uint8_t* DataPointer;
    int32_t BytesAvailable;
    int32_t BlockLength;
    AudioFormat Format;
    // How much sound one refill of the driver covers and its buffer holds
    // (ms), set by the driver's open.
    uint64_t BlockTime;
    uint64_t BufferTime;
    // Set at each start, shown in the dump.
    bool FormatChanged;
    bool BufferRecreated;
};

// A channel of the device with the device's requested format, not yet in
// its list; null when the driver's open fails.
AudioChannel* AudioChannel_Create(AudioDevice* device);
// The driver's close and free, without unlinking.
void AudioChannel_Destroy(AudioChannel* channel);
// Stops, unlinks, closes and frees it.
void AudioChannel_Free(AudioChannel* channel);
// Back to a new channel's settings, keeping its device.
void AudioChannel_Reset(AudioChannel* channel);
// Stops what plays and hands the channel to another class.
void AudioChannel_Take(AudioChannel* channel, int32_t channel_class);
void AudioChannel_Give_Back(AudioChannel* channel);
// Stops what plays (the driver runs the end callback), runs the release
// hook and forgets the buffer.
void AudioChannel_Stop(AudioChannel* channel);
void AudioChannel_Pause(AudioChannel* channel);
void AudioChannel_Resume(AudioChannel* channel);
void AudioChannel_Hold(AudioChannel* channel);
void AudioChannel_Release_Hold(AudioChannel* channel);
void AudioChannel_Lock(AudioChannel* channel);
void AudioChannel_Unlock(AudioChannel* channel);
bool AudioChannel_Is_Taken(const AudioChannel* channel);
bool AudioChannel_Is_Playing(const AudioChannel* channel);
// Points the channel at the buffer's first block (or its flat data).
void AudioChannel_Set_Buffer(AudioChannel* channel, AudioBuffer* buffer);
// True (and the format changed flag set) when the format differs.
bool AudioChannel_Set_Format(AudioChannel* channel, const AudioFormat* format);
// 0, AUDIO_ERROR_BUSY when playing or paused, AUDIO_ERROR_NO_DATA without a
// buffer, or the driver's code.
int32_t AudioChannel_Start(AudioChannel* channel);
// Combined := own × owner × category × master × fader × device output.
void AudioChannel_Compute_Levels(AudioChannel* channel);

// The default callbacks.
void AudioChannel_Next_Block(AudioChannel* channel);
void AudioChannel_Loop(AudioChannel* channel);
void AudioChannel_End(AudioChannel* channel);
