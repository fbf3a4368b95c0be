#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

// Answers WM_MOVING: shifts the proposed rectangle, its size kept, so that
// its left and top are not below 0 and its right and bottom not beyond the
// full-screen client size. True when it moved the rectangle (false for
// none).
bool Rect_Keep_On_Screen(HWND window, WPARAM wparam, RECT* rect);
