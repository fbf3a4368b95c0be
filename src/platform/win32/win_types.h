#pragma once
#include <cstdint>

#include "platform/win32/hwnd.h"

// The basic types of the window layer, at the widths a 64-bit Windows build
// gives them, and the helpers that pack and unpack message parameters.

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LONG_PTR = intptr_t;

// Handles the window layer hands out or takes without looking inside.
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
struct HMENU__;
using HMENU = HMENU__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HDC__;
using HDC = HDC__*;
struct IMAGELIST__;
using HIMAGELIST = IMAGELIST__*;
struct HACCEL__;
using HACCEL = HACCEL__*;

struct POINT {
    int32_t x = 0;
    int32_t y = 0;

    constexpr bool operator==(const POINT&) const = default;
};

// Right and bottom are one past the last column and row.
struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr bool operator==(const RECT&) const = default;
};

struct SIZE {
    int32_t cx = 0;
    int32_t cy = 0;

    constexpr bool operator==(const SIZE&) const = default;
};

using WNDPROC = LRESULT (*)(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

// A queued message. Time is Get_Msec_Count when the message was made, pt the
// cursor then, in screen coordinates.
struct MSG {
    HWND hwnd = nullptr;
    uint32_t message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    uint32_t time = 0;
    POINT pt;
};

constexpr uint16_t LOWORD(uintptr_t value) { return uint16_t(value & 0xFFFF); }
constexpr uint16_t HIWORD(uintptr_t value) { return uint16_t((value >> 16) & 0xFFFF); }
constexpr uint8_t LOBYTE(uintptr_t value) { return uint8_t(value & 0xFF); }
constexpr uint8_t HIBYTE(uintptr_t value) { return uint8_t((value >> 8) & 0xFF); }
constexpr LPARAM MAKELPARAM(uint32_t low, uint32_t high)
{
    return LPARAM(uint32_t((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
constexpr WPARAM MAKEWPARAM(uint32_t low, uint32_t high)
{
    return WPARAM(uint32_t((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
constexpr LRESULT MAKELRESULT(uint32_t low, uint32_t high) { return LRESULT(MAKELPARAM(low, high)); }
// Signed coordinates of a mouse message's point.
constexpr int32_t GET_X_LPARAM(LPARAM lparam) { return int16_t(LOWORD(uintptr_t(lparam))); }
constexpr int32_t GET_Y_LPARAM(LPARAM lparam) { return int16_t(HIWORD(uintptr_t(lparam))); }
