#pragma once
#include <atomic>
#include <cstdint>

#include "audio/audio_format.h"
#include "audio/audio_level.h"
#include "audio/audio_list.h"
#include "audio/audio_timing.h"

struct AudioChannel;
struct AudioChannelOps;
struct AudioDriver;

// An output device of a driver with its list of channels.
struct AudioDevice {
    AudioNode Node;
    int32_t RefCount;
    AudioDriver* Driver;
    // Within the driver.
    int32_t Index;
    AudioFormat RequestedFormat;
    AudioLevelGroup Output_Levels;
    int32_t RequestedIndex;
    int32_t ChannelCount;
    // Set by the driver's open.
    int32_t MaxChannels;
    AudioList Channels;
    // Non-zero while the channel list is changed: the update skips its pass.
    std::atomic<int32_t> Busy;
    int32_t (*Update)(AudioDevice* device);
    AudioTiming LevelTiming;
    AudioTiming ThreadTiming;
    const AudioChannelOps* Ops;
    // The driver's figures for the dump.
    int32_t Frames;
    int32_t Oversampling;
    int32_t Lag;
};

void AudioDevice_Set_Requested_Format(AudioDevice* device, const AudioFormat* format);
void AudioDevice_Set_Volume(AudioDevice* device, int32_t volume);
void AudioDevice_Fade_Volume(AudioDevice* device, int32_t volume);
int32_t AudioDevice_Max_Channels(const AudioDevice* device);
int32_t AudioDevice_Channel_Count(const AudioDevice* device);
// A new channel at the end of the list; null at the limit or when the driver
// refuses it.
AudioChannel* AudioDevice_Create_Channel(AudioDevice* device);
// Up to n channels; how many were made.
int32_t AudioDevice_Create_Channels(AudioDevice* device, int32_t n);
void AudioDevice_Add_Channel(AudioDevice* device, AudioChannel* channel);
void AudioDevice_Remove_Channel(AudioChannel* channel);
AudioChannel* AudioDevice_First_Channel(AudioDevice* device);
AudioChannel* AudioDevice_Next_Channel(AudioChannel* channel);
// The channel of the class (-1: standard) a new sound should take: the
// first free one, else the playing one of lowest priority (among equals a
// later one only when quieter by 0x666 in 16.16), unless a paused or held
// one of no higher priority is found; null when all are busy.
AudioChannel* AudioDevice_Find_Channel(AudioDevice* device, int32_t channel_class);
// Finds a standard channel and takes it for the class.
AudioChannel* AudioDevice_Allocate_Channel(AudioDevice* device, int32_t channel_class);
// Over the channels of the class (-1: all).
void AudioDevice_Stop_Channels(AudioDevice* device, int32_t channel_class);
void AudioDevice_Pause_Channels(AudioDevice* device, int32_t channel_class);
void AudioDevice_Resume_Channels(AudioDevice* device, int32_t channel_class);
void AudioDevice_Free_Channels(AudioDevice* device, int32_t channel_class);
void AudioDevice_Run_Update(AudioDevice* device);
// The update callback: every 33 ms, the output group and the playing
// channels' own groups move, and channels whose groups changed get their
// combined levels again. AUDIO_ERROR_DEVICE_BUSY while the list changes.
int32_t AudioDevice_Update(AudioDevice* device);
// The device, its timings and its channels, a line at a time.
void Audio_Device_Dump(AudioDevice* device, void (*print)(const char* line), bool with_names);
