#include "game/key_dispatch.h"

void Keyboard_Process(int32_t&) {}
