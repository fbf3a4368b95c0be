#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/win32/message.h"
#include "platform/win32/user/dialog.h"
#include "platform/win32/user/window_tree.h"
#include "platform/win32/win_types.h"
#include "platform/win32/window.h"

// What the standard control classes share: the state record behind a
// control's extra bytes, its text and font, notifications to the parent and
// Latin-1 text comparison. Only the control sources include this.
namespace controls {

// Every control's record starts with these. The text is the window text as
// WM_SETTEXT gave it, bytes kept as they are.
struct ControlState {
    virtual ~ControlState() = default;
    std::string Text;
    WPARAM Font = 0;
};

// The line height of the control's font (every font measures as the
// dialogs' reference font): the item height of lists and combo boxes.
int32_t Font_Height(HWND window);

// Registers the class with one pointer of extra bytes for the state record.
void Register_Control_Class(const char* name, WNDPROC procedure, uint32_t class_style);

// The record held in the window's extra bytes, null before WM_NCCREATE and
// after WM_NCDESTROY.
ControlState* State_Pointer(HWND window);
// Takes the record for the window, which gets it in its extra bytes.
ControlState* Keep_State(HWND window, std::unique_ptr<ControlState> state);
// Frees it at WM_NCDESTROY. The records of windows that went without it (a
// reset of the window layer) are freed when the next control is made.
void Free_State(HWND window);

// Window text and font: WM_SETTEXT (also sets the window's title, or the
// title's mask when masked is set), WM_GETTEXT, WM_GETTEXTLENGTH,
// WM_SETFONT and WM_GETFONT. False for any other message.
bool Text_And_Font(ControlState& state, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam,
                   LRESULT& result, bool masked = false);
// Keeps the title that the default window procedure holds (and FindWindowA
// and the debug views see) in step with a control's text; a masked title
// shows one '*' per character.
void Set_Title(HWND window, const std::string& text, bool masked);
// WM_GETTEXT's copy: at most size - 1 bytes and a zero; the bytes copied.
LRESULT Copy_Text(const std::string& text, WPARAM size, char* buffer);

uint32_t Style_Of(HWND window);
int32_t Control_Id(HWND window);
// WM_COMMAND to the parent: (ID, code), lParam the control.
void Notify_Parent(HWND window, uint32_t code);
// SetFocus for a click: false when the window did not outlive what its
// parent did on hearing of the focus.
bool Take_Focus(HWND window);
// WM_VSCROLL (a vertical control) or WM_HSCROLL to the parent: the code in
// the low word, the position in the high word, lParam the control.
void Notify_Scroll(HWND window, bool vertical, uint32_t code, int32_t position);
// The mouse message's coordinate along a vertical or horizontal control.
int32_t Along(bool vertical, LPARAM lparam);
// The scroll code (SB_LINEUP ... SB_BOTTOM, the same as TB_*) of an arrow,
// page or end key; -1 for any other key.
int32_t Scroll_Code_Of_Key(WPARAM key);
// The client-area point of a mouse message.
POINT Mouse_Point(LPARAM lparam);
// The window's client area contains the point.
bool In_Client(HWND window, POINT point);

// WM_DRAWITEM to the parent for an owner-drawn control: the whole client
// area as the item, its ID, and ODS_DISABLED added for a disabled one.
void Send_Draw_Item(HWND window, uint32_t control_type, uint32_t action, uint32_t state, HDC dc);

// WM_PAINT of a control that draws nothing itself: the update area is taken,
// and an owner-drawn one asks its parent to draw all of it.
void Paint(HWND window, bool owner_drawn, uint32_t control_type, uint32_t state);

// Latin-1 letters compared without case: A-Z and the accented capitals.
uint8_t Fold_Case(uint8_t byte);
bool Equal_No_Case(const std::string& a, const std::string& b);
bool Starts_With_No_Case(const std::string& text, const std::string& prefix);
// Negative, zero or positive as a sorts before, with or after b.
int32_t Compare_No_Case(const std::string& a, const std::string& b);

// The window procedure of a control class whose record is State: the record
// is made at WM_NCCREATE (with the creation text) and freed after
// WM_NCDESTROY; every message in between goes to Handle.
template <class State, LRESULT (*Handle)(State&, HWND, uint32_t, WPARAM, LPARAM)>
LRESULT Control_Procedure(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    auto* state = static_cast<State*>(State_Pointer(window));
    if (message == WM_NCCREATE && state == nullptr) {
        state = static_cast<State*>(Keep_State(window, std::make_unique<State>()));
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
        if (create != nullptr && create->lpszName != nullptr) {
            state->Text = create->lpszName;
        }
    }
    if (state == nullptr) {
        return DefWindowProcA(window, message, wparam, lparam);
    }
    const LRESULT result = Handle(*state, window, message, wparam, lparam);
    if (message == WM_NCDESTROY) {
        Free_State(window);
    }
    return result;
}

}  // namespace controls
