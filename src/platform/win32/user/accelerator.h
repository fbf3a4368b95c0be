#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

// Accelerator tables: key-downs that become commands. Every entry names a
// virtual key; a key-down (WM_KEYDOWN or WM_SYSKEYDOWN) of that key with
// exactly the entry's Shift, Ctrl and Alt held (GetKeyState) sends the
// window WM_COMMAND with the entry's ID in the low word and 1 in the high
// word, lParam 0.

constexpr uint8_t FVIRTKEY = 0x01;
constexpr uint8_t FNOINVERT = 0x02;
constexpr uint8_t FSHIFT = 0x04;
constexpr uint8_t FCONTROL = 0x08;
constexpr uint8_t FALT = 0x10;

struct ACCEL {
    uint8_t fVirt = FVIRTKEY;
    uint16_t key = 0;
    uint16_t cmd = 0;
};

// A table holding a copy of the entries; null for a count below 1 or no
// entries.
HACCEL CreateAcceleratorTableA(const ACCEL* entries, int32_t count);
// False for a table that is not live.
bool DestroyAcceleratorTable(HACCEL table);
// True when the message matched an entry of the live table and the command
// was sent; the message is then not to be dispatched.
bool TranslateAcceleratorA(HWND window, HACCEL table, MSG* msg);
