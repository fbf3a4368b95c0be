#pragma once
#include <cstdint>

// What damage did to an object.
enum DamageResultType : int32_t {
    RESULT_NONE = 0,       // nothing happened, or a repair
    RESULT_LIGHT = 1,
    RESULT_HALF = 2,       // strength fell below half
    RESULT_MAJOR = 3,      // strength fell below the red condition
    RESULT_DESTROYED = 4,  // strength reached 0
    RESULT_REMOVED = 5,    // the object ended its life while its trigger events ran
};
