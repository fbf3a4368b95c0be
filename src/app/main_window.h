#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

class VideoBackend;

// The program's one top-level window: it owns the screen, receives the
// input and is the parent of every dialog. Everything is drawn on the video
// stand-in's surfaces; the window only shows them.

// The class name, which is also the caption.
inline constexpr const char* MAIN_WINDOW_CLASS = "Iron Gale 2";

// 0 while running; 1 once the program asked the main window to close; 2 once
// the window procedure handled that close.
inline int32_t QuitState = 0;
// Set at every change of activation; the screens that repaint everything
// read and clear it.
inline bool FullRedraw = false;

// Registers the class and creates the window: windowed (WindowedMode) with
// a client area of exactly width × height at the screen's corner, else a
// topmost pop-up over the whole screen. Sets MainWindow, takes the window's
// input context, shows it, gives it the focus, and puts the display under
// it: an SDL window with SdlVideoBackend when the SDL window system runs,
// MemoryVideoBackend otherwise; the cursor's window system becomes this
// window layer's. The show command is kept, not used.
void Create_Main_Window(HINSTANCE instance, int32_t show_command, int32_t width, int32_t height);
// The display Create_Main_Window put up (null before).
VideoBackend* Main_Window_Video_Backend();
// Lets go of that display and the cursor's window system (after DirectDraw
// is closed).
void Release_Main_Window_Display();

LRESULT Main_Window_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

// The two halves of the activation handling: the focus went to another
// program (movie paused, sound suspended, mouse released), and it came back
// (all undone, surfaces restored and cleared in full screen, a complete
// redraw asked for).
void Focus_Loss();
void Focus_Restore();
