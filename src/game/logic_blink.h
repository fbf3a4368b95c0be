#pragma once
#include <cstdint>

#include "foundation/countdown.h"

// The blink flag that the logic pass shares among everything that blinks:
// it flips once every Delay frames.
struct LogicBlinkFlag {
    int32_t Delay = 0;
    FrameCountdown Timer;
};
extern LogicBlinkFlag LogicBlink;

// Sets the interval of the shared blink flag (below 0 counts as 0) and
// starts it over from this frame.
void Logic_Set_Blink_Delay(int32_t frames);
