/*
 * A key message's lParam is turned into the English name of its key, by building a scan code from
 * its bits and searching a fixed table for it. The table is separate from the keyboard layout, so
 * a key can be in the layout and have no name here, as with scan code 0x56.
 */
#include <algorithm>
#include <cstring>

#include "platform/win32/input.h"

namespace {

// The codes in the table are distinct, so the order of its entries does not affect the search.
struct KeyName {
    uint16_t Scan;
    const char* Name;
};

// Set-1 scan codes; 0xE0xx for an extended key.
constexpr KeyName KEY_NAMES[] = {
    {0x01, "Esc"}, {0x02, "1"}, {0x03, "2"}, {0x04, "3"}, {0x05, "4"}, {0x06, "5"}, {0x07, "6"}, {0x08, "7"},
    {0x09, "8"}, {0x0A, "9"}, {0x0B, "0"}, {0x0C, "-"}, {0x0D, "="}, {0x0E, "Backspace"}, {0x0F, "Tab"},
    {0x10, "Q"}, {0x11, "W"}, {0x12, "E"}, {0x13, "R"}, {0x14, "T"}, {0x15, "Y"}, {0x16, "U"}, {0x17, "I"},
    {0x18, "O"}, {0x19, "P"}, {0x1A, "["}, {0x1B, "]"}, {0x1C, "Enter"}, {0x1D, "Ctrl"}, {0x1E, "A"},
    {0x1F, "S"}, {0x20, "D"}, {0x21, "F"}, {0x22, "G"}, {0x23, "H"}, {0x24, "J"}, {0x25, "K"}, {0x26, "L"},
    {0x27, ";"}, {0x28, "'"}, {0x29, "`"}, {0x2A, "Shift"}, {0x2B, "\\"}, {0x2C, "Z"}, {0x2D, "X"},
    {0x2E, "C"}, {0x2F, "V"}, {0x30, "B"}, {0x31, "N"}, {0x32, "M"}, {0x33, ","}, {0x34, "."}, {0x35, "/"},
    {0x36, "Right Shift"}, {0x37, "Num *"}, {0x38, "Alt"}, {0x39, "Space"}, {0x3A, "Caps Lock"},
    {0x3B, "F1"}, {0x3C, "F2"}, {0x3D, "F3"}, {0x3E, "F4"}, {0x3F, "F5"}, {0x40, "F6"}, {0x41, "F7"},
    {0x42, "F8"}, {0x43, "F9"}, {0x44, "F10"}, {0x45, "Pause"}, {0x46, "Scroll Lock"}, {0x47, "Num 7"},
    {0x48, "Num 8"}, {0x49, "Num 9"}, {0x4A, "Num -"}, {0x4B, "Num 4"}, {0x4C, "Num 5"}, {0x4D, "Num 6"},
    {0x4E, "Num +"}, {0x4F, "Num 1"}, {0x50, "Num 2"}, {0x51, "Num 3"}, {0x52, "Num 0"}, {0x53, "Num Del"},
    {0x54, "Sys Req"}, {0x57, "F11"}, {0x58, "F12"},
    {0xE01C, "Num Enter"}, {0xE01D, "Right Ctrl"}, {0xE035, "Num /"}, {0xE037, "Prnt Scrn"},
    {0xE038, "Right Alt"}, {0xE045, "Num Lock"}, {0xE047, "Home"}, {0xE048, "Up"}, {0xE049, "Page Up"},
    {0xE04B, "Left"}, {0xE04D, "Right"}, {0xE04F, "End"}, {0xE050, "Down"}, {0xE051, "Page Down"},
    {0xE052, "Insert"}, {0xE053, "Delete"}, {0xE05B, "Left Windows"}, {0xE05C, "Right Windows"},
    {0xE05D, "Application"},
};

}  // namespace

int32_t GetKeyNameTextA(int32_t lparam, char* buffer, int32_t size)
{
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    // Cleared first, so a key without a name leaves an empty string along with the result 0.
    buffer[0] = 0;
    uint32_t scan = (uint32_t(lparam) >> 16) & 0xFF;
    const bool extended = (uint32_t(lparam) & (1u << 24)) != 0;
    // Bit 25 says that the caller does not care which side a modifier is on.
    const bool either_side = (uint32_t(lparam) & (1u << 25)) != 0;
    // Ctrl and Alt get the left name by leaving out the 0xE000 prefix, whereas right Shift has a
    // code of its own and must be mapped. So 0x011D0001 gives "Right Ctrl", and 0x031D0001, with
    // bit 25 set, gives "Ctrl".
    if (either_side && (scan == 0x36 || (extended && (scan == 0x1D || scan == 0x38)))) {
        // The right Shift, Ctrl and Alt take the left key's name.
        scan = scan == 0x36 ? 0x2A : scan;
    } else if (extended) {
        scan |= 0xE000;
    }
    for (const KeyName& key : KEY_NAMES) {
        if (key.Scan == scan) {
            // One byte is kept for the terminator. With size 4, "Backspace" is cut to "Bac" and 3
            // is returned; with size 1 the result is empty.
            const size_t length = std::min(std::strlen(key.Name), size_t(size - 1));
            std::memcpy(buffer, key.Name, length);
            buffer[length] = 0;
            return int32_t(length);
        }
    }
    return 0;
}
