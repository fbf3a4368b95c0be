#pragma once
#include <cstdint>

#include "foundation/wide_char.h"
#include "platform/win32/win_types.h"

// The game-drawn text entries.
//
// An Edit that stayed an Edit (inside a combo box, or hidden or disabled
// when its dialog was prepared) keeps its text in the standard control;
// OwnerDraw_Edit_Proc paints it, holds its focus and tab stop back until the
// dialog's first paint and handles Enter and Tab.
//
// A NewEdit (the list box that replaced a visible, enabled Edit) keeps its
// text in its record's EditText: OwnerDraw_NewEdit_Proc has the caret, the
// editing keys, the filters (ExcludedChars, NarrowOnly, TextLimit) and tells
// the dialog of each change with EN_CHANGE then EN_UPDATE. A password's text
// is wiped from the record when the window goes, and is read only into the
// caller's buffer.

// Sent to the dialog: Enter in a NewEdit (lParam the control); Tab (wParam
// 1 with Shift held, lParam the control).
constexpr uint32_t ODM_EDIT_ENTER = 0x4DA;
constexpr uint32_t ODM_EDIT_TAB = 0x4DB;
// To a NewEdit: wParam a wide character typed.
constexpr uint32_t ODM_EDIT_CHAR = 0x4D9;
// WM_COMMAND's high word from a multi-line edit whose Enter added a line.
constexpr uint32_t EDIT_NEW_LINE = 0x0501;
// A NewEdit's caret blinks by this timer.
constexpr uintptr_t EDIT_CARET_TIMER = 0;
constexpr uint32_t EDIT_CARET_PERIOD = 1000;

LRESULT OwnerDraw_Edit_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
LRESULT OwnerDraw_NewEdit_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

// The Edit's text (at most 1,023 bytes of it) widened into the buffer of
// `size` units with every CR and LF taken out, and, when there were any,
// one CR LF put at the end; the text is cut so that the CR LF and the
// terminator fit. The caret (the selection's end) comes out in units of
// the result. Answers the units written before the terminator.
int32_t Edit_Get_Wide_Text(HWND edit, WideChar* buffer, int32_t size, int32_t* caret);

// Fills the rows of the edits, the window classes and the replacement of
// edits, and lets the recorder see NewEdit passwords.
void Install_Edit_Rows();
