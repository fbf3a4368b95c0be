/*
 * Builds a hot key from key messages and holds it as a key byte and a modifier byte. Presses and
 * releases go through Set, which repaints and notifies the parent only on a change, while
 * HKM_SETHOTKEY writes the record without notifying. As long as only modifiers are down Key is 0;
 * once another key completes the combination, letting go of the keys leaves it in place.
 */
#include "platform/win32/input.h"
#include "platform/win32/user/control_common.h"
#include "platform/win32/user/controls.h"

// "msctls_hotkey32": records the key combination the user presses, as a
// virtual key and HOTKEYF_* modifiers, under the rules of HKM_SETRULES.
namespace controls {
namespace {

struct HotkeyState : ControlState {
    uint8_t Key = 0;
    // HOTKEYF_* bits, HOTKEYF_EXT among them, not the HKCOMB_* bits of Refused.
    uint8_t Modifiers = 0;
    // HKCOMB_* combinations refused, and the modifiers used in their place.
    uint32_t Refused = 0;
    uint8_t Fallback = 0;
};

uint8_t Held_Modifiers()
{
    return uint8_t((GetKeyState(VK_SHIFT) < 0 ? HOTKEYF_SHIFT : 0) | (GetKeyState(VK_CONTROL) < 0 ? HOTKEYF_CONTROL : 0) |
                   (GetKeyState(VK_MENU) < 0 ? HOTKEYF_ALT : 0));
}

// The HKCOMB_* bit of a set of Shift, Ctrl and Alt.
uint32_t Combination(uint8_t modifiers)
{
    // Indexed by the HOTKEYF_* bits, Shift 1, Ctrl 2 and Alt 4: Ctrl+Alt is 6 and gives HKCOMB_CA.
    static constexpr uint32_t by_modifiers[8] = {HKCOMB_NONE, HKCOMB_S,  HKCOMB_C,  HKCOMB_SC,
                                                 HKCOMB_A,    HKCOMB_SA, HKCOMB_CA, HKCOMB_SCA};
    // The mask drops HOTKEYF_EXT and keeps the index within the table.
    return by_modifiers[modifiers & 7];
}

bool Is_Modifier(WPARAM key)
{
    return key == WPARAM(VK_SHIFT) || key == WPARAM(VK_CONTROL) || key == WPARAM(VK_MENU);
}

// The new hot key; EN_CHANGE to the parent when it differs (last).
void Set(HotkeyState& state, HWND window, uint8_t key, uint8_t modifiers)
{
    // A key held down repeats its message with the same pair, and the parent hears of it once.
    if (key == state.Key && modifiers == state.Modifiers) {
        return;
    }
    state.Key = key;
    state.Modifiers = modifiers;
    InvalidateRect(window, nullptr, false);
    Notify_Parent(window, EN_CHANGE);
}

void Key_Down(HotkeyState& state, HWND window, WPARAM key, LPARAM lparam)
{
    uint8_t held = Held_Modifiers();
    if (Is_Modifier(key)) {
        // Pressing a modifier starts a new combination and discards the key recorded before.
        Set(state, window, 0, held);
        return;
    }
    // Without modifiers these two clear the hot key; with any held they are recorded like other
    // keys.
    if ((key == WPARAM(VK_BACK) || key == WPARAM(VK_DELETE)) && held == 0) {
        Set(state, window, 0, 0);
        return;
    }
    if ((state.Refused & Combination(held)) != 0) {
        // Replaces the held modifiers rather than adding to them: if Shift alone is refused and
        // the fallback is Ctrl+Alt, Shift+F becomes Ctrl+Alt+F.
        held = state.Fallback;
    }
    const bool extended = (HIWORD(uintptr_t(lparam)) & KF_EXTENDED) != 0;
    Set(state, window, uint8_t(key), uint8_t(held | (extended ? HOTKEYF_EXT : 0)));
}

LRESULT Hotkey_Message(HotkeyState& state, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    if (Text_And_Font(state, window, message, wparam, lparam, result)) {
        return result;
    }
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case HKM_SETHOTKEY:
        state.Key = LOBYTE(wparam);
        state.Modifiers = HIBYTE(wparam);
        InvalidateRect(window, nullptr, false);
        return 0;
    case HKM_GETHOTKEY:
        // Key in the low byte, modifiers in the next: Ctrl+Alt+A is 0x0641, the layout
        // HKM_SETHOTKEY takes apart.
        return LRESULT(state.Key | (uint32_t(state.Modifiers) << 8));
    case HKM_SETRULES:
        state.Refused = uint32_t(wparam);
        state.Fallback = uint8_t(LOWORD(uintptr_t(lparam)) & (HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT));
        return 0;
    case WM_KEYDOWN:
    // Combinations with Alt arrive as WM_SYSKEYDOWN. Keeping them from the default procedure lets
    // Alt+F4 be recorded instead of closing the window.
    case WM_SYSKEYDOWN:
        Key_Down(state, window, wparam, lparam);
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // Modifiers let go before any other key leave nothing behind.
        if (state.Key == 0 && Is_Modifier(wparam)) {
            // Reads the modifiers again, so letting Ctrl go from Ctrl+Shift leaves Shift showing.
            Set(state, window, 0, Held_Modifiers());
        }
        return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        InvalidateRect(window, nullptr, false);
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace

void Register_Hotkey_Class()
{
    Register_Control_Class("msctls_hotkey32", Control_Procedure<HotkeyState, Hotkey_Message>, 0);
}

}  // namespace controls
