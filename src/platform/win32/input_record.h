#pragma once
#include <cstdint>
#include <string>

#include "platform/win32/hwnd.h"

// What an input backend reports, before it becomes window messages: the
// neutral form shared by the headless backend (records injected by tests)
// and SDL's (its events turned into records).

enum class InputKind : uint8_t {
    Key,             // Usage, Symbol, Down, Repeat
    Text,            // Text typed (outside a composition)
    Composition,     // Text being composed and Caret; empty Text ends it with nothing committed
    Commit,          // Text committed from the composition, which ends
    Move,            // X, Y in the window's client area
    Button,          // Button, Down, Clicks, X, Y
    Wheel,           // Delta notches (positive away from the user), Flipped
    Focus,           // Down: gained (true) or lost
    Close,           // the window's close button
    Expose,          // the window's picture was damaged
    DesktopSize,     // X, Y: the desktop's width and height
    WindowPosition,  // X, Y: where the window was moved to on the screen
};

// Mouse buttons, numbered as SDL numbers them.
enum class InputButton : uint8_t { Left = 1, Middle = 2, Right = 3, X1 = 4, X2 = 5 };

struct InputRecord {
    InputKind Kind = InputKind::Key;
    // The window the event belongs to; null for the active window.
    HWND Window = nullptr;
    bool Down = false;
    bool Repeat = false;
    bool Flipped = false;
    InputButton Button = InputButton::Left;
    // Presses in quick succession, 1 for a single click.
    uint8_t Clicks = 1;
    // The key's USB HID usage (SDL's scan code).
    uint16_t Usage = 0;
    // The layout's character for the key, unshifted (SDL's key code), or 0.
    uint32_t Symbol = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Delta = 0;
    // In UTF-16 units.
    int32_t Caret = 0;
    std::u16string Text;
};

// Makers of the common records.
InputRecord Key_Record(uint16_t usage, bool down, bool repeat = false, uint32_t symbol = 0, HWND window = nullptr);
InputRecord Text_Record(std::u16string text, HWND window = nullptr);
InputRecord Move_Record(int32_t x, int32_t y, HWND window = nullptr);
InputRecord Button_Record(InputButton button, bool down, int32_t x, int32_t y, uint8_t clicks = 1,
                          HWND window = nullptr);
InputRecord Wheel_Record(int32_t delta, bool flipped = false, HWND window = nullptr);
InputRecord Focus_Record(bool gained, HWND window = nullptr);
InputRecord Window_Record(InputKind kind, HWND window, int32_t x = 0, int32_t y = 0);
