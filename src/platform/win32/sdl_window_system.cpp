// The SDL side of the window system: SDL's video and events, desktop
// windows, and the calls the headless core makes while SDL runs.
#include "platform/win32/window_system.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/win32/input.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"
#include "platform/win32/window_layer.h"
#include "platform/win32/window_system_state.h"

using namespace win32_layer;

namespace {

// Events carry only SDL's window id, so each record's target is looked up here. An id with no
// binding, such as one queued before its window was destroyed, gives null, and Record_Of decides
// per event whether that still makes a record.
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
    // -1 means the requested code point has not been reached; the end of the function turns it
    // into a real count.
    int32_t before = -1;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (int32_t point = 0; *p != 0; ++point) {
        // Tested before decoding, so it counts only the units already written. For "a", U+1F600,
        // "b" and code_points 2 the result is 3, since the middle one takes two units.
        if (point == code_points) {
            before = int32_t(out.size());
        }
        uint32_t c = *p++;
        // The number of continuation bytes the lead byte promises, or -1 for a byte that cannot
        // start a sequence. E2 82 AC gives 2, keeps the bits 0x02 and builds 0x82, then 0x20AC.
        int extra = c >= 0xF8 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : c >= 0x80 ? -1 : 0;
        static constexpr uint32_t LeadBits[] = {0x7F, 0x1F, 0x0F, 0x07};
        c &= extra >= 0 ? LeadBits[extra] : 0;
        for (int i = 0; i < extra; ++i) {
            // The offending byte is not consumed, so it starts the next code point. The
            // terminating zero fails this test too, which keeps a cut-off sequence from running
            // past the end.
            if ((*p & 0xC0) != 0x80) {
                extra = -1;
                break;
            }
            c = (c << 6) | (*p++ & 0x3Fu);
        }
        if (extra < 0 || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
            c = 0xFFFD;
        }
        // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, giving 0xD83D and
        // 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    // A position at or past the end gives the whole length, a negative one gives 0.
    units_before = before >= 0 ? before : code_points <= 0 ? 0 : int32_t(out.size());
    return out;
}

void Read_Desktop_Size()
{
    SDL_DisplayMode mode;
    // On failure the desktop size set earlier stays.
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
        // SDL marks keys without a character by this mask bit; they get symbol 0 and are told
        // apart by Usage alone. F1 gives 0, the A key 0x61.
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
        // SDL counts the caret in code points, while the record holds it in UTF-16 units.
        record.Text = Utf16_Of(event.edit.text, event.edit.start, record.Caret);
        return true;
    case SDL_TEXTEDITING_EXT:
        record.Kind = InputKind::Composition;
        record.Window = Window_Of(event.editExt.windowID);
        record.Text = Utf16_Of(event.editExt.text == nullptr ? "" : event.editExt.text, event.editExt.start,
                               record.Caret);
        // The extended event's text is allocated by SDL and belongs to the receiver, so it is
        // released once converted.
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
        // The number is cast unchanged, so InputButton has to keep SDL's numbering (1 left, 2
        // middle, 3 right).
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
        // A purely horizontal scroll has y 0 and makes no record.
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
            // Unlike the window events below, a focus change is passed on even when its window is
            // null.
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

bool Translate_Events()
{
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // A fresh record per event, because Record_Of fills only the fields its kind uses. Each is
        // translated before the next is polled, so Composing() is asked after earlier input has
        // been handled.
        InputRecord record;
        if (Record_Of(event, record)) {
            Translate_Input(record);
            any = true;
        }
    }
    return any;
}

void Sync_Desktop_Window(DesktopBinding& binding, HWND window, const RECT& rect)
{
    SDL_Window* desktop = binding.Desktop;
    const bool shown = (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
    const bool minimised = IsIconic(window);
    // Hiding comes before the changes to place, size and title, and showing after them, so those
    // changes are made while the window is hidden.
    if (!shown && binding.Shown) {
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
        // SDL needs sizes of at least 1, so an empty rectangle becomes 1 by 1.
        SDL_SetWindowSize(desktop, std::max(1, int(rect.right - rect.left)), std::max(1, int(rect.bottom - rect.top)));
    }
    char title[256];
    GetWindowTextA(window, title, sizeof(title));
    if (std::string_view(SDL_GetWindowTitle(desktop)) != title) {
        SDL_SetWindowTitle(desktop, title);
    }
    if (shown && !binding.Shown) {
        SDL_ShowWindow(desktop);
    }
    // Minimised is left alone while the window is hidden; a change made meanwhile is applied at
    // the first sync that shows it.
    if (shown && minimised != binding.Minimised) {
        if (minimised) {
            SDL_MinimizeWindow(desktop);
        } else {
            SDL_RestoreWindow(desktop);
        }
        binding.Minimised = minimised;
    }
    binding.Shown = shown;
}

void Warp_Mouse(const DesktopBinding* binding, int32_t x, int32_t y)
{
    // With a binding, x and y are relative to that window; without one they are desktop
    // coordinates.
    if (binding != nullptr) {
        SDL_WarpMouseInWindow(binding->Desktop, x, y);
    } else {
        SDL_WarpMouseGlobal(x, y);
    }
}

void Capture_Mouse(bool captured)
{
    SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
}

void Show_Cursor(bool shown)
{
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void Clear_Composition()
{
    SDL_ClearComposition();
}

void Set_Text_Input_Area(int32_t x, int32_t y, int32_t width, int32_t height)
{
    SDL_Rect area{x, y, width, height};
    SDL_SetTextInputRect(&area);
}

// Filled by position, so the order must follow the members of SdlCalls. WindowSystem::Sdl points
// at this table while SDL runs and is null otherwise, which makes it the running flag too.
constexpr SdlCalls Calls = {Translate_Events, Sync_Desktop_Window, Warp_Mouse,          Capture_Mouse,
                            Show_Cursor,      Clear_Composition,   Set_Text_Input_Area, Stop_Sdl_Window_System};

}  // namespace

bool Start_Sdl_Window_System()
{
    WindowSystem& s = System();
    if (s.Sdl) {
        return true;
    }
    // Hints go before the video start, which reads them. The first keeps SDL from taking over the
    // process's signals; the second allows long compositions to arrive as SDL_TEXTEDITING_EXT.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    // Set only after SDL has started, so a failed start leaves it null and can be tried again.
    s.Sdl = &Calls;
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
    // Windows go while video is still up, and the bindings are cleared so that none keeps a dead
    // pointer. The one SDL_QuitSubSystem matches the one successful start, as repeated starts
    // return early.
    for (const DesktopBinding& b : s.Desktops) {
        SDL_DestroyWindow(b.Desktop);
    }
    s.Desktops.clear();
    SDL_StopTextInput();
    s.Sdl = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Window* Create_Desktop_Window(HWND window)
{
    WindowSystem& s = System();
    RECT rect;
    // Only a top-level window without a binding gets a desktop window, so there is at most one per
    // HWND.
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
    // Both flags start false to match the hidden new window, so the first sync sees a visible HWND
    // as a change and shows it. The binding must be in the list before the change is announced.
    s.Desktops.push_back(DesktopBinding{window, desktop, SDL_GetWindowID(desktop), false, false});
    Desktop_Window_Changed(window);
    return desktop;
}

void Destroy_Desktop_Window(SDL_Window* desktop_window)
{
    auto& desktops = System().Desktops;
    const auto it = std::find_if(desktops.begin(), desktops.end(),
                                 [&](const DesktopBinding& b) { return b.Desktop == desktop_window; });
    // A pointer not in the list, such as one Stop_Sdl_Window_System has already destroyed, is
    // ignored rather than destroyed twice.
    if (it == desktops.end()) {
        return;
    }
    desktops.erase(it);
    SDL_DestroyWindow(desktop_window);
}
