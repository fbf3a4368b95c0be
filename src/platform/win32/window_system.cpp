#include "platform/win32/window_system.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/win32/input.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"
#include "platform/win32/window_layer.h"

using namespace win32_layer;

namespace {

struct DesktopBinding {
    HWND Window = nullptr;
    SDL_Window* Desktop = nullptr;
    uint32_t Id = 0;
    // What was last asked of the desktop window, so that only changes of the
    // window are passed on (the user may minimise it behind our back).
    bool Shown = false;
    bool Minimised = false;
};

struct WindowSystem {
    std::deque<InputRecord> Injected;
    bool HeadlessIme = false;
    bool Sdl = false;
    // Desktop windows made here and not yet destroyed; Window is null once
    // their window is gone.
    std::vector<DesktopBinding> Desktops;
};

WindowSystem& System()
{
    static WindowSystem system;
    return system;
}

DesktopBinding* Binding_Of(HWND window)
{
    for (DesktopBinding& b : System().Desktops) {
        if (b.Window == window && window != nullptr) {
            return &b;
        }
    }
    return nullptr;
}

HWND Window_Of(uint32_t id)
{
    for (const DesktopBinding& b : System().Desktops) {
        if (b.Id == id) {
            return b.Window;
        }
    }
    return nullptr;
}

// The UTF-16 form of UTF-8 text (malformed bytes become U+FFFD), and the
// units that its first code_points code points take.
std::u16string Utf16_Of(const char* text, int32_t code_points, int32_t& units_before)
{
    std::u16string out;
    int32_t before = -1;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (int32_t point = 0; *p != 0; ++point) {
        if (point == code_points) {
            before = int32_t(out.size());
        }
        uint32_t c = *p++;
        int extra = c >= 0xF8 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : c >= 0x80 ? -1 : 0;
        static constexpr uint32_t LeadBits[] = {0x7F, 0x1F, 0x0F, 0x07};
        c &= extra >= 0 ? LeadBits[extra] : 0;
        for (int i = 0; i < extra; ++i) {
            if ((*p & 0xC0) != 0x80) {
                extra = -1;
                break;
            }
            c = (c << 6) | (*p++ & 0x3Fu);
        }
        if (extra < 0 || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
            c = 0xFFFD;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    units_before = before >= 0 ? before : code_points <= 0 ? 0 : int32_t(out.size());
    return out;
}

void Read_Desktop_Size()
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        Set_Desktop_Size(mode.w, mode.h);
    }
}

// The record an SDL event makes; false for events that make none.
bool Record_Of(SDL_Event& event, InputRecord& record)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        record.Kind = InputKind::Key;
        record.Window = Window_Of(event.key.windowID);
        record.Down = event.type == SDL_KEYDOWN;
        record.Repeat = event.key.repeat != 0;
        record.Usage = uint16_t(event.key.keysym.scancode);
        record.Symbol = (event.key.keysym.sym & SDLK_SCANCODE_MASK) != 0 ? 0 : uint32_t(event.key.keysym.sym);
        return true;
    case SDL_TEXTINPUT: {
        int32_t unused = 0;
        record.Kind = Composing() ? InputKind::Commit : InputKind::Text;
        record.Window = Window_Of(event.text.windowID);
        record.Text = Utf16_Of(event.text.text, 0, unused);
        return true;
    }
    case SDL_TEXTEDITING:
        record.Kind = InputKind::Composition;
        record.Window = Window_Of(event.edit.windowID);
        record.Text = Utf16_Of(event.edit.text, event.edit.start, record.Caret);
        return true;
    case SDL_TEXTEDITING_EXT:
        record.Kind = InputKind::Composition;
        record.Window = Window_Of(event.editExt.windowID);
        record.Text = Utf16_Of(event.editExt.text == nullptr ? "" : event.editExt.text, event.editExt.start,
                               record.Caret);
        SDL_free(event.editExt.text);
        return true;
    case SDL_MOUSEMOTION:
        record.Kind = InputKind::Move;
        record.Window = Window_Of(event.motion.windowID);
        record.X = event.motion.x;
        record.Y = event.motion.y;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        record.Kind = InputKind::Button;
        record.Window = Window_Of(event.button.windowID);
        record.Down = event.type == SDL_MOUSEBUTTONDOWN;
        record.Button = InputButton(event.button.button);
        record.Clicks = event.button.clicks;
        record.X = event.button.x;
        record.Y = event.button.y;
        return true;
    case SDL_MOUSEWHEEL:
        record.Kind = InputKind::Wheel;
        record.Window = Window_Of(event.wheel.windowID);
        record.Delta = event.wheel.y;
        record.Flipped = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
        return record.Delta != 0;
    case SDL_DISPLAYEVENT: {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
            return false;
        }
        record.Kind = InputKind::DesktopSize;
        record.X = mode.w;
        record.Y = mode.h;
        return true;
    }
    case SDL_WINDOWEVENT:
        record.Window = Window_Of(event.window.windowID);
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            record.Kind = InputKind::Focus;
            record.Down = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            record.Kind = InputKind::Close;
            return record.Window != nullptr;
        case SDL_WINDOWEVENT_EXPOSED:
            record.Kind = InputKind::Expose;
            return record.Window != nullptr;
        case SDL_WINDOWEVENT_MOVED:
            record.Kind = InputKind::WindowPosition;
            record.X = event.window.data1;
            record.Y = event.window.data2;
            return record.Window != nullptr;
        default:
            return false;
        }
    default:
        return false;
    }
}

}  // namespace

namespace win32_layer {

void Drain_Input()
{
    WindowSystem& s = System();
    bool any = false;
    while (!s.Injected.empty()) {
        const InputRecord record = std::move(s.Injected.front());
        s.Injected.pop_front();
        Translate_Input(record);
        any = true;
    }
    if (s.Sdl) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            InputRecord record;
            if (Record_Of(event, record)) {
                Translate_Input(record);
                any = true;
            }
        }
    }
    if (any) {
        End_Input_Batch();
    }
}

void Desktop_Window_Changed(HWND window)
{
    DesktopBinding* b = Binding_Of(window);
    RECT rect;
    if (b == nullptr || !GetWindowRect(window, &rect)) {
        return;
    }
    SDL_Window* desktop = b->Desktop;
    const bool shown = (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
    const bool minimised = IsIconic(window);
    if (!shown && b->Shown) {
        SDL_HideWindow(desktop);
    }
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(desktop, &x, &y);
    SDL_GetWindowSize(desktop, &width, &height);
    if (x != rect.left || y != rect.top) {
        SDL_SetWindowPosition(desktop, rect.left, rect.top);
    }
    if (width != rect.right - rect.left || height != rect.bottom - rect.top) {
        SDL_SetWindowSize(desktop, std::max(1, int(rect.right - rect.left)), std::max(1, int(rect.bottom - rect.top)));
    }
    char title[256];
    GetWindowTextA(window, title, sizeof(title));
    if (std::string_view(SDL_GetWindowTitle(desktop)) != title) {
        SDL_SetWindowTitle(desktop, title);
    }
    if (shown && !b->Shown) {
        SDL_ShowWindow(desktop);
    }
    if (shown && minimised != b->Minimised) {
        if (minimised) {
            SDL_MinimizeWindow(desktop);
        } else {
            SDL_RestoreWindow(desktop);
        }
        b->Minimised = minimised;
    }
    b->Shown = shown;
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
            const POINT origin = Client_Origin(b->Window);
            SDL_WarpMouseInWindow(b->Desktop, screen.x - origin.x, screen.y - origin.y);
        } else {
            SDL_WarpMouseGlobal(screen.x, screen.y);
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
        SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
    }
}

void Desktop_Show_Cursor(bool shown)
{
    if (System().Sdl) {
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    }
}

bool Ime_Available()
{
    return System().Sdl || System().HeadlessIme;
}

void Cancel_Composition()
{
    if (System().Sdl) {
        SDL_ClearComposition();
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
    const POINT origin = Client_Origin(top);
    SDL_Rect area{corner.x - origin.x, corner.y - origin.y, client_area.right - client_area.left,
                  client_area.bottom - client_area.top};
    SDL_SetTextInputRect(&area);
}

}  // namespace win32_layer

bool Start_Sdl_Window_System()
{
    WindowSystem& s = System();
    if (s.Sdl) {
        return true;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    s.Sdl = true;
    SDL_StartTextInput();
    Read_Desktop_Size();
    return true;
}

void Stop_Sdl_Window_System()
{
    WindowSystem& s = System();
    if (!s.Sdl) {
        return;
    }
    for (const DesktopBinding& b : s.Desktops) {
        SDL_DestroyWindow(b.Desktop);
    }
    s.Desktops.clear();
    SDL_StopTextInput();
    s.Sdl = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Sdl_Window_System_Running()
{
    return System().Sdl;
}

SDL_Window* Create_Desktop_Window(HWND window)
{
    WindowSystem& s = System();
    RECT rect;
    if (!s.Sdl || Top_Level(window) != window || Binding_Of(window) != nullptr || !GetWindowRect(window, &rect)) {
        return nullptr;
    }
    char title[256];
    GetWindowTextA(window, title, sizeof(title));
    SDL_Window* desktop = SDL_CreateWindow(title, rect.left, rect.top, std::max(1, int(rect.right - rect.left)),
                                           std::max(1, int(rect.bottom - rect.top)), SDL_WINDOW_HIDDEN);
    if (desktop == nullptr) {
        return nullptr;
    }
    s.Desktops.push_back(DesktopBinding{window, desktop, SDL_GetWindowID(desktop), false, false});
    Desktop_Window_Changed(window);
    return desktop;
}

void Destroy_Desktop_Window(SDL_Window* desktop_window)
{
    auto& desktops = System().Desktops;
    const auto it = std::find_if(desktops.begin(), desktops.end(),
                                 [&](const DesktopBinding& b) { return b.Desktop == desktop_window; });
    if (it == desktops.end()) {
        return;
    }
    desktops.erase(it);
    SDL_DestroyWindow(desktop_window);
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
    Reset_Queue();
    Reset_Input_State();
    Reset_Translator();
    WindowSystem& s = System();
    s.Injected.clear();
    s.HeadlessIme = false;
    Stop_Sdl_Window_System();
}
