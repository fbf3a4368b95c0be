#pragma once
#include <cstdint>

#include "foundation/wide_string.h"
#include "platform/win32/win_types.h"
#include "ui/dialogs/window_data.h"

class BitFont;

// The class procedure of the game dialogs' combo boxes. The standard
// control keeps the 8-bit item strings and, as item data, the handle of
// the item's node in the combo's record, which holds the wide text and the
// caller's item data; the open list is a "ComboDropWin" window.
LRESULT OwnerDraw_Combo_Box_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

// What the combo and list boxes share.

// The item's node in the box's record, found by the handle the standard
// control keeps as the item's data; null without one.
OwnerDraw::ItemText* OwnerDraw_Item_Node(HWND box, int32_t index);
// The number of items of the standard control.
int32_t OwnerDraw_Item_Count(HWND box);
// The first item from `first` (below 0: from 0) whose text equals `text`
// (exact) or begins with it, A-Z compared without case; -1 when none.
int32_t OwnerDraw_Find_Item(HWND box, int32_t first, const WideChar* text, bool exact);
// Adds (index -1) or inserts the item: the standard control gets the text
// narrowed, the record a node with the whole text. The new index, or the
// control's error; nothing is left behind on an error.
LRESULT OwnerDraw_Add_Item(HWND box, int32_t index, const WideChar* text, bool wide);
// A message's text at lParam, wide or narrow (widened), as a wide string.
WideString OwnerDraw_Message_Text(LPARAM text, bool wide);
// A find message of the box: the text at lParam (wide or narrow), from the
// item wParam; kind 0 by prefix, 1 exactly, 2 by prefix and selected with
// `select`. The index found, -1 when none.
LRESULT OwnerDraw_Find_Message(HWND box, uint32_t kind, bool wide, WPARAM first, LPARAM text, uint32_t select);
// The item's text into the OwnerDraw::TextRequest (cleared first, cut to
// its room and terminated); its length, 0 without the item.
LRESULT OwnerDraw_Copy_Item_Text(HWND box, int32_t index, LPARAM request, bool wide);
// Length of the item's text, 0 without the item.
LRESULT OwnerDraw_Item_Text_Length(HWND box, int32_t index);
// An 8-bit text widened, at most 5120 characters.
WideString OwnerDraw_Widen_Text(const char* text);
// The text whole when it fits `width` in the font, else the longest
// beginning that fits followed by "...", or "..." alone. Null font: the
// game font.
WideString OwnerDraw_Elide_Text(const WideChar* text, int32_t width, BitFont* font);
// Pixel width of the text in the font (null: the game font).
int32_t OwnerDraw_Text_Width(const WideChar* text, BitFont* font);
// The line height of the font (null: the game font); 0 without a font.
int32_t OwnerDraw_Font_Height(BitFont* font);

// The width of a combo box's arrow button, a drop-down's and a list's
// scroll bar.
constexpr int32_t OWNER_DRAW_ARROW_WIDTH = 20;
