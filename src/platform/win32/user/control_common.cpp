/*
 * Backs the control window procedures with one record per window: Register_Control_Class reserves
 * the extra bytes, Keep_State fills them, State_Pointer reads them back for each message, and
 * Free_State clears them. Text_And_Font answers text and font messages from that record. The
 * notification and drawing helpers use SendMessageA, so the parent's handler runs to its end
 * before they return and may change or destroy the control meanwhile. The comparison helpers work
 * byte by byte on folded Latin-1 text.
 */
#include "platform/win32/user/control_common.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/win32/input.h"
#include "platform/win32/user/gdi.h"
#include "platform/win32/user/controls.h"

namespace controls {

int32_t Font_Height(HWND window)
{
    TEXTMETRICA metrics;
    const HDC dc = GetDC(window);
    GetTextMetricsA(dc, &metrics);
    ReleaseDC(window, dc);
    // At least 1, so a caller can divide by the height to count lines.
    return std::max(1, metrics.tmHeight);
}

void Register_Control_Class(const char* name, WNDPROC procedure, uint32_t class_style)
{
    WNDCLASSA window_class;
    // CS_GLOBALCLASS lets windows of this class be created whichever module instance is passed.
    window_class.style = class_style | CS_GLOBALCLASS;
    window_class.lpfnWndProc = procedure;
    // State_Pointer, Keep_State and Free_State use these bytes at offset 0.
    window_class.cbWndExtra = int32_t(sizeof(void*));
    window_class.lpszClassName = name;
    RegisterClassA(&window_class);
}

namespace {

// Every control's record, owned here; a window's extra bytes point at its
// own for the lookup of each message.
std::unordered_map<HWND, std::unique_ptr<ControlState>>& States()
{
    static std::unordered_map<HWND, std::unique_ptr<ControlState>> states;
    return states;
}

}  // namespace

// The result is typed as the base; Control_Procedure casts it down, so a window's class must
// always be paired with the same State type.
ControlState* State_Pointer(HWND window)
{
    return reinterpret_cast<ControlState*>(GetWindowLongPtrA(window, 0));
}

ControlState* Keep_State(HWND window, std::unique_ptr<ControlState> state)
{
    // Window handles are never given twice, so a record whose window is
    // gone can only be one the window layer dropped without a word.
    std::erase_if(States(), [](const auto& entry) { return !IsWindow(entry.first); });
    // Taken before the move empties state. The record lives on the heap, so the pointer stays good
    // when the map rehashes.
    ControlState* kept = state.get();
    States()[window] = std::move(state);
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(kept));
    return kept;
}

void Free_State(HWND window)
{
    // Cleared before the record goes, so a later State_Pointer gives null instead of a dangling
    // pointer.
    SetWindowLongPtrA(window, 0, 0);
    States().erase(window);
}

void Set_Title(HWND window, const std::string& text, bool masked)
{
    const std::string title = masked ? std::string(text.size(), '*') : text;
    // Straight to the default procedure: sending WM_SETTEXT to the window would come back through
    // Text_And_Font and recurse.
    DefWindowProcA(window, WM_SETTEXT, 0, LPARAM(title.c_str()));
}

LRESULT Copy_Text(const std::string& text, WPARAM size, char* buffer)
{
    // A size of 0 has to leave here, since size - 1 would wrap to a huge count. With size 4,
    // "hello" is copied as "hel" plus the zero and 3 is returned.
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    const size_t count = std::min(text.size(), size_t(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = 0;
    return LRESULT(count);
}

bool Text_And_Font(ControlState& state, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam,
                   LRESULT& result, bool masked)
{
    switch (message) {
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lparam);
        state.Text = text == nullptr ? "" : text;
        Set_Title(window, state.Text, masked);
        result = 1;
        return true;
    }
    case WM_GETTEXT:
        result = Copy_Text(state.Text, wparam, reinterpret_cast<char*>(lparam));
        return true;
    case WM_GETTEXTLENGTH:
        result = LRESULT(state.Text.size());
        return true;
    case WM_SETFONT:
        state.Font = wparam;
        // The low word of lparam is the sender's request to redraw at once.
        if (LOWORD(uintptr_t(lparam)) != 0) {
            InvalidateRect(window, nullptr, true);
        }
        result = 0;
        return true;
    case WM_GETFONT:
        result = LRESULT(state.Font);
        return true;
    default:
        // result is left untouched here, so the caller must go on to handle the message itself.
        return false;
    }
}

uint32_t Style_Of(HWND window)
{
    return uint32_t(GetWindowLongPtrA(window, GWL_STYLE));
}

int32_t Control_Id(HWND window)
{
    return int32_t(GetWindowLongPtrA(window, GWLP_ID));
}

void Notify_Parent(HWND window, uint32_t code)
{
    const HWND parent = GetParent(window);
    if (parent != nullptr) {
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(uint32_t(Control_Id(window)), code), LPARAM(window));
    }
}

bool Take_Focus(HWND window)
{
    SetFocus(window);
    return IsWindow(window);
}

void Notify_Scroll(HWND window, bool vertical, uint32_t code, int32_t position)
{
    const HWND parent = GetParent(window);
    if (parent != nullptr) {
        // Only the low 16 bits of the position fit: 70000 arrives as 4464.
        SendMessageA(parent, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, uint32_t(position)),
                     LPARAM(window));
    }
}

int32_t Along(bool vertical, LPARAM lparam)
{
    // These macros sign-extend, so a mouse captured and dragged left of or above the client area
    // gives negative values.
    return vertical ? GET_Y_LPARAM(lparam) : GET_X_LPARAM(lparam);
}

int32_t Scroll_Code_Of_Key(WPARAM key)
{
    switch (int32_t(key)) {
    case VK_UP:
    case VK_LEFT:
        return SB_LINEUP;
    case VK_DOWN:
    case VK_RIGHT:
        return SB_LINEDOWN;
    case VK_PRIOR:
        return SB_PAGEUP;
    case VK_NEXT:
        return SB_PAGEDOWN;
    case VK_HOME:
        return SB_TOP;
    case VK_END:
        return SB_BOTTOM;
    default:
        // SB_LINEUP is 0, so callers must compare with -1 rather than test for zero.
        return -1;
    }
}

void Send_Draw_Item(HWND window, uint32_t control_type, uint32_t action, uint32_t state, HDC dc)
{
    DRAWITEMSTRUCT item;
    item.CtlType = control_type;
    item.CtlID = uint32_t(Control_Id(window));
    item.itemAction = action;
    item.itemState = state | ((Style_Of(window) & WS_DISABLED) != 0 ? ODS_DISABLED : 0);
    item.hwndItem = window;
    item.hDC = dc;
    GetClientRect(window, &item.rcItem);
    const HWND parent = GetParent(window);
    if (parent != nullptr) {
        // item is on the stack and valid only during this call; the parent must not keep the
        // pointer.
        SendMessageA(parent, WM_DRAWITEM, WPARAM(item.CtlID), LPARAM(&item));
    }
}

void Paint(HWND window, bool owner_drawn, uint32_t control_type, uint32_t state)
{
    PAINTSTRUCT paint;
    // Called even when nothing is drawn: BeginPaint validates the update area, without which
    // WM_PAINT would keep coming.
    const HDC dc = BeginPaint(window, &paint);
    if (owner_drawn) {
        Send_Draw_Item(window, control_type, ODA_DRAWENTIRE, state, dc);
    }
    EndPaint(window, &paint);
}

POINT Mouse_Point(LPARAM lparam)
{
    return POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
}

bool In_Client(HWND window, POINT point)
{
    RECT client;
    // PtInRect leaves out the right and bottom edges: in a client area 100 wide, x = 99 is inside
    // and x = 100 is not.
    return GetClientRect(window, &client) && PtInRect(&client, point);
}

uint8_t Fold_Case(uint8_t byte)
{
    // Capitals lie 0x20 below their small letters: 0xC9 becomes 0xE9. 0xD7 is the multiplication
    // sign, and 0xDF has no capital partner, so both stay as they are.
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)) {
        return uint8_t(byte + 0x20);
    }
    return byte;
}

int32_t Compare_No_Case(const std::string& a, const std::string& b)
{
    const size_t count = std::min(a.size(), b.size());
    for (size_t i = 0; i < count; ++i) {
        // Through uint8_t first, as a signed char would make accented letters negative and sort
        // them before ASCII.
        const int32_t difference = int32_t(Fold_Case(uint8_t(a[i]))) - int32_t(Fold_Case(uint8_t(b[i])));
        if (difference != 0) {
            return difference;
        }
    }
    // With the common part equal the shorter text sorts first: "ab" against "ABC" gives -1.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool Equal_No_Case(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && Compare_No_Case(a, b) == 0;
}

bool Starts_With_No_Case(const std::string& text, const std::string& prefix)
{
    // An empty prefix matches every text.
    return text.size() >= prefix.size() && Compare_No_Case(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace controls
