/*
 * Runs the window layer on top of real SDL video: one test pushes SDL events under the dummy
 * driver and reads them back as window messages, the other needs a display and checks window and
 * picture sizes. Each test resets the layer, starts the SDL window system, makes a window and only
 * then creates the desktop window, which takes that window's handle. At the end the desktop window
 * is destroyed before the layer is reset. The environment and signal handlers belong to the whole
 * process, so the first test puts both back.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ddraw/sdl_video.h"
#include "platform/win32/win32.h"

namespace {

LRESULT Plain_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

HWND Make_Window(int32_t width, int32_t height, uint32_t style)
{
    WNDCLASSA window_class;
    window_class.lpfnWndProc = Plain_Proc;
    window_class.lpszClassName = "SdlTest";
    RegisterClassA(&window_class);
    return CreateWindowExA(0, "SdlTest", "window layer", style, 0, 0, width, height, nullptr, nullptr, nullptr,
                           nullptr);
}

// Sets SDL's video driver for one test and puts the old setting back.
class VideoDriver {
public:
    explicit VideoDriver(const char* driver)
    {
        // The old value is copied before setenv runs, because the pointer from getenv may not stay
        // valid once the environment changes.
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) {
            Old = old;
            HadOld = true;
        }
        setenv("SDL_VIDEODRIVER", driver, 1);
    }
    ~VideoDriver()
    {
        if (HadOld) {
            setenv("SDL_VIDEODRIVER", Old.c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }

private:
    std::string Old;
    // Tells an unset variable from one set to an empty string, since Old is empty in both cases.
    bool HadOld = false;
};

// Does nothing; the test only compares its address.
void Keep_Signal(int) {}

TEST(WindowLayerSdl, PushedEventsBecomeMessages)
{
    Reset_Window_Layer();
    // Must come before Start_Sdl_Window_System, because SDL reads the variable when video starts.
    // As a local object it also restores the setting when the test is skipped.
    VideoDriver dummy("dummy");
    struct sigaction mine {};
    struct sigaction before {};
    mine.sa_handler = Keep_Signal;
    // Installed before SDL starts, so that the check afterwards shows whether starting replaced
    // the program's own handler.
    sigaction(SIGINT, &mine, &before);
    if (!Start_Sdl_Window_System()) {
        // GTEST_SKIP returns from the test, so the handler has to be put back first.
        sigaction(SIGINT, &before, nullptr);
        GTEST_SKIP() << "SDL video unavailable: " << SDL_GetError();
    }
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, &Keep_Signal);

    HWND window = Make_Window(320, 240, WS_POPUP | WS_VISIBLE);
    SDL_Window* desktop = Create_Desktop_Window(window);
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(Get_Desktop_Window(window), desktop);
    const uint32_t id = SDL_GetWindowID(desktop);
    MSG msg;
    // Clears what creation left behind. Dispatching matters for paints, which come back until the
    // window procedure validates them.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
    }

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = id;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    key.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = id;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.clicks = 1;
    click.button.x = 5;
    click.button.y = 6;
    SDL_PushEvent(&click);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = id;
    // These two bytes are the UTF-8 form of U+00E9, so a single WM_CHAR with 0xE9 is expected.
    std::strcpy(text.text.text, "\xC3\xA9");
    SDL_PushEvent(&text);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = id;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);

    std::vector<MSG> got;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_KEYDOWN || msg.message == WM_LBUTTONDOWN || msg.message == WM_CHAR ||
            msg.message == WM_SYSCOMMAND) {
            got.push_back(msg);
        }
    }
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].message, WM_KEYDOWN);
    EXPECT_EQ(got[0].wParam, WPARAM('A'));
    EXPECT_EQ(got[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(got[1].lParam, MAKELPARAM(5, 6));
    EXPECT_EQ(got[2].message, WM_CHAR);
    EXPECT_EQ(got[2].wParam, 0xE9u);
    EXPECT_EQ(got[3].message, WM_SYSCOMMAND);
    EXPECT_EQ(got[3].wParam, SC_CLOSE);
    for (const MSG& m : got) {
        EXPECT_EQ(m.hwnd, window);
    }
    // Set_Headless_Ime is not called here: with SDL running, the window has an input context
    // anyway.
    EXPECT_NE(ImmGetContext(window), nullptr);

    Destroy_Desktop_Window(desktop);
    Reset_Window_Layer();
    sigaction(SIGINT, &before, nullptr);
}

// Needs a real display (CTest runs it under xvfb-run); skipped without one.
TEST(WindowLayerSdl, RealWindowHasTheExactClientSize)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A display may exist while SDL is told to use a driver that shows nothing, so both are
    // checked.
    if (std::getenv("DISPLAY") == nullptr ||
        (driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))) {
        GTEST_SKIP() << "no display";
    }
    Reset_Window_Layer();
    if (!Start_Sdl_Window_System()) {
        GTEST_SKIP() << "SDL video unavailable: " << SDL_GetError();
    }
    HWND window = Make_Window(640, 480, WS_POPUP);
    SDL_Window* desktop = Create_Desktop_Window(window);
    ASSERT_NE(desktop, nullptr);
    ShowWindow(window, SW_SHOW);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(desktop, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client, (RECT{0, 0, 640, 480}));
    {
        // The inner block ends the backend's life before its window is resized and destroyed.
        SdlVideoBackend video(desktop);
        ASSERT_TRUE(video.Open());
        ASSERT_TRUE(video.Set_Mode(VideoMode{640, 480, 16}, false));
        std::vector<uint16_t> pixels(640 * 480, 0xF800);
        VideoFrame frame;
        frame.Pixels = reinterpret_cast<const uint8_t*>(pixels.data());
        frame.Width = 640;
        frame.Height = 480;
        // The pitch is in bytes: 640 pixels of 2 bytes make 1280. The frame only points into the
        // vector, which must outlive Present.
        frame.Pitch = 640 * 2;
        frame.Bits = 16;
        frame.RedMask = 0xF800;
        frame.GreenMask = 0x07E0;
        frame.BlueMask = 0x001F;
        video.Present(frame);
        std::vector<uint32_t> read;
        int32_t read_width = 0;
        int32_t read_height = 0;
        ASSERT_TRUE(video.Read_Window_Pixels(read, read_width, read_height));
        EXPECT_EQ(read_width, 640);
        EXPECT_EQ(read_height, 480);
    }
    // The size is changed through the layer but read from SDL, which proves that the change
    // reached the desktop window.
    MoveWindow(window, 0, 0, 800, 600, false);
    SDL_GetWindowSize(desktop, &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    Destroy_Desktop_Window(desktop);
    Reset_Window_Layer();
}

}  // namespace
