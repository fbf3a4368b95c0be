/*
 * Turns window messages into a ring of 16-bit words and hands them out as keys. Message_Handler
 * queues them through the Put methods; Check and Get pump messages and read from the other end. A
 * button code is followed by its x and y words and a CHARACTER code by its character, so they must
 * be queued and taken together. Held keys are asked of the input recorder, so a played-back
 * session sees its recorded keys.
 */
#include "game/keyboard.h"

#include "app/message_pump.h"
#include "game/input_recorder.h"
#include "graphics/mouse/mouse_cursor.h"
#include "platform/win32/win32.h"
#include "scenario/scenario.h"
#include "ui/message_list.h"

KeyboardClass* Keyboard = nullptr;

namespace {

// Wrapping by mask works only while BUFFER_SIZE is a power of two.
constexpr int32_t RING_MASK = KeyboardClass::BUFFER_SIZE - 1;

bool Is_Mouse_Code(uint16_t key)
{
    const uint16_t low = key & 0xFF;
    return low == KeyboardClass::MOUSE_LEFT || low == KeyboardClass::MOUSE_RIGHT ||
           low == KeyboardClass::MOUSE_MIDDLE;
}

bool Is_Held(int32_t virtual_key)
{
    return (InputRecorder_Get_Key_State(virtual_key) & 0x8000) != 0;
}

}  // namespace

// One slot stays unused. With Head 5 and Tail 2 the ring holds BUFFER_SIZE - 3 words, which leaves
// 2 free.
int32_t KeyboardClass::Free_Words() const
{
    return (BUFFER_SIZE - 1) - ((Tail - Head) & RING_MASK);
}

// Peeks at the next word without removing it; 0 means nothing is waiting. A full ring is not
// pumped, as new input would have no room.
uint16_t KeyboardClass::Check()
{
    if (!Is_Buffer_Full()) {
        Message_Pump();
    }
    return Is_Buffer_Empty() ? 0 : Buffer[Head];
}

uint16_t KeyboardClass::Take()
{
    const uint16_t word = Buffer[Head];
    Head = (Head + 1) & RING_MASK;
    return word;
}

// Waits, pumping messages, until a word other than 0 arrives. Zero words are dropped because Check
// reports 0 as empty.
uint16_t KeyboardClass::Get()
{
    for (;;) {
        if (!Is_Buffer_Empty()) {
            if (Buffer[Head] != 0) {
                break;
            }
            Take();
            continue;
        }
        Message_Pump();
    }
    const uint16_t key = Take();
    if (Is_Mouse_Code(key)) {
        // Both words always follow a button code; the test only guards a
        // ring filled some other way.
        if (!Is_Buffer_Empty()) {
            // The cast restores the sign: -5 is queued as 0xFFFB and comes back as -5.
            ButtonX = int16_t(Take());
        }
        if (!Is_Buffer_Empty()) {
            ButtonY = int16_t(Take());
        }
        ButtonXCopy = ButtonX;
        ButtonYCopy = ButtonY;
    } else if ((key & 0xFF) == CHARACTER && !Is_Buffer_Empty()) {
        Character = Take();
    }
    return key;
}

bool KeyboardClass::Put(uint16_t word)
{
    if (Is_Buffer_Full()) {
        return false;
    }
    Buffer[Tail] = word;
    Tail = (Tail + 1) & RING_MASK;
    return true;
}

bool KeyboardClass::Put_Key_Message(uint16_t key, bool release)
{
    // Locked input is swallowed but reported as handled; Escape alone gets through.
    if (InputLocked && key != VK_ESCAPE) {
        return true;
    }
    // Recorded before the Is_Held tests, so that in a session they already count this key.
    InputRecorder_Record_Key(key, release);
    if (!Is_Mouse_Code(key) && (key & 0xFF) != CHARACTER) {
        if (Is_Held(VK_SHIFT)) {
            key |= SHIFT_BIT;
        }
        if (Is_Held(VK_CONTROL)) {
            key |= CTRL_BIT;
        }
        if (Is_Held(VK_MENU)) {
            // Alt+Tab belongs to the system's window switching and is not queued.
            if ((key & 0xFF) == VK_TAB) {
                return true;
            }
            key |= ALT_BIT;
        }
    }
    if (release) {
        key |= RELEASE_BIT;
    }
    return Put(key);
}

bool KeyboardClass::Put_Mouse_Message(uint16_t code, int32_t x, int32_t y, bool release)
{
    if (InputLocked) {
        return true;
    }
    // All three words must fit, or Get would take later keys for the coordinates.
    if (Free_Words() < 3 || !Is_Mouse_Code(code)) {
        return false;
    }
    Put_Key_Message(code, release);
    Put(uint16_t(x));
    Put(uint16_t(y));
    return true;
}

char KeyboardClass::To_ASCII(uint16_t key)
{
    if ((key & RELEASE_BIT) != 0) {
        return 0;
    }
    const uint32_t virtual_key = key & 0xFF;
    if (virtual_key == VK_HOME) {
        return 8;
    }
    if (virtual_key == VK_END) {
        return '\\';
    }
    // The modifiers come from the key's own bits, not from what is held now, as the key may have
    // waited in the ring. They are cleared again after the translation.
    KeyState[VK_SHIFT] = (key & SHIFT_BIT) != 0 ? 0x80 : 0;
    KeyState[VK_CONTROL] = (key & CTRL_BIT) != 0 ? 0x80 : 0;
    KeyState[VK_MENU] = (key & ALT_BIT) != 0 ? 0x80 : 0;
    uint16_t chars[2] = {};
    const int32_t count = ToAscii(virtual_key, MapVirtualKeyA(virtual_key, MAPVK_VK_TO_VSC), KeyState, chars, 0);
    KeyState[VK_SHIFT] = 0;
    KeyState[VK_CONTROL] = 0;
    KeyState[VK_MENU] = 0;
    // Dead keys, and keys that give no character or two, answer 0.
    return count == 1 ? char(chars[0] & 0xFF) : 0;
}

char KeyboardClass::To_Edit_Char(uint16_t key)
{
    if ((key & RELEASE_BIT) != 0) {
        return 0;
    }
    switch (key & 0xFF) {
    case VK_BACK:
    case VK_RETURN:
    case VK_ESCAPE:
        return char(key & 0xFF);
    case VK_HOME:
        return 8;
    case VK_END:
        return '\\';
    case CHARACTER: {
        const uint16_t character = Character;
        Character = 0;
        // Enter already arrives as VK_RETURN, so its character is dropped to avoid a second one.
        return character == '\r' ? 0 : char(character & 0xFF);
    }
    default:
        return 0;
    }
}

bool KeyboardClass::Down(uint16_t key)
{
    int32_t virtual_key = key & 0xFF;
    // The asynchronous key state reports physical buttons, so swapped buttons are exchanged back.
    if ((virtual_key == VK_LBUTTON || virtual_key == VK_RBUTTON) && GetSystemMetrics(SM_SWAPBUTTON) == 1) {
        virtual_key = virtual_key == VK_LBUTTON ? VK_RBUTTON : VK_LBUTTON;
    }
    return InputRecorder_Get_Async_Key_State(virtual_key) != 0;
}

void KeyboardClass::Clear()
{
    // Pumping first brings in messages still waiting, so they are discarded too instead of turning
    // up afterwards.
    if (!Is_Buffer_Full()) {
        Message_Pump();
    }
    Head = Tail;
    if (!Is_Buffer_Full()) {
        Message_Pump();
        Head = Tail;
    }
}

// Answers true for a message it handled, having already called DefWindowProcA for it. The
// converted position matters to the button messages alone.
bool KeyboardClass::Message_Handler(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    ClientToScreen(window, &point);
    int32_t x = point.x;
    int32_t y = point.y;
    if (Mouse != nullptr) {
        Mouse->Convert_Coordinate(x, y);
    }
    const uint16_t key = uint16_t(wparam);
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // The shifted KF_REPEAT is bit 30 of lParam, set when the key was already down, so
        // auto-repeat queues nothing.
        if (key != VK_SCROLL && (uintptr_t(lparam) & (uintptr_t(KF_REPEAT) << 16)) == 0) {
            Put_Key_Message(key, false);
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        Put_Key_Message(key, true);
        break;
    case WM_CHAR:
        if (MessageList.IsEdit && !InputLocked && Free_Words() >= 2) {
            Put_Key_Message(CHARACTER, false);
            Put(key & 0xFF);
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: {
        // Three messages a button (press, release, double click), the left
        // button's first, then the right's and the middle's. A double click
        // queues a press and a release.
        static constexpr uint16_t CODES[] = {MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE};
        // WM_RBUTTONUP is 4 after WM_LBUTTONDOWN: 4 / 3 = 1 picks the right button, 4 % 3 = 1 a
        // release.
        const uint32_t offset = message - WM_LBUTTONDOWN;
        const uint16_t code = CODES[offset / 3];
        const uint32_t kind = offset % 3;
        Put_Mouse_Message(code, x, y, kind == 1);
        if (kind == 2) {
            Put_Mouse_Message(code, x, y, true);
        }
        break;
    }
    default:
        return false;
    }
    // Default handling still runs, so system keys such as Alt+F4 keep working.
    DefWindowProcA(window, message, wparam, lparam);
    return true;
}
