#pragma once
#include <cstdio>
#include <cstdlib>

// A fuzz target's assertion: a broken promise stops the run where the
// fuzzer can see it, naming the line that broke.
inline void Check(bool condition, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (!condition) {
        std::fprintf(stderr, "check failed at %s:%d\n", file, line);
        std::abort();
    }
}
