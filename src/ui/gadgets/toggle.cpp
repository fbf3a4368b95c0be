/*
 * Turns mouse presses and releases into a button's pressed look and on state. A press only sinks
 * the button; the matching release changes IsOn by ToggleType and is passed to the base class to
 * report.
 */
#include "ui/gadgets/toggle.h"

#include "graphics/mouse/mouse_cursor.h"

ToggleClass::ToggleClass(uint32_t id, int32_t x, int32_t y, int32_t width, int32_t height)
    : ControlClass(id, x, y, width, height, LEFTPRESS | LEFTRELEASE, true)
{
}

void ToggleClass::Turn_On()
{
    IsOn = 1;
    Flag_To_Redraw();
}

void ToggleClass::Turn_Off()
{
    IsOn = 0;
    Flag_To_Redraw();
}

bool ToggleClass::Action(uint32_t flags, int32_t& key)
{
    const bool over = Mouse != nullptr && Contains(Mouse->Get_Mouse_X(), Mouse->Get_Mouse_Y());
    if (flags == 0 && IsPressed != uint8_t(over ? 1 : 0)) {
        // Held: the pressed look follows the mouse.
        IsPressed = over ? 1 : 0;
        Flag_To_Redraw();
    }
    // A press still holds the capture after the mouse left the button: its
    // release reports.
    const bool pressed = IsPressed != 0 || StuckOn == this;
    // Comes after `pressed` is read, because it may change StuckOn.
    Sticky_Process(flags);
    if ((flags & (LEFTPRESS | RIGHTPRESS)) != 0) {
        IsPressed = 1;
        Flag_To_Redraw();
        // The press bits are stripped, so the base does not act on the press.
        ControlClass::Action(flags & ~(LEFTPRESS | RIGHTPRESS), key);
        key = 0;
        return true;
    }
    if ((flags & (LEFTRELEASE | RIGHTRELEASE)) != 0) {
        if (!pressed) {
            // A release whose press began elsewhere is dropped from the flags.
            flags &= ~(LEFTRELEASE | RIGHTRELEASE);
        } else {
            // Letting go off the button leaves IsOn alone but still passes the release on. Over
            // it, TOGGLE flips 0 to 1 and back, while LATCH stays at 1.
            if (over) {
                if (ToggleType == TOGGLE) {
                    IsOn = IsOn != 0 ? 0 : 1;
                } else if (ToggleType == LATCH) {
                    IsOn = 1;
                }
            }
            IsPressed = 0;
            Flag_To_Redraw();
        }
    }
    return ControlClass::Action(flags, key);
}
