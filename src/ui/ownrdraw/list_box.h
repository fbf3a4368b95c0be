#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

// The class procedure of the game dialogs' list boxes. The standard control
// keeps the 8-bit item strings and each item's node handle; the selection,
// the first visible item, the hit-testing, the item colours, the columns of
// cells (texts, pictures, meters) and the scroll bar are the procedure's.
LRESULT OwnerDraw_List_Box_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

// A meter cell: 32 × 12 pixels, full at 1,000 ms.
constexpr int32_t LIST_METER_WIDTH = 32;
constexpr int32_t LIST_METER_HEIGHT = 12;
constexpr int32_t LIST_METER_FULL = 1000;
