#pragma once
#include "platform/win32/win_types.h"

// The window procedure of every subclassed window: the window's class
// procedure answers, or without one its old procedure; a window that has
// neither (unsubclassed) answers 0. At WM_NCDESTROY the window leaves every
// owner-draw table.
LRESULT OwnerDraw_Window_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
// The class procedure of every class without its own: the old procedure.
LRESULT OwnerDraw_Other_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
// The window's procedure from before subclassing; 0 without one.
LRESULT OwnerDraw_Call_Old_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
