/*
 * Puts up the program's top-level window with the display and cursor layer under it, and turns
 * window messages into calls on the rest of the program. Create_Main_Window sets MainWindow and
 * has Put_Up_Display install Display and WindowMouse in the graphics layer;
 * Release_Main_Window_Display takes them out again. Main_Window_Proc sends a message through the
 * optional ShellRows hooks, the IME, its own switch, the keyboard and at last DefWindowProcA, and
 * several of these may end it. Activation runs through Activate_App to Focus_Loss or
 * Focus_Restore, which share MouseWasCaptured.
 */
#include "app/main_window.h"

#include <memory>

#include "app/globals.h"
#include "app/ime.h"
#include "app/shell_rows.h"
#include "audio/audio_engine.h"
#include "display/gscreen.h"
#include "display/mouse.h"
#include "foundation/countdown.h"
#include "foundation/debug.h"
#include "game/game_loop.h"
#include "game/keyboard.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/mouse/mouse_system.h"
#include "graphics/movie/movie_handle.h"
#include "graphics/movie/movie_play.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "platform/ddraw/memory_video.h"
#include "platform/ddraw/sdl_video.h"
#include "platform/win32/win32.h"
#include "ui/rect_keep_on_screen.h"

namespace {

// The software cursor's view of this window layer.
class WindowMouseSystem : public MouseSystem {
public:
    Point2D Cursor_Position() override
    {
        POINT point;
        GetCursorPos(&point);
        return Point2D(point.x, point.y);
    }

    // ShowCursor answers a display count, not a flag: from 0, two hides give -2, and it takes two
    // shows before the cursor is back.
    int32_t Show_Cursor(bool show) override { return ShowCursor(show); }

    TRect<int> Client_Rect(HWND window) override
    {
        RECT client;
        if (!GetClientRect(window, &client)) {
            return TRect<int>();
        }
        POINT origin;
        ClientToScreen(window, &origin);
        return TRect<int>(origin.x, origin.y, client.right - client.left, client.bottom - client.top);
    }
};

WindowMouseSystem WindowMouse;
// Owned here, while the graphics layer gets only the raw pointer; it must be unhooked there before
// this is reset.
std::unique_ptr<VideoBackend> Display;
// Set only while Display is the SDL backend drawing on it; null with the memory backend.
SDL_Window* DesktopWindow = nullptr;
int32_t ShowCommand = 0;
// Whether the mouse was captured when the focus went.
bool MouseWasCaptured = false;
// Set while a wheel message is being turned into a command.
bool WheelBusy = false;

// Releasing first leaves Display null, which the fallback below relies on: it is still null there
// when SDL is not running, the desktop window failed or the backend did not open.
void Put_Up_Display(HWND window)
{
    Release_Main_Window_Display();
    SDL_Window* desktop = Sdl_Window_System_Running() ? Create_Desktop_Window(window) : nullptr;
    if (desktop != nullptr) {
        auto sdl = std::make_unique<SdlVideoBackend>(desktop);
        if (sdl->Open()) {
            Display = std::move(sdl);
            DesktopWindow = desktop;
        } else {
            Destroy_Desktop_Window(desktop);
        }
    }
    if (Display == nullptr) {
        Display = std::make_unique<MemoryVideoBackend>();
    }
    Set_Video_Backend(Display.get());
    Set_Mouse_System(&WindowMouse);
}

void Paint()
{
    // In a window the picture is repainted without the focus too; in full screen only with it.
    if (InGameDialogState != 0 || (!GameInFocus && !WindowedMode) || Mouse == nullptr ||
        PrimarySurface == nullptr || HiddenSurface == nullptr || CompositeSurface == nullptr) {
        return;
    }
    if (ScenarioOnScreen) {
        Blit_Hidden_Page(Mouse->Is_Captured(), CompositeSurface);
        if (ShellRows.Blit_Sidebar != nullptr) {
            ShellRows.Blit_Sidebar(true);
        }
    } else if (Is_Movie_Playing()) {
        Redraw_Current_Movie();
    } else {
        Blit_Hidden_Page(Mouse->Is_Captured(), HiddenSurface);
    }
}

void Pause_Current_Movie(bool pause)
{
    if (CurrentMovieHandle != nullptr) {
        CurrentMovieHandle->Pause(pause);
    }
}

void Activate_App(bool active)
{
    // A repeated notice must not get through: a second Focus_Loss would read the capture state
    // after the first had released the mouse, and the recapture on return would be lost.
    if (active == GameInFocus.load()) {
        return;
    }
    GameInFocus = active;
    if (active) {
        Focus_Restore();
        Mono_Printf("Focus gained\n");
    } else {
        Focus_Loss();
        Mono_Printf("Focus lost\n");
    }
    FullRedraw = true;
}

// Restores a surface that lost its memory; clears it unless a scenario's
// first frames are on screen. Answers whether it is usable.
bool Restore_Surface(DSurface* surface, bool clear)
{
    if (surface == nullptr || !surface->Restore_If_Lost()) {
        return false;
    }
    if (clear) {
        if (surface == PrimarySurface) {
            surface->Fill_Rect(ScreenRect, 0);
        } else {
            surface->Fill(0);
        }
    }
    return true;
}

}  // namespace

void Create_Main_Window(HINSTANCE instance, int32_t show_command, int32_t width, int32_t height)
{
    ShowCommand = show_command;
    WNDCLASSA window_class;
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = Main_Window_Proc;
    window_class.hInstance = instance;
    window_class.lpszClassName = MAIN_WINDOW_CLASS;
    RegisterClassA(&window_class);

    HWND window = nullptr;
    if (WindowedMode) {
        constexpr uint32_t STYLE = WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        window = CreateWindowExA(0, MAIN_WINDOW_CLASS, MAIN_WINDOW_CLASS, STYLE, 0, 0, 0, 0, nullptr, nullptr,
                                 instance, nullptr);
        if (window != nullptr) {
            RECT rect{0, 0, width, height};
            // The frame grows the rectangle outwards, so left and top turn negative and the size
            // is the difference. With a 3-pixel border and a 20-pixel caption, 800 × 600 becomes
            // -3, -23, 803, 603, a window of 806 × 626.
            AdjustWindowRectEx(&rect, uint32_t(GetWindowLongA(window, GWL_STYLE)), false,
                               uint32_t(GetWindowLongA(window, GWL_EXSTYLE)));
            MoveWindow(window, 0, 0, rect.right - rect.left, rect.bottom - rect.top, true);
        }
    } else {
        window = CreateWindowExA(WS_EX_TOPMOST, MAIN_WINDOW_CLASS, MAIN_WINDOW_CLASS, WS_POPUP | WS_CLIPCHILDREN, 0,
                                 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                 instance, nullptr);
    }
    // Messages sent from inside CreateWindowExA arrive before this line, so the procedure cannot
    // count on MainWindow for them. A failed creation stores null, which also keeps Message_Pump
    // idle.
    MainWindow = window;
    if (window == nullptr) {
        return;
    }
    Put_Up_Display(window);
    IMEContext = ImmGetContext(window);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    SetFocus(window);
}

// The pointer is borrowed and ends with Release_Main_Window_Display or the next
// Create_Main_Window.
VideoBackend* Main_Window_Video_Backend()
{
    return Display.get();
}

void Release_Main_Window_Display()
{
    // Only what this window installed is taken out; a backend set by someone else stays, and so
    // does a foreign mouse system below.
    if (Get_Video_Backend() == Display.get()) {
        Set_Video_Backend(nullptr);
    }
    // The backend goes before the desktop window it was built on.
    Display.reset();
    if (DesktopWindow != nullptr) {
        Destroy_Desktop_Window(DesktopWindow);
        DesktopWindow = nullptr;
    }
    if (&Get_Mouse_System() == &WindowMouse) {
        Set_Mouse_System(nullptr);
    }
}

LRESULT Main_Window_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (ShellRows.Socket_Event != nullptr) {
        // Zero means handled, a positive answer asks for the default handling, and a negative one
        // lets the message go on below.
        const int32_t taken = ShellRows.Socket_Event(window, message, wparam, lparam);
        if (taken == 0) {
            return 0;
        }
        if (taken > 0) {
            return DefWindowProcA(window, message, wparam, lparam);
        }
    }
    if (ShellRows.Scroll_Window_Message != nullptr) {
        ShellRows.Scroll_Window_Message(message, wparam, lparam);
    }
    if (IME_Message_Handler(window, message, wparam, lparam)) {
        Mono_Printf("Default\n");
        return IME_Last_Result();
    }

    // A case that returns ends the message here; one that breaks still offers it to the keyboard
    // and then to DefWindowProcA.
    switch (message) {
    case WM_CREATE:
        if (ShellRows.Tool_Tip_Create != nullptr) {
            ShellRows.Tool_Tip_Create(window);
        }
        break;
    case WM_DESTROY:
        if (ShellRows.Tool_Tip_Delete != nullptr) {
            ShellRows.Tool_Tip_Delete();
        }
        MainWindow = nullptr;
        // Only a close the program asked for moves on to 2; any other destruction leaves the state
        // at 0.
        if (QuitState != 0) {
            QuitState = 2;
        }
        return 0;
    case WM_MOVE:
    case WM_SIZE:
        if (WindowedMode && Mouse != nullptr) {
            Mouse->Calc_Confining_Rect();
        }
        break;
    case WM_PAINT:
        Paint();
        // Paint draws without BeginPaint, so the region is marked valid here, even when nothing
        // was drawn; Windows keeps sending WM_PAINT for an invalid one.
        ValidateRect(window, nullptr);
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_SHOWWINDOW:
        return 0;
    case WM_ACTIVATEAPP:
        if (window == MainWindow) {
            Activate_App(wparam != 0);
        }
        return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits itself, so they are masked off: 0xF063 still counts as
        // SC_CLOSE, 0xF060.
        if ((wparam & 0xFFF0) == SC_CLOSE || (wparam & 0xFFF0) == SC_SCREENSAVE) {
            return 0;
        }
        break;
    case WM_RBUTTONUP:
        if (ShellRows.Scroll_Drag_Off != nullptr) {
            ShellRows.Scroll_Drag_Off();
        }
        break;
    case WM_MOUSEWHEEL:
        // A command that pumps messages could bring in another wheel message; the flag keeps it
        // from starting a second command inside the first. The size of the turn does not count:
        // -120 and -240 each give one "SidebarDown".
        if (!WheelBusy) {
            WheelBusy = true;
            if (ShellRows.Execute_Command_By_Name != nullptr) {
                ShellRows.Execute_Command_By_Name(GET_WHEEL_DELTA_WPARAM(wparam) < 0 ? "SidebarDown" : "SidebarUp");
            }
            WheelBusy = false;
        }
        break;
    case WM_MOVING:
        return Rect_Keep_On_Screen(window, wparam, reinterpret_cast<RECT*>(lparam)) ? 1 : 0;
    default:
        break;
    }

    if (Keyboard != nullptr && Keyboard->Message_Handler(window, message, wparam, lparam)) {
        return 0;
    }
    // DefWindowProcA would turn this message into WM_CHAR, so it ends here once the character is
    // stored.
    if (message == WM_IME_CHAR) {
        IME_Add_Typed_Char(wparam);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

void Focus_Loss()
{
    Mono_Printf("Focus_Loss()\n");
    Pause_Current_Movie(true);
    Audio_Suspend_Output();
    if (Mouse != nullptr) {
        // Read before the release below, since Focus_Restore recaptures only what was held.
        MouseWasCaptured = Mouse->Is_Captured();
        Mono_Printf("Focus_Loss(): _MouseCaptured = %s\n", MouseWasCaptured ? "true" : "false");
        Mouse->Release_Mouse();
    }
}

void Focus_Restore()
{
    Mono_Printf("Focus_Restore()\n");
    Audio_Resume_Output();
    Mono_Printf("Focus_Restore(): _MouseCaptured = %s\n", MouseWasCaptured ? "true" : "false");
    if (Mouse != nullptr && MouseWasCaptured && !SuppressMouseRecapture) {
        Mouse->Capture_Mouse();
    }
    if (!WindowedMode) {
        // With a scenario on screen, frame 16 still keeps the contents and frame 17 clears them;
        // without one they are cleared at any frame. The hidden surface is restored but not
        // cleared in either case.
        const bool clear = !ScenarioOnScreen || GameFrame > 16;
        Restore_Surface(AlternateSurface, clear);
        Restore_Surface(HiddenSurface, false);
        Restore_Surface(CompositeSurface, clear);
        Restore_Surface(TileSurface, clear);
        if (Restore_Surface(SidebarSurface, clear) && ShellRows.Sidebar_Full_Redraw != nullptr) {
            ShellRows.Sidebar_Full_Redraw();
        }
        Restore_Surface(PrimarySurface, clear);
    }
    GameMap.Flag_To_Redraw(2);
    // Leads to WM_PAINT and so to Paint, which draws in full screen because Activate_App set
    // GameInFocus before calling here.
    InvalidateRect(MainWindow, nullptr, false);
    Pause_Current_Movie(false);
    if (ShellRows.Dialog_Top_Window != nullptr) {
        if (HWND dialog = ShellRows.Dialog_Top_Window(); dialog != nullptr) {
            SetActiveWindow(dialog);
            SetFocus(dialog);
        }
    }
}
