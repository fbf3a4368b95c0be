/*
 * Keeps the program's keyboard, mouse button, cursor and desktop state in one shared object and
 * answers the input calls from it. Key state exists twice: a live table updated key by key, and a
 * second table replaced whole through Set_Thread_Key_State, which GetKeyState and GetKeyboardState
 * read. Key_State_Snapshot copies the live table in the form the second one takes, with swapped
 * buttons applied. Key mapping and character translation look keys up in the keyboard layout
 * table.
 */
#include <atomic>
#include <cstring>
#include <utility>

#include "platform/win32/input.h"
#include "platform/win32/input_record.h"
#include "platform/win32/keyboard_layout.h"
#include "platform/win32/window.h"
#include "platform/win32/window_layer.h"

using namespace win32_layer;

namespace {

struct InputState {
    // Written by the main thread as the backend's events are drained.
    std::array<std::atomic<uint8_t>, 256> Async{};
    // Not atomic, unlike Async, so Set_Thread_Key_State and the readers of this table must stay on
    // one thread.
    KeyTable Thread{};
    // The cursor's screen point, x in the low half; the cursor thread reads it.
    std::atomic<uint64_t> Cursor{0};
    std::atomic<bool> Swapped{false};
    std::atomic<int32_t> DisplayCount{0};
    std::atomic<int32_t> DesktopWidth{1024};
    std::atomic<int32_t> DesktopHeight{768};
    HCURSOR Shape = nullptr;
};

// Built on first use, which the language makes thread-safe, so whichever thread calls first finds
// it initialized.
InputState& State()
{
    static InputState state;
    return state;
}

// Bit 7 of a key's byte means down; bit 0 is its toggle.
constexpr uint8_t Down = 0x80;

// Moves the down bit from bit 7 to bit 15 and keeps the toggle: 0x81 becomes 0x8001, which is
// negative as an int16_t.
int16_t Key_Word(uint8_t state)
{
    return int16_t(((state & Down) != 0 ? 0x8000 : 0) | (state & 1));
}

bool Valid_Key(int32_t virtual_key)
{
    return virtual_key >= 0 && virtual_key < 256;
}

}  // namespace

namespace win32_layer {

uint8_t Async_Key(int32_t virtual_key)
{
    // Relaxed order is enough because each key's byte stands alone and publishes no other data.
    return Valid_Key(virtual_key) ? State().Async[size_t(virtual_key)].load(std::memory_order_relaxed) : 0;
}

void Set_Async_Key(int32_t virtual_key, uint8_t state)
{
    if (Valid_Key(virtual_key)) {
        State().Async[size_t(virtual_key)].store(state, std::memory_order_relaxed);
    }
}

// Makes a new table at each call, so later key changes do not alter a snapshot already handed out.
std::shared_ptr<const KeyTable> Key_State_Snapshot()
{
    auto keys = std::make_shared<KeyTable>();
    for (size_t i = 0; i < keys->size(); ++i) {
        (*keys)[i] = State().Async[i].load(std::memory_order_relaxed);
    }
    // The swap is applied only to the copy; Async keeps the physical buttons, which
    // GetAsyncKeyState reports.
    if (Buttons_Swapped()) {
        std::swap((*keys)[VK_LBUTTON], (*keys)[VK_RBUTTON]);
    }
    return keys;
}

void Set_Thread_Key_State(const KeyTable& keys)
{
    State().Thread = keys;
}

POINT Stored_Cursor()
{
    const uint64_t packed = State().Cursor.load(std::memory_order_acquire);
    return POINT{int32_t(uint32_t(packed)), int32_t(uint32_t(packed >> 32))};
}

void Store_Cursor(POINT point)
{
    // Both halves go in one atomic store, so a reader never pairs an old x with a new y. The cast
    // to uint32_t comes before widening, or a negative x would spread its sign bits over y: (-1,
    // 2) packs as 0x00000002FFFFFFFF.
    State().Cursor.store(uint64_t(uint32_t(point.x)) | (uint64_t(uint32_t(point.y)) << 32), std::memory_order_release);
}

bool Buttons_Swapped()
{
    return State().Swapped.load(std::memory_order_relaxed);
}

void Set_Desktop_Size(int32_t width, int32_t height)
{
    // A size with a zero or negative side is ignored and the previous one stays.
    if (width > 0 && height > 0) {
        State().DesktopWidth = width;
        State().DesktopHeight = height;
    }
}

// The values repeat InputState's initializers, so a default changed there must be changed here
// too.
void Reset_Input_State()
{
    InputState& s = State();
    for (auto& key : s.Async) {
        key.store(0);
    }
    s.Thread.fill(0);
    s.Cursor = 0;
    s.Swapped = false;
    s.DisplayCount = 0;
    s.DesktopWidth = 1024;
    s.DesktopHeight = 768;
    s.Shape = nullptr;
}

}  // namespace win32_layer

int16_t GetKeyState(int32_t virtual_key)
{
    return Valid_Key(virtual_key) ? Key_Word(State().Thread[size_t(virtual_key)]) : 0;
}

bool GetKeyboardState(uint8_t* state)
{
    if (state == nullptr) {
        return false;
    }
    std::memcpy(state, State().Thread.data(), State().Thread.size());
    return true;
}

int16_t GetAsyncKeyState(int32_t virtual_key)
{
    // Drops the toggle bit, leaving only down or up.
    return int16_t(Key_Word(Async_Key(virtual_key)) & 0x8000);
}

// The current thread table is not rearranged; the new setting shows in snapshots taken afterwards.
bool SwapMouseButton(bool swap)
{
    return State().Swapped.exchange(swap);
}

bool GetCursorPos(POINT* point)
{
    if (point == nullptr) {
        return false;
    }
    *point = Stored_Cursor();
    return true;
}

bool SetCursorPos(int32_t x, int32_t y)
{
    // Stored before the warp, so GetCursorPos already answers the new point whenever the backend
    // reports the move.
    Store_Cursor(POINT{x, y});
    Warp_Cursor(POINT{x, y});
    return true;
}

int32_t ShowCursor(bool show)
{
    // The count starts at 0, so one hide gives -1 and hides the cursor; two hides then need two
    // shows.
    const int32_t count = State().DisplayCount += show ? 1 : -1;
    Desktop_Show_Cursor(count >= 0);
    return count;
}

HCURSOR LoadCursorA(HINSTANCE instance, const char* name)
{
    // Distinct handles that nothing reads through.
    static char cursors[2];
    if (instance != nullptr) {
        return nullptr;
    }
    // Compared as pointers, never as text: the IDC values are small integers cast to pointers and
    // must not be read through.
    if (name == IDC_ARROW) {
        return reinterpret_cast<HCURSOR>(&cursors[0]);
    }
    if (name == IDC_NO) {
        return reinterpret_cast<HCURSOR>(&cursors[1]);
    }
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    return std::exchange(State().Shape, cursor);
}

HCURSOR GetCursor()
{
    return State().Shape;
}

int32_t GetSystemMetrics(int32_t index)
{
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return State().DesktopWidth;
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
        return State().DesktopHeight;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
        return 1;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_SWAPBUTTON:
        return Buttons_Swapped() ? 1 : 0;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    default:
        return 0;
    }
}

uint32_t MapVirtualKeyA(uint32_t code, uint32_t map_type)
{
    switch (map_type) {
    case MAPVK_VK_TO_VSC:
    case MAPVK_VK_TO_VSC_EX: {
        const KeyLayoutEntry* key = Key_By_Virtual_Key(code);
        if (key == nullptr) {
            return 0;
        }
        // The plain mapping drops the 0xE0 prefix: right Ctrl's 0xE01D becomes 0x1D.
        return map_type == MAPVK_VK_TO_VSC ? (key->Scan & 0xFFu) : key->Scan;
    }
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX: {
        const KeyLayoutEntry* key = Key_By_Scan(code);
        if (key == nullptr) {
            return 0;
        }
        return map_type == MAPVK_VSC_TO_VK ? Generic_Virtual_Key(key->VirtualKey) : key->VirtualKey;
    }
    case MAPVK_VK_TO_CHAR: {
        const KeyLayoutEntry* key = Key_By_Virtual_Key(code);
        if (key == nullptr) {
            return 0;
        }
        // Only letters take their shifted character, so A gives 'A' while the 1 key gives '1' and
        // not '!'.
        return (key->Normal >= 'a' && key->Normal <= 'z') ? uint32_t(key->Shifted) : uint8_t(key->Normal);
    }
    default:
        return 0;
    }
}

int32_t ToAscii(uint32_t virtual_key, uint32_t scan_code, const uint8_t* key_state, uint16_t* chars,
                uint32_t /*flags*/)
{
    const KeyLayoutEntry* key = Key_By_Virtual_Key(virtual_key);
    if (key == nullptr || key_state == nullptr || chars == nullptr || (scan_code & 0x8000) != 0) {
        return 0;
    }
    const bool shift = (key_state[VK_SHIFT] & Down) != 0;
    const bool control = (key_state[VK_CONTROL] & Down) != 0;
    const bool alt = (key_state[VK_MENU] & Down) != 0;
    const bool caps = (key_state[VK_CAPITAL] & 1) != 0;
    const bool letter = key->Normal >= 'a' && key->Normal <= 'z';
    uint16_t character = 0;
    if (control) {
        // Ctrl+C gives 'c' - 'a' + 1 = 3; Ctrl with a non-letter, or together with Alt, gives no
        // character.
        character = letter && !alt ? uint16_t(key->Normal - 'a' + 1) : 0;
    } else {
        // Caps Lock counts for letters only and Shift cancels it: with both, A gives 'a', while
        // the 1 key still gives '!'.
        character = uint8_t((shift != (letter && caps)) ? key->Shifted : key->Normal);
    }
    if (character == 0) {
        return 0;
    }
    chars[0] = character;
    return 1;
}
