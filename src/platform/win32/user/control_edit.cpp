/*
 * Keeps an edit's text and selection in EditState and lets Edit_Message sort the messages:
 * creation first, then the shared text and font handler, then typing, keys and the EM_* requests.
 * Typing, deleting and EM_REPLACESEL all go through Replace_Selection, which updates the record
 * and title and returns what happened; Tell then notifies the parent. That order matters, because
 * the parent may destroy the window and with it the record. Read-only and password state also live
 * in the window style, where other code can see them.
 */
#include <algorithm>

#include "platform/win32/input.h"
#include "platform/win32/user/control_common.h"
#include "platform/win32/user/controls.h"

// "Edit": a line (or lines) of text with a selection, a length limit for what
// the user types, and the change notifications.
namespace controls {
namespace {

// What an edit holds before EM_LIMITTEXT says otherwise, and what a limit of
// 0 stands for.
constexpr size_t Default_Limit = 30000;
constexpr size_t No_Limit = 0x7FFFFFFE;

struct EditState : ControlState {
    // The selection runs from Anchor to Caret, either way round.
    size_t Anchor = 0;
    // The end that moves. Both ends are byte offsets from 0 to the text's length, and equal ends
    // mean no selection.
    size_t Caret = 0;
    // Applies to typed text and EM_REPLACESEL; WM_SETTEXT may store more.
    size_t Limit = Default_Limit;
    // Zero means unmasked. The title's mask is '*' whatever character is held here.
    uint8_t PasswordChar = 0;
    // Set by each replacement, cleared by WM_SETTEXT, and readable and writable through
    // EM_GETMODIFY and EM_SETMODIFY.
    bool Modified = false;
};

bool Multiline(HWND window)
{
    return (Style_Of(window) & ES_MULTILINE) != 0;
}

size_t Selection_Start(const EditState& state)
{
    return std::min(state.Anchor, state.Caret);
}

size_t Selection_End(const EditState& state)
{
    return std::max(state.Anchor, state.Caret);
}

// Puts text in place of the selection, cut to what the limit leaves room
// for; the caret follows it.
struct Replaced {
    bool Changed = false;
    bool Cut = false;
};

Replaced Replace_Selection(EditState& state, HWND window, std::string text, bool limited)
{
    const size_t start = Selection_Start(state);
    const size_t end = Selection_End(state);
    // The bytes that survive the replacement. With a limit of 10, 8 bytes of text and 3 selected,
    // 5 are kept and 5 more fit, so a 7-byte insertion loses its last 2.
    const size_t kept = state.Text.size() - (end - start);
    Replaced replaced;
    if (limited) {
        // WM_SETTEXT or a lowered limit can leave more text than the limit allows; the test keeps
        // the unsigned subtraction from wrapping.
        const size_t room = state.Limit > kept ? state.Limit - kept : 0;
        if (text.size() > room) {
            text.resize(room);
            replaced.Cut = true;
        }
    }
    // Nothing goes in or out, so Modified stays as it was. Cut may still be set, and then the
    // parent hears EN_MAXTEXT without EN_CHANGE.
    if (text.empty() && start == end) {
        return replaced;
    }
    state.Text.replace(start, end - start, text);
    // Both ends move together, which leaves no selection and offsets that fit the new text.
    state.Anchor = state.Caret = start + text.size();
    state.Modified = true;
    Set_Title(window, state.Text, state.PasswordChar != 0);
    InvalidateRect(window, nullptr, false);
    replaced.Changed = true;
    return replaced;
}

// The parent hears of a replacement last: it may destroy the edit.
void Tell(HWND window, Replaced replaced)
{
    if (replaced.Cut) {
        Notify_Parent(window, EN_MAXTEXT);
    }
    // Checked again because the parent may have destroyed the edit while handling EN_MAXTEXT. Tell
    // takes no EditState for the same reason.
    if (replaced.Changed && IsWindow(window)) {
        Notify_Parent(window, EN_UPDATE);
        Notify_Parent(window, EN_CHANGE);
    }
}

uint8_t Typed_Byte(HWND window, uint8_t byte)
{
    const uint32_t style = Style_Of(window);
    if ((style & ES_LOWERCASE) != 0) {
        return Fold_Case(byte);
    }
    // A byte is a small letter if the one 0x20 below folds back to it: 'a' (0x61) gives 0x41,
    // which folds to 0x61, so 'A' is returned. 0xF7 leads to 0xD7, which does not fold, and stays.
    if ((style & ES_UPPERCASE) != 0 && Fold_Case(uint8_t(byte - 0x20)) == byte) {
        return uint8_t(byte - 0x20);
    }
    return byte;
}

void Type_Char(EditState& state, HWND window, uint32_t code)
{
    const uint32_t style = Style_Of(window);
    if ((style & ES_READONLY) != 0 || code > 0xFF) {
        return;
    }
    if (code == 0x08) {
        if (Selection_Start(state) == Selection_End(state)) {
            if (state.Caret == 0) {
                return;
            }
            // Widens the empty selection over the byte before the caret, so the replacement by
            // nothing deletes it: with the caret at 3, byte 2 goes and the caret ends at 2.
            state.Anchor = state.Caret - 1;
        }
        // Not limited, as a deletion only shortens the text. The record may be gone once Tell
        // returns, so state must not be touched after it.
        Tell(window, Replace_Selection(state, window, "", false));
        return;
    }
    std::string text;
    if (code == 0x0D) {
        if (!Multiline(window)) {
            return;
        }
        // A line break takes two bytes of the limit.
        text = "\r\n";
    } else if (code < 0x20 || code == 0x7F || ((style & ES_NUMBER) != 0 && (code < '0' || code > '9'))) {
        // ES_NUMBER filters typing alone; text from WM_SETTEXT or EM_REPLACESEL is not checked
        // against it.
        return;
    } else {
        text.push_back(char(Typed_Byte(window, uint8_t(code))));
    }
    Tell(window, Replace_Selection(state, window, text, true));
}

void Move_Caret(EditState& state, size_t caret)
{
    state.Caret = caret;
    // GetKeyState is negative while the key is down. With Shift the anchor stays behind: from 2,
    // two steps right give anchor 2 and caret 4, selecting two bytes.
    if (GetKeyState(VK_SHIFT) >= 0) {
        state.Anchor = caret;
    }
}

void Key_Down(EditState& state, HWND window, WPARAM key)
{
    switch (int32_t(key)) {
    case VK_LEFT:
        Move_Caret(state, state.Caret == 0 ? 0 : state.Caret - 1);
        break;
    case VK_RIGHT:
        Move_Caret(state, std::min(state.Caret + 1, state.Text.size()));
        break;
    case VK_HOME:
        Move_Caret(state, 0);
        break;
    case VK_END:
        Move_Caret(state, state.Text.size());
        break;
    case VK_DELETE:
        if ((Style_Of(window) & ES_READONLY) != 0) {
            return;
        }
        if (Selection_Start(state) == Selection_End(state)) {
            if (state.Caret >= state.Text.size()) {
                return;
            }
            // Here the anchor lies after the caret, which the Selection_Start and Selection_End
            // helpers allow for.
            state.Anchor = state.Caret + 1;
        }
        Tell(window, Replace_Selection(state, window, "", false));
        return;
    default:
        return;
    }
    InvalidateRect(window, nullptr, false);
}

void Set_Password_Char(EditState& state, HWND window, uint8_t password_char)
{
    if (Multiline(window)) {
        return;
    }
    state.PasswordChar = password_char;
    const uint32_t style = Style_Of(window);
    // Edit_Is_Password reads this style bit, not the record, so the two must change together.
    SetWindowLongPtrA(window, GWL_STYLE, LONG_PTR(password_char != 0 ? style | ES_PASSWORD : style & ~ES_PASSWORD));
    // Rewrites the title, which would otherwise keep the plain text after a mask is turned on, or
    // the mask after it is turned off.
    Set_Title(window, state.Text, password_char != 0);
}

LRESULT Edit_Message(EditState& state, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    if (message == WM_NCCREATE) {
        // The default procedure stores the creation text as the title, so it has to run before
        // Set_Password_Char replaces that title with the mask.
        result = DefWindowProcA(window, message, wparam, lparam);
        if ((Style_Of(window) & ES_PASSWORD) != 0) {
            Set_Password_Char(state, window, '*');
        }
        return result;
    }
    if (Text_And_Font(state, window, message, wparam, lparam, result, state.PasswordChar != 0)) {
        if (message == WM_SETTEXT) {
            // The old offsets belonged to the previous text and could lie past the end of the new
            // one.
            state.Anchor = state.Caret = 0;
            state.Modified = false;
            InvalidateRect(window, nullptr, true);
            // A multiline edit does not report text set by the program.
            if (!Multiline(window)) {
                Notify_Parent(window, EN_UPDATE);
                Notify_Parent(window, EN_CHANGE);
            }
        }
        return result;
    }
    switch (message) {
    case WM_GETDLGCODE:
        // A multiline edit asks for all keys so that a dialog leaves it Enter, which Type_Char
        // turns into a line break.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (Multiline(window) ? DLGC_WANTALLKEYS : 0);
    case EM_GETSEL: {
        const size_t start = Selection_Start(state);
        const size_t end = Selection_End(state);
        if (wparam != 0) {
            *reinterpret_cast<uint32_t*>(wparam) = uint32_t(start);
        }
        if (lparam != 0) {
            *reinterpret_cast<uint32_t*>(lparam) = uint32_t(end);
        }
        // Each half holds 16 bits. Past 65535 the return value is -1, while the pointers above
        // still receive the full offsets.
        return start > 0xFFFF || end > 0xFFFF ? -1 : MAKELRESULT(uint32_t(start), uint32_t(end));
    }
    case EM_SETSEL: {
        const int32_t start = int32_t(wparam);
        const int32_t end = int32_t(lparam);
        // A start of -1 drops the selection and leaves the caret where it is.
        if (start == -1) {
            state.Anchor = state.Caret;
        } else {
            const size_t length = state.Text.size();
            state.Anchor = start < 0 ? length : std::min(size_t(start), length);
            // A negative end means the end of the text, so (0, -1) selects everything; (5, 2) is
            // kept as given, with the caret at 2.
            state.Caret = end < 0 ? length : std::min(size_t(end), length);
        }
        InvalidateRect(window, nullptr, false);
        return 0;
    }
    case EM_REPLACESEL: {
        const char* text = reinterpret_cast<const char*>(lparam);
        // Works on a read-only edit too, as ES_READONLY is tested only for typed input.
        Tell(window, Replace_Selection(state, window, text == nullptr ? "" : text, true));
        return 0;
    }
    case EM_LIMITTEXT:
        state.Limit = wparam == 0 ? No_Limit : std::min(size_t(wparam), No_Limit);
        return 0;
    case EM_GETLIMITTEXT:
        return LRESULT(state.Limit);
    case EM_SETPASSWORDCHAR:
        Set_Password_Char(state, window, uint8_t(wparam));
        return 0;
    case EM_GETPASSWORDCHAR:
        return state.PasswordChar;
    case EM_SETREADONLY: {
        const uint32_t style = Style_Of(window);
        SetWindowLongPtrA(window, GWL_STYLE, LONG_PTR(wparam != 0 ? style | ES_READONLY : style & ~ES_READONLY));
        return 1;
    }
    case EM_GETMODIFY:
        return state.Modified ? 1 : 0;
    case EM_SETMODIFY:
        state.Modified = wparam != 0;
        return 0;
    case WM_CHAR:
        Type_Char(state, window, uint32_t(wparam));
        return 0;
    case WM_KEYDOWN:
        Key_Down(state, window, wparam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(window);
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(window, nullptr, false);
        Notify_Parent(window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, false);
        Notify_Parent(window, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, true);
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace

void Register_Edit_Class()
{
    // CS_DBLCLKS makes a quick second click arrive as WM_LBUTTONDBLCLK, which Edit_Message treats
    // like a first one.
    Register_Control_Class("Edit", Control_Procedure<EditState, Edit_Message>, CS_DBLCLKS | CS_PARENTDC);
}

}  // namespace controls

bool Edit_Is_Password(HWND window)
{
    // A longer class name is cut to 7 characters, which still cannot equal "Edit".
    char name[8] = {};
    if (GetClassNameA(window, name, int32_t(sizeof(name))) > 0 && controls::Equal_No_Case(name, "Edit")) {
        return (controls::Style_Of(window) & ES_PASSWORD) != 0;
    }
    // A window of another class is left to Edit_Password_Stand_In, and counts as no password field
    // when that is null.
    return window != nullptr && Edit_Password_Stand_In != nullptr && Edit_Password_Stand_In(window);
}
