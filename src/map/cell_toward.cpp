/*
 * Steps outward along a straight line and returns the first cell the unit can enter, with (0, 0)
 * as the answer for failure.
 */
#include "map/cell_toward.h"

#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "map/map.h"
#include "objects/core/foot.h"

Cell Cell_Toward(FootClass* unit, const Cell& from, const Cell& to, int32_t nearest, int32_t farthest)
{
    if (unit == nullptr) {
        return Cell{0, 0};
    }
    const double angle = Fast_Atan2(double(to.Y) - from.Y, double(to.X) - from.X);
    const double dx = Fast_Cos(angle);
    const double dy = Fast_Sin(angle);
    for (int32_t step = nearest; step <= farthest; ++step) {
        // Each cell is computed afresh from the start, so rounding errors do not add up over the
        // steps.
        const Cell cell(from.X + int32_t(Float_To_Long(step * dx)), from.Y + int32_t(Float_To_Long(step * dy)));
        if (!TheMap.In_Local_Area(cell, false)) {
            continue;
        }
        if (unit->Can_Enter_Cell(TheMap[cell], -1, -1, 0, 1) == 0) {
            return cell;
        }
    }
    return Cell{0, 0};
}
