/*
 * Holds the shared blink delay at zero or more and restarts its timer.
 */
#include "game/logic_blink.h"

#include <algorithm>

LogicBlinkFlag LogicBlink;

void Logic_Set_Blink_Delay(int32_t frames)
{
    LogicBlink.Delay = std::max(frames, 0);
    LogicBlink.Timer.Start(LogicBlink.Delay);
}
