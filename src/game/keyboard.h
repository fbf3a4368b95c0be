#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

// The queue of 16-bit key codes made from the main window's keyboard and
// mouse messages. A key code is the virtual key in the low byte with the
// bits below; a mouse-button code (low byte 1, 2 or 4) is followed in the
// queue by the cursor's x and y, the character code 0x0A by the character
// typed, and both come whole or not at all. The ring holds at most 255
// words. Main thread only.
class KeyboardClass {
public:
    static constexpr int32_t BUFFER_SIZE = 256;

    // Bits of a key code.
    static constexpr uint16_t SHIFT_BIT = 0x0100;
    static constexpr uint16_t CTRL_BIT = 0x0200;
    static constexpr uint16_t ALT_BIT = 0x0400;
    static constexpr uint16_t RELEASE_BIT = 0x0800;
    // Low bytes with a meaning of their own.
    static constexpr uint16_t MOUSE_LEFT = 1;
    static constexpr uint16_t MOUSE_RIGHT = 2;
    static constexpr uint16_t MOUSE_MIDDLE = 4;
    static constexpr uint16_t CHARACTER = 0x0A;

    KeyboardClass() = default;

    // Pumps messages while the ring has room, then the word at the head
    // (left queued), 0 when there is none.
    uint16_t Check();
    // Waits, pumping messages, for a code and takes it with the words that
    // belong to it (into ButtonX and ButtonY, or Character). A 0 word at the
    // head is dropped.
    uint16_t Get();
    // False when the ring is full.
    bool Put(uint16_t word);
    // A key press or release with the held Shift, Ctrl and Alt. While input
    // is locked only Escape passes; Alt+Tab never does. Both drops answer
    // true.
    bool Put_Key_Message(uint16_t key, bool release);
    // A button code with its position; false without room for all three
    // words, true (nothing queued) while input is locked.
    bool Put_Mouse_Message(uint16_t code, int32_t x, int32_t y, bool release);
    // The character the key gives: Home 8 and End '\\' (they open the chat
    // lines), 0 for a release or a key without one.
    char To_ASCII(uint16_t key);
    // What an edit line receives: Backspace, Enter and Escape themselves,
    // Home 8, End '\\', the character code its character (taken: a second
    // call gives 0; a carriage return gives 0); anything else 0.
    char To_Edit_Char(uint16_t key);
    // The key or button is held; the left and right buttons follow the
    // system's swap.
    bool Down(uint16_t key);
    // Empties the ring, pumping before, and once more after to drop what the
    // first pump brought.
    void Clear();
    // Queues keyboard and mouse-button messages (positions in the software
    // cursor's coordinates) and hands them to DefWindowProcA: true. Any
    // other message: false, untouched.
    bool Message_Handler(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

    // 255 − ((Tail − Head) & 255).
    int32_t Free_Words() const;
    bool Is_Buffer_Full() const { return ((Tail + 1) & (BUFFER_SIZE - 1)) == Head; }
    bool Is_Buffer_Empty() const { return Head == Tail; }

    int32_t ButtonX = 0;
    int32_t ButtonY = 0;
    uint16_t Character = 0;
    int32_t ButtonXCopy = 0;
    int32_t ButtonYCopy = 0;
    // Only the Shift, Ctrl and Alt entries are ever set, during To_ASCII.
    uint8_t KeyState[256] = {};
    uint16_t Buffer[BUFFER_SIZE] = {};
    int32_t Head = 0;
    int32_t Tail = 0;
    // Start-up sets it to 1 once the queue is made.
    int32_t IsReady = 0;

private:
    uint16_t Take();
};

// Made by start-up; null until then.
extern KeyboardClass* Keyboard;
