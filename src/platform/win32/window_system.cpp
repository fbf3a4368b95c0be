/*
 * Joins the window layer to its input source and its desktop windows without needing SDL itself.
 * Injected records wait in a queue until Drain_Input translates them in order, followed by SDL's
 * own events while SDL runs. Calls about the cursor, capture or composition go through the Sdl
 * call table and do nothing while it is null, except that Warp_Cursor then queues a mouse move.
 */
#include "platform/win32/window_system.h"

#include <utility>

#include "platform/win32/input.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"
#include "platform/win32/window_layer.h"
#include "platform/win32/window_system_state.h"

namespace win32_layer {

WindowSystem& System()
{
    static WindowSystem system;
    return system;
}

// The pointer leads into the Desktops vector, so it must not be kept across a change of that
// vector. Entries whose window is gone hold null; without the null test a null window would match
// one of them.
DesktopBinding* Binding_Of(HWND window)
{
    for (DesktopBinding& b : System().Desktops) {
        if (b.Window == window && window != nullptr) {
            return &b;
        }
    }
    return nullptr;
}

void Drain_Input()
{
    WindowSystem& s = System();
    bool any = false;
    while (!s.Injected.empty()) {
        // Taken out before translation, so a record injected meanwhile only lengthens the queue
        // and is translated in this same drain.
        const InputRecord record = std::move(s.Injected.front());
        s.Injected.pop_front();
        Translate_Input(record);
        any = true;
    }
    if (s.Sdl && s.Sdl->Translate_Events()) {
        any = true;
    }
    if (any) {
        End_Input_Batch();
    }
}

void Desktop_Window_Changed(HWND window)
{
    DesktopBinding* b = Binding_Of(window);
    RECT rect;
    if (b == nullptr || !GetWindowRect(window, &rect) || System().Sdl == nullptr) {
        return;
    }
    System().Sdl->Sync_Desktop_Window(*b, window, rect);
}

void Unbind_Desktop_Window(HWND window)
{
    if (DesktopBinding* b = Binding_Of(window)) {
        b->Window = nullptr;
    }
}

void Warp_Cursor(POINT screen)
{
    WindowSystem& s = System();
    HWND target = GetCapture();
    if (target == nullptr) {
        target = GetActiveWindow();
    }
    if (s.Sdl) {
        const DesktopBinding* b = Binding_Of(Top_Level(target));
        if (b != nullptr) {
            // Screen point 300,200 with the client corner at 100,50 becomes 200,150 in the desktop
            // window.
            const POINT origin = Client_Origin(b->Window);
            s.Sdl->Warp_Mouse(b, screen.x - origin.x, screen.y - origin.y);
        } else {
            s.Sdl->Warp_Mouse(nullptr, screen.x, screen.y);
        }
        return;
    }
    // Headless, the warp is a move of the mouse over that window.
    if (target != nullptr) {
        POINT client = screen;
        ScreenToClient(target, &client);
        s.Injected.push_back(Move_Record(client.x, client.y, target));
    }
}

void Desktop_Capture(bool captured)
{
    if (System().Sdl) {
        System().Sdl->Capture_Mouse(captured);
    }
}

void Desktop_Show_Cursor(bool shown)
{
    if (System().Sdl) {
        System().Sdl->Show_Cursor(shown);
    }
}

bool Ime_Available()
{
    return System().Sdl != nullptr || System().HeadlessIme;
}

void Cancel_Composition()
{
    if (System().Sdl) {
        System().Sdl->Clear_Composition();
    }
}

void Set_Composition_Area(HWND window, const RECT& client_area)
{
    if (!System().Sdl) {
        return;
    }
    const HWND top = Top_Level(window);
    if (Binding_Of(top) == nullptr) {
        return;
    }
    // SDL places the candidates relative to its window: the desktop window
    // is the top-level window's client area.
    POINT corner{client_area.left, client_area.top};
    ClientToScreen(window, &corner);
    // With a child at 50,20 inside the top-level window, an area from 10,10 to 110,30 is placed at
    // 60,30 and is 100 by 20.
    const POINT origin = Client_Origin(top);
    System().Sdl->Set_Text_Input_Area(corner.x - origin.x, corner.y - origin.y, client_area.right - client_area.left,
                                      client_area.bottom - client_area.top);
}

}  // namespace win32_layer

using namespace win32_layer;

bool Sdl_Window_System_Running()
{
    return System().Sdl != nullptr;
}

SDL_Window* Get_Desktop_Window(HWND window)
{
    const DesktopBinding* b = Binding_Of(window);
    return b == nullptr ? nullptr : b->Desktop;
}

void Inject_Input(const InputRecord& record)
{
    System().Injected.push_back(record);
}

void Set_Headless_Ime(bool available)
{
    System().HeadlessIme = available;
}

void Reset_Window_Layer()
{
    Reset_Windows();
    Reset_Dialog_Manager();
    Reset_Gdi();
    Reset_Image_Lists();
    Reset_Queue();
    Reset_Input_State();
    Reset_Translator();
    // Cleared after the resets above, so a record queued while they run is dropped too. SDL stops
    // last, so desktop calls made by those resets still find it running.
    WindowSystem& s = System();
    s.Injected.clear();
    s.HeadlessIme = false;
    if (s.Sdl != nullptr) {
        s.Sdl->Stop();
    }
}
