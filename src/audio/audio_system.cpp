/*
 * Keeps the global registry of audio drivers and open devices, and owns the records of both.
 * Drivers are registered first; opening a device finds its driver, fills the record, lets the
 * driver open it and then links it into the device list that AudioSystem_Service walks. Closing
 * undoes this in reverse, with devices going before their drivers because a device is closed
 * through its driver. LockCount is a nesting count that turns the service call into a no-op while
 * it is raised.
 */
#include "audio/audio_system.h"

#include "audio/audio_channel.h"
#include "audio/audio_device.h"
#include "audio/audio_format.h"

AudioSystemRecord AudioSystem;

namespace {

AudioDriver* Driver_Of(AudioNode* node)
{
    return node != nullptr ? Audio_Record<AudioDriver>(node) : nullptr;
}

AudioDevice* Device_Of(AudioNode* node)
{
    return node != nullptr ? Audio_Record<AudioDevice>(node) : nullptr;
}

// Takes a device that its driver did or could not open out of the driver and
// frees it.
void Close_In_Driver(AudioDevice* device)
{
    // Channels go first, while the device and its driver are still usable. The loop ends only
    // because freeing a channel takes it off the device.
    while (AudioChannel* channel = AudioDevice_First_Channel(device)) {
        AudioChannel_Free(channel);
    }
    AudioDriver* driver = device->Driver;
    if (driver->Desc->Close_Device != nullptr) {
        driver->Desc->Close_Device(device);
    }
    if (driver->Devices[device->Index] == device) {
        driver->Devices[device->Index] = nullptr;
    }
    if (driver->OpenCount > 0) {
        --driver->OpenCount;
    }
    delete device;
}

}  // namespace

int32_t AudioSystem_Init()
{
    AudioList_Init(&AudioSystem.Drivers);
    AudioList_Init(&AudioSystem.Devices);
    AudioSystem.LockCount = 0;
    AudioLevelGroup_Init(&AudioSystem.System_Levels);
    AudioSystem.Initialised = true;
    return 0;
}

// The driver's Close also runs after a failed Open, so it must cope with a driver that is only
// partly set up.
AudioDriver* AudioSystem_Register_Driver(AudioDriverDesc* desc)
{
    auto* driver = new AudioDriver{};
    AudioNode_Init(&driver->Node);
    driver->Desc = desc;
    if (desc->Open(driver) != 0) {
        desc->Close(driver);
        desc->State &= ~AUDIO_DRIVER_IN_USE;
        delete driver;
        return nullptr;
    }
    desc->State |= AUDIO_DRIVER_IN_USE;
    AudioList_Add_Tail(&AudioSystem.Drivers, &driver->Node);
    return driver;
}

// Open devices keep a pointer to their driver, so they must be destroyed before this call.
void AudioSystem_Unregister_Driver(AudioDriver* driver)
{
    AudioNode_Remove(&driver->Node);
    driver->Desc->Close(driver);
    driver->Desc->State &= ~AUDIO_DRIVER_IN_USE;
    delete driver;
}

void AudioSystem_Unregister_All()
{
    while (AudioDriver* driver = Driver_Of(AudioList_First(&AudioSystem.Drivers))) {
        AudioSystem_Unregister_Driver(driver);
    }
}

int32_t AudioSystem_Device_Count()
{
    int32_t count = 0;
    for (AudioNode* node = AudioList_First(&AudioSystem.Drivers); node != nullptr; node = AudioList_Next(node)) {
        count += Driver_Of(node)->DeviceCount;
    }
    return count;
}

AudioDevice* AudioSystem_Open_Device(int32_t index, const AudioFormat* format)
{
    if (index == -1) {
        index = 0;
    }
    const int32_t requested = index;
    AudioDriver* driver = Driver_Of(AudioList_First(&AudioSystem.Drivers));
    // Turns the system-wide index into one local to a driver: with drivers of 2 and 3 devices,
    // index 3 becomes 1 on the second. A negative index other than -1 matches no driver and ends
    // in null.
    while (driver != nullptr && (index < 0 || index >= driver->DeviceCount)) {
        index -= driver->DeviceCount;
        driver = Driver_Of(AudioList_Next(&driver->Node));
    }
    // DeviceCount is set by the driver and may exceed the slot array, hence the separate limit.
    if (driver == nullptr || index < 0 || index >= AUDIO_MAX_DRIVER_DEVICES) {
        return nullptr;
    }
    if (AudioDevice* open = driver->Devices[index]) {
        ++open->RefCount;
        return open;
    }
    auto* device = new AudioDevice{};
    AudioNode_Init(&device->Node);
    device->Driver = driver;
    device->Index = index;
    ++driver->OpenCount;
    // The slot is filled before the driver's open runs, so Close_In_Driver can undo a failure the
    // same way as a normal close.
    driver->Devices[index] = device;
    device->Ops = driver->Desc->Channel_Ops;
    AudioList_Init(&device->Channels);
    AudioLevelGroup_Init(&device->Output_Levels);
    device->Update = AudioDevice_Update;
    AudioTiming_Init(&device->LevelTiming);
    AudioTiming_Set_Period(&device->LevelTiming, 33);
    // Setting the period overwrites both limits (33 would leave 33 and 3), so these two calls must
    // follow it.
    AudioTiming_Set_Late_Limit(&device->LevelTiming, 165);
    AudioTiming_Set_Reset_Limit(&device->LevelTiming, 165);
    AudioTiming_Init(&device->ThreadTiming);
    AudioTiming_Set_Period(&device->ThreadTiming, 33);
    AudioFormat_Clear(&device->RequestedFormat);
    if (format != nullptr) {
        device->RequestedFormat = *format;
    }
    // The driver sees a record with its index, operations, channel list and requested format
    // already set. After a failure its Close_Device still runs, on a device that never entered the
    // system list.
    if (driver->Desc->Open_Device(device) != 0) {
        Close_In_Driver(device);
        return nullptr;
    }
    // The system-wide number, with -1 stored as 0; Index is the driver's own.
    device->RequestedIndex = requested;
    ++AudioSystem.LockCount;
    AudioList_Add_Tail(&AudioSystem.Devices, &device->Node);
    --AudioSystem.LockCount;
    device->RefCount = 1;
    return device;
}

// The pointer is dead after the last release. A count already at 0 also destroys the device.
void AudioDevice_Release(AudioDevice* device)
{
    if (device->RefCount > 0) {
        --device->RefCount;
    }
    if (device->RefCount == 0) {
        AudioDevice_Destroy(device);
    }
}

// Ignores the reference count, so the pointers of other holders become invalid too.
void AudioDevice_Destroy(AudioDevice* device)
{
    ++AudioSystem.LockCount;
    AudioNode_Remove(&device->Node);
    --AudioSystem.LockCount;
    Close_In_Driver(device);
}

void AudioSystem_Close_All_Devices()
{
    // Starts again from the head each time, since the node just visited has been freed with its
    // device.
    while (AudioDevice* device = Device_Of(AudioList_First(&AudioSystem.Devices))) {
        AudioDevice_Destroy(device);
    }
}

void AudioSystem_Shutdown()
{
    if (!AudioSystem.Initialised) {
        return;
    }
    // Holds the count above 0 for the whole walk; AudioDevice_Destroy nests inside it, going to 2
    // and back to 1.
    ++AudioSystem.LockCount;
    AudioSystem_Close_All_Devices();
    --AudioSystem.LockCount;
    AudioSystem_Unregister_All();
    AudioSystem.Initialised = false;
}

void AudioSystem_Service()
{
    if (!AudioSystem.Initialised || AudioSystem.LockCount != 0) {
        return;
    }
    // The next node is read after the update returns, so an update must not destroy its own
    // device.
    for (AudioNode* node = AudioList_First(&AudioSystem.Devices); node != nullptr; node = AudioList_Next(node)) {
        AudioDevice* device = Device_Of(node);
        device->Update(device);
    }
}
