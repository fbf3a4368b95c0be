#pragma once
#include <cstdint>
#include <vector>

#include "platform/win32/user/dialog.h"
#include "platform/win32/win_types.h"
#include "ui/dialogs/window_map.h"
#include "ui/ownrdraw/owner_draw_rows.h"

class ConvertClass;
class ShapeFile;

// What a subclassed window is, chosen by its class name.
enum OwnerDraw_Window_Kind : int32_t {
    ODK_BUTTON = 0,
    ODK_EDIT = 1,
    ODK_STATIC = 2,
    ODK_COMBO_BOX = 3,
    ODK_LIST_BOX = 4,
    ODK_PROGRESS_BAR = 6,
    ODK_TRACKBAR = 7,
    ODK_SCROLL_BAR = 8,
    ODK_HOT_KEY = 9,
    ODK_TAB = 10,
    ODK_OTHER = 11,
};

// A NewEdit list box → the style of the Edit it replaced. Subclassing
// treats a window found here as a "NewEdit".
extern OwnerDraw::WindowMap<uint32_t> OwnerDraw_NewEdit_Styles;

// The dialog being subclassed or laid out.
inline HWND OwnerDraw_Laid_Out_Dialog = nullptr;

// The kind and the class procedure of a window of class `name` and style.
struct OwnerDrawClassChoice {
    int32_t Kind;
    WNDPROC Procedure;
};
OwnerDrawClassChoice OwnerDraw_Choose_Class(const char* name, uint32_t style);

// The window's record, or null when it has none.
OwnerDraw::WindowData* OwnerDraw_Find_Record(HWND window);
// The window's record, made when missing.
OwnerDraw::WindowData& OwnerDraw_Make_Record(HWND window);

// Subclasses the dialog and every child; true.
bool OwnerDraw_Subclass_Dialog(HWND dialog, LPARAM value);
// Child-enumeration callbacks; true (go on).
bool OwnerDraw_Subclass_Window(HWND window, LPARAM value);
bool OwnerDraw_Set_Suspended(HWND window, LPARAM flag);
// The children, then the dialog. The common procedure stays installed.
void OwnerDraw_Unsubclass_Dialog(HWND dialog);
void OwnerDraw_Unsubclass_Window(HWND window);
// Drops the window from every owner-draw table (at WM_NCDESTROY).
void OwnerDraw_Forget_Window(HWND window);

// The record's fields; a window without a record reads 0, sets nothing.
int32_t OwnerDraw_Window_Field(HWND window);
void OwnerDraw_Set_Dialog_Id(HWND window, int32_t id);
ConvertClass* OwnerDraw_Window_Convert(HWND window);
ShapeFile* OwnerDraw_Picture(HWND window);
ShapeFile* OwnerDraw_Picture_Large(HWND window);
// Converter and pictures by the record's dialog ID.
void OwnerDraw_Select_Convert(HWND window);
void OwnerDraw_Set_Fade_Mark(HWND window, bool mark);
bool OwnerDraw_Fade_Mark(HWND window);
void OwnerDraw_Enable_Fade(HWND window);
void OwnerDraw_Disable_Fade(HWND window);
void OwnerDraw_Set_Option_Flag(HWND window);
void OwnerDraw_Clear_Option_Flag(HWND window);
bool OwnerDraw_Chat_Flag(HWND window);
void OwnerDraw_Chat_Flag_From_Id(HWND window);
void OwnerDraw_Set_Chat_Flag(HWND window);
void OwnerDraw_Clear_Chat_Flag(HWND window);
bool OwnerDraw_Lobby_Flag(HWND window);
void OwnerDraw_Lobby_Flag_From_Id(HWND window);
void OwnerDraw_Set_Lobby_Flag(HWND window);
void OwnerDraw_Clear_Lobby_Flag(HWND window);
bool OwnerDraw_Score_Flag(HWND window);
void OwnerDraw_Score_Flag_From_Id(HWND window);
bool OwnerDraw_MPScore_Flag(HWND window);
void OwnerDraw_MPScore_Flag_From_Id(HWND window);

// Creates dialog `id`, shows it and runs frames until its procedure writes
// a non-zero result through the dialog's user value (the address of the
// result), the game ends or the dialog is gone; destroys it and answers
// the result (0 when it could not be made).
int32_t OwnerDraw_Run_Dialog(uint32_t id, DLGPROC procedure, bool bring_to_front);

// Called by game initialisation and by the program entry; nothing to do.
void OwnerDraw_Startup();
void OwnerDraw_Shutdown();
