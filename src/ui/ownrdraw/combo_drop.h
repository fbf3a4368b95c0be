#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

// The open list of a combo box: a "ComboDropWin" child of the combo's
// dialog over a darkened copy of the dialog's picture, with its own scroll
// bar while the items do not fit. It holds the mouse capture while open; a
// click selects the item under it (or, outside, nothing) and closes it.

constexpr const char* COMBO_DROP_CLASS = "ComboDropWin";

// The combo box whose list is open (kept after it closes); the drop-down
// and its dialog while it lives.
inline HWND ComboDrop_Master = nullptr;
inline HWND ComboDrop_Window = nullptr;
inline HWND ComboDrop_Dialog = nullptr;

LRESULT ComboDrop_Window_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
// The dialog's open drop-down, or null.
HWND OwnerDraw_Open_Drop_Down(HWND dialog);

// Fills the owner-draw rows of the combo boxes, drop-downs, list boxes and
// tab controls.
void Install_Combo_List_Tab_Rows();
