#include "display/tactical.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"

namespace {

// How far in front of a cell, along the screen's vertical (both axes up by
// one), ground can stand and still be drawn over it.
constexpr int32_t REACH = 6;
// A bridge deck lies four levels above its ground.
constexpr int32_t DECK_LEVELS = 4;

}  // namespace

// A level lifts a cell's image half a cell toward lower X and Y, so a cell
// n steps in front (both axes higher by n) is drawn over this one when it
// rises at least 2n - 1 levels above it. Looking back from REACH cells in
// front, the first such cell met, the farthest, is the one on top.
Cell Tactical::Covering_Cell(const Coordinate& coord)
{
    const Cell target(coord.X / 256, coord.Y / 256);
    CellClass* const own = TheMap[target];
    const int32_t level = own->Level;
    const bool on_deck = (own->Flags2 & CELL2_BRIDGE_LEVEL) != 0;
    for (int32_t n = REACH; n > 0; --n) {
        const Cell front(target.X + n, target.Y + n);
        const CellClass* const cell = TheMap[front];
        int32_t rise = cell->Level - level;
        if (on_deck && (cell->Flags2 & CELL2_BRIDGE_DECK) != 0) {
            rise += DECK_LEVELS;
        }
        if (rise >= 2 * n - 1) {
            return front;
        }
    }
    return target;
}
