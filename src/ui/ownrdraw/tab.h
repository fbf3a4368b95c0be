#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

// The class procedure of the game dialogs' tab controls: the standard
// control keeps the items and the selection; the game sizes the tabs from
// its pictures and draws the page and the tabs, the selected one last.
LRESULT OwnerDraw_Tab_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

// Every tab's width.
constexpr int32_t OWNER_DRAW_TAB_WIDTH = 89;
