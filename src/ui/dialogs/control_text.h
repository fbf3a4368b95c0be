#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/kstring.h"
#include "foundation/wide_string.h"
#include "platform/win32/win_types.h"

// Control texts read through the owner-draw messages: the owner-drawn
// controls refuse the 8-bit Windows text messages. Every read passes an
// OwnerDraw::TextRequest with the room it has, so a text that grew after
// its length was asked is cut, never overrun. A password control's text
// goes only through a buffer of the call, wiped before it is freed.

// Deletes the items from the last one down; nothing for an empty box.
int32_t Combo_Reset(HWND box);
int32_t List_Reset(HWND box);
// The window's text; 0 and an empty text when it has none.
LRESULT Window_Get_Text(HWND window, Kstring& text);
LRESULT Window_Get_Wide_Text(HWND window, WideString& text);
// An item's text; an index without an item gives an empty text.
LRESULT List_Get_Item_Text(HWND box, int32_t index, Kstring& text);
LRESULT List_Get_Wide_Item_Text(HWND box, int32_t index, WideString& text);
LRESULT Combo_Get_Item_Text(HWND box, int32_t index, Kstring& text);
LRESULT Combo_Get_Wide_Item_Text(HWND box, int32_t index, WideString& text);

// Zeroes the bytes in a way the compiler keeps.
void Wipe_Text(void* data, size_t size);
