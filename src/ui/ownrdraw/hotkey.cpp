/*
 * Turns a packed hot key into readable text and paints the hot-key field with it. Hotkey_Name
 * builds the text from system key names through Append_Key; OwnerDraw_Hotkey_Proc asks the
 * standard control for its current key on each paint, so no copy of the key is held here. Messages
 * other than painting and erasing go to the old procedure.
 */
#include "ui/ownrdraw/hotkey.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/surfaces.h"
#include "graphics/surface/dsurface.h"
#include "platform/win32/win32.h"
#include "ui/dialogs/window_data.h"
#include "ui/ownrdraw/control_paint.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/window_proc.h"

namespace {

// These match the hot-key control's modifier bits, not those of RegisterHotKey, where 1 is Alt and
// 4 is Shift.
constexpr uint32_t MOD_SHIFT_FLAG = 1;
constexpr uint32_t MOD_CONTROL_FLAG = 2;
constexpr uint32_t MOD_ALT_FLAG = 4;
constexpr uint32_t MOD_EXTENDED_FLAG = 8;
// One key's name: at most 32 characters.
constexpr int32_t KEY_NAME_ROOM = 33;
// Four names of 32 characters, three '+' and the terminator need 132 units; this gives 136.
constexpr int32_t NAME_ROOM = 4 * KEY_NAME_ROOM + 4;

void Append_Key(std::string& name, uint32_t virtual_key)
{
    const uint32_t scan = MapVirtualKeyA(virtual_key, MAPVK_VK_TO_VSC);
    // Zeroed so that a failed name lookup appends nothing. Bit 25 of the lookup value asks for a
    // name without left or right, as in "Ctrl".
    char key[KEY_NAME_ROOM] = {};
    GetKeyNameTextA(int32_t((scan << 16) | (1u << 25) | 1u), key, KEY_NAME_ROOM);
    name += key;
}

}  // namespace

void Hotkey_Name(uint32_t hotkey, WideChar* buffer, int32_t capacity)
{
    if (buffer == nullptr || capacity <= 0) {
        return;
    }
    buffer[0] = 0;
    const uint32_t flags = (hotkey >> 8) & 0xFF;
    if ((flags & MOD_EXTENDED_FLAG) != 0) {
        return;
    }
    // 0x0374 has Shift and Ctrl set and key 0x74, F5. The table's order, not the bit order, puts
    // Ctrl before Shift.
    std::string name;
    const struct {
        uint32_t Flag;
        uint32_t Key;
    } modifiers[] = {{MOD_ALT_FLAG, VK_MENU}, {MOD_CONTROL_FLAG, VK_CONTROL}, {MOD_SHIFT_FLAG, VK_SHIFT}};
    for (const auto& modifier : modifiers) {
        if ((flags & modifier.Flag) != 0) {
            Append_Key(name, modifier.Key);
            name += '+';
        }
    }
    Append_Key(name, hotkey & 0xFF);
    const size_t length = std::min(name.size(), size_t(capacity - 1));
    for (size_t i = 0; i < length; ++i) {
        // Through uint8_t, so that a byte above 0x7F is not sign-extended into a wrong character.
        buffer[i] = WideChar(uint8_t(name[i]));
    }
    buffer[length] = 0;
}

LRESULT OwnerDraw_Hotkey_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_PAINT: {
        OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
        TRect<int> rect;
        if (record != nullptr && AlternateSurface != nullptr && OwnerDraw_Control_Rect(window, rect)) {
            OwnerDraw_Keep_Background(*record, rect);
            OwnerDraw_Put_Background(*record, rect);
            WideChar name[NAME_ROOM];
            Hotkey_Name(uint32_t(OwnerDraw_Call_Old_Proc(window, HKM_GETHOTKEY, 0, 0)), name, NAME_ROOM);
            OwnerDraw_Draw_Frame(*AlternateSurface, {rect.X + 1, rect.Y + 1, rect.Width - 2, rect.Height - 2}, 1, -1);
            if (name[0] != 0) {
                const RECT box{rect.X + 4, rect.Y + 4, rect.X + rect.Width - 4, rect.Y + rect.Height - 4};
                OwnerDraw_Draw_Text(*AlternateSurface, name, box, record->Font, OwnerDraw_Colours.Text, 0x24);
            }
        }
        // Done even when nothing was drawn; a window left invalid would keep receiving WM_PAINT.
        ValidateRect(window, nullptr);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_NCPAINT:
        return 0;
    default:
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
}
