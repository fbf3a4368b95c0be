#pragma once
#include <vector>

#include "foundation/row_owner.h"
#include "platform/win32/win_types.h"

// The class procedures and the steps of the drop-downs' code that
// subclassing runs. A null class procedure leaves the window to its old
// procedure (the standard control keeps its state, nothing is drawn); a
// null step is skipped.
struct OwnerDrawRowTable {
    WNDPROC Owner_Drawn_Button_Proc = nullptr;
    WNDPROC Check_Box_Proc = nullptr;
    WNDPROC Radio_Button_Proc = nullptr;
    WNDPROC Group_Box_Proc = nullptr;
    WNDPROC Static_Proc = nullptr;
    WNDPROC Scroll_Bar_Proc = nullptr;
    WNDPROC Progress_Bar_Proc = nullptr;
    WNDPROC Trackbar_Proc = nullptr;
    WNDPROC Hot_Key_Proc = nullptr;
    WNDPROC Edit_Proc = nullptr;
    WNDPROC NewEdit_Proc = nullptr;
    WNDPROC Combo_Box_Proc = nullptr;
    WNDPROC List_Box_Proc = nullptr;
    WNDPROC Tab_Proc = nullptr;
    // OwnerDraw_Register_Classes: "ComboDropWin" and "NewEdit", once.
    void (*Register_Classes)() = nullptr;
    // OwnerDraw_Replace_Edit: a child-enumeration callback that replaces a
    // visible, enabled Edit by a NewEdit list box and enters the Edit's
    // style in OwnerDraw_NewEdit_Styles.
    bool (*Replace_Edit)(HWND child, LPARAM value) = nullptr;
};
extern OwnerDrawRowTable OwnerDrawRows;
std::vector<RowOwner> Owner_Draw_Missing_Rows();
