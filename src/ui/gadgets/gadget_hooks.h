#pragma once
#include <cstdint>

#include "foundation/rect.h"

// Fills the rows through which the screen, the houses, chat entry, the game
// loop, scenario start and the triggers reach the gadgets and the message
// list.
void Install_Gadget_Hooks();

// The message list over a view rectangle: six lines of at most 98
// characters, split between 20 and 98, 3 pixels in from the left.
void Message_List_Setup(const TRect<int32_t>& view);
