#pragma once
#include <vector>

#include "foundation/row_owner.h"
#include "foundation/wide_string.h"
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

    // The window procedure's steps owned by the tool tips; null: no tip.
    // OwnerDraw_Control_Tooltip: the control's "STT:" tip text in its dialog.
    WideString (*Control_Tooltip)(HWND dialog, HWND control) = nullptr;
    // OwnerDraw_Tooltip_Owner: the window whose tip shows, or null.
    HWND (*Tooltip_Owner)() = nullptr;
    // OwnerDraw_Tooltip_Forget: the tip's saved background back on the
    // screen (once) and the tip forgotten.
    void (*Tooltip_Forget)() = nullptr;
    // OwnerDraw_Tooltip_Erase: before an outermost paint over the rectangle
    // (main-window client coordinates), a shown tip meeting it is erased;
    // true when it was.
    bool (*Tooltip_Erase)(const RECT& rect) = nullptr;
    // OwnerDraw_Tooltip_Draw: the erased tip drawn again.
    void (*Tooltip_Draw)() = nullptr;

    // The steps owned by the drop-downs and the strip slide; null: none.
    // OwnerDraw_Fade: a dialog's opening slide at its first paint.
    void (*Fade)(HWND dialog) = nullptr;
    // OwnerDraw_Mark_Fade_Child: a child-enumeration callback marking (1)
    // or clearing (0) the strip children hidden while the strip slides.
    bool (*Mark_Fade_Child)(HWND child, LPARAM mark) = nullptr;
    // ComboDrop_Window_Proc: a combo box's drop-down window's procedure,
    // known to paint such a child after its dialog's other children.
    WNDPROC ComboDrop_Window_Proc = nullptr;
    // OwnerDraw_Open_Drop_Down: the dialog's open drop-down window, or null.
    HWND (*Open_Drop_Down)(HWND dialog) = nullptr;
};
extern OwnerDrawRowTable OwnerDrawRows;
std::vector<RowOwner> Owner_Draw_Missing_Rows();
