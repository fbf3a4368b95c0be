#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

// Windows of the main thread: classes, creation and destruction, window
// longs, placement, focus, activation, capture and update rectangles. There
// is no frame: a window's rectangle is its client area on the screen
// (AdjustWindowRectEx changes nothing). A child window (WS_CHILD) lies in
// its parent's client area; any other window given a parent is owned by it.

// Class styles.
constexpr uint32_t CS_VREDRAW = 0x0001;
constexpr uint32_t CS_HREDRAW = 0x0002;
constexpr uint32_t CS_DBLCLKS = 0x0008;
constexpr uint32_t CS_OWNDC = 0x0020;
constexpr uint32_t CS_CLASSDC = 0x0040;
constexpr uint32_t CS_PARENTDC = 0x0080;
constexpr uint32_t CS_NOCLOSE = 0x0200;
constexpr uint32_t CS_SAVEBITS = 0x0800;
constexpr uint32_t CS_GLOBALCLASS = 0x4000;

// Window styles.
constexpr uint32_t WS_OVERLAPPED = 0x00000000;
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_MINIMIZE = 0x20000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_DISABLED = 0x08000000;
constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000;
constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
constexpr uint32_t WS_MAXIMIZE = 0x01000000;
constexpr uint32_t WS_CAPTION = 0x00C00000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_DLGFRAME = 0x00400000;
constexpr uint32_t WS_VSCROLL = 0x00200000;
constexpr uint32_t WS_HSCROLL = 0x00100000;
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_THICKFRAME = 0x00040000;
constexpr uint32_t WS_GROUP = 0x00020000;
constexpr uint32_t WS_TABSTOP = 0x00010000;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;
constexpr uint32_t WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr uint32_t WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

// Extended styles.
constexpr uint32_t WS_EX_DLGMODALFRAME = 0x00000001;
constexpr uint32_t WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr uint32_t WS_EX_TOPMOST = 0x00000008;
constexpr uint32_t WS_EX_ACCEPTFILES = 0x00000010;
constexpr uint32_t WS_EX_TRANSPARENT = 0x00000020;
constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080;
constexpr uint32_t WS_EX_WINDOWEDGE = 0x00000100;
constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200;
constexpr uint32_t WS_EX_CONTROLPARENT = 0x00010000;
constexpr uint32_t WS_EX_STATICEDGE = 0x00020000;
constexpr uint32_t WS_EX_APPWINDOW = 0x00040000;

// CreateWindowExA's position or size left to the system: the position is
// the screen's corner, the size the screen's.
constexpr int32_t CW_USEDEFAULT = int32_t(0x80000000);

// Window longs. Offsets from 0 reach the class's cbWndExtra bytes.
constexpr int32_t GWLP_WNDPROC = -4;
constexpr int32_t GWL_WNDPROC = GWLP_WNDPROC;
constexpr int32_t GWLP_HINSTANCE = -6;
constexpr int32_t GWLP_HWNDPARENT = -8;
constexpr int32_t GWLP_ID = -12;
constexpr int32_t GWL_ID = GWLP_ID;
constexpr int32_t GWL_STYLE = -16;
constexpr int32_t GWL_EXSTYLE = -20;
constexpr int32_t GWLP_USERDATA = -21;
constexpr int32_t GWL_USERDATA = GWLP_USERDATA;

// ShowWindow's commands.
constexpr int32_t SW_HIDE = 0;
constexpr int32_t SW_SHOWNORMAL = 1;
constexpr int32_t SW_NORMAL = 1;
constexpr int32_t SW_SHOWMINIMIZED = 2;
constexpr int32_t SW_SHOWMAXIMIZED = 3;
constexpr int32_t SW_MAXIMIZE = 3;
constexpr int32_t SW_SHOWNOACTIVATE = 4;
constexpr int32_t SW_SHOW = 5;
constexpr int32_t SW_MINIMIZE = 6;
constexpr int32_t SW_SHOWMINNOACTIVE = 7;
constexpr int32_t SW_SHOWNA = 8;
constexpr int32_t SW_RESTORE = 9;
constexpr int32_t SW_SHOWDEFAULT = 10;

// SetWindowPos's flags and places in the Z-order. Among siblings the order
// runs from the top; top-level windows with WS_EX_TOPMOST stay above the
// others, and a window stays above the window that owns it.
constexpr uint32_t SWP_NOSIZE = 0x0001;
constexpr uint32_t SWP_NOMOVE = 0x0002;
constexpr uint32_t SWP_NOZORDER = 0x0004;
constexpr uint32_t SWP_NOREDRAW = 0x0008;
constexpr uint32_t SWP_NOACTIVATE = 0x0010;
constexpr uint32_t SWP_FRAMECHANGED = 0x0020;
constexpr uint32_t SWP_SHOWWINDOW = 0x0040;
constexpr uint32_t SWP_HIDEWINDOW = 0x0080;
constexpr uint32_t SWP_NOCOPYBITS = 0x0100;
constexpr uint32_t SWP_NOOWNERZORDER = 0x0200;
constexpr uint32_t SWP_NOSENDCHANGING = 0x0400;
// WM_WINDOWPOSCHANGED's flags also say what did not change.
constexpr uint32_t SWP_NOCLIENTSIZE = 0x0800;
constexpr uint32_t SWP_NOCLIENTMOVE = 0x1000;
constexpr uint32_t SWP_DEFERERASE = 0x2000;
constexpr uint32_t SWP_ASYNCWINDOWPOS = 0x4000;
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(intptr_t(1));
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(intptr_t(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(intptr_t(-2));

// WM_WINDOWPOSCHANGING's lParam (the window may change the place, size,
// Z-order and flags before they are applied) and WM_WINDOWPOSCHANGED's
// (what was applied). Positions as for SetWindowPos.
struct WINDOWPOS {
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    uint32_t flags = 0;
};

struct WNDCLASSA {
    uint32_t style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int32_t cbClsExtra = 0;
    int32_t cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

// WM_NCCREATE's and WM_CREATE's lParam points at this.
struct CREATESTRUCTA {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int32_t cy = 0;
    int32_t cx = 0;
    int32_t y = 0;
    int32_t x = 0;
    int32_t style = 0;
    const char* lpszName = nullptr;
    const char* lpszClass = nullptr;
    uint32_t dwExStyle = 0;
};

// BeginPaint's record. Its DC is a record only (platform/win32/user/gdi.h):
// drawing goes through the video stand-in.
struct PAINTSTRUCT {
    HDC hdc = nullptr;
    bool fErase = false;
    RECT rcPaint;
};

// Class names compare with ASCII case folded. Returns the class's atom, 0
// when the name is taken or missing, or the class has no procedure.
uint16_t RegisterClassA(const WNDCLASSA* window_class);
// False while a window of the class exists.
bool UnregisterClassA(const char* class_name, HINSTANCE instance);

// Sends WM_NCCREATE, WM_CREATE (either may refuse: FALSE or -1, and the
// window is destroyed, null returned), then WM_SIZE and WM_MOVE; a window
// with WS_VISIBLE is then shown as by SW_SHOW. A child's position is in its
// parent's client area, any other window's on the screen.
HWND CreateWindowExA(uint32_t ex_style, const char* class_name, const char* window_name, uint32_t style, int32_t x,
                     int32_t y, int32_t width, int32_t height, HWND parent, HMENU menu, HINSTANCE instance,
                     void* param);
// Destroys the windows it owns first; then hides the window, gives up its
// activation, focus and capture, sends WM_DESTROY to it and its children
// (parents first) and WM_NCDESTROY (children first), kills its timers and
// drops its queued messages. False for a window that does not exist.
bool DestroyWindow(HWND window);
bool IsWindow(HWND window);
// Shown, and so are all its parents.
bool IsWindowVisible(HWND window);
bool IsIconic(HWND window);
// A child's parent or another window's owner.
HWND GetParent(HWND window);

// GWL_STYLE, GWL_EXSTYLE, GWLP_WNDPROC, GWLP_USERDATA, GWLP_ID,
// GWLP_HINSTANCE, GWLP_HWNDPARENT (read only) and the extra bytes; 0 for a
// bad window or index. The Set forms return the value before.
LONG_PTR GetWindowLongPtrA(HWND window, int32_t index);
LONG_PTR SetWindowLongPtrA(HWND window, int32_t index, LONG_PTR value);
// The 32-bit forms, which truncate as a 64-bit Windows does.
int32_t GetWindowLongA(HWND window, int32_t index);
int32_t SetWindowLongA(HWND window, int32_t index, int32_t value);
// Calls the procedure (one read with GWLP_WNDPROC, e.g. before subclassing).
LRESULT CallWindowProcA(WNDPROC procedure, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
// What a procedure leaves to the system: Alt+F4 (WM_SYSKEYDOWN) posts
// WM_SYSCOMMAND SC_CLOSE; SC_CLOSE sends WM_CLOSE; WM_CLOSE destroys the
// window; SC_MINIMIZE and SC_RESTORE show it so; WM_PAINT validates the
// update rectangle; WM_NCCREATE answers TRUE; WM_SETTEXT, WM_GETTEXT and
// WM_GETTEXTLENGTH keep the title; WM_NCHITTEST answers HTCLIENT inside the
// window; WM_SETCURSOR and WM_MOUSEACTIVATE go to a child's parent first
// (MA_ACTIVATE when it has no answer); WM_WINDOWPOSCHANGED sends WM_MOVE and
// WM_SIZE for what changed; WM_ERASEBKGND answers whether the class has a
// background brush; everything else 0.
LRESULT DefWindowProcA(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

// Shows, hides, minimises or restores the window (WM_SHOWWINDOW when its
// visibility changes, WM_SIZE when it is minimised or restored); the
// activating commands make a top-level window active. Returns whether it was
// visible.
bool ShowWindow(HWND window, int32_t command);
// SetWindowPos without a Z-order change or activation; the update
// rectangle grows over the whole window when repaint is asked.
bool MoveWindow(HWND window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint);
// WM_WINDOWPOSCHANGING (whose WINDOWPOS the window may change), then the
// new place, size and Z-order, then WM_WINDOWPOSCHANGED (its default sends
// WM_MOVE with the client origin when the place changed and WM_SIZE when the
// size did); then SWP_SHOWWINDOW and SWP_HIDEWINDOW as ShowWindow, and the
// window's top-level window is activated unless SWP_NOACTIVATE.
bool SetWindowPos(HWND window, HWND insert_after, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t flags);
bool GetClientRect(HWND window, RECT* rect);
bool GetWindowRect(HWND window, RECT* rect);
bool ClientToScreen(HWND window, POINT* point);
bool ScreenToClient(HWND window, POINT* point);
bool AdjustWindowRectEx(RECT* rect, uint32_t style, bool menu, uint32_t ex_style);
bool AdjustWindowRect(RECT* rect, uint32_t style, bool menu);

// Through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH (a control keeps its
// own text). GetWindowTextA copies at most size - 1 characters and a zero;
// returns the characters copied.
bool SetWindowTextA(HWND window, const char* text);
int32_t GetWindowTextA(HWND window, char* text, int32_t size);
int32_t GetWindowTextLengthA(HWND window);
// The first live window of that class (null: any) and title (null: any).
HWND FindWindowA(const char* class_name, const char* window_name);

// The focus (keyboard input's window) lies in the active window; the active
// window is the foreground window while the program has the input focus.
// SetFocus activates the window's top-level window and sends WM_KILLFOCUS
// and WM_SETFOCUS; activation sends WM_NCACTIVATE and WM_ACTIVATE to the
// windows losing and gaining it. WM_ACTIVATEAPP goes to every top-level
// window only when the program as a whole gains or loses the input focus:
// it gains it with its first activation, and once the input backend has
// taken it away only the backend gives it back (activating a window before
// that only makes it the one that will be active).
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
bool SetForegroundWindow(HWND window);
HWND GetForegroundWindow();

// The capture window gets every mouse message; the window losing the
// capture gets WM_CAPTURECHANGED (lParam: the new one).
HWND SetCapture(HWND window);
bool ReleaseCapture();
HWND GetCapture();

// One update rectangle per window (the bounds of everything invalidated),
// clipped to its client area. A window with one gets WM_PAINT when the queue
// has nothing before it, parents before their children. Null rectangles
// mean the whole client area. Invalidating a window without
// WS_CLIPCHILDREN invalidates what its shown children cover too.
bool InvalidateRect(HWND window, const RECT* rect, bool erase);
bool ValidateRect(HWND window, const RECT* rect);
// Sends WM_PAINT now when the window has an update rectangle.
bool UpdateWindow(HWND window);
// While a window is locked neither it nor its children are painted; null
// unlocks and invalidates the window that was locked.
// False when another window is locked or the window does not exist.
bool LockWindowUpdate(HWND window);
// False when there is none (rect is then empty).
bool GetUpdateRect(HWND window, RECT* rect, bool erase);
// Hands out the update rectangle and a DC, validates the rectangle, and
// sends WM_ERASEBKGND when an erase was asked (fErase: it answered 0).
// EndPaint releases the DC.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
bool EndPaint(HWND window, const PAINTSTRUCT* paint);

// Rectangles.
bool SetRect(RECT* rect, int32_t left, int32_t top, int32_t right, int32_t bottom);
bool IsRectEmpty(const RECT* rect);
bool PtInRect(const RECT* rect, POINT point);
bool OffsetRect(RECT* rect, int32_t dx, int32_t dy);
// False (and an empty result) when they do not meet.
bool IntersectRect(RECT* result, const RECT* a, const RECT* b);
// The bounds of both; an empty one adds nothing.
bool UnionRect(RECT* result, const RECT* a, const RECT* b);
