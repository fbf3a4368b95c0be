#pragma once
#include <cstdint>

#include <vector>

#include "foundation/row_owner.h"
#include "platform/os/named_mutex.h"
#include "app/startup_settings.h"
#include "platform/win32/win_types.h"

class MixFileClass;
class GameINIClass;

// The program's entry, its start-up in a fixed order and its shut-down.
//
//   int main(int argc, char** argv) { return WinMain(nullptr, nullptr, joined words, SW_SHOWNORMAL); }
//
// WinMain answers 0 after a game, a second copy and a string table that
// does not load, 1 after a false command line or a No to the low-disk
// question; the other start-up failures show their text captioned
// "TXT_SHORT_TITLE" and end the process with code 1.

// The names of the two mutexes: the program's own and the autoplay
// program's.
inline constexpr const char* APP_MUTEX_NAME = "29e3bb2a-2f36-11d3-a72c-0090272fa661";
inline constexpr const char* AUTOPLAY_MUTEX_NAME = "01AF9993-3492-11d3-8F6F-0060089C05B1";

extern HINSTANCE ProgramInstance;
extern uint32_t MainThreadID;
extern HANDLE AppMutex;
extern HANDLE AutoplayMutex;
// The running-object cookies of the automation object and the map (-1 when
// the map is not registered).
extern uint32_t ApplicationCookie;
extern uint32_t MapObjectCookie;
extern MixFileClass* LanguageArchive;

// The archive key's public half, as an INI text: [PublicKey] 1=<56 Base64
// characters> and an empty line.
extern const char BUILT_IN_KEY_TEXT[];

// The arguments handed to Parse_Command_Line: entry 0 the program, 1 to 19
// the words of the command line.
constexpr int32_t MAX_ARGUMENTS = 20;
extern int32_t ArgumentCount;
extern char* ArgumentVector[MAX_ARGUMENTS];

int WinMain(HINSTANCE instance, HINSTANCE previous, const char* command_line, int32_t show_command);
// Fills in the rows the program's start-up sets before anything runs: only
// function pointers, no window, sound or data. WinMain calls it, and so does
// every tool that must see the rows as the program leaves them.
void Install_Program_Hooks();
// The orderly quit of other subsystems; Exit_Program follows it.
void Quit_Application();
// Deletes the global objects; runs at exit and at the end of
// Quit_Application, and a second run does nothing.
void Release_Globals();
// The screen surfaces and the display mode, once a run.
void Release_Surfaces();

// The machine as start-up sees it. Tests replace single entries to drive
// the failure roads; a null entry is the real query.
struct StartupProbes {
    // Free kilobytes of the program folder's file system.
    uint32_t (*Free_Kilobytes)() = nullptr;
    // GetSystemMetrics for the mouse checks.
    int32_t (*System_Metric)(int32_t index) = nullptr;
    // Free video memory in bytes.
    uint32_t (*Free_Video_Memory)() = nullptr;
    // Runs after the main window exists and before the display mode is
    // set, e.g. to take modes away from the headless display.
    void (*After_Main_Window)() = nullptr;
    // The program file's full path; false when it cannot be learnt.
    bool (*Program_Path)(char* path, int32_t size) = nullptr;
    // The game disc in a drive (-1: none).
    int32_t (*Current_Disc)() = nullptr;
    // Real-time waits of the autoplay handshake.
    void (*Sleep_Msec)(uint32_t milliseconds) = nullptr;
};
extern StartupProbes StartupProbe;

// The shut-down's releases that other subsystems own, run in order at
// shut-down and again by Release_Globals; null entries are skipped.
struct ShutdownRowTable {
    void (*Free_Radar_Events)() = nullptr;
    void (*Release_Tab_Bar)() = nullptr;
    void (*Release_Owner_Draw)() = nullptr;
    void (*Release_Planning_Mode)() = nullptr;
    void (*Release_Interface_Artwork)() = nullptr;
    void (*Release_Keyboard_Command_Object)() = nullptr;
    void (*Release_Loading_Screen)() = nullptr;
    void (*Release_Map_Mouse_Buffer)() = nullptr;
    void (*Release_Lobby_Network_Manager)() = nullptr;
    void (*Delete_Multiplayer_Game_Modes)() = nullptr;
    void (*Free_Music_Themes)() = nullptr;
    void (*Clear_Speech)() = nullptr;
    void (*Release_Graphic_Text)() = nullptr;
    void (*Release_Session)() = nullptr;
    void (*Delete_Color_Schemes)() = nullptr;
    void (*Delete_Keyboard_Commands)() = nullptr;
    // Every spotlight and their art, then Release_Ion_Blasts.
    void (*Release_Spotlights_And_Ion_Blasts)() = nullptr;
    void (*Release_Ion_Blasts)() = nullptr;
    void (*Release_Radar)() = nullptr;
    void (*Delete_Palette_Converters)() = nullptr;
    void (*Delete_Game_Archives)() = nullptr;
    void (*Delete_Tactical_Map)() = nullptr;
    void (*Delete_Connection_Manager)() = nullptr;
    void (*Delete_Rules_And_Scenario)() = nullptr;
    void (*Reset_Planning_Mode)() = nullptr;
    void (*Read_Online_Options)() = nullptr;
    // The cursor shapes game initialisation loads.
    void (*Free_Mouse_Shapes)() = nullptr;
};
extern ShutdownRowTable ShutdownRows;
std::vector<RowOwner> Shutdown_Missing_Rows();

// Start-up and shut-down name their main stages here, and Release_Globals
// each release that finds something to release, when a trace is set (tests
// check the order, and that a second Release_Globals finds nothing).
void Set_Entry_Trace(void (*trace)(const char* step));
