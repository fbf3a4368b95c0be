#pragma once
#include <cstdint>

// The shell's two entries of the outer game loop.

// Game initialisation: 0 success, a negative value failure (the outer loop
// shows "TXT_INITGAME_FAILED"), a positive value ends the outer loop
// quietly.
int32_t Init_Game();
// The main menu and the set-up screens; starts the chosen game (the
// session's game type, GameActive, the end flags, the processing times and
// the dialog nesting count). False means quit. The flag is always true.
bool Select_Game(bool flag);
