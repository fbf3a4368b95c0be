#pragma once
#include <cstdlib>

// A fuzz target's assertion: a broken promise stops the run where the
// fuzzer can see it.
inline void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}
