#include "game/game_loop.h"

void Call_Back() {}
