// The program's entries of the outer game loop whose work is not built yet:
// they stay off, so the program shows that the game could not be set up and
// shuts down in order.
#include <cstdio>

#include "app/exit_program.h"
#include "app/init_game.h"
#include "foundation/debug.h"

bool GameSetUpOff = false;

int32_t Init_Game()
{
    Mono_Printf("Init Game\n");
    GameSetUpOff = true;
    return -1;
}

bool Select_Game(bool)
{
    std::fprintf(stderr, "xengine: game selection is not built yet\n");
    Exit_Program(1);
}
