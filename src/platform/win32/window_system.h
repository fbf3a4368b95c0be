#pragma once
#include <cstdint>

#include "platform/win32/input_record.h"
#include "platform/win32/win_types.h"

struct SDL_Window;

// Where the window layer's input comes from and where its windows appear.
// Headless (the start) there are window records only and input is what
// Inject_Input gives; on SDL the main thread drains SDL's events on every
// peek and a window may have a desktop window of its own. Both feed one
// translator, which makes the messages.

// Starts SDL's video and events (SIGINT and SIGTERM keep their handlers;
// text input on, long compositions whole) and takes input from SDL from now
// on; call it before anything else starts SDL's video, or SDL's own signal
// handlers are in. False, staying headless, when SDL's video cannot start.
bool Start_Sdl_Window_System();
// Back to headless: desktop windows still there are destroyed and SDL's
// video is shut down.
void Stop_Sdl_Window_System();
bool Sdl_Window_System_Running();

// The desktop window of a top-level window (SDL only; null headless, for a
// child or on failure): an SDL window with the window's title, screen
// rectangle and visibility, kept in step with it, whose events become the
// window's messages. The caller owns it (a video backend may be put over it,
// e.g. SdlVideoBackend) and ends it with Destroy_Desktop_Window once nothing
// uses it; destroying the window only unbinds it.
SDL_Window* Create_Desktop_Window(HWND window);
void Destroy_Desktop_Window(SDL_Window* desktop_window);
SDL_Window* Get_Desktop_Window(HWND window);

// Queues a record for the headless backend; it becomes messages at the next
// peek, as an event of a real backend would.
void Inject_Input(const InputRecord& record);
// Gives the headless backend an input method (ImmGetContext answers), or
// takes it away.
void Set_Headless_Ime(bool available);

// Destroys every window without messages, unregisters every class, empties
// the queue, forgets timers, key states, focus, capture, the quit request,
// swapped buttons and the display count, and goes back to headless. For
// tests and shut-down.
void Reset_Window_Layer();
