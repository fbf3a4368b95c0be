#pragma once
#include "ui/control.h"

// The press-and-release state machine of every button: a press shows it
// pressed and reports nothing; the release reports the ID (also after the
// mouse left it) and, over the button, flips or latches the on state.
class ToggleClass : public ControlClass {
public:
    enum : int32_t { PUSH = 0, TOGGLE = 1, LATCH = 2 };
    ToggleClass(uint32_t id, int32_t x, int32_t y, int32_t width, int32_t height);

    bool Action(uint32_t flags, int32_t& key) override;
    void Turn_On();
    void Turn_Off();

    uint8_t IsPressed = 0;
    uint8_t IsOn = 0;
    int32_t ToggleType = PUSH;
};
