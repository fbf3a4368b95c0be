#pragma once
#include <cstdint>
#include <vector>

#include "platform/win32/user/controls.h"
#include "platform/win32/win_types.h"
#include "ui/dialogs/grow_array.h"
#include "ui/dialogs/window_map.h"

// The window procedure of every subclassed window. Before the window's class
// procedure sees a message it filters input to the top window, breaks
// re-entrant handling, answers the owner-draw messages, follows the mouse
// with the dialog's help line and runs the paint protocol: every paint draws
// into AlternateSurface and the outermost one copies the union of what was
// drawn to the primary surface in one blit. A subclassed window without a
// class procedure passes the rest to its old procedure; a window that has
// neither (unsubclassed) answers 0. At WM_NCDESTROY the window leaves every
// owner-draw table.
LRESULT OwnerDraw_Window_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
// The class procedure of every class without its own: WM_CTLCOLOREDIT gets
// the owner-draw text colour on a transparent background and the hollow
// brush; the rest goes to the old procedure.
LRESULT OwnerDraw_Other_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
// The window's procedure from before subclassing; 0 without one.
LRESULT OwnerDraw_Call_Old_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

// The windows input is limited to: the last one is the top. Changed by
// ODM_SET_TOP_WINDOW and WM_DESTROY only.
extern OwnerDraw::GrowArray<HWND> OwnerDraw_Top_Windows;

// The (message, window) pairs being handled now.
class OwnerDrawMessageSet {
public:
    bool Contains(uint32_t message, HWND window) const;
    void Insert(uint32_t message, HWND window);
    void Remove(uint32_t message, HWND window);
    int32_t Get_Count() const { return Count; }
    void Clear();

private:
    // A window's messages under handling.
    OwnerDraw::WindowMap<std::vector<uint32_t>> Windows;
    int32_t Count = 0;
};
extern OwnerDrawMessageSet OwnerDraw_Active_Messages;

// WM_PAINT handling under way (nested paints count each).
inline int32_t OwnerDraw_Paint_Depth = 0;
// What the paints under way drew, in main-window client coordinates;
// left = top = 0xFFFFFF and right = bottom = 0 when nothing.
extern RECT OwnerDraw_Dirty_Rect;
// Copies from AlternateSurface to the primary surface so far (a test count).
inline int32_t OwnerDraw_Screen_Copies = 0;

// A dialog procedure's WM_DRAWITEM: a button keeps the item state as its
// draw state and repaints itself at once. Nothing without both surfaces.
void OwnerDraw_Redraw(const DRAWITEMSTRUCT* item);
// Deletes the window's saved background, if any (the count goes down).
void OwnerDraw_Free_Background(HWND window);
// Child-enumeration callbacks, both going on: the first repaints the
// child's part in the RECT* given (null: all of it) at once; the second
// adds the child to the GrowArray<HWND>* given.
bool OwnerDraw_Repaint_Child(HWND child, LPARAM rect);
bool OwnerDraw_Collect_Child(HWND child, LPARAM list);
// A nesting pair around code that needs the system's cursor: the first
// lets the game mouse go, the second takes it back when the count falls to
// 0 and answers the count.
void OwnerDraw_Release_Mouse();
int32_t OwnerDraw_Recapture_Mouse();

// Empties the stack, the guard set and the paint state.
void OwnerDraw_Reset_Window_Proc();
