/*
 * Converts the code to int and hands it to std::exit.
 */
#include "app/exit_program.h"

#include <cstdlib>

void Exit_Program(int32_t code)
{
    std::exit(static_cast<int>(code));
}
