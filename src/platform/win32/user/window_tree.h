#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"
#include "platform/win32/window.h"

// The window tree: children, their Z-order, enabling, and finding the window
// under a point. Siblings are ordered from the top; a new child goes to the
// bottom of its siblings (so the controls of a dialog keep the order of its
// template, which is also their tab order), a new top-level window to the
// top of its band (topmost or not), and activation brings a top-level window
// and the windows it owns to the top.

// GetWindow's relations.
constexpr uint32_t GW_HWNDFIRST = 0;
constexpr uint32_t GW_HWNDLAST = 1;
constexpr uint32_t GW_HWNDNEXT = 2;
constexpr uint32_t GW_HWNDPREV = 3;
constexpr uint32_t GW_OWNER = 4;
constexpr uint32_t GW_CHILD = 5;

// WM_NCHITTEST's answers (the ones the layer acts on). DefWindowProcA
// answers HTCLIENT inside the client area, else HTNOWHERE; a window that
// answers HTTRANSPARENT lets the point through to the windows below it.
constexpr LRESULT HTERROR = -2;
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;

// WM_MOUSEACTIVATE's answers. A button pressed over a window whose top-level
// window is not active asks it (wParam: that top-level window, lParam: hit
// code and mouse message); DefWindowProcA asks a child's parent first and
// answers MA_ACTIVATE. The *ANDEAT answers drop the mouse message.
constexpr LRESULT MA_ACTIVATE = 1;
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// ChildWindowFromPointEx's filters.
constexpr uint32_t CWP_ALL = 0x0000;
constexpr uint32_t CWP_SKIPINVISIBLE = 0x0001;
constexpr uint32_t CWP_SKIPDISABLED = 0x0002;
constexpr uint32_t CWP_SKIPTRANSPARENT = 0x0004;

// RedrawWindow's flags. Children take part with RDW_ALLCHILDREN, never with
// RDW_NOCHILDREN, and otherwise when the window has no WS_CLIPCHILDREN (as
// for InvalidateRect). RDW_UPDATENOW sends the WM_PAINTs now (parents before
// children); RDW_ERASENOW is taken as RDW_UPDATENOW; RDW_FRAME and
// RDW_INTERNALPAINT change nothing (there is no frame, no internal paint).
constexpr uint32_t RDW_INVALIDATE = 0x0001;
constexpr uint32_t RDW_INTERNALPAINT = 0x0002;
constexpr uint32_t RDW_ERASE = 0x0004;
constexpr uint32_t RDW_VALIDATE = 0x0008;
constexpr uint32_t RDW_NOINTERNALPAINT = 0x0010;
constexpr uint32_t RDW_NOERASE = 0x0020;
constexpr uint32_t RDW_NOCHILDREN = 0x0040;
constexpr uint32_t RDW_ALLCHILDREN = 0x0080;
constexpr uint32_t RDW_UPDATENOW = 0x0100;
constexpr uint32_t RDW_ERASENOW = 0x0200;
constexpr uint32_t RDW_FRAME = 0x0400;
constexpr uint32_t RDW_NOFRAME = 0x0800;

// The window in that relation (GW_HWNDNEXT: the sibling below), or null.
HWND GetWindow(HWND window, uint32_t relation);
// Calls the procedure for every descendant of the parent (null: every
// top-level window and its descendants), each window before its children,
// siblings from the top, until it answers false. The list is taken first: a
// window destroyed meanwhile is skipped. False when nothing was called.
using WNDENUMPROC = bool (*)(HWND window, LPARAM lparam);
bool EnumChildWindows(HWND parent, WNDENUMPROC procedure, LPARAM lparam);
// The window is a descendant of the parent through child links.
bool IsChild(HWND parent, HWND window);
// The class name, copied as GetWindowTextA copies; 0 for a bad window.
int32_t GetClassNameA(HWND window, char* name, int32_t size);

// Disabling a window takes the focus and the capture from it and its
// children; WM_ENABLE follows a change. Returns whether it was disabled.
bool EnableWindow(HWND window, bool enable);
bool IsWindowEnabled(HWND window);

// The child of the parent (a point in the parent's client area) under the
// point, the first from the top that the filters let through; the parent
// itself when none is and the point lies in its client area, else null.
HWND ChildWindowFromPointEx(HWND parent, POINT point, uint32_t flags);
HWND ChildWindowFromPoint(HWND parent, POINT point);
// The deepest visible, enabled window under the screen point, top-level
// windows from the top. Each window found is asked WM_NCHITTEST; one that
// answers HTTRANSPARENT is passed over for the windows below it.
HWND WindowFromPoint(POINT point);

// Invalidates or validates a rectangle of the client area (null: all of it)
// as the flags say. False for a bad window.
bool RedrawWindow(HWND window, const RECT* rect, void* region, uint32_t flags);
