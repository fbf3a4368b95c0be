#pragma once
#include <cstdint>

#include "foundation/wide_char.h"
#include "platform/win32/win_types.h"

// A hot key (virtual key in the low byte; Shift 1, Ctrl 2, Alt 4, extended
// 8 in the high byte) in words, "Ctrl+Shift+F5": the modifiers' and the
// key's names on the US keyboard joined by "+". An extended key has no
// name. The buffer is emptied first and holds at most capacity - 1
// characters.
void Hotkey_Name(uint32_t hotkey, WideChar* buffer, int32_t capacity);

// The class procedure of the hot-key field: the standard control records
// the keys, this draws a frame and the combination in words.
LRESULT OwnerDraw_Hotkey_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
