#pragma once
#include <cstdint>

// Ends the program at once with the code, through the run-time library's
// exit (static destructors and atexit handlers run; the caller's stack does
// not unwind).
[[noreturn]] void Exit_Program(int32_t code);
