#pragma once
#include <cstdint>

#include "platform/win32/user/dialog.h"
#include "platform/win32/win_types.h"

// The procedure every game dialog's procedure passes each message to first:
//
//   INT_PTR Menu_Proc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam)
//   {
//       if (INT_PTR r = OwnerDraw_Dialog_Proc(dialog, message, wparam, lparam); r != 0) return r;
//       ...the screen's own messages...
//   }
//
// At WM_INITDIALOG it turns the new dialog into a game screen: every window
// subclassed with painting suspended meanwhile, scaled to the reference
// metrics, its converter, per-ID flags, insets, frame (a full-screen strip
// dialog is stretched over the screen and laid out), button frames and
// animations chosen, and centred on its owner. It paints the background
// (and a pending closing slide), keeps the help line (1685) under the mouse
// and answers the controls' colour queries with the black brush.
intptr_t OwnerDraw_Dialog_Proc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);

// The same preparation for a dialog made without an init record
// (Dialog_Create_Ex, which has counted and scaled it), with its real ID.
void Dialog_Layout(HWND dialog, int32_t id);
// The dialog's children, then the dialog, to the reference geometry.
void Dialog_Scale_Children(HWND dialog);
// Child-enumeration callback (flag: a child, placed in its owner); true.
bool Dialog_Scale_Window(HWND window, LPARAM child);
// The client size of dialog `id` made with `procedure`, no parent; 1.
struct DialogSize {
    int32_t Width = 0;
    int32_t Height = 0;
};
int32_t Dialog_Measure(uint32_t id, DLGPROC procedure, DialogSize& out);
// The reference dialog's measured size is cached; tests forget it.
void Dialog_Forget_Reference();
// Centres the window in its owner, when it has one.
void Window_Center_On_Owner(HWND window);
// Centres the window in the other's client area (the screen's size for the
// main window), never above or left of it.
void Window_Center_In(HWND window, HWND other);

// Fills the rows of the strip slide and the common procedure: the owner-draw
// rows Fade and Mark_Fade_Child, the dialog rows Fade_In_Async,
// Scale_Children and Dialog_Proc.
void Install_Strip_Layout_Rows();
