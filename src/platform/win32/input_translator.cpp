/*
 * Translate_Input takes one record at a time: keys, text, compositions and mouse records are
 * queued as window messages, while focus, expose and size records act on the window layer
 * directly. A key or button first changes the asynchronous key state, so the snapshot queued with
 * its message already holds that change. One shared Translator carries the composition, the cached
 * snapshot and a pending focus loss from record to record. End_Input_Batch has to follow a run of
 * records, since a focus loss is reported only there.
 */
#include <algorithm>

#include "foundation/clock.h"
#include "platform/win32/imm.h"
#include "platform/win32/input.h"
#include "platform/win32/keyboard_layout.h"
#include "platform/win32/message.h"
#include "platform/win32/user/window_tree.h"
#include "platform/win32/window.h"
#include "platform/win32/window_layer.h"

// Input records become window messages here, the same way for every
// backend.

using namespace win32_layer;

namespace {

// Bit 7 of a key's state byte means held; bit 0 is its toggle.
constexpr uint8_t Down = 0x80;

struct Translator {
    bool Composing = false;
    std::u16string Composition;
    // Counted in UTF-16 units, from 0 to the length of Composition.
    int32_t Caret = 0;
    // Set by a commit that ends a composition; it outlives End_Composition, which clears only the
    // text still being composed.
    std::u16string Result;
    bool FocusLossPending = false;
    // The key state queued with input messages, made again after a change.
    std::shared_ptr<const KeyTable> Keys;
    bool KeysSwapped = false;
};

Translator& State()
{
    static Translator translator;
    return translator;
}

// Messages queued between two key changes share one immutable table. A change of the button swap
// also makes a new one, though no key has moved.
std::shared_ptr<const KeyTable> Current_Keys()
{
    Translator& t = State();
    if (t.Keys == nullptr || t.KeysSwapped != Buttons_Swapped()) {
        t.Keys = Key_State_Snapshot();
        t.KeysSwapped = Buttons_Swapped();
    }
    return t.Keys;
}

bool Is_Down(int32_t virtual_key)
{
    return (Async_Key(virtual_key) & Down) != 0;
}

// A key goes down (its toggle flips) or up.
void Press(int32_t virtual_key, bool down)
{
    uint8_t state = Async_Key(virtual_key);
    // Only the step from up to down flips the toggle, so auto-repeat leaves it alone. From 0x00,
    // press, release, press, release gives 0x81, 0x01, 0x80, 0x00.
    if (down && (state & Down) == 0) {
        state ^= 1;
    }
    state = down ? uint8_t(state | Down) : uint8_t(state & ~Down);
    Set_Async_Key(virtual_key, state);
    // Without this the next message would carry the state from before the change.
    State().Keys = nullptr;
}

// With no window the message is dropped, but key state and cursor changes made before the call
// stay. The cursor goes into the message as stored now, so Place_Cursor has to run first.
void Queue(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam, LRESULT hit_test = HTCLIENT)
{
    if (window != nullptr) {
        Queue_Input(MSG{window, message, wparam, lparam, Get_Msec_Count(), Stored_Cursor()}, Current_Keys(),
                    hit_test);
    }
}

// The record's window may be gone by the time it is translated. The result is null when there is
// no active window either.
HWND Live_Or_Active(HWND window)
{
    return IsWindow(window) ? window : GetActiveWindow();
}

// Keyboard input goes to the focus, else to the active window.
HWND Keyboard_Target(HWND window)
{
    if (HWND focus = GetFocus()) {
        return focus;
    }
    return Live_Or_Active(window);
}

uint32_t Mouse_Key_Bits()
{
    // The key state holds physical buttons while the MK_ bits name logical ones, so a swap
    // exchanges left and right here, as Translate_Button does for its message.
    const bool swapped = Buttons_Swapped();
    uint32_t bits = 0;
    bits |= Is_Down(swapped ? VK_RBUTTON : VK_LBUTTON) ? MK_LBUTTON : 0;
    bits |= Is_Down(swapped ? VK_LBUTTON : VK_RBUTTON) ? MK_RBUTTON : 0;
    bits |= Is_Down(VK_MBUTTON) ? MK_MBUTTON : 0;
    bits |= Is_Down(VK_XBUTTON1) ? MK_XBUTTON1 : 0;
    bits |= Is_Down(VK_XBUTTON2) ? MK_XBUTTON2 : 0;
    bits |= Is_Down(VK_SHIFT) ? MK_SHIFT : 0;
    bits |= Is_Down(VK_CONTROL) ? MK_CONTROL : 0;
    return bits;
}

LPARAM Point_Param(POINT point)
{
    // Each coordinate keeps its low 16 bits, so a reader has to sign-extend them: (-5, 10) becomes
    // 0x000AFFFB.
    return MAKELPARAM(uint32_t(point.x), uint32_t(point.y));
}

// Places the cursor at a point of the record's window (null: the active
// one); returns the window that gets the mouse message (the capture, else
// the window of that window's tree under the point), its hit code and the
// point in its client area.
HWND Place_Cursor(const InputRecord& record, POINT& client, LRESULT& hit_test)
{
    const HWND base = Live_Or_Active(record.Window);
    POINT screen{record.X, record.Y};
    if (base != nullptr) {
        ClientToScreen(base, &screen);
    }
    Store_Cursor(screen);
    const HWND target = Mouse_Target(base, screen, hit_test);
    client = screen;
    if (target != nullptr) {
        ScreenToClient(target, &client);
    }
    return target;
}

void Translate_Key(const InputRecord& record)
{
    const KeyLayoutEntry* key = Key_By_Usage(record.Usage);
    uint8_t specific = key == nullptr ? 0 : key->VirtualKey;
    // Letters and digits follow the layout: they are named by the character
    // the key makes.
    if (record.Symbol >= 'a' && record.Symbol <= 'z') {
        // Only the virtual key changes; the scan code stays that of the physical key. Usage 20
        // with symbol 'a' gives virtual key 'A' with scan code 0x10.
        specific = uint8_t(record.Symbol - 'a' + 'A');
    } else if (record.Symbol >= '0' && record.Symbol <= '9') {
        specific = uint8_t(record.Symbol);
    }
    if (specific == 0) {
        return;
    }
    const uint8_t generic = Generic_Virtual_Key(specific);
    // Both states must be read before Press overwrites them.
    const bool was_down = Is_Down(specific);
    const bool alt_before = Is_Down(VK_MENU);
    Press(specific, record.Down);
    if (generic != specific) {
        const int32_t left = generic == VK_SHIFT ? VK_LSHIFT : generic == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        // The right key's code is the left one's plus 1. The generic key stays down while either
        // side is held, so releasing left Shift with right Shift down keeps VK_SHIFT down.
        Press(generic, Is_Down(left) || Is_Down(left + 1));
    }
    // The Alt key's own release still counts as Alt held.
    const bool alt = alt_before || Is_Down(VK_MENU);
    // F10 is a system key even without Alt, and Ctrl held together with Alt makes an ordinary key
    // message.
    const bool system = generic == VK_F10 || (alt && !Is_Down(VK_CONTROL));
    const uint32_t message =
        system ? (record.Down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (record.Down ? WM_KEYDOWN : WM_KEYUP);
    const uint32_t scan = key == nullptr ? 0 : key->Scan;
    // Right Ctrl has scan code 0xE01D: pressed without Alt it gives flags 0x011D and lParam
    // 0x011D0001, and its release gives 0xC11D0001.
    uint32_t flags = scan & 0xFF;
    flags |= (scan & 0xE000) != 0 ? KF_EXTENDED : 0;
    flags |= alt ? KF_ALTDOWN : 0;
    flags |= (was_down || record.Repeat || !record.Down) ? KF_REPEAT : 0;
    flags |= record.Down ? 0 : KF_UP;
    Queue(Keyboard_Target(record.Window), message, generic, MAKELPARAM(1, flags));
}

void Translate_Text(HWND window, const std::u16string& text)
{
    const HWND target = Keyboard_Target(window);
    // Each UTF-16 unit is a message of its own, so a surrogate pair arrives as two WM_IME_CHAR
    // messages.
    for (char16_t unit : text) {
        Queue(target, unit <= 0xFF ? WM_CHAR : WM_IME_CHAR, unit, 1);
    }
}

void End_Composition(HWND target)
{
    Translator& t = State();
    t.Composing = false;
    t.Composition.clear();
    t.Caret = 0;
    Queue(target, WM_IME_ENDCOMPOSITION, 0, 0);
}

void Translate_Composition(const InputRecord& record)
{
    Translator& t = State();
    const HWND target = Keyboard_Target(record.Window);
    // Empty text means the composition was cancelled or emptied; with none open there is nothing
    // to end.
    if (record.Text.empty()) {
        if (t.Composing) {
            End_Composition(target);
        }
        return;
    }
    if (!t.Composing) {
        t.Composing = true;
        Queue(target, WM_IME_STARTCOMPOSITION, 0, 0);
    }
    t.Composition = record.Text;
    // A caret outside the text is pulled to its nearer end: with three units, -1 becomes 0 and 7
    // becomes 3.
    t.Caret = std::clamp(record.Caret, 0, int32_t(t.Composition.size()));
    Queue(target, WM_IME_COMPOSITION, t.Composition.back(), GCS_COMPSTR | GCS_CURSORPOS);
}

// Text committed inside a composition arrives unit by unit as WM_IME_CHAR
// and ends it; outside one it is typed text.
void Translate_Commit(const InputRecord& record)
{
    Translator& t = State();
    if (!t.Composing) {
        Translate_Text(record.Window, record.Text);
        return;
    }
    const HWND target = Keyboard_Target(record.Window);
    // Stored before the messages are queued, so Result_Text has the text when they are handled.
    t.Result = record.Text;
    for (char16_t unit : record.Text) {
        Queue(target, WM_IME_CHAR, unit, 1);
    }
    End_Composition(target);
}

void Translate_Button(const InputRecord& record)
{
    // Virtual keys of SDL's button numbers.
    static constexpr int32_t ButtonKeys[] = {0, VK_LBUTTON, VK_MBUTTON, VK_RBUTTON, VK_XBUTTON1, VK_XBUTTON2};
    const size_t number = size_t(record.Button);
    // Button 0 and numbers past the table are ignored; a negative number turns into a huge size_t
    // and is caught here too.
    if (number == 0 || number >= std::size(ButtonKeys)) {
        return;
    }
    const int32_t physical = ButtonKeys[number];
    // The physical button is recorded, before Mouse_Key_Bits is read below: a press includes its
    // own MK_ bit and a release no longer does.
    Press(physical, record.Down);
    int32_t logical = physical;
    if (Buttons_Swapped() && (physical == VK_LBUTTON || physical == VK_RBUTTON)) {
        logical = physical == VK_LBUTTON ? VK_RBUTTON : VK_LBUTTON;
    }
    POINT client;
    LRESULT hit_test = HTCLIENT;
    const HWND target = Place_Cursor(record, client, hit_test);
    // Each button's down, up and double-click are three messages in a row.
    uint32_t first = WM_LBUTTONDOWN;
    uint32_t high = 0;
    switch (logical) {
    case VK_RBUTTON:
        first = WM_RBUTTONDOWN;
        break;
    case VK_MBUTTON:
        first = WM_MBUTTONDOWN;
        break;
    case VK_XBUTTON1:
    case VK_XBUTTON2:
        first = WM_XBUTTONDOWN;
        high = logical == VK_XBUTTON1 ? XBUTTON1 : XBUTTON2;
        break;
    default:
        break;
    }
    // Every second press counts as a double-click, and only for a class that asks for them: clicks
    // 1, 2, 3, 4 give down, double-click, down, double-click.
    const bool double_click = record.Down && record.Clicks >= 2 && record.Clicks % 2 == 0 &&
                              (Class_Style(target) & CS_DBLCLKS) != 0;
    const uint32_t message = !record.Down ? first + 1 : double_click ? first + 2 : first;
    Queue(target, message, MAKEWPARAM(Mouse_Key_Bits(), high), Point_Param(client), hit_test);
}

void Translate_Wheel(const InputRecord& record)
{
    // The message has 16 signed bits for the distance. Three notches give 360, or -360 when
    // flipped; 300 notches would be 36000 and are held at 32767. The 64-bit product is clamped
    // before it is narrowed.
    const int64_t delta = std::clamp<int64_t>(int64_t(record.Delta) * WHEEL_DELTA * (record.Flipped ? -1 : 1),
                                              INT16_MIN, INT16_MAX);
    if (delta == 0) {
        return;
    }
    // The wheel follows the keyboard target, not the window under the cursor, and carries the
    // stored screen point instead of a client point.
    Queue(Keyboard_Target(record.Window), WM_MOUSEWHEEL, MAKEWPARAM(Mouse_Key_Bits(), uint32_t(delta)),
          Point_Param(Stored_Cursor()));
}

}  // namespace

namespace win32_layer {

void Translate_Input(const InputRecord& record)
{
    switch (record.Kind) {
    case InputKind::Key:
        Translate_Key(record);
        break;
    case InputKind::Text:
        // Plain text that arrives during a composition commits it.
        if (State().Composing) {
            Translate_Commit(record);
        } else {
            Translate_Text(record.Window, record.Text);
        }
        break;
    case InputKind::Composition:
        Translate_Composition(record);
        break;
    case InputKind::Commit:
        Translate_Commit(record);
        break;
    case InputKind::Move: {
        POINT client;
        LRESULT hit_test = HTCLIENT;
        const HWND target = Place_Cursor(record, client, hit_test);
        Queue(target, WM_MOUSEMOVE, Mouse_Key_Bits(), Point_Param(client), hit_test);
        break;
    }
    case InputKind::Button:
        Translate_Button(record);
        break;
    case InputKind::Wheel:
        Translate_Wheel(record);
        break;
    case InputKind::Focus:
        if (record.Down) {
            // A gain cancels a loss still waiting in the same batch, so focus moving between two
            // of the program's windows does not report the application as inactive.
            State().FocusLossPending = false;
            App_Focus_Gained(IsWindow(record.Window) ? record.Window : nullptr);
        } else {
            State().FocusLossPending = true;
        }
        break;
    case InputKind::Close:
        Queue(Live_Or_Active(record.Window), WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case InputKind::Expose:
        if (const HWND window = Live_Or_Active(record.Window)) {
            InvalidateRect(window, nullptr, false);
        }
        break;
    case InputKind::DesktopSize:
        Set_Desktop_Size(record.X, record.Y);
        break;
    case InputKind::WindowPosition:
        Window_Moved_By_User(Live_Or_Active(record.Window), record.X, record.Y);
        break;
    default:
        break;
    }
}

void End_Input_Batch()
{
    if (State().FocusLossPending) {
        // Cleared before the call, so the loss is reported once even if the call leads back here.
        State().FocusLossPending = false;
        App_Focus_Lost();
    }
}

bool Composing()
{
    return State().Composing;
}

// The reference is to the live string, which the next composition record or the end of the
// composition changes; copy it to keep it.
const std::u16string& Composition_Text()
{
    return State().Composition;
}

int32_t Composition_Caret()
{
    return State().Caret;
}

const std::u16string& Result_Text()
{
    return State().Result;
}

void Reset_Translator()
{
    // The object is assigned, not replaced, so references handed out earlier stay valid but now
    // see empty strings. A pending focus loss is dropped, no end message is queued, and the
    // asynchronous key state is left as it is.
    State() = Translator{};
}

}  // namespace win32_layer
