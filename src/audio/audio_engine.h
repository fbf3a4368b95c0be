#pragma once
#include <cstdint>
#include <vector>

class MixFileClass;
struct AudioDevice;
struct AudioDriverDesc;
struct AudioLevel;
struct AudioLevelGroup;
struct SampleBank;

// Result codes of engine operations: 0 or a failure with the high bit set.
constexpr int32_t AUDIO_OK = 0;
constexpr int32_t AUDIO_ERROR_DRIVER = int32_t(0x80040000u);
// The channel is playing or paused already.
constexpr int32_t AUDIO_ERROR_BUSY = int32_t(0x800F0000u);
// The channel has no buffer.
constexpr int32_t AUDIO_ERROR_NO_DATA = int32_t(0x80070000u);
// The device's channel list is being changed.
constexpr int32_t AUDIO_ERROR_DEVICE_BUSY = int32_t(0x80120000u);

// The steps of the engine's start-up, shut-down, service pass and pause
// calls that other subsystems of the program do. Each is null until its owner
// fills it in, and a null step is skipped: with no output driver no device
// opens and the engine runs without one. The game's own steps (sound
// effects, speech, music, the idle callback and the software cursor) come
// through here because this library sits below the game.
struct AudioEngineRows {
    // Sound output: the driver registered at start-up, and the primary
    // output stopped and restarted with the window's focus.
    AudioDriverDesc* Output_Driver;
    void (*DS_Stop_Output)();
    void (*DS_Resume_Output)();
    // Sample banks: opens "AUDIO.MIX" into Audio_Mix_Archive and the bank
    // "audio" in it into Audio_Bank (true when it is there), and closes the
    // bank again.
    bool (*Open_Bank)();
    void (*Close_Bank)();
    // Audio streams and the streamer thread.
    void (*Streamer_Start)();
    void (*Streamer_Stop)();
    void (*Streams_Stop_All)();
    // Audio events.
    bool (*AudioEvent_Init)(AudioDevice* device, SampleBank* bank);
    void (*AudioEvent_Update)();
    void (*AudioEvent_Stop_All)();
    void (*AudioEvent_Pause_All)();
    void (*AudioEvent_Resume_All)();
    void (*AudioEvent_Shutdown)();
    // Sound effects.
    void (*VocClass_Update)();
    void (*VocClass_Pause_All)();
    void (*VocClass_Resume_All)();
    // Speech and taunts.
    void (*VoxClass_Init_Speech)();
    void (*VoxClass_Init_Taunts)();
    void (*VoxClass_Shutdown_Speech)();
    void (*VoxClass_Shutdown_Taunts)();
    void (*VoxClass_Update)();
    void (*VoxClass_Pause_Speech)();
    void (*VoxClass_Pause_Taunt)();
    void (*VoxClass_Resume_Taunt)();
    void (*VoxClass_Resume_Speech)();
    // The music of the global theme object.
    void (*ThemeClass_AI)();
    // The game's idle callback, which AudioLevel_Wait runs while it waits
    // (the game loop sets it).
    void (*Call_Back)();
    // The software cursor's update while it has no thread of its own (start-up
    // sets it).
    void (*Mouse_Service)();
};
extern AudioEngineRows AudioRows;

// The names of the steps still null, in the order above.
std::vector<const char*> Audio_Missing_Rows();

// The eight global level groups. Audio_Output_Levels becomes the device's
// output group once the device opens, so it scales everything.
extern AudioLevelGroup* Audio_Output_Levels;
extern AudioLevelGroup* Audio_Voice_Levels;
extern AudioLevelGroup* Audio_Music_Levels;
extern AudioLevelGroup* Audio_Sound_Levels;
extern AudioLevelGroup* Audio_Spare_Levels;
extern AudioLevelGroup* Audio_Speech_Fader;
extern AudioLevelGroup* Audio_Music_Fader;
extern AudioLevelGroup* Audio_Game_Fader;

// The main sample bank and the archives the engine deletes at shut-down
// (the music archive is opened by the game's start-up and disc swaps).
extern SampleBank* Audio_Bank;
extern MixFileClass* Audio_Mix_Archive;
extern MixFileClass* Audio_Music_Archive;

// Set by the command line's "-X" option with a Q: no speech starts and the
// music player does nothing.
extern bool QuietMode;

// The engine's start-up; enabled is false for "-noaudio". Always true: the
// engine starts without a device, a bank or events, and what is missing does
// nothing.
bool Audio_Open_Bank(bool enabled);
void Audio_Shutdown();
// At most once every 34 ms: advances the events, sound effects, speech and
// music, and the software cursor. Nothing without a device; a nested call
// returns at once.
void Audio_Service();
bool Audio_Is_Available();
AudioDevice* Audio_Get_Device();
void Audio_Stop_All_Events();
void Audio_Stop_All();
void Audio_Pause_All();
void Audio_Resume_All();
void Audio_Pause_Game();
void Audio_Resume_Game();
// The main window lost or regained the focus: only the first suspension
// stops the output, only the return of the count to 0 restarts it.
void Audio_Suspend_Output();
void Audio_Resume_Output();
int32_t Audio_Suspend_Count();
// Registers the output driver and opens the engine's device with its 16
// channels; true when all succeeded.
bool Audio_Open_Device();
void Audio_Close_Device();
// The audio thread's level step: the eight groups, then the device's update,
// then the groups' changed flags cleared.
void Audio_Update_Levels(AudioDevice* device);

// Whether the output driver and the streamer run threads of their own (the
// start). Tests turn them off and call the threads' passes by hand.
void Audio_Set_Threads(bool run);
bool Audio_Threads_Enabled();

// The engine's log lines go to the debug output and to the handler, when
// one is set; it is called from whichever thread logs.
using AudioLogHandler = void (*)(const char* line);
void Set_Audio_Log_Handler(AudioLogHandler handler);
void Audio_Log(const char* line);
