#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

// The message queue of the main thread. Everything here is for the main
// thread but PostMessageA, which any thread may call (the network layer posts
// socket events from its own).
//
// Retrieval order, as Windows has it: posted messages, then input messages
// (made from the input backend, which every peek drains first), then WM_QUIT
// once PostQuitMessage was called, then WM_PAINT for a window with an update
// rectangle (parents before children, platform/win32/user/window_tree.h),
// then WM_TIMER for a due timer. A mouse move queued behind another one of
// the same window and buttons replaces it. A mouse message goes to the
// capture, else to the deepest window under the cursor; as it is removed,
// a press over an inactive top-level window first sends WM_MOUSEACTIVATE
// (which may drop it), and WM_SETCURSOR is sent unless the mouse is
// captured.

constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_ENABLE = 0x000A;
constexpr uint32_t WM_SETTEXT = 0x000C;
constexpr uint32_t WM_GETTEXT = 0x000D;
constexpr uint32_t WM_GETTEXTLENGTH = 0x000E;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUERYENDSESSION = 0x0011;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_ENDSESSION = 0x0016;
constexpr uint32_t WM_SHOWWINDOW = 0x0018;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_CANCELMODE = 0x001F;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_MOUSEACTIVATE = 0x0021;
constexpr uint32_t WM_GETMINMAXINFO = 0x0024;
constexpr uint32_t WM_NEXTDLGCTL = 0x0028;
constexpr uint32_t WM_SETFONT = 0x0030;
constexpr uint32_t WM_GETFONT = 0x0031;
constexpr uint32_t WM_VKEYTOITEM = 0x002E;
constexpr uint32_t WM_CHARTOITEM = 0x002F;
constexpr uint32_t WM_QUERYDRAGICON = 0x0037;
constexpr uint32_t WM_COMPAREITEM = 0x0039;
constexpr uint32_t WM_WINDOWPOSCHANGING = 0x0046;
constexpr uint32_t WM_WINDOWPOSCHANGED = 0x0047;
constexpr uint32_t WM_DISPLAYCHANGE = 0x007E;
constexpr uint32_t WM_NOTIFY = 0x004E;
constexpr uint32_t WM_CONTEXTMENU = 0x007B;
constexpr uint32_t WM_NCCREATE = 0x0081;
constexpr uint32_t WM_NCDESTROY = 0x0082;
constexpr uint32_t WM_NCHITTEST = 0x0084;
constexpr uint32_t WM_NCPAINT = 0x0085;
constexpr uint32_t WM_GETDLGCODE = 0x0087;
constexpr uint32_t WM_NCACTIVATE = 0x0086;
constexpr uint32_t WM_KEYFIRST = 0x0100;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_DEADCHAR = 0x0103;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_SYSCHAR = 0x0106;
constexpr uint32_t WM_SYSDEADCHAR = 0x0107;
constexpr uint32_t WM_KEYLAST = 0x0109;
constexpr uint32_t WM_IME_STARTCOMPOSITION = 0x010D;
constexpr uint32_t WM_IME_ENDCOMPOSITION = 0x010E;
constexpr uint32_t WM_IME_COMPOSITION = 0x010F;
constexpr uint32_t WM_IME_KEYLAST = 0x010F;
constexpr uint32_t WM_INITDIALOG = 0x0110;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_ENTERIDLE = 0x0121;
constexpr uint32_t WM_CTLCOLORMSGBOX = 0x0132;
constexpr uint32_t WM_CTLCOLOREDIT = 0x0133;
constexpr uint32_t WM_CTLCOLORLISTBOX = 0x0134;
constexpr uint32_t WM_CTLCOLORBTN = 0x0135;
constexpr uint32_t WM_CTLCOLORDLG = 0x0136;
constexpr uint32_t WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr uint32_t WM_CTLCOLORSTATIC = 0x0138;
constexpr uint32_t WM_MOUSEFIRST = 0x0200;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_XBUTTONDOWN = 0x020B;
constexpr uint32_t WM_XBUTTONUP = 0x020C;
constexpr uint32_t WM_XBUTTONDBLCLK = 0x020D;
constexpr uint32_t WM_MOUSELAST = 0x020D;
constexpr uint32_t WM_PARENTNOTIFY = 0x0210;
constexpr uint32_t WM_SIZING = 0x0214;
constexpr uint32_t WM_CAPTURECHANGED = 0x0215;
constexpr uint32_t WM_MOVING = 0x0216;
constexpr uint32_t WM_IME_SETCONTEXT = 0x0281;
constexpr uint32_t WM_IME_NOTIFY = 0x0282;
constexpr uint32_t WM_IME_CONTROL = 0x0283;
constexpr uint32_t WM_IME_COMPOSITIONFULL = 0x0284;
constexpr uint32_t WM_IME_SELECT = 0x0285;
constexpr uint32_t WM_IME_CHAR = 0x0286;
constexpr uint32_t WM_IME_KEYDOWN = 0x0290;
constexpr uint32_t WM_IME_KEYUP = 0x0291;
constexpr uint32_t WM_USER = 0x0400;
constexpr uint32_t WM_APP = 0x8000;

// WM_SYSCOMMAND's wParam (the low four bits are the system's own).
constexpr uint32_t SC_SIZE = 0xF000;
constexpr uint32_t SC_MOVE = 0xF010;
constexpr uint32_t SC_MINIMIZE = 0xF020;
constexpr uint32_t SC_MAXIMIZE = 0xF030;
constexpr uint32_t SC_NEXTWINDOW = 0xF040;
constexpr uint32_t SC_PREVWINDOW = 0xF050;
constexpr uint32_t SC_CLOSE = 0xF060;
constexpr uint32_t SC_VSCROLL = 0xF070;
constexpr uint32_t SC_HSCROLL = 0xF080;
constexpr uint32_t SC_MOUSEMENU = 0xF090;
constexpr uint32_t SC_KEYMENU = 0xF100;
constexpr uint32_t SC_RESTORE = 0xF120;
constexpr uint32_t SC_TASKLIST = 0xF130;
constexpr uint32_t SC_SCREENSAVE = 0xF140;
constexpr uint32_t SC_MONITORPOWER = 0xF170;

// WM_ACTIVATE's low word.
constexpr uint32_t WA_INACTIVE = 0;
constexpr uint32_t WA_ACTIVE = 1;
constexpr uint32_t WA_CLICKACTIVE = 2;

// WM_SIZE's wParam.
constexpr uint32_t SIZE_RESTORED = 0;
constexpr uint32_t SIZE_MINIMIZED = 1;
constexpr uint32_t SIZE_MAXIMIZED = 2;

// The high word of a key message's lParam: bit 24 extended key, 29 Alt held,
// 30 the key was down before (an auto-repeat, and every release), 31 release.
// The low word is the repeat count (1), bits 16..23 the scan code.
constexpr uint32_t KF_EXTENDED = 0x0100;
constexpr uint32_t KF_ALTDOWN = 0x2000;
constexpr uint32_t KF_REPEAT = 0x4000;
constexpr uint32_t KF_UP = 0x8000;

// Mouse wheel: one notch, and the parts of WM_MOUSEWHEEL's wParam (the low
// word holds MK_* bits, platform/win32/input.h). Its lParam is the cursor's
// screen point.
constexpr int32_t WHEEL_DELTA = 120;
constexpr int32_t GET_WHEEL_DELTA_WPARAM(WPARAM wparam) { return int16_t(HIWORD(wparam)); }
constexpr uint32_t GET_KEYSTATE_WPARAM(WPARAM wparam) { return LOWORD(wparam); }
// WM_XBUTTON*'s high word of wParam.
constexpr uint32_t XBUTTON1 = 0x0001;
constexpr uint32_t XBUTTON2 = 0x0002;
constexpr uint32_t GET_XBUTTON_WPARAM(WPARAM wparam) { return HIWORD(wparam); }

// PeekMessageA's remove flags.
constexpr uint32_t PM_NOREMOVE = 0x0000;
constexpr uint32_t PM_REMOVE = 0x0001;
constexpr uint32_t PM_NOYIELD = 0x0002;

// Takes the first message that the filters let through, in the order above.
// A window filter takes messages of that window and of its children; the
// value (HWND)-1 takes only messages with no window. Filter numbers 0, 0 take
// every message; WM_QUIT passes every filter. False when nothing waits. With
// PM_REMOVE the message leaves the queue and, for an input message, the key
// state (GetKeyState) becomes that of this message.
bool PeekMessageA(MSG* msg, HWND window, uint32_t filter_min, uint32_t filter_max, uint32_t remove);
// Waits for a message and removes it: 0 for WM_QUIT, -1 for a window filter
// that is not a window, 1 for any other message.
int32_t GetMessageA(MSG* msg, HWND window, uint32_t filter_min, uint32_t filter_max);
// Calls the window's procedure now and returns its answer; 0 for a
// destroyed window. A live MessageTrace (platform/win32/user/message_trace.h)
// records the message.
LRESULT SendMessageA(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
// Queues the message; any thread. A null window makes a message for the
// thread. False for a window that does not exist. Messages still queued for
// a window when it is destroyed are dropped.
bool PostMessageA(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
// WM_QUIT with this exit code (its wParam) comes once the posted and input
// messages are taken.
void PostQuitMessage(int32_t exit_code);
// Hands the message to its window's procedure (a WM_TIMER with a callback in
// lParam to that callback instead) and returns its answer.
LRESULT DispatchMessageA(const MSG* msg);
// Posts the WM_CHAR of a WM_KEYDOWN for Enter (0x0D), Backspace (0x08), Tab
// (0x09), Escape (0x1B) and Ctrl+letter (1..26); printable text arrives as
// WM_CHAR from text input, never from here. True for every key message.
bool TranslateMessage(const MSG* msg);
// Waits until a message is there.
bool WaitMessage();

// Timers of the window (or, for a null window, of the thread: the id is then
// chosen here). The period is at least USER_TIMER_MINIMUM milliseconds, on
// Get_Msec_Count; at most one WM_TIMER of a timer waits at a time and its
// next period starts when that one is removed. Setting a timer again
// restarts it. Returns the id, 0 on failure.
using TIMERPROC = void (*)(HWND window, uint32_t message, uintptr_t id, uint32_t time);
constexpr uint32_t USER_TIMER_MINIMUM = 0x0000000A;
constexpr uint32_t USER_TIMER_MAXIMUM = 0x7FFFFFFF;
uintptr_t SetTimer(HWND window, uintptr_t id, uint32_t elapse, TIMERPROC callback);
// No WM_TIMER of the timer comes after this, not even one already due.
bool KillTimer(HWND window, uintptr_t id);
