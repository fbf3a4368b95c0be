/*
 * Manages a device's list of channels: creates them up to a limit, picks one for a new sound,
 * applies stop, pause, resume and free to a whole class, and keeps volumes current. List changes
 * raise Busy and take the driver's lock, and the level pass gives up while Busy is raised. That
 * pass recomputes a playing channel when its own levels, a linked group or the device output
 * changed, then has the driver apply the result.
 */
#include "audio/audio_device.h"

#include <cstdio>

#include "audio/audio_channel.h"
#include "audio/audio_engine.h"
#include "audio/audio_system.h"

namespace {

// A playing channel must be quieter than the kept one by this much (16.16)
// to replace it at equal priority.
constexpr int64_t VOLUME_MARGIN = 0x666;
// No playing channel above this priority is ever taken over.
constexpr int32_t PRIORITY_LIMIT = 127;

AudioChannel* Channel_Of(AudioNode* node)
{
    return node != nullptr ? Audio_Record<AudioChannel>(node) : nullptr;
}

// Class -1 stands for every class.
bool Of_Class(const AudioChannel* channel, int32_t channel_class)
{
    return channel_class == -1 || channel->Class == channel_class;
}

// Runs action on every channel of the class; the action may free the
// channel.
template <class Action>
void For_Class(AudioDevice* device, int32_t channel_class, Action action)
{
    AudioChannel* channel = AudioDevice_First_Channel(device);
    while (channel != nullptr) {
        // Fetched before the action, because a freed channel's node can no longer be followed.
        AudioChannel* next = AudioDevice_Next_Channel(channel);
        if (Of_Class(channel, channel_class)) {
            action(channel);
        }
        channel = next;
    }
}

// Covers the linked groups alone; AudioDevice_Update checks the channel's own group and the device
// output separately.
bool Any_Link_Changed(const AudioChannel* channel)
{
    for (const AudioLevelGroup* link :
         {channel->CategoryLink, channel->MasterLink, channel->FaderLink, channel->OwnerLink}) {
        if (link != nullptr && AudioLevelGroup_Changed(link)) {
            return true;
        }
    }
    return false;
}

// "22-16-S  ": kHz, bits (4 when compressed), mono or stereo, then whether
// the last start changed the format and made a new driver buffer.
void Format_Text(const AudioChannel* channel, char* text, size_t size)
{
    const AudioFormat& format = channel->Format;
    // A rate of 22050 shows as 22, as the division drops the remainder. Two bytes per sample show
    // as 16 bits.
    std::snprintf(text, size, "%02d-%2d-%c%c%c", format.Rate / 1000,
                  format.Compression != AUDIO_PCM ? 4 : format.BytesPerSample * 8, format.Channels == 1 ? 'M' : 'S',
                  channel->FormatChanged ? '*' : ' ', channel->BufferRecreated ? '+' : ' ');
}

}  // namespace

void AudioDevice_Set_Requested_Format(AudioDevice* device, const AudioFormat* format)
{
    device->RequestedFormat = *format;
}

void AudioDevice_Set_Volume(AudioDevice* device, int32_t volume)
{
    // Touches the output group alone; the channels follow once AudioDevice_Update finds that group
    // changed.
    AudioLevel_Set(&device->Output_Levels.Volume, volume);
}

void AudioDevice_Fade_Volume(AudioDevice* device, int32_t volume)
{
    AudioLevel_Fade_To(&device->Output_Levels.Volume, volume);
}

int32_t AudioDevice_Max_Channels(const AudioDevice* device)
{
    return device->MaxChannels;
}

int32_t AudioDevice_Channel_Count(const AudioDevice* device)
{
    return device->ChannelCount;
}

AudioChannel* AudioDevice_Create_Channel(AudioDevice* device)
{
    if (device->ChannelCount >= device->MaxChannels) {
        return nullptr;
    }
    AudioChannel* channel = AudioChannel_Create(device);
    if (channel != nullptr) {
        AudioDevice_Add_Channel(device, channel);
    }
    return channel;
}

// Stops at the first failure and answers how many were made. With a limit of 16 and 10 channels
// present, asking for 8 gives 6.
int32_t AudioDevice_Create_Channels(AudioDevice* device, int32_t n)
{
    int32_t made = 0;
    while (made < n && AudioDevice_Create_Channel(device) != nullptr) {
        ++made;
    }
    return made;
}

// The driver's thread walks the list under its lock: changes take it too.
void AudioDevice_Add_Channel(AudioDevice* device, AudioChannel* channel)
{
    channel->Device = device;
    ++device->ChannelCount;
    // Raised before waiting for the lock, so AudioDevice_Update turns back instead of walking a
    // list that is about to change. It is a counter, so overlapping changes each hold it up until
    // they finish.
    ++device->Busy;
    // The lock is reached through the channel itself, so the driver must already have opened it.
    AudioChannel_Lock(channel);
    AudioList_Add_Tail(&device->Channels, &channel->Node);
    AudioChannel_Unlock(channel);
    --device->Busy;
}

void AudioDevice_Remove_Channel(AudioChannel* channel)
{
    // Read from the channel, so unlinking has to happen before the channel is destroyed.
    AudioDevice* device = channel->Device;
    ++device->Busy;
    AudioChannel_Lock(channel);
    AudioNode_Remove(&channel->Node);
    AudioChannel_Unlock(channel);
    --device->ChannelCount;
    --device->Busy;
}

AudioChannel* AudioDevice_First_Channel(AudioDevice* device)
{
    return Channel_Of(AudioList_First(&device->Channels));
}

AudioChannel* AudioDevice_Next_Channel(AudioChannel* channel)
{
    return Channel_Of(AudioList_Next(&channel->Node));
}

// Picks the channel that a new sound can use at the least cost. An idle, unheld one is taken at
// once; otherwise the search remembers the weakest playing channel and the weakest one that is
// paused or held, and chooses between them at the end. Null means that the class has no channel
// weak enough. The new sound's own priority is not known here, so a caller that cares must compare
// it.
AudioChannel* AudioDevice_Find_Channel(AudioDevice* device, int32_t channel_class)
{
    if (channel_class == -1) {
        // Here -1 means the standard pool, unlike in the class-wide operations, where it means all
        // channels.
        channel_class = AUDIO_CHANNEL_STANDARD;
    }
    AudioChannel* playing = nullptr;
    int32_t playing_priority = PRIORITY_LIMIT;
    // The highest possible value lets a first channel of exactly priority 127 pass the volume
    // test. Waiting channels have no such tie rule and must be below 127.
    int64_t playing_volume = INT64_MAX;
    AudioChannel* waiting = nullptr;
    int32_t waiting_priority = PRIORITY_LIMIT;
    for (AudioChannel* channel = AudioDevice_First_Channel(device); channel != nullptr;
         channel = AudioDevice_Next_Channel(channel)) {
        if (channel->Class != channel_class) {
            continue;
        }
        const uint32_t flags = channel->Flags.load(std::memory_order_relaxed);
        if ((flags & (AUDIO_CHANNEL_PLAYING | AUDIO_CHANNEL_PAUSED | AUDIO_CHANNEL_HELD)) == 0) {
            return channel;
        }
        if ((flags & AUDIO_CHANNEL_PLAYING) != 0) {
            const int64_t volume = channel->Combined.Volume.Current.load(std::memory_order_relaxed);
            // At equal priority the kept channel loses only to one clearly quieter. With 0x4000
            // kept, 0x3C00 is 0x400 lower and changes nothing, while 0x3000 is 0x1000 lower and
            // takes its place. A lower priority wins whatever the volume.
            if (channel->Priority < playing_priority ||
                (channel->Priority == playing_priority && playing_volume - volume >= VOLUME_MARGIN)) {
                playing = channel;
                playing_priority = channel->Priority;
                playing_volume = volume;
            }
        } else if (channel->Priority < waiting_priority) {
            waiting = channel;
            waiting_priority = channel->Priority;
        }
    }
    // On a tie the waiting channel goes first, since taking it cuts off nothing that can be heard.
    if (waiting != nullptr && waiting_priority <= playing_priority) {
        return waiting;
    }
    return playing;
}

AudioChannel* AudioDevice_Allocate_Channel(AudioDevice* device, int32_t channel_class)
{
    AudioChannel* channel = AudioDevice_Find_Channel(device, AUDIO_CHANNEL_STANDARD);
    if (channel != nullptr) {
        // The new class takes the channel out of the standard pool, so later searches pass over it
        // until AudioChannel_Give_Back resets the class. Whatever it was playing is stopped here.
        AudioChannel_Take(channel, channel_class);
    }
    return channel;
}

void AudioDevice_Stop_Channels(AudioDevice* device, int32_t channel_class)
{
    For_Class(device, channel_class, AudioChannel_Stop);
}

void AudioDevice_Pause_Channels(AudioDevice* device, int32_t channel_class)
{
    For_Class(device, channel_class, [](AudioChannel* channel) {
        // A cheap test that spares idle channels the lock; AudioChannel_Pause tests again once it
        // holds it.
        if ((channel->Flags.load() & AUDIO_CHANNEL_PLAYING) != 0) {
            AudioChannel_Pause(channel);
        }
    });
}

void AudioDevice_Resume_Channels(AudioDevice* device, int32_t channel_class)
{
    For_Class(device, channel_class, [](AudioChannel* channel) {
        if ((channel->Flags.load() & AUDIO_CHANNEL_PAUSED) != 0) {
            AudioChannel_Resume(channel);
        }
    });
}

void AudioDevice_Free_Channels(AudioDevice* device, int32_t channel_class)
{
    // Each channel is stopped, unlinked and deleted, so pointers to channels of this class are
    // invalid afterwards.
    For_Class(device, channel_class, AudioChannel_Free);
}

void AudioDevice_Run_Update(AudioDevice* device)
{
    device->Update(device);
}

int32_t AudioDevice_Update(AudioDevice* device)
{
    if (device->Busy.load() != 0) {
        return AUDIO_ERROR_DEVICE_BUSY;
    }
    const uint64_t now = Audio_Clock();
    // Calls may come more often than the level timing asks for; the early ones answer success
    // without doing anything.
    if (!AudioTiming_Is_Due(&device->LevelTiming, now)) {
        return AUDIO_OK;
    }
    AudioTiming_Update(&device->LevelTiming, now);
    AudioLevelGroup_Update(&device->Output_Levels);
    // Read once before the loop, so every channel in this pass sees the same answer.
    const bool output_changed = AudioLevelGroup_Changed(&device->Output_Levels);
    for (AudioChannel* channel = AudioDevice_First_Channel(device); channel != nullptr;
         channel = AudioDevice_Next_Channel(channel)) {
        // Silent channels are skipped, as AudioChannel_Start computes their levels afresh.
        if ((channel->Flags.load(std::memory_order_relaxed) & AUDIO_CHANNEL_PLAYING) == 0 ||
            channel->Buffer == nullptr) {
            continue;
        }
        AudioLevelGroup_Update(&channel->Own);
        if (output_changed || AudioLevelGroup_Changed(&channel->Own) || Any_Link_Changed(channel)) {
            AudioChannel_Compute_Levels(channel);
            channel->Ops->Apply_Levels(channel);
        }
    }
    // Cleared after the loop, once all playing channels have taken up the change. The category,
    // master and fader groups keep their flags here, because other channels may link to them too.
    AudioLevelGroup_Clear_Changed(&device->Output_Levels);
    return AUDIO_OK;
}

void Audio_Device_Dump(AudioDevice* device, void (*print)(const char* line), bool with_names)
{
    char line[256];
    char timing[128];
    print("Audio Device Dump ---------------------\n");
    std::snprintf(line, sizeof(line), "%s (%d)\n", device->Driver->Desc->Name, device->Index);
    print(line);
    AudioTiming_Format(&device->ThreadTiming, timing, sizeof(timing));
    std::snprintf(line, sizeof(line), "mixer:%s", timing);
    print(line);
    AudioTiming_Format(&device->LevelTiming, timing, sizeof(timing));
    std::snprintf(line, sizeof(line), "level:%s", timing);
    print(line);
    std::snprintf(line, sizeof(line), "Frames: %d Oversamp: %d Lag: %d", device->Frames, device->Oversampling,
                  device->Lag);
    print(line);
    print(with_names ? "Chan:TYPE: STATE : FORMAT  :PRI :VOL: NAME\n" : "Chan:TYPE: STATE : FORMAT  :PRI :VOL:\n");
    int32_t number = 0;
    for (AudioChannel* channel = AudioDevice_First_Channel(device); channel != nullptr;
         channel = AudioDevice_Next_Channel(channel), ++number) {
        const uint32_t flags = channel->Flags.load();
        // Classes from 4096 upwards read USER; those that are neither standard nor that high read
        // as unknown.
        const char* type = channel->Class == AUDIO_CHANNEL_STANDARD ? "STD "
                           : channel->Class >= AUDIO_CHANNEL_USER  ? "USER"
                                                                   : "??? ";
        // Being held or taken is not shown, so a held channel that is not playing reads FREE.
        const char* state = (flags & AUDIO_CHANNEL_PLAYING) != 0  ? "PLAYING"
                            : (flags & AUDIO_CHANNEL_PAUSED) != 0 ? "PAUSED "
                                                                  : "FREE   ";
        char format[32];
        Format_Text(channel, format, sizeof(format));
        // Turns the level into a percentage: 0x4000 gives 100 and 0x2000 gives 50. The 64-bit
        // product keeps the multiplication from overflowing.
        const int32_t volume = int32_t((int64_t(AudioLevel_Current(&channel->Combined.Volume)) * 100) >> 14);
        std::snprintf(line, sizeof(line), "#%2d :%s:%s:%s:%4d:%3d:%.10s\n", number, type, state, format,
                      channel->Priority, volume, "");
        print(line);
    }
    print("--------------------------------------\n");
}
