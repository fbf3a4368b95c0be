#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/map_constants.h"

// Steps between cell positions. A direction is 0 (north) to 7 clockwise, as
// in AdjacentCellOffsets; 8 steps through the tube whose entrance is the
// cell; -1 ends a list of directions.
inline constexpr int32_t DIRECTION_TUBE = 8;
inline constexpr int32_t DIRECTION_END = -1;

// Sums wrap in 16 bits.
constexpr Cell Cell_Plus(const Cell& a, const Cell& b)
{
    Cell sum = a;
    sum += b;
    return sum;
}

// The exit cell of the tube whose entrance is the cell. False, and `exit`
// untouched, when the cell has no tube or its index names none in Tubes.
bool Tube_Exit(const Cell& cell, Cell& exit);

// The neighbour in direction 0..7. Direction 8 goes through the cell's tube,
// (0, 0) without one; any other direction leaves the cell as it is.
constexpr Cell Adjacent_Cell(const Cell& cell, int direction)
{
    if (direction == DIRECTION_TUBE) {
        Cell exit;
        return Tube_Exit(cell, exit) ? exit : Cell();
    }
    if (direction < 0 || direction > 7) {
        return cell;
    }
    return Cell_Plus(cell, AdjacentCellOffsets[direction]);
}

// The direction of the single step from `previous` to `next`: 8 when they
// are not neighbours, -1 when they are the same cell.
constexpr int32_t Facing_Between(const Cell& next, const Cell& previous)
{
    // By (previous - next), row dY + 1, column dX + 1.
    constexpr int32_t Steps[9] = {3, 4, 5, 2, -1, 6, 1, 0, 7};
    const int32_t dy = previous.Y - next.Y;
    const int32_t dx = previous.X - next.X;
    if (dy < -1 || dy > 1 || dx < -1 || dx > 1) {
        return 8;
    }
    return Steps[3 * (dy + 1) + dx + 1];
}

// The cell reached from `start` through the first `count` directions of the
// list. A tube step without a tube stays put; an entry outside 0..8 (the
// end mark among them) ends the walk where it is.
Cell Follow_Path(const Cell& start, int32_t count, const int32_t* directions);

// Index of a cell in a per-cell grid of `width` columns and 2 * (H + 4)
// rows over the map rectangle: cells of the diamond give 0 .. size - 1.
constexpr int32_t Map_Grid_Index(const Cell& cell, int32_t width)
{
    return (cell.X + cell.Y - width - 1) * width + ((cell.X - cell.Y + width - 1) >> 1);
}
// The same for the map's width.
int32_t Map_Grid_Index(const Cell& cell);
// Entries of that grid for the map: 2 * W * (H + 4).
int32_t Map_Grid_Size();
