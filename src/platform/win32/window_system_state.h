#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/win32/input_record.h"
#include "platform/win32/win_types.h"

struct SDL_Window;

// What the window system's headless core (window_system.cpp) and its SDL
// side (sdl_window_system.cpp) share. The core reaches SDL only through the
// calls that Start_Sdl_Window_System installs, so a program that never
// starts it links no SDL.
namespace win32_layer {

struct DesktopBinding {
    HWND Window = nullptr;
    SDL_Window* Desktop = nullptr;
    uint32_t Id = 0;
    // What was last asked of the desktop window, so that only changes of the
    // window are passed on (the user may minimise it behind our back).
    bool Shown = false;
    bool Minimised = false;
};

// The SDL side's part of the core's calls, each made only while SDL runs.
struct SdlCalls {
    // Turns SDL's pending events into input; true when any was translated.
    bool (*Translate_Events)();
    // Brings the desktop window in step with its window.
    void (*Sync_Desktop_Window)(DesktopBinding& binding, HWND window, const RECT& rect);
    // Over the binding's window (client coordinates), else anywhere.
    void (*Warp_Mouse)(const DesktopBinding* binding, int32_t x, int32_t y);
    void (*Capture_Mouse)(bool captured);
    void (*Show_Cursor)(bool shown);
    void (*Clear_Composition)();
    void (*Set_Text_Input_Area)(int32_t x, int32_t y, int32_t width, int32_t height);
    void (*Stop)();
};

struct WindowSystem {
    std::deque<InputRecord> Injected;
    bool HeadlessIme = false;
    // Set while SDL runs.
    const SdlCalls* Sdl = nullptr;
    // Desktop windows made here and not yet destroyed; Window is null once
    // their window is gone.
    std::vector<DesktopBinding> Desktops;
};

WindowSystem& System();
DesktopBinding* Binding_Of(HWND window);

}  // namespace win32_layer
