#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/win32/user/controls.h"
#include "platform/win32/user/gdi.h"
#include "platform/win32/win_types.h"

class INIClass;

// The window's class name is exactly `name`.
bool Window_Class_Is(HWND window, const char* name);

// The window's rectangle in the main window's client coordinates; false
// when it has none.
bool Window_Rect_In_Parent(HWND window, RECT* rect);

// The first item from index `first` whose item data is `value`; -1 when
// none (at once for a first index at or past the count). Item data are
// pointer-sized.
int32_t Combo_Find_Item_Data(HWND box, int32_t first, intptr_t value);

// The system's version as start-up records it.
struct VersionInfo {
    uint32_t Major = 0;
    uint32_t Minor = 0;
    uint32_t Build = 0;
    // At most 127 characters.
    char ServicePack[128] = {};
    bool Is9x = false;
    bool IsNT = false;
};
VersionInfo& Version_Info_Init(VersionInfo& info);
// "Windows 98 " and the service-pack text, or just the latter for an
// unknown system. A static buffer, rebuilt on every call.
const char* Version_Name(const VersionInfo& info);

// The help of a control; there is no help viewer, so nothing shows.
void Context_Help_Popup(HWND window);
void Context_Help_Menu(HWND window);

// "X" and "Y" of the window, the expanded root items of its tree views
// ("TV1" …) and the widths of its list views' columns 0-9 ("LV0" …).
void Window_Placement_Save(const char* section, HWND window, INIClass& ini);
// Puts them back, keeping the window on the screen; a column width of
// 1000 or more is ignored.
void Window_Placement_Restore(const char* section, HWND window, INIClass& ini);
// "%s%d", or "%d" without a prefix, in a static buffer.
const char* Format_Key(const char* prefix, int32_t number);

// Dragging a tree view's item. The tree's parent holds the capture and the
// auto-scroll timer, and hands its WM_MOUSEMOVE, WM_TIMER (TREE_DRAG_TIMER)
// and WM_LBUTTONUP to the helpers below. It is asked about each drop target:
// wParam the item dragged, lParam the target; non-zero allows the drop.
constexpr uint32_t TREE_DRAG_QUERY_DROP = 0x4C8;
// Sent to the parent at the end of a drag onto a target it allows (the same
// parameters).
constexpr uint32_t TREE_DRAG_DROP = 0x4CA;
constexpr uintptr_t TREE_DRAG_TIMER = 0x7472;

// One drag at a time.
struct TreeViewDragState {
    bool Dragging = false;
    HWND Tree = nullptr;
    HIMAGELIST Images = nullptr;
    HTREEITEM Item = nullptr;
    HTREEITEM Target = nullptr;
};
extern TreeViewDragState TreeView_Drag;

// Starts dragging the item from the point (the tree's client coordinates).
// False while a drag is on, or when the tree gives no image of the item.
bool TreeView_Begin_Drag(HWND tree, HTREEITEM item, POINT point);
// The cursor at the point of the parent's client area: moves the image,
// highlights the item under it as the drop target and shows whether the
// parent allows the drop there.
void TreeView_Drag_Move(POINT point);
// The timer's tick: while the cursor is above or below the tree, one line
// toward it, the next tick the sooner the farther away it is.
void TreeView_Drag_Scroll();
// Ends the drag; true when the parent allowed the drop and was told of it.
bool TreeView_End_Drag();
// After an item expanded or collapsed: its picture (both the normal and the
// selected one) becomes the open or the closed one.
void TreeView_Item_Expanded(HWND tree, HTREEITEM item, int32_t open_image, int32_t closed_image);
// A label edit of the tree begun: its edit takes at most `limit` characters.
void TreeView_Begin_Label_Edit(HWND tree, int32_t limit);
// A label edit ended with the text (null when cancelled): trimmed of blanks
// at both ends, it goes into the buffer (cut to its capacity) and becomes
// the item's text. False when cancelled.
bool TreeView_End_Label_Edit(HWND tree, HTREEITEM item, const char* text, char* buffer, int32_t capacity);

// Style bits of Font_Get and Font_Create.
constexpr uint32_t FONT_BOLD = 1;
constexpr uint32_t FONT_ITALIC = 2;
constexpr uint32_t FONT_UNDERLINE = 4;
constexpr uint32_t FONT_STRIKE_OUT = 8;
// The cached font equal in all four; without one, made with the device
// context and cached (none without a context).
HFONT Font_Get(HDC dc, const char* face, int32_t width, int32_t height, uint32_t style);
// A width other than 0 scales the font's average character width to it;
// a height of 0 leaves the width to the font.
HFONT Font_Create(HDC dc, const char* face, int32_t width, int32_t height, uint32_t style);
// Empties the cache (the fonts themselves stay).
void Font_Cache_Free();

// Hides the software mouse, or shows it and repaints the window wholly.
void Mouse_Redraw_Window(HWND window, bool show);
// One byte of each 4096-byte page of the range, summed.
uint32_t Memory_Touch_Pages(const void* start, size_t length);
