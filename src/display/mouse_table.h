#pragma once
#include <cstdint>

#include "display/mouse_type.h"

// One row of the mouse control table: the row's frames in "MOUSE.SHP".
struct MouseControlStruct {
    // Hotspot codes: the left or top edge is 0.
    static constexpr int32_t MIDDLE = 12345;   // width / 2 or height / 2
    static constexpr int32_t FAR_EDGE = 54321;  // the full width or height

    int32_t StartFrame;
    int32_t Count;
    // Ticks per frame; 0 does not animate.
    int32_t Rate;
    // First frame of the small form (over the radar); -1 for none.
    int32_t SmallFrame;
    int32_t HotX;
    int32_t HotY;
};

// Every cursor of the game, by MouseType.
extern const MouseControlStruct MouseControl[MOUSE_COUNT];

// The row's first frame and its frame count; 0 for a row outside the table.
int32_t Get_Mouse_Start(int32_t row);
int32_t Get_Mouse_Count(int32_t row);
