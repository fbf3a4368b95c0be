#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

// The class procedure of every "Static" of a game dialog: plain text, text
// that types itself out (mode 1), a picture (2), a still (3) or animated (4)
// shape and a movie playing inside the control.
LRESULT OwnerDraw_Static_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

// The control's timers: the timed text and the shape; the movie.
constexpr uintptr_t STATIC_ANIMATION_TIMER = 0;
constexpr uintptr_t STATIC_MOVIE_TIMER = 0x65;
