#pragma once
#include <cstdint>

#include "foundation/coordinate.h"

class ObjectClass;

// A cell the mover may enter near `to`, looked for on the square rings of
// radius first_radius up to (not including) end_radius: each ring from the
// cell straight beyond `to` as seen from `from`, clockwise for a quarter
// turn, that first cell itself never tried. (0, 0) when none is accepted.
Cell Find_Cell_Along_Facing(ObjectClass* mover, const Cell* from, const Cell* to, int32_t first_radius,
                            int32_t end_radius);
