/*
 * Walks lists of directions across the map, tubes included, and applies the grid arithmetic to the
 * loaded map's size. The assertions check the header's constexpr helpers at compile time, edge
 * cases among them.
 */
#include "map/cell_step.h"

#include "app/globals.h"
#include "locomotion/tube.h"
#include "map/cell.h"
#include "map/map.h"

static_assert(Adjacent_Cell(Cell(10, 10), 1) == Cell(11, 9));
static_assert(Adjacent_Cell(Cell(10, 10), 6) == Cell(9, 10));
static_assert(Adjacent_Cell(Cell(10, 10), 9) == Cell(10, 10));
static_assert(Adjacent_Cell(Cell(10, 10), -1) == Cell(10, 10));
static_assert(Facing_Between(Cell(5, 4), Cell(5, 5)) == 0);
static_assert(Facing_Between(Cell(7, 7), Cell(5, 5)) == 8);
static_assert(Facing_Between(Cell(5, 5), Cell(5, 5)) == -1);
static_assert(Cell_Plus(Cell(32767, 0), Cell(1, 0)) == Cell(-32768, 0));
// (60 + 41 - 101) * 100 is row 0 and (60 - 41 + 99) >> 1 is column 59; one step in Y moves to row
// 1, column 58.
static_assert(Map_Grid_Index(Cell(60, 41), 100) == 59);
static_assert(Map_Grid_Index(Cell(60, 42), 100) == 158);

bool Tube_Exit(const Cell& cell, Cell& exit)
{
    const int32_t index = TheMap[cell]->TubeIndex;
    if (index < 0 || index >= Tubes.Count() || Tubes[index] == nullptr) {
        return false;
    }
    exit = Tubes[index]->ExitCell;
    return true;
}

Cell Follow_Path(const Cell& start, int32_t count, const int32_t* directions)
{
    Cell at = start;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t direction = directions[i];
        if (direction < 0 || direction > DIRECTION_TUBE) {
            break;
        }
        if (direction == DIRECTION_TUBE) {
            // Passing `at` twice works because Tube_Exit finishes reading the cell before it
            // writes the exit.
            Tube_Exit(at, at);
        } else {
            at = Cell_Plus(at, AdjacentCellOffsets[direction]);
        }
    }
    return at;
}

int32_t Map_Grid_Index(const Cell& cell)
{
    return Map_Grid_Index(cell, TheMap.MapRect.Width);
}

int32_t Map_Grid_Size()
{
    // A map of 100 by 80 gives 2 * 100 * 84 = 16800.
    return 2 * TheMap.MapRect.Width * (TheMap.MapRect.Height + 4);
}
