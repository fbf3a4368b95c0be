#pragma once
#include <cstdint>

#include "foundation/wide_string.h"
#include "platform/win32/win_types.h"

class BSurface;

// What a few controls of the game dialogs do beyond their templates, by
// dialog ID (the dialog's record) and control ID. A dialog without a record
// or with ID 0 gives its controls nothing.
bool Dialog_Has_Help_Line(int32_t dialog_id);
bool Dialog_Is_Online_Screen(int32_t dialog_id);

// The timed text: a static's text types itself out, `Step` characters
// every `Interval` ms, ticking `Extra` more times at the end, with a sound
// per tick (-1 none). A control without it reads 15, 1, 8, -1.
bool Control_Has_Timed_Text(HWND dialog, HWND control);
int32_t Timed_Text_Interval(HWND dialog, HWND control);
int32_t Timed_Text_Step(HWND dialog, HWND control);
int32_t Timed_Text_Extra(HWND dialog, HWND control);
int32_t Timed_Text_Sound(HWND dialog, HWND control);
// The side and colour pictures of the player slots.
bool Control_Is_Picture_Static(HWND dialog, HWND control);

// The focus to the next (or previous) tab stop; true when it moved.
bool Dialog_Focus_Next(HWND control, bool backwards);
// A picture static shows `picture` from its next paint.
void Invalidate_Control(HWND control, BSurface* picture);
// The check box's two variant bytes.
void Check_Set_Variant_1(HWND box, bool flag);
void Check_Set_Variant_2(HWND box, bool flag);
bool Check_Variant_2(HWND box);
void Control_Set_Variant(HWND window, int32_t value);
// -1 for a window without a record.
int32_t Control_Variant(HWND window);
// Edits, NewEdits and editable combo boxes.
bool Window_Takes_Text(HWND window);
// A small framed dialog gets frame kind 2; 0xC0 for its controls that take
// text, else 0.
int32_t Small_Dialog_Text_Code(HWND dialog, HWND control);
bool Dialog_Is_Small_Frame(int32_t dialog_id);
// The part of the control at (x, y), as the control answers it.
int32_t Control_Part_At(HWND control, int32_t x, int32_t y);

// What the dialog's procedure fills for ODM_FILL_HELP.
struct HelpTextRequest {
    HWND Control = nullptr;
    int32_t Part = 0;
    WideString Text;
};
WideString Control_Help_Text(HWND dialog, HWND control, int32_t part);
WideString Control_Help_Text_At(HWND dialog, HWND control, int32_t x, int32_t y);
