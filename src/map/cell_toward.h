#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "objects/core/forward.h"

// A cell for `unit` on the way from `from` toward `to`: along the direction
// between them (Fast_Atan2), the first cell `nearest`, then one more, up to
// `farthest` cells out that lies in the local area and that the unit can
// enter (Can_Enter_Cell answers 0). (0, 0) when none does, or for no unit.
//
//   from (10, 10), to (20, 10), 2 and 4: (12, 10), else (13, 10), (14, 10).
Cell Cell_Toward(FootClass* unit, const Cell& from, const Cell& to, int32_t nearest, int32_t farthest);
