// Linked with every object of the production libraries and not the writers
// of test data: building it is the check.
#include "app/init_game.h"

// The shell's two entries of the outer game loop come with the program's
// entry; until then this program gives them, as the tests do.
int32_t Init_Game()
{
    return 1;
}

bool Select_Game(bool)
{
    return false;
}

int main()
{
    return 0;
}
