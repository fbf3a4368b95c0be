/*
 * One constant table describes the keys, and the look-ups find an entry by usage, virtual key or
 * scan code. Usages go through an index built at compile time, while the other two searches walk
 * the table from its start, so the order of entries decides which of two equal keys is found. The
 * pointers returned lead into the table and stay valid for the whole run.
 */
#include "platform/win32/keyboard_layout.h"

#include <array>
#include <cstddef>

#include "platform/win32/input.h"

namespace {

// Marks an extended key, kept in the scan code itself so that keys sharing a low byte stay apart:
// 0x1D is left Ctrl and 0xE01D right Ctrl.
constexpr uint16_t Ext = 0xE000;

// VK_RETURN occurs twice, and the main Enter key has to stay ahead of the keypad's for
// Key_By_Virtual_Key to find it. Modifiers are listed by side, without the generic codes. Keypad
// digits have their VK_NUMPAD codes whatever the state of Num Lock. A 0 character means that the
// key makes none.
constexpr KeyLayoutEntry Layout[] = {
    {4, 0x1E, 'A', 'a', 'A'},
    {5, 0x30, 'B', 'b', 'B'},
    {6, 0x2E, 'C', 'c', 'C'},
    {7, 0x20, 'D', 'd', 'D'},
    {8, 0x12, 'E', 'e', 'E'},
    {9, 0x21, 'F', 'f', 'F'},
    {10, 0x22, 'G', 'g', 'G'},
    {11, 0x23, 'H', 'h', 'H'},
    {12, 0x17, 'I', 'i', 'I'},
    {13, 0x24, 'J', 'j', 'J'},
    {14, 0x25, 'K', 'k', 'K'},
    {15, 0x26, 'L', 'l', 'L'},
    {16, 0x32, 'M', 'm', 'M'},
    {17, 0x31, 'N', 'n', 'N'},
    {18, 0x18, 'O', 'o', 'O'},
    {19, 0x19, 'P', 'p', 'P'},
    {20, 0x10, 'Q', 'q', 'Q'},
    {21, 0x13, 'R', 'r', 'R'},
    {22, 0x1F, 'S', 's', 'S'},
    {23, 0x14, 'T', 't', 'T'},
    {24, 0x16, 'U', 'u', 'U'},
    {25, 0x2F, 'V', 'v', 'V'},
    {26, 0x11, 'W', 'w', 'W'},
    {27, 0x2D, 'X', 'x', 'X'},
    {28, 0x15, 'Y', 'y', 'Y'},
    {29, 0x2C, 'Z', 'z', 'Z'},
    {30, 0x02, '1', '1', '!'},
    {31, 0x03, '2', '2', '@'},
    {32, 0x04, '3', '3', '#'},
    {33, 0x05, '4', '4', '$'},
    {34, 0x06, '5', '5', '%'},
    {35, 0x07, '6', '6', '^'},
    {36, 0x08, '7', '7', '&'},
    {37, 0x09, '8', '8', '*'},
    {38, 0x0A, '9', '9', '('},
    {39, 0x0B, '0', '0', ')'},
    {40, 0x1C, VK_RETURN, '\r', '\r'},
    {41, 0x01, VK_ESCAPE, 0x1B, 0x1B},
    {42, 0x0E, VK_BACK, '\b', '\b'},
    {43, 0x0F, VK_TAB, '\t', '\t'},
    {44, 0x39, VK_SPACE, ' ', ' '},
    {45, 0x0C, VK_OEM_MINUS, '-', '_'},
    {46, 0x0D, VK_OEM_PLUS, '=', '+'},
    {47, 0x1A, VK_OEM_4, '[', '{'},
    {48, 0x1B, VK_OEM_6, ']', '}'},
    {49, 0x2B, VK_OEM_5, '\\', '|'},
    {51, 0x27, VK_OEM_1, ';', ':'},
    {52, 0x28, VK_OEM_7, '\'', '"'},
    {53, 0x29, VK_OEM_3, '`', '~'},
    {54, 0x33, VK_OEM_COMMA, ',', '<'},
    {55, 0x34, VK_OEM_PERIOD, '.', '>'},
    {56, 0x35, VK_OEM_2, '/', '?'},
    {57, 0x3A, VK_CAPITAL, 0, 0},
    {58, 0x3B, VK_F1, 0, 0},
    {59, 0x3C, VK_F2, 0, 0},
    {60, 0x3D, VK_F3, 0, 0},
    {61, 0x3E, VK_F4, 0, 0},
    {62, 0x3F, VK_F5, 0, 0},
    {63, 0x40, VK_F6, 0, 0},
    {64, 0x41, VK_F7, 0, 0},
    {65, 0x42, VK_F8, 0, 0},
    {66, 0x43, VK_F9, 0, 0},
    {67, 0x44, VK_F10, 0, 0},
    {68, 0x57, VK_F11, 0, 0},
    {69, 0x58, VK_F12, 0, 0},
    {70, Ext | 0x37, VK_SNAPSHOT, 0, 0},
    {71, 0x46, VK_SCROLL, 0, 0},
    {72, 0x45, VK_PAUSE, 0, 0},
    {73, Ext | 0x52, VK_INSERT, 0, 0},
    {74, Ext | 0x47, VK_HOME, 0, 0},
    {75, Ext | 0x49, VK_PRIOR, 0, 0},
    {76, Ext | 0x53, VK_DELETE, 0, 0},
    {77, Ext | 0x4F, VK_END, 0, 0},
    {78, Ext | 0x51, VK_NEXT, 0, 0},
    {79, Ext | 0x4D, VK_RIGHT, 0, 0},
    {80, Ext | 0x4B, VK_LEFT, 0, 0},
    {81, Ext | 0x50, VK_DOWN, 0, 0},
    {82, Ext | 0x48, VK_UP, 0, 0},
    {83, Ext | 0x45, VK_NUMLOCK, 0, 0},
    {84, Ext | 0x35, VK_DIVIDE, '/', '/'},
    {85, 0x37, VK_MULTIPLY, '*', '*'},
    {86, 0x4A, VK_SUBTRACT, '-', '-'},
    {87, 0x4E, VK_ADD, '+', '+'},
    {88, Ext | 0x1C, VK_RETURN, '\r', '\r'},
    {89, 0x4F, VK_NUMPAD1, '1', '1'},
    {90, 0x50, VK_NUMPAD2, '2', '2'},
    {91, 0x51, VK_NUMPAD3, '3', '3'},
    {92, 0x4B, VK_NUMPAD4, '4', '4'},
    {93, 0x4C, VK_NUMPAD5, '5', '5'},
    {94, 0x4D, VK_NUMPAD6, '6', '6'},
    {95, 0x47, VK_NUMPAD7, '7', '7'},
    {96, 0x48, VK_NUMPAD8, '8', '8'},
    {97, 0x49, VK_NUMPAD9, '9', '9'},
    {98, 0x52, VK_NUMPAD0, '0', '0'},
    {99, 0x53, VK_DECIMAL, '.', '.'},
    {100, 0x56, VK_OEM_102, '\\', '|'},
    {101, Ext | 0x5D, VK_APPS, 0, 0},
    {104, 0x64, VK_F13, 0, 0},
    {105, 0x65, VK_F14, 0, 0},
    {106, 0x66, VK_F15, 0, 0},
    {107, 0x67, VK_F16, 0, 0},
    {108, 0x68, VK_F17, 0, 0},
    {109, 0x69, VK_F18, 0, 0},
    {110, 0x6A, VK_F19, 0, 0},
    {111, 0x6B, VK_F20, 0, 0},
    {112, 0x6C, VK_F21, 0, 0},
    {113, 0x6D, VK_F22, 0, 0},
    {114, 0x6E, VK_F23, 0, 0},
    {115, 0x76, VK_F24, 0, 0},
    {224, 0x1D, VK_LCONTROL, 0, 0},
    {225, 0x2A, VK_LSHIFT, 0, 0},
    {226, 0x38, VK_LMENU, 0, 0},
    {227, Ext | 0x5B, VK_LWIN, 0, 0},
    {228, Ext | 0x1D, VK_RCONTROL, 0, 0},
    {229, 0x36, VK_RSHIFT, 0, 0},
    {230, Ext | 0x38, VK_RMENU, 0, 0},
    {231, Ext | 0x5C, VK_RWIN, 0, 0},
};

// Usages reach 231: one index table answers every look-up by usage.
constexpr std::array<uint8_t, 256> Make_Usage_Index()
{
    std::array<uint8_t, 256> index{};
    for (std::size_t i = 0; i < std::size(Layout); ++i) {
        // Positions are stored plus one, which leaves 0 to mean that no key has this usage. A
        // usage of 256 or more in the table would stop the build, as the index is computed at
        // compile time.
        index[Layout[i].Usage] = uint8_t(i + 1);
    }
    return index;
}
constexpr std::array<uint8_t, 256> UsageIndex = Make_Usage_Index();
// Position plus one has to fit in a byte; a larger table would wrap around to 0 and lose a key.
static_assert(std::size(Layout) < 255);

}  // namespace

const KeyLayoutEntry* Key_By_Usage(uint16_t usage)
{
    // The range is tested before the index is read. Usage 50 has no entry and gives null; usage 51
    // reads 47 from the index and gives Layout[46], the semicolon key.
    if (usage >= UsageIndex.size() || UsageIndex[usage] == 0) {
        return nullptr;
    }
    return &Layout[UsageIndex[usage] - 1];
}

const KeyLayoutEntry* Key_By_Virtual_Key(uint32_t virtual_key)
{
    // The table has no generic modifier codes, so without this step VK_SHIFT, VK_CONTROL and
    // VK_MENU would find nothing.
    switch (virtual_key) {
    case VK_SHIFT:
        virtual_key = VK_LSHIFT;
        break;
    case VK_CONTROL:
        virtual_key = VK_LCONTROL;
        break;
    case VK_MENU:
        virtual_key = VK_LMENU;
        break;
    default:
        break;
    }
    for (const KeyLayoutEntry& entry : Layout) {
        // The first match wins, so VK_RETURN gives usage 40 and not the keypad's 88. A code
        // without a key, such as a mouse button's, falls through to null.
        if (entry.VirtualKey == virtual_key) {
            return &entry;
        }
    }
    return nullptr;
}

// The caller has to put the extended mark into the scan code: 0x47 finds keypad 7 and 0xE047 finds
// Home. A key message holds that mark as a separate bit, so its scan byte alone is not enough for
// an extended key.
const KeyLayoutEntry* Key_By_Scan(uint32_t scan)
{
    for (const KeyLayoutEntry& entry : Layout) {
        if (entry.Scan == scan) {
            return &entry;
        }
    }
    return nullptr;
}

// Translate_Key compares the result with its argument to tell whether a key has two sides to
// combine. The two Windows keys have no shared code and come back unchanged, like any other key.
uint8_t Generic_Virtual_Key(uint8_t virtual_key)
{
    switch (virtual_key) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return virtual_key;
    }
}
