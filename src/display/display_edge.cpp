#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "display/display.h"
#include "map/cell.h"
#include "map/map.h"
#include "rules/movement_zone_type.h"

namespace {

// The zone table an edge cell's zone is read from, for each speed type.
int32_t Movement_Zone_Of(::SpeedType speed)
{
    switch (speed) {
    case SPEED_FOOT:
        return MZONE_INFANTRY;
    case SPEED_HOVER:
    case SPEED_AMPHIBIOUS:
        return MZONE_AMPHIBIOUS;
    case SPEED_WINGED:
        return MZONE_FLY;
    case SPEED_FLOAT:
        return MZONE_WATER;
    case SPEED_FLOAT_BEACH:
        return MZONE_WATER_BEACH;
    default:
        return MZONE_NORMAL;
    }
}

}  // namespace

// The local area holds the cells with w + 2Y < X + Y <= w + 2(Y + H) + 2 and
// 2X - w < X - Y < 2(X + W) - w (w the map's width; X, Y, W, H the local
// rectangle). North and south are its lowest and highest X + Y, walked along
// X - Y; west and east its lowest and highest X - Y, walked along X + Y. On a
// line only every other position holds a cell: X + Y and X - Y share parity.
Cell DisplayClass::Find_Edge_Cell(int32_t edge, const Cell& near, const Cell& zone_of, ::SpeedType speed,
                                  bool same_zone, int32_t limit)
{
    if (edge < 0 || edge > 3) {
        return Cell();
    }
    const int32_t w = MapRect.Width;
    const int32_t sum_low = w + 2 * LocalRect.Y + 1;
    const int32_t sum_high = w + 2 * (LocalRect.Y + LocalRect.Height) + 2;
    const int32_t diff_low = 2 * LocalRect.X - w + 1;
    const int32_t diff_high = 2 * (LocalRect.X + LocalRect.Width) - w - 1;

    const bool across = edge == 0 || edge == 2;  // a row: fixed X + Y
    const int32_t fixed = edge == 0 ? sum_low : edge == 2 ? sum_high : edge == 1 ? diff_high : diff_low;
    const int32_t low = across ? diff_low : sum_low;
    const int32_t high = across ? diff_high : sum_high;
    if (low > high) {
        return Cell();
    }
    const bool has_near = near != Cell();
    const int32_t start =
        has_near ? std::clamp(across ? near.X - near.Y : near.X + near.Y, low, high) : (low + high) / 2;

    const int32_t movement_zone = Movement_Zone_Of(speed);
    const int32_t zone = same_zone && zone_of != Cell() ? Zone_At(zone_of, movement_zone, false) : -1;
    int32_t tried = 0;
    const auto try_at = [&](int32_t along, Cell& out) {
        if (along < low || along > high || ((along ^ fixed) & 1) != 0) {
            return false;
        }
        const int32_t sum = across ? fixed : along;
        const int32_t diff = across ? along : fixed;
        const Cell cell((sum + diff) / 2, (sum - diff) / 2);
        if (!Cell_Exists(cell)) {
            return false;
        }
        ++tried;
        if ((*this)[cell]->Is_Clear_To_Move(speed, false, false, zone, movement_zone, -1, false)) {
            out = cell;
            return true;
        }
        return false;
    };
    const int32_t reach = std::max(start - low, high - start);
    for (int32_t distance = 0; distance <= reach; ++distance) {
        for (const int32_t along : {start - distance, start + distance}) {
            if (limit > 0 && tried >= limit) {
                return Cell();
            }
            Cell found;
            if (try_at(along, found)) {
                return found;
            }
            if (distance == 0) {
                break;
            }
        }
    }
    return Cell();
}
