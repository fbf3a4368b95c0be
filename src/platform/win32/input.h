#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

// Keyboard and mouse state, the cursor and the system's metrics. The keyboard
// is a US layout (one table gives scan codes, virtual keys and characters).

// Virtual keys. Letters and digits are their upper-case ASCII codes.
constexpr int32_t VK_LBUTTON = 0x01;
constexpr int32_t VK_RBUTTON = 0x02;
constexpr int32_t VK_CANCEL = 0x03;
constexpr int32_t VK_MBUTTON = 0x04;
constexpr int32_t VK_XBUTTON1 = 0x05;
constexpr int32_t VK_XBUTTON2 = 0x06;
constexpr int32_t VK_BACK = 0x08;
constexpr int32_t VK_TAB = 0x09;
constexpr int32_t VK_CLEAR = 0x0C;
constexpr int32_t VK_RETURN = 0x0D;
constexpr int32_t VK_SHIFT = 0x10;
constexpr int32_t VK_CONTROL = 0x11;
constexpr int32_t VK_MENU = 0x12;
constexpr int32_t VK_PAUSE = 0x13;
constexpr int32_t VK_CAPITAL = 0x14;
constexpr int32_t VK_KANA = 0x15;
constexpr int32_t VK_ESCAPE = 0x1B;
constexpr int32_t VK_SPACE = 0x20;
constexpr int32_t VK_PRIOR = 0x21;
constexpr int32_t VK_NEXT = 0x22;
constexpr int32_t VK_END = 0x23;
constexpr int32_t VK_HOME = 0x24;
constexpr int32_t VK_LEFT = 0x25;
constexpr int32_t VK_UP = 0x26;
constexpr int32_t VK_RIGHT = 0x27;
constexpr int32_t VK_DOWN = 0x28;
constexpr int32_t VK_SELECT = 0x29;
constexpr int32_t VK_PRINT = 0x2A;
constexpr int32_t VK_EXECUTE = 0x2B;
constexpr int32_t VK_SNAPSHOT = 0x2C;
constexpr int32_t VK_INSERT = 0x2D;
constexpr int32_t VK_DELETE = 0x2E;
constexpr int32_t VK_HELP = 0x2F;
constexpr int32_t VK_LWIN = 0x5B;
constexpr int32_t VK_RWIN = 0x5C;
constexpr int32_t VK_APPS = 0x5D;
constexpr int32_t VK_NUMPAD0 = 0x60;
constexpr int32_t VK_NUMPAD1 = 0x61;
constexpr int32_t VK_NUMPAD2 = 0x62;
constexpr int32_t VK_NUMPAD3 = 0x63;
constexpr int32_t VK_NUMPAD4 = 0x64;
constexpr int32_t VK_NUMPAD5 = 0x65;
constexpr int32_t VK_NUMPAD6 = 0x66;
constexpr int32_t VK_NUMPAD7 = 0x67;
constexpr int32_t VK_NUMPAD8 = 0x68;
constexpr int32_t VK_NUMPAD9 = 0x69;
constexpr int32_t VK_MULTIPLY = 0x6A;
constexpr int32_t VK_ADD = 0x6B;
constexpr int32_t VK_SEPARATOR = 0x6C;
constexpr int32_t VK_SUBTRACT = 0x6D;
constexpr int32_t VK_DECIMAL = 0x6E;
constexpr int32_t VK_DIVIDE = 0x6F;
constexpr int32_t VK_F1 = 0x70;
constexpr int32_t VK_F2 = 0x71;
constexpr int32_t VK_F3 = 0x72;
constexpr int32_t VK_F4 = 0x73;
constexpr int32_t VK_F5 = 0x74;
constexpr int32_t VK_F6 = 0x75;
constexpr int32_t VK_F7 = 0x76;
constexpr int32_t VK_F8 = 0x77;
constexpr int32_t VK_F9 = 0x78;
constexpr int32_t VK_F10 = 0x79;
constexpr int32_t VK_F11 = 0x7A;
constexpr int32_t VK_F12 = 0x7B;
constexpr int32_t VK_F13 = 0x7C;
constexpr int32_t VK_F14 = 0x7D;
constexpr int32_t VK_F15 = 0x7E;
constexpr int32_t VK_F16 = 0x7F;
constexpr int32_t VK_F17 = 0x80;
constexpr int32_t VK_F18 = 0x81;
constexpr int32_t VK_F19 = 0x82;
constexpr int32_t VK_F20 = 0x83;
constexpr int32_t VK_F21 = 0x84;
constexpr int32_t VK_F22 = 0x85;
constexpr int32_t VK_F23 = 0x86;
constexpr int32_t VK_F24 = 0x87;
constexpr int32_t VK_NUMLOCK = 0x90;
constexpr int32_t VK_SCROLL = 0x91;
constexpr int32_t VK_LSHIFT = 0xA0;
constexpr int32_t VK_RSHIFT = 0xA1;
constexpr int32_t VK_LCONTROL = 0xA2;
constexpr int32_t VK_RCONTROL = 0xA3;
constexpr int32_t VK_LMENU = 0xA4;
constexpr int32_t VK_RMENU = 0xA5;
constexpr int32_t VK_OEM_1 = 0xBA;       // ;:
constexpr int32_t VK_OEM_PLUS = 0xBB;    // =+
constexpr int32_t VK_OEM_COMMA = 0xBC;   // ,<
constexpr int32_t VK_OEM_MINUS = 0xBD;   // -_
constexpr int32_t VK_OEM_PERIOD = 0xBE;  // .>
constexpr int32_t VK_OEM_2 = 0xBF;       // /?
constexpr int32_t VK_OEM_3 = 0xC0;       // `~
constexpr int32_t VK_OEM_4 = 0xDB;       // [{
constexpr int32_t VK_OEM_5 = 0xDC;       // \|
constexpr int32_t VK_OEM_6 = 0xDD;       // ]}
constexpr int32_t VK_OEM_7 = 0xDE;       // '"
constexpr int32_t VK_OEM_102 = 0xE2;     // the extra key of 102-key boards

// Buttons and modifiers in a mouse message's wParam.
constexpr uint32_t MK_LBUTTON = 0x0001;
constexpr uint32_t MK_RBUTTON = 0x0002;
constexpr uint32_t MK_SHIFT = 0x0004;
constexpr uint32_t MK_CONTROL = 0x0008;
constexpr uint32_t MK_MBUTTON = 0x0010;
constexpr uint32_t MK_XBUTTON1 = 0x0020;
constexpr uint32_t MK_XBUTTON2 = 0x0040;

// GetSystemMetrics' indexes.
constexpr int32_t SM_CXSCREEN = 0;
constexpr int32_t SM_CYSCREEN = 1;
constexpr int32_t SM_CXFULLSCREEN = 16;
constexpr int32_t SM_CYFULLSCREEN = 17;
constexpr int32_t SM_MOUSEPRESENT = 19;
constexpr int32_t SM_SWAPBUTTON = 23;
constexpr int32_t SM_CMOUSEBUTTONS = 43;
constexpr int32_t SM_CXDRAG = 68;
constexpr int32_t SM_CYDRAG = 69;
constexpr int32_t SM_MOUSEWHEELPRESENT = 75;

// MapVirtualKeyA's kinds of mapping.
constexpr uint32_t MAPVK_VK_TO_VSC = 0;
constexpr uint32_t MAPVK_VSC_TO_VK = 1;
constexpr uint32_t MAPVK_VK_TO_CHAR = 2;
constexpr uint32_t MAPVK_VSC_TO_VK_EX = 3;
constexpr uint32_t MAPVK_VK_TO_VSC_EX = 4;

// The key as of the last input message removed from the queue: bit 15 (the
// sign) down, bit 0 toggled (flips at each press). Shift, Ctrl and Alt have
// a left, a right and an either-side key.
int16_t GetKeyState(int32_t virtual_key);
// The same for all 256 keys into state (bit 7 down, bit 0 toggled).
bool GetKeyboardState(uint8_t* state);
// The key or physical mouse button as the input backend knows it now (as of
// the last drain of its events, which every peek does): bit 15 down.
int16_t GetAsyncKeyState(int32_t virtual_key);
// Exchanges the meaning of the left and right buttons in mouse messages and
// GetKeyState (GetAsyncKeyState reads the physical buttons). Returns
// whether they were swapped.
bool SwapMouseButton(bool swap);

// Screen coordinates. GetCursorPos is safe on any thread: it reads a value
// the main thread stores whenever the cursor moves (the cursor thread calls
// it).
bool GetCursorPos(POINT* point);
// Moves the cursor; a WM_MOUSEMOVE follows as for a move of the mouse.
bool SetCursorPos(int32_t x, int32_t y);
// Raises or lowers the display count and returns it; the system cursor
// shows while it is not negative.
int32_t ShowCursor(bool show);

// The system's arrow and no-entry cursors, the only ones LoadCursorA gives
// (with no instance; null for any other).
inline const char* const IDC_ARROW = reinterpret_cast<const char*>(uintptr_t(32512));
inline const char* const IDC_NO = reinterpret_cast<const char*>(uintptr_t(32648));
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
// The cursor's shape is kept and answered back, not shown: the desktop's
// cursor keeps the backend's shape. Returns the previous shape.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// The desktop's size (the full-screen client area is the same: there is no
// task bar or caption here), drag distance 4, swapped buttons, a three-button
// mouse with a wheel; 0 for any other index.
int32_t GetSystemMetrics(int32_t index);

// Scan codes are set 1; MAPVK_VK_TO_VSC_EX gives 0xE0xx for an extended key
// (right Ctrl and Alt, arrows, the block above them, keypad Enter and /),
// and the scan code given may carry that 0xE0 too. MAPVK_VK_TO_CHAR gives
// the unshifted character (upper case for letters). The generic VK_SHIFT,
// VK_CONTROL, VK_MENU map to their left key; only MAPVK_VSC_TO_VK_EX tells
// left from right. 0 when there is none.
uint32_t MapVirtualKeyA(uint32_t code, uint32_t map_type);
// The US keyboard's name of the key whose scan code is in bits 16-23 of
// lparam, bit 24 the extended flag; bit 25 names Shift, Ctrl and Alt alike
// on either side. At most size - 1 characters and a terminator; the count
// written, 0 (an empty text) for a key without a name.
int32_t GetKeyNameTextA(int32_t lparam, char* buffer, int32_t size);
// The character of a key press under the 256-byte key state (Shift, Caps
// Lock's toggle, Ctrl+letter as 1..26): 1 with it in chars[0], or 0 (no
// character, a release: bit 15 of scan_code).
int32_t ToAscii(uint32_t virtual_key, uint32_t scan_code, const uint8_t* key_state, uint16_t* chars,
                uint32_t flags);
