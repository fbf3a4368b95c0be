#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

// The input method: one context for the program, given to every window that
// has not been told otherwise (ImmAssociateContext). There is one on SDL
// (text input on, long compositions arriving whole); headless there is none
// unless Set_Headless_Ime (platform/win32/window_system.h) makes one.
// Compositions are UTF-16.
struct HIMC__;
using HIMC = HIMC__*;

// ImmGetCompositionStringW's parts.
constexpr uint32_t GCS_COMPREADSTR = 0x0001;
constexpr uint32_t GCS_COMPREADATTR = 0x0002;
constexpr uint32_t GCS_COMPREADCLAUSE = 0x0004;
constexpr uint32_t GCS_COMPSTR = 0x0008;
constexpr uint32_t GCS_COMPATTR = 0x0010;
constexpr uint32_t GCS_COMPCLAUSE = 0x0020;
constexpr uint32_t GCS_CURSORPOS = 0x0080;
constexpr uint32_t GCS_DELTASTART = 0x0100;
constexpr uint32_t GCS_RESULTREADSTR = 0x0200;
constexpr uint32_t GCS_RESULTREADCLAUSE = 0x0400;
constexpr uint32_t GCS_RESULTSTR = 0x0800;
constexpr uint32_t GCS_RESULTCLAUSE = 0x1000;

constexpr int32_t IMM_ERROR_NODATA = -1;
constexpr int32_t IMM_ERROR_GENERAL = -2;

// ImmNotifyIME's action and its composition commands.
constexpr uint32_t NI_COMPOSITIONSTR = 0x0015;
constexpr uint32_t CPS_COMPLETE = 0x0001;
constexpr uint32_t CPS_CONVERT = 0x0002;
constexpr uint32_t CPS_REVERT = 0x0003;
constexpr uint32_t CPS_CANCEL = 0x0004;

// Where the composition is shown.
constexpr uint32_t CFS_DEFAULT = 0x0000;
constexpr uint32_t CFS_RECT = 0x0001;
constexpr uint32_t CFS_POINT = 0x0002;
constexpr uint32_t CFS_FORCE_POSITION = 0x0020;
struct COMPOSITIONFORM {
    uint32_t dwStyle = CFS_DEFAULT;
    POINT ptCurrentPos;
    RECT rcArea;
};

// The window's context, or null when there is none.
HIMC ImmGetContext(HWND window);
bool ImmReleaseContext(HWND window, HIMC context);
// Gives the window a context (null: none) and returns the one it had.
HIMC ImmAssociateContext(HWND window, HIMC context);
// GCS_COMPSTR (the composition being typed) and GCS_RESULTSTR (the text last
// committed) copy UTF-16 units into buffer and return the bytes copied, or
// with a zero length the bytes needed; GCS_CURSORPOS returns the caret in
// units. IMM_ERROR_GENERAL for a bad context or part.
int32_t ImmGetCompositionStringW(HIMC context, uint32_t part, void* buffer, uint32_t length);
// NI_COMPOSITIONSTR with CPS_CANCEL drops the composition (no text is
// committed); CPS_COMPLETE commits it as it is.
bool ImmNotifyIME(HIMC context, uint32_t action, uint32_t index, uint32_t value);
// Places the candidate and composition display near the point or area.
bool ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form);
bool ImmGetOpenStatus(HIMC context);
bool ImmSetOpenStatus(HIMC context, bool open);
