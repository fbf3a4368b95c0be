/*
 * Owns the engine's one output device, the eight global level groups and the order in which the
 * steps in AudioRows are called. Audio_Open_Bank resets the groups, opens the device and starts
 * the other subsystems. From then on Audio_Service drives events, effects, speech and music at a
 * limited rate, while Audio_Update_Levels moves the levels for the audio thread. Device ties these
 * together: it is null while no device is open, and the stop, pause and service calls test it
 * first. Audio_Shutdown lets go of the users of a resource before the resource itself.
 */
#include "audio/audio_engine.h"

#include <array>
#include <atomic>

#include "audio/audio_channel.h"
#include "audio/audio_device.h"
#include "audio/audio_format.h"
#include "audio/audio_level.h"
#include "audio/audio_system.h"
#include "audio/audio_timing.h"
#include "foundation/debug.h"
#include "io/file/mix_file.h"

AudioEngineRows AudioRows;

namespace {

// Storage behind the public group pointers, so that those lead to a real group even when no device
// opens.
AudioLevelGroup OutputGroup;
AudioLevelGroup VoiceGroup;
AudioLevelGroup MusicGroup;
AudioLevelGroup SoundGroup;
AudioLevelGroup SpareGroup;
AudioLevelGroup SpeechFaderGroup;
AudioLevelGroup MusicFaderGroup;
AudioLevelGroup GameFaderGroup;

// The engine's device; its presence makes the engine available.
AudioDevice* Device = nullptr;
// Suspensions not yet matched by a resume. It does not fall below 0, as Audio_Resume_Output
// ignores a surplus call.
int32_t SuspendCount = 0;
bool InService = false;
uint64_t LastService = 0;

// Atomic because one thread may set the handler while another is logging.
std::atomic<AudioLogHandler> LogHandler{nullptr};
std::atomic<bool> ThreadsEnabled{true};

// The channel count the engine's device must offer.
constexpr int32_t ENGINE_CHANNELS = 16;
// The service pass runs when more than this many ms have passed.
constexpr uint64_t SERVICE_INTERVAL = 33;

void Run(void (*step)())
{
    if (step != nullptr) {
        step();
    }
}

// The eight global groups as they stand (the output group may be the
// device's).
std::array<AudioLevelGroup*, 8> Global_Groups()
{
    // Read afresh on each call, because Audio_Output_Levels moves between the engine's own group
    // and the device's.
    return {Audio_Output_Levels, Audio_Voice_Levels, Audio_Music_Levels, Audio_Sound_Levels,
            Audio_Spare_Levels,  Audio_Speech_Fader, Audio_Music_Fader,  Audio_Game_Fader};
}

// The format the engine's device is opened with: 22,050 Hz 16-bit stereo.
AudioFormat Start_Up_Format()
{
    AudioFormat format{};
    format.Kind = AUDIO_FORMAT_KIND;
    format.Compression = AUDIO_PCM;
    format.Rate = 22050;
    format.Channels = 2;
    format.BytesPerSample = 2;
    AudioFormat_Update_Rate(&format);
    return format;
}

// Registers the output driver and opens the engine's device with its
// channels; false when any of it fails (a device that opened stays the
// engine's).
bool Open_Engine_Device()
{
    if (AudioRows.Output_Driver == nullptr || AudioSystem_Register_Driver(AudioRows.Output_Driver) == nullptr) {
        return false;
    }
    const AudioFormat format = Start_Up_Format();
    Device = AudioSystem_Open_Device(-1, &format);
    // Fewer channels than asked for counts as failure: with 12 of 16 made the result is false,
    // though Device stays set and Audio_Is_Available says true.
    return Device != nullptr && AudioDevice_Create_Channels(Device, ENGINE_CHANNELS) == ENGINE_CHANNELS;
}

void Forget_Device()
{
    if (Device != nullptr) {
        AudioDevice_Destroy(Device);
        Device = nullptr;
    }
    // The pointer may lead into the device just destroyed, so it goes back to the group that
    // outlives every device.
    Audio_Output_Levels = &OutputGroup;
}

void Delete_Archive(MixFileClass*& archive)
{
    // Deleting null does nothing, and the caller's pointer is cleared, so a second shut-down does
    // not delete the archive twice.
    delete archive;
    archive = nullptr;
}

}  // namespace

AudioLevelGroup* Audio_Output_Levels = &OutputGroup;
AudioLevelGroup* Audio_Voice_Levels = &VoiceGroup;
AudioLevelGroup* Audio_Music_Levels = &MusicGroup;
AudioLevelGroup* Audio_Sound_Levels = &SoundGroup;
AudioLevelGroup* Audio_Spare_Levels = &SpareGroup;
AudioLevelGroup* Audio_Speech_Fader = &SpeechFaderGroup;
AudioLevelGroup* Audio_Music_Fader = &MusicFaderGroup;
AudioLevelGroup* Audio_Game_Fader = &GameFaderGroup;

SampleBank* Audio_Bank = nullptr;
MixFileClass* Audio_Mix_Archive = nullptr;
MixFileClass* Audio_Music_Archive = nullptr;
bool QuietMode = false;

std::vector<const char*> Audio_Missing_Rows()
{
    std::vector<const char*> missing;
// The name serves both as the field tested and as the text reported, so the two cannot drift
// apart.
#define AUDIO_ROW(name)                       \
    if (AudioRows.name == nullptr) {          \
        missing.push_back(#name);             \
    }
    AUDIO_ROW(Output_Driver)
    AUDIO_ROW(DS_Stop_Output)
    AUDIO_ROW(DS_Resume_Output)
    AUDIO_ROW(Open_Bank)
    AUDIO_ROW(Close_Bank)
    AUDIO_ROW(Streamer_Start)
    AUDIO_ROW(Streamer_Stop)
    AUDIO_ROW(Streams_Stop_All)
    AUDIO_ROW(AudioEvent_Init)
    AUDIO_ROW(AudioEvent_Update)
    AUDIO_ROW(AudioEvent_Stop_All)
    AUDIO_ROW(AudioEvent_Pause_All)
    AUDIO_ROW(AudioEvent_Resume_All)
    AUDIO_ROW(AudioEvent_Shutdown)
    AUDIO_ROW(VocClass_Update)
    AUDIO_ROW(VocClass_Pause_All)
    AUDIO_ROW(VocClass_Resume_All)
    AUDIO_ROW(VoxClass_Init_Speech)
    AUDIO_ROW(VoxClass_Init_Taunts)
    AUDIO_ROW(VoxClass_Shutdown_Speech)
    AUDIO_ROW(VoxClass_Shutdown_Taunts)
    AUDIO_ROW(VoxClass_Update)
    AUDIO_ROW(VoxClass_Pause_Speech)
    AUDIO_ROW(VoxClass_Pause_Taunt)
    AUDIO_ROW(VoxClass_Resume_Taunt)
    AUDIO_ROW(VoxClass_Resume_Speech)
    AUDIO_ROW(ThemeClass_AI)
#undef AUDIO_ROW
    return missing;
}

bool Audio_Open_Bank(bool enabled)
{
    Audio_Clock_Init();
    Audio_Output_Levels = &OutputGroup;
    Audio_Voice_Levels = &VoiceGroup;
    Audio_Music_Levels = &MusicGroup;
    Audio_Sound_Levels = &SoundGroup;
    Audio_Spare_Levels = &SpareGroup;
    Audio_Speech_Fader = &SpeechFaderGroup;
    Audio_Music_Fader = &MusicFaderGroup;
    Audio_Game_Fader = &GameFaderGroup;
    // Done before the device opens, since the driver's thread reads these groups once it runs.
    for (AudioLevelGroup* group : Global_Groups()) {
        AudioLevelGroup_Init(group);
    }
    if (enabled) {
        AudioSystem_Init();
        if (Open_Engine_Device()) {
            // The driver's thread reads the global groups in its pass.
            AudioChannel* first = AudioDevice_First_Channel(Device);
            // There is a first channel to lock here: Open_Engine_Device returns true only when all
            // 16 were made.
            AudioChannel_Lock(first);
            Audio_Output_Levels = &Device->Output_Levels;
            AudioChannel_Unlock(first);
            if (AudioRows.Open_Bank != nullptr) {
                AudioRows.Open_Bank();
            }
        }
    }
    Run(AudioRows.Streamer_Start);
    if (AudioRows.AudioEvent_Init != nullptr) {
        // Comes after Open_Bank, which fills Audio_Bank. Device and bank may both be null;
        // AudioEvent_Init then sets up its lists but no event can be created.
        AudioRows.AudioEvent_Init(Device, Audio_Bank);
    }
    Run(AudioRows.VoxClass_Init_Speech);
    Run(AudioRows.VoxClass_Init_Taunts);
    return true;
}

// The order matters: sounds and events stop first, then the streamer, the bank, the archives and
// last the device. AudioEvent_Shutdown has to run before Close_Bank because the events' sample
// cache was created on that bank.
void Audio_Shutdown()
{
    if (Device != nullptr) {
        AudioDevice_Stop_Channels(Device, AUDIO_CHANNEL_STANDARD);
    }
    Run(AudioRows.AudioEvent_Stop_All);
    Run(AudioRows.Streams_Stop_All);
    Run(AudioRows.VoxClass_Shutdown_Speech);
    Run(AudioRows.VoxClass_Shutdown_Taunts);
    Run(AudioRows.AudioEvent_Shutdown);
    Run(AudioRows.Streamer_Stop);
    Run(AudioRows.Close_Bank);
    Audio_Bank = nullptr;
    Delete_Archive(Audio_Mix_Archive);
    Delete_Archive(Audio_Music_Archive);
    Forget_Device();
    AudioSystem_Shutdown();
}

void Audio_Service()
{
    if (InService || Device == nullptr) {
        return;
    }
    InService = true;
    const uint64_t now = Audio_Clock();
    if (now - LastService > SERVICE_INTERVAL) {
        Run(AudioRows.AudioEvent_Update);
        Run(AudioRows.VocClass_Update);
        Run(AudioRows.VoxClass_Update);
        Run(AudioRows.ThemeClass_AI);
        Run(AudioRows.Mouse_Service);
        // Stores the time read before the steps ran, so their own duration counts towards the
        // interval: after a pass of 10 ms the next is due 24 ms later. After a long stall one pass
        // runs, and the missed ones are not made up.
        LastService = now;
    }
    InService = false;
}

bool Audio_Is_Available()
{
    return Device != nullptr;
}

AudioDevice* Audio_Get_Device()
{
    return Device;
}

void Audio_Stop_All_Events()
{
    if (Device != nullptr) {
        AudioDevice_Stop_Channels(Device, AUDIO_CHANNEL_STANDARD);
    }
    Run(AudioRows.AudioEvent_Stop_All);
}

void Audio_Stop_All()
{
    Audio_Stop_All_Events();
    Run(AudioRows.Streams_Stop_All);
}

void Audio_Pause_All()
{
    if (Device != nullptr) {
        AudioDevice_Pause_Channels(Device, AUDIO_CHANNEL_STANDARD);
    }
    Run(AudioRows.AudioEvent_Pause_All);
    Run(AudioRows.VocClass_Pause_All);
}

// Undoes Audio_Pause_All in reverse order, so the channels sound again only after the effects and
// events have been resumed.
void Audio_Resume_All()
{
    Run(AudioRows.VocClass_Resume_All);
    Run(AudioRows.AudioEvent_Resume_All);
    if (Device != nullptr) {
        AudioDevice_Resume_Channels(Device, AUDIO_CHANNEL_STANDARD);
    }
}

void Audio_Pause_Game()
{
    Audio_Pause_All();
    Run(AudioRows.VoxClass_Pause_Speech);
    Run(AudioRows.VoxClass_Pause_Taunt);
}

void Audio_Resume_Game()
{
    Run(AudioRows.VoxClass_Resume_Taunt);
    Run(AudioRows.VoxClass_Resume_Speech);
    Audio_Resume_All();
}

void Audio_Suspend_Output()
{
    if (SuspendCount == 0) {
        Run(AudioRows.DS_Stop_Output);
    }
    ++SuspendCount;
}

void Audio_Resume_Output()
{
    // The count is tested before it is lowered. After two suspensions the first resume leaves 1
    // and does nothing, the second reaches 0 and restarts the output.
    if (SuspendCount > 0 && --SuspendCount == 0) {
        Run(AudioRows.DS_Resume_Output);
    }
}

int32_t Audio_Suspend_Count()
{
    return SuspendCount;
}

bool Audio_Open_Device()
{
    return Open_Engine_Device();
}

void Audio_Close_Device()
{
    Forget_Device();
}

void Audio_Update_Levels(AudioDevice* device)
{
    if (device == nullptr) {
        return;
    }
    // One snapshot serves both loops, so the groups cleared are the ones updated even if the
    // output pointer is switched in between.
    const std::array<AudioLevelGroup*, 8> groups = Global_Groups();
    for (AudioLevelGroup* group : groups) {
        AudioLevelGroup_Update(group);
    }
    AudioDevice_Run_Update(device);
    // The device's update uses the changed flags to find channels whose combined levels are out of
    // date, so clearing them any earlier would lose the change.
    for (AudioLevelGroup* group : groups) {
        AudioLevelGroup_Clear_Changed(group);
    }
}

void Audio_Set_Threads(bool run)
{
    ThreadsEnabled.store(run);
}

bool Audio_Threads_Enabled()
{
    return ThreadsEnabled.load();
}

void Set_Audio_Log_Handler(AudioLogHandler handler)
{
    LogHandler.store(handler);
}

void Audio_Log(const char* line)
{
    Mono_Printf("%s", line);
    // Loaded once into a local, so the handler tested is the one called even if another thread
    // replaces it meanwhile.
    if (AudioLogHandler handler = LogHandler.load()) {
        handler(line);
    }
}
