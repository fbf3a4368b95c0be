#include "foundation/map_constants.h"

// Everything here is a compile-time constant; this file keeps the header
// compiled into the library.
static_assert(BridgeHeight == 4 * LevelHeight);
