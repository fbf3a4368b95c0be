/*
 * Opens a 320 by 200 main window over SDL, pushes one key press and one button press into SDL's
 * own event queue, runs the message pump once and reads both back from a local keyboard queue. SDL
 * has to be started before the window is made, and the end takes things down in turn: window,
 * display, then SDL.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/main_window.h"
#include "app/message_pump.h"
#include "game/keyboard.h"
#include "graphics/surface/ddraw_setup.h"
#include "platform/ddraw/sdl_video.h"
#include "platform/win32/win32.h"

namespace {

// The main window over SDL: its desktop window has the client size asked
// for, and SDL's key and button events reach the keyboard queue through the
// pump. Runs on SDL's dummy driver unless a display driver is chosen.
TEST(MainWindowSdl, EventsReachTheKeyboardQueue)
{
    // The zero leaves a value already in the environment alone; SDL reads it when its video
    // starts, so it is set first.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Reset_Window_Layer();
    if (!Start_Sdl_Window_System()) {
        GTEST_SKIP() << "SDL video cannot start";
    }
    WindowedMode = true;
    Create_Main_Window(nullptr, SW_SHOWNORMAL, 320, 200);
    ASSERT_NE(MainWindow, nullptr);
    SDL_Window* desktop = Get_Desktop_Window(MainWindow);
    ASSERT_NE(desktop, nullptr);
    EXPECT_NE(dynamic_cast<SdlVideoBackend*>(Main_Window_Video_Backend()), nullptr);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(desktop, &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);

    KeyboardClass queue;
    Keyboard = &queue;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(desktop);
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    key.key.keysym.sym = SDLK_a;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = SDL_GetWindowID(desktop);
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.clicks = 1;
    click.button.x = 10;
    click.button.y = 20;
    ASSERT_EQ(SDL_PushEvent(&click), 1);
    Message_Pump();

    RECT window;
    GetWindowRect(MainWindow, &window);
    EXPECT_EQ(queue.Get(), 'A');
    EXPECT_EQ(queue.Get(), KeyboardClass::MOUSE_LEFT);
    // The click was pushed at 10, 20 inside the desktop window, while the queue is expected to
    // hold screen positions, so the window's corner is added.
    EXPECT_EQ(queue.ButtonX, window.left + 10);
    EXPECT_EQ(queue.ButtonY, window.top + 20);

    // The global points at a local object, so it is cleared before the window goes.
    Keyboard = nullptr;
    DestroyWindow(MainWindow);
    Release_Main_Window_Display();
    Stop_Sdl_Window_System();
    Reset_Window_Layer();
    WindowedMode = false;
}

}  // namespace
