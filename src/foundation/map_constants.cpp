#include "foundation/map_constants.h"

// Everything here is a compile-time constant; this file keeps the header
// compiled into the library.
static_assert(Adjacent_Cell(Cell(10, 10), 1) == Cell(11, 9));
static_assert(Adjacent_Cell(Cell(10, 10), 6) == Cell(9, 10));
static_assert(BridgeHeight == 4 * LevelHeight);
