#pragma once
#include <cstdint>

#include "audio/audio_level.h"
#include "audio/audio_list.h"

struct AudioChannelOps;
struct AudioDevice;
struct AudioDriver;
struct AudioFormat;

// AudioDriverDesc state: registered.
constexpr uint32_t AUDIO_DRIVER_IN_USE = 0x1;

// A driver: its name, its operations and its channels' operations. Codes are
// 0 for success.
struct AudioDriverDesc {
    const char* Name;
    uint32_t Flags;
    uint32_t State;
    int32_t (*Open)(AudioDriver* driver);
    void (*Close)(AudioDriver* driver);
    // Sets the device's channel limit and its dump figures.
    int32_t (*Open_Device)(AudioDevice* device);
    void (*Close_Device)(AudioDevice* device);
    const AudioChannelOps* Channel_Ops;
};

// The devices one driver may offer.
constexpr int32_t AUDIO_MAX_DRIVER_DEVICES = 8;

struct AudioDriver {
    AudioNode Node;
    AudioDriverDesc* Desc;
    int32_t OpenCount;
    // Offered; the driver's open sets it.
    int32_t DeviceCount;
    AudioDevice* Devices[AUDIO_MAX_DRIVER_DEVICES];
};

// The registry of drivers and devices.
struct AudioSystemRecord {
    AudioList Drivers;
    AudioList Devices;
    // Raised while the device list is changed or walked by the shut-down.
    int32_t LockCount;
    // Every new channel's category link.
    AudioLevelGroup System_Levels;
    bool Initialised;
};
extern AudioSystemRecord AudioSystem;

int32_t AudioSystem_Init();
// Null, with the descriptor left unregistered, when the driver's open fails.
AudioDriver* AudioSystem_Register_Driver(AudioDriverDesc* desc);
void AudioSystem_Unregister_Driver(AudioDriver* driver);
void AudioSystem_Unregister_All();
int32_t AudioSystem_Device_Count();
// Device index (-1: the first) over the drivers in order; an open device is
// shared (its reference count rises, the format is not looked at). Null
// when there is no such device or it fails to open.
AudioDevice* AudioSystem_Open_Device(int32_t index, const AudioFormat* format);
// Lowers the reference count; the last release destroys the device.
void AudioDevice_Release(AudioDevice* device);
void AudioDevice_Destroy(AudioDevice* device);
void AudioSystem_Close_All_Devices();
// Destroys every device, then unregisters every driver.
void AudioSystem_Shutdown();
// Every device's update, while the device list is not being changed.
void AudioSystem_Service();
