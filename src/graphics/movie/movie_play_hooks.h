#pragma once
#include <cstdint>

#include "foundation/point.h"
#include "foundation/rect.h"
#include "foundation/wide_char.h"

class Surface;

// What full-screen and radar movies ask of the shell, the display, the
// dialogs and the audio engine beyond the glue's MovieShell hooks. The game
// fills these in as those parts start; while an entry is null its "off"
// answer holds: no sidebar page, nothing to clear in the keyboard queue, a
// single-player session, stretching not allowed, no options to tell, the
// game-screen flag kept here, and the sound calls doing nothing.
struct MoviePlayHooks {
    Surface* SidebarSurface = nullptr;

    // KeyboardClass::Clear.
    void (*Keyboard_Clear)() = nullptr;
    // GScreenClass::Flag_To_Redraw.
    void (*Flag_To_Redraw)(int32_t how) = nullptr;
    // The display's game-screen flag.
    bool (*Get_Game_Screen_Active)() = nullptr;
    void (*Set_Game_Screen_Active)(bool active) = nullptr;
    // Where the radar keeps its movie picture on the sidebar page.
    Point2D (*Radar_Movie_Origin)() = nullptr;
    // MessageListClass::Add_Message without a sender.
    void (*Add_Message)(const WideChar* text, int32_t scheme, uint32_t style, int32_t timeout) = nullptr;

    // The session's game type; 0 is a single-player game.
    int32_t (*Session_Game_Type)() = nullptr;
    // The options' StretchMovies setting.
    bool (*Stretch_Movies)() = nullptr;
    // Tells the options that the movie of this base name was reached.
    void (*Movie_Reached)(const char* base_name) = nullptr;

    // The audio engine around movies that speak.
    void (*Pause_Speech)() = nullptr;
    void (*Resume_Speech)() = nullptr;
    void (*Streams_Hold_All)() = nullptr;
    void (*Streams_Release_All)() = nullptr;
    void (*Streams_Pause_All)() = nullptr;
    void (*Streams_Resume_All)() = nullptr;
    // Every stream toward the level (0x4000 is full).
    void (*Streams_Fade_All)(int32_t level) = nullptr;
    // The engine's sound-effect and speech fade levels toward the level.
    void (*Fade_Effects_To)(int32_t level) = nullptr;
    void (*Fade_Speech_To)(int32_t level) = nullptr;
    void (*Audio_Pause_All)() = nullptr;
    void (*Audio_Resume_All)() = nullptr;
    void (*Audio_Set_Primary_Format)(int32_t rate, int32_t bits, int32_t channels) = nullptr;
    void (*Audio_Restore_Primary_Format)() = nullptr;
};
extern MoviePlayHooks MoviePlay;

// Calls of the hooks (the glue's and these) with their "off" answers.
void Movie_Pump_One_Message();
void Movie_Keyboard_Clear();
bool Movie_Keyboard_Check();
int32_t Movie_Keyboard_Get();
// The wait while the window is away (the glue's Sleep hook, else a real
// sleep).
void Movie_Wait(uint32_t milliseconds);
// Fills the hidden page with color 0 and copies it to the window.
void Movie_Clear_Screen();
void Movie_Flag_To_Redraw(int32_t how);
bool Movie_Game_Screen_Active();
void Movie_Set_Game_Screen_Active(bool active);
int32_t Movie_Session_Game_Type();
bool Movie_Stretch_Setting();
// The main window's client area: its origin on the screen and its size.
Point2D Movie_Window_Origin();
TRect<int> Movie_Window_Rect();
