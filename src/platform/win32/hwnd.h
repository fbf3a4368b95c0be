#pragma once

// A window's handle: opaque outside the window layer (platform/win32/window.h),
// and never given to a second window in one run.
struct HWND__;
using HWND = HWND__*;
