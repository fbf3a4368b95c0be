#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

// The class procedures of the value controls of the game dialogs. The
// value, the range and the mouse handling live in the record.

// A vertical scroll bar: arrows that repeat while held, a thumb to drag; the
// Owner hears WM_VSCROLL.
LRESULT OwnerDraw_Scroll_Bar_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
// A red bar filled to the position's share of the range.
LRESULT OwnerDraw_Progress_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
// A horizontal slider whose values snap to the step, with a value box; the
// parent hears WM_HSCROLL.
LRESULT OwnerDraw_Trackbar_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

// A scroll bar's thumb: its height and travel for the trough length and the
// range's maximum.
struct ScrollThumb {
    int32_t Height;
    int32_t Travel;
};
ScrollThumb OwnerDraw_Scroll_Thumb(int32_t trough, int32_t maximum);

constexpr uintptr_t SCROLL_REPEAT_TIMER = 0;
