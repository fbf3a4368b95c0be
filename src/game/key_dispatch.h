#pragma once
#include <cstdint>

// The frame's key to the keyboard commands, the fallbacks and scrolling.
void Keyboard_Process(int32_t& key);
