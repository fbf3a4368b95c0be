/*
 * Finds the cell at a position or world point and answers where it lies in the map diamond.
 * Positions become slots of one flat cell vector, and a lookup that finds no cell gives the shared
 * NullCell stamped with the asked position. The area tests, conversions and sectors measure the
 * diamond by X + Y for rows and X - Y for columns. The whole-map walk and the local walk keep
 * their place in the map object, so each needs its reset first and two loops over the same walk
 * cannot be nested.
 */
#include <algorithm>
#include <cstdint>
#include "map/map.h"

#include "ai/house.h"
#include "display/mouse.h"
#include "display/screen_rows.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map_rows.h"
#include "objects/core/object.h"
#include "scenario/tag.h"

MapClass& TheMap = GameMap;
CellClass MapClass::NullCell;

namespace {

// The nine cells Nearest_Object looks at, its own first.
constexpr Cell NearbyCells[9] = {
    Cell(0, 0), Cell(-1, 0), Cell(1, 0), Cell(0, -1), Cell(0, 1), Cell(-1, 1), Cell(1, 1), Cell(1, -1), Cell(-1, -1),
};
// Nothing farther than this is near.
constexpr int32_t NEAREST_REACH = 181;

// Slot_Of makes no check of its own, so this test must come first: (512, 0) and (0, 1) would both
// give slot 512.
bool On_Grid(int32_t x, int32_t y)
{
    return x >= 0 && x < MapClass::GRID_SIDE && y >= 0 && y < MapClass::GRID_SIDE;
}

int32_t Slot_Of(int32_t x, int32_t y)
{
    return (y << 9) + x;
}

// The Cell forms of the conversions work in 32 bits and cut each result to
// 16.
Cell Narrowed(const Point2D& point)
{
    return Cell(point.X, point.Y);
}

}  // namespace

bool MapClass::Is_Visible(Cell cell)
{
    return ((*this)[cell]->Flags & CELL_MAPPED) != 0;
}

void MapClass::Detach(AbstractClass* object, bool all)
{
    if (object == nullptr || object->Get_RTTI() != RTTI_TAG) {
        return;
    }
    // The index stays put after a delete, because the next entry then stands at i; stepping on
    // would skip it.
    for (int32_t i = 0; i < TaggedCells.Count();) {
        CellClass* cell = (*this)[TaggedCells[i]];
        if (cell->AttachedTag == object) {
            cell->Set_Tag(nullptr);
            TaggedCells.Delete(i);
        } else {
            ++i;
        }
    }
    // A lookup that missed may have led a caller to tag the null cell, which the list of tagged
    // cells need not show.
    NullCell.Detach(object, all);
    if (MapRows.Forget_Cell_Tag != nullptr) {
        MapRows.Forget_Cell_Tag(object);
    }
}

bool MapClass::Is_View_Panning()
{
    return false;
}

// The answer points into the vector's own storage and the entry there may still be null, so a
// caller tests both, as operator[] does.
CellClass** MapClass::Cell_Slot(const Cell& cell)
{
    if (!On_Grid(cell.X, cell.Y)) {
        return nullptr;
    }
    const int32_t slot = Slot_Of(cell.X, cell.Y);
    return slot < Cells.Capacity ? &Cells.Items[slot] : nullptr;
}

CellClass* MapClass::operator[](const Cell& cell)
{
    CellClass** slot = Cell_Slot(cell);
    if (slot != nullptr && *slot != nullptr) {
        return *slot;
    }
    // Misses share this one object, so a later miss changes the position seen through a pointer
    // kept from an earlier one.
    NullCell.MapCoords = cell;
    return &NullCell;
}

CellClass* MapClass::Cell_At_Coord(const Coordinate& coord)
{
    // Division truncates toward zero, so points from -255 to -1 count as position 0. The grid test
    // is made on the 32-bit values, before Cell cuts them to 16 bits.
    const int32_t x = coord.X / 256;
    const int32_t y = coord.Y / 256;
    if (On_Grid(x, y)) {
        return (*this)[Cell(x, y)];
    }
    NullCell.MapCoords = Cell(x, y);
    return &NullCell;
}

// Unlike operator[], this leaves NullCell untouched, so it can tell a real cell from a miss
// without side effects.
bool MapClass::Cell_Exists(const Cell& cell) const
{
    if (!On_Grid(cell.X, cell.Y)) {
        return false;
    }
    const int32_t slot = Slot_Of(cell.X, cell.Y);
    return slot < Cells.Capacity && Cells.Items[slot] != nullptr;
}

// Most of the grid's 262,144 slots stay empty: the look for the next held
// one is a plain pointer scan, left out of the sanitizers' and the fuzzers'
// instrumentation, under which it would cost more than the passes it serves.
#if defined(__clang__)
__attribute__((noinline, no_sanitize("address", "coverage")))
#endif
int32_t MapClass::Next_Held_Slot(int32_t slot) const
{
    const int32_t slots = std::min(Cells.Capacity, GRID_SLOTS);
    CellClass* const* const items = Cells.Items;
    slot = std::max(slot, 0);
    // Empty runs are passed a block at a time: the block's pointers OR-ed
    // together, a loop without an early exit that the compiler widens.
    constexpr int32_t BLOCK = 32;
    // Single steps up to a multiple of 32, so that the next loop takes whole blocks. From slot 5
    // with the next cell at 100, this looks at 5 to 31, the blocks at 32 and 64 are passed, and
    // the block at 96 stops the loop below.
    for (; slot < slots && slot % BLOCK != 0; ++slot) {
        if (items[slot] != nullptr) {
            return slot;
        }
    }
    for (; slot + BLOCK <= slots; slot += BLOCK) {
        uintptr_t any = 0;
        for (int32_t i = 0; i < BLOCK; ++i) {
            any |= reinterpret_cast<uintptr_t>(items[slot + i]);
        }
        if (any != 0) {
            break;
        }
    }
    // Finds the exact slot inside the block that stopped the loop above, or looks through a tail
    // shorter than a block.
    for (; slot < slots; ++slot) {
        if (items[slot] != nullptr) {
            return slot;
        }
    }
    // The end value is GRID_SLOTS even when the vector is smaller, since callers' loops compare
    // with that constant.
    return GRID_SLOTS;
}

#if defined(__clang__)
__attribute__((noinline, no_sanitize("address", "coverage")))
#endif
int32_t MapClass::Next_Inside_Entry(int32_t index) const
{
    const PassabilityEntry* const grid = PassabilityGrid;
    // Without a grid the answer is the same end value as for a finished scan, so callers need no
    // null test.
    if (grid == nullptr) {
        return PassabilityGridSize;
    }
    for (index = std::max(index, 0); index < PassabilityGridSize; ++index) {
        if (grid[index].Passability != PASSABILITY_OUTSIDE) {
            return index;
        }
    }
    return PassabilityGridSize;
}

int32_t MapClass::Get_Height_At(const Coordinate& coord)
{
    return Cell_At_Coord(coord)->Height_At(coord);
}

bool MapClass::In_Map(const Cell& cell) const
{
    // With a width of 10 and a height of 5, X + Y runs from 11 to 20 and X and Y differ by at most
    // 9. (1, 10) is the first cell of row 1; (0, 11) has the right sum but differs by 11.
    const int32_t w = MapRect.Width;
    const int32_t sum = cell.X + cell.Y;
    return sum > w && sum <= w + 2 * MapRect.Height && cell.X - cell.Y < w && cell.Y - cell.X < w;
}

bool MapClass::In_Map_Coord(const Coordinate& coord) const
{
    const int32_t x = coord.X / 256;
    const int32_t y = coord.Y / 256;
    // The grid test guards the 16-bit Cell: an x of 65541 would be cut to 5 and could pass In_Map.
    return On_Grid(x, y) && In_Map(Cell(x, y));
}

bool MapClass::Area_Test(const TRect<int32_t>& area, int32_t x, int32_t y, bool use_height, int32_t level,
                         int32_t slope) const
{
    const int32_t w = MapRect.Width;
    int32_t adjust = 0;
    // Height shifts both row limits down by the level. With a map width of 10 and an area of (2,
    // 2, 5, 4), a flat cell needs X + Y from 15 to 24, and one at level 2 needs 17 to 26. A slope
    // at level 2 whose sum is below 20 counts as level 3, so it needs at least 18.
    if (use_height) {
        adjust = level;
        if (slope != 0 && x + y < w + 2 * area.Y + 4 + adjust) {
            ++adjust;
        }
    }
    return x + y > w + 2 * area.Y + adjust && x + y <= w + 2 * (area.Y + area.Height) + 2 + adjust &&
           x - y < 2 * (area.X + area.Width) - w && y - x < w - 2 * area.X;
}

bool MapClass::Area_Test(const TRect<int32_t>& area, const Cell& cell, bool use_height)
{
    int32_t level = 0;
    int32_t slope = 0;
    // The cell is looked up only when height matters; a position without one is then judged by
    // whatever level and slope NullCell holds, and overwrites its position.
    if (use_height) {
        const CellClass* at = (*this)[cell];
        level = at->Level;
        slope = at->SlopeType;
    }
    return Area_Test(area, cell.X, cell.Y, use_height, level, slope);
}

bool MapClass::In_Local_Area(const Cell& cell, bool use_height)
{
    return Area_Test(LocalRect, cell, use_height);
}

bool MapClass::Cell_In_Local_Area(const CellClass& cell, bool use_height) const
{
    // Height comes from the cell passed in, so no lookup is made and NullCell stays as it is.
    return Area_Test(LocalRect, cell.MapCoords.X, cell.MapCoords.Y, use_height, cell.Level, cell.SlopeType);
}

bool MapClass::In_Local_Area_Coord(const Coordinate& coord)
{
    return In_Local_Area(Cell(coord.X / 256, coord.Y / 256), true);
}

bool MapClass::In_Area(const TRect<int32_t>& area, const Cell& cell, bool use_height)
{
    return Area_Test(area, cell, use_height);
}

bool MapClass::Rect_In_Local_Area(const TRect<int32_t>& rect, bool use_height)
{
    // The far corners are inclusive: a rectangle at X 4 with width 3 ends at 6.
    const int32_t right = rect.X + rect.Width - 1;
    const int32_t bottom = rect.Y + rect.Height - 1;
    return In_Local_Area(Cell(rect.X, rect.Y), use_height) && In_Local_Area(Cell(right, rect.Y), use_height) &&
           In_Local_Area(Cell(rect.X, bottom), use_height) && In_Local_Area(Cell(right, bottom), use_height);
}

void MapClass::Reset_Cell_Iterator()
{
    // The first cell of row 1, at the diamond's left corner; WalkRemaining counts the steps still
    // to take in the row after the current cell.
    WalkX = 1;
    WalkY = MapRect.Width;
    WalkRemaining = MapRect.Width - 1;
    WalkSlot = Slot_Of(WalkX, WalkY);
}

// Hands out the current cell and moves the walk on first. A position without a cell ends the walk
// and does not move it, so further calls go on answering null until the reset.
CellClass* MapClass::Next_Cell()
{
    if (!On_Grid(WalkX, WalkY) || WalkSlot >= Cells.Capacity) {
        return nullptr;
    }
    CellClass* cell = Cells.Items[WalkSlot];
    if (cell == nullptr) {
        return nullptr;
    }
    if (WalkRemaining > 0) {
        ++WalkX;
        --WalkY;
        --WalkRemaining;
        // One row of the grid up and one column right is -512 + 1 slots.
        WalkSlot -= GRID_SIDE - 1;
    } else {
        // Rows alternate W and W - 1 cells, each one further down.
        const int32_t x = WalkX;
        const int32_t y = WalkY;
        WalkX = y;
        WalkY = x;
        // The sum is the finished row's number less 1, so it is odd after an even row. With width
        // 10, row 1 ends at (10, 1) and row 2 starts at (2, 10) with 9 cells; row 2 ends at (10,
        // 2) and row 3 starts at (2, 11) with 10.
        if (((y - MapRect.Width + x - 1) & 1) != 0) {
            WalkY = x + 1;
            WalkRemaining = MapRect.Width - 1;
        } else {
            WalkX = y + 1;
            WalkRemaining = MapRect.Width - 2;
        }
        WalkSlot = Slot_Of(WalkX, WalkY);
    }
    return cell;
}

Cell MapClass::Local_Anchor() const
{
    // The first position of the local area's top row for flat ground: with a map width of 10 and a
    // local rectangle of (2, 2, 5, 4) it is (5, 10).
    return Cell(LocalRect.X + LocalRect.Y + 1, MapRect.Width - LocalRect.X + LocalRect.Y);
}

void MapClass::Reset_Local_Cell_Iterator()
{
    LocalWalkX = LocalRect.X + LocalRect.Y + 1;
    LocalWalkY = MapRect.Width - LocalRect.X + LocalRect.Y;
}

CellClass* MapClass::Next_Local_Cell()
{
    const int32_t w = MapRect.Width;
    const TRect<int32_t>& local = LocalRect;
    // Runs ten rows past the limit Area_Test sets for flat ground, because raised cells count
    // further up the area than they stand: a cell at level 10 still passes on the last of these
    // rows.
    while (LocalWalkX + LocalWalkY <= w + 2 * (local.Y + local.Height) + 12) {
        // The candidate is taken before the walk moves, so the place is already the next one when
        // the cell is returned.
        const Cell candidate(LocalWalkX, LocalWalkY);
        if (LocalWalkX - LocalWalkY < 2 * (local.X + local.Width) - w - 2) {
            ++LocalWalkX;
            --LocalWalkY;
        } else {
            // Rows alternate between the local width and one cell less. For the (2, 2, 5, 4)
            // rectangle on a map 10 wide, the first row runs from (5, 10) to (9, 6), the second
            // from (6, 10) to (9, 7), and the third starts at (6, 11).
            const bool odd = ((LocalWalkX - w + LocalWalkY - 1) & 1) != 0;
            const int32_t back = local.Width - (odd ? 2 : 1);
            LocalWalkX -= back;
            LocalWalkY += back;
            if (odd) {
                ++LocalWalkY;
            } else {
                ++LocalWalkX;
            }
        }
        if (In_Local_Area(candidate, true)) {
            return (*this)[candidate];
        }
    }
    return nullptr;
}

Point2D MapClass::Rect_Point_To_Cell(const Point2D& point) const
{
    const int32_t col = point.X;
    const int32_t row = point.Y;
    // With a map width of 10, column 3 of row 5 is cell (6, 9), whose sum less the width is the
    // row again.
    return Point2D(col + ((row + 1) >> 1), (row >> 1) + MapRect.Width - col);
}

Point2D MapClass::Local_Point_To_Cell(const Point2D& point) const
{
    return Rect_Point_To_Cell(Point2D(point.X + LocalRect.X, point.Y + LocalRect.Y));
}

Point2D MapClass::Cell_To_Rect_Point(const Point2D& cell) const
{
    const int32_t w = MapRect.Width;
    // The shift rounds down where division would round toward zero. For (6, 9) with width 10, -3
    // >> 1 is -2 and gives column 3; -3 / 2 would give 4. The added w & 1 makes up the half that w
    // / 2 drops for an odd width.
    return Point2D(((cell.X - cell.Y + (w & 1)) >> 1) + w / 2, cell.X + cell.Y - w);
}

Point2D MapClass::Cell_To_Local_Point(const Point2D& cell) const
{
    const Point2D point = Cell_To_Rect_Point(cell);
    return Point2D(point.X - LocalRect.X, point.Y - LocalRect.Y);
}

Cell MapClass::Rect_Cell_To_Cell(const Cell& point) const
{
    return Narrowed(Rect_Point_To_Cell(Point2D(point.X, point.Y)));
}

Cell MapClass::Local_Cell_To_Cell(const Cell& point) const
{
    return Narrowed(Local_Point_To_Cell(Point2D(point.X, point.Y)));
}

Cell MapClass::Cell_To_Rect_Cell(const Cell& cell) const
{
    return Narrowed(Cell_To_Rect_Point(Point2D(cell.X, cell.Y)));
}

Cell MapClass::Cell_To_Local_Cell(const Cell& cell) const
{
    return Narrowed(Cell_To_Local_Point(Point2D(cell.X, cell.Y)));
}

int32_t MapClass::Region_Index(const Cell& cell)
{
    // The 128 regions of a grid side have a border of one region around them, hence 130 a row and
    // the start at 131. Cell (10, 5) gives 130 + 2 + 131 = 263.
    return (cell.Y / 4) * 130 + cell.X / 4 + 131;
}

int32_t MapClass::Region_Value(const Cell& cell, const HouseClass* house)
{
    if (house == nullptr) {
        return 0;
    }
    const int32_t region = Region_Index(TheMap[cell]->MapCoords);
    return region >= 0 && region < HouseClass::REGION_COUNT ? house->RegionValues[region] : 0;
}

ObjectClass* MapClass::Nearest_Object(const Coordinate& coord)
{
    const Cell centre(coord.X / 256, coord.Y / 256);
    ObjectClass* nearest = nullptr;
    int32_t nearest_distance = 0;
    // The point's own cell comes first and a later object must be strictly nearer, so on a tie the
    // object found first stays.
    for (const Cell& offset : NearbyCells) {
        Cell position = centre;
        position += offset;
        if (!In_Map(position)) {
            continue;
        }
        for (ObjectClass* object = (*this)[position]->FirstObject; object != nullptr; object = object->Next) {
            if (MapRows.Hidden_From_Pick != nullptr && MapRows.Hidden_From_Pick(*object)) {
                continue;
            }
            int32_t distance = 0;
            if (object->Get_RTTI() == RTTI_BUILDING) {
                // A building is measured to the centre of the cell it was met on, and dropped at
                // once when that is out of reach.
                const Coordinate cell_centre(position.X * 256 + 128, position.Y * 256 + 128, 0);
                distance = (cell_centre - coord).Length();
                if (distance > NEAREST_REACH) {
                    continue;
                }
            } else {
                distance = (object->Center_Coord() - coord).Length();
            }
            if (distance >= 0 && (nearest == nullptr || distance < nearest_distance)) {
                nearest = object;
                nearest_distance = distance;
            }
        }
    }
    // For other objects the reach is tested only here: when the nearest is too far, so are the
    // rest.
    return nearest != nullptr && nearest_distance <= NEAREST_REACH ? nearest : nullptr;
}

CellClass* MapClass::Grid_Cell(const Cell& cell, int32_t step, bool keep)
{
    // A lattice finer than one cell is the cell itself.
    if (step <= 1) {
        return (*this)[cell];
    }
    const Cell anchor = Local_Anchor();
    int32_t x = cell.X;
    int32_t y = cell.Y;
    // The added multiple of step keeps the dividend positive, as % takes its sign: 5 - 8 with step
    // 4 would leave -3, while 23997 % 4 leaves 1.
    const int32_t rx = (anchor.X - x + step * 6000) % step;
    const int32_t ry = (anchor.Y - y + step * 6000) % step;
    if (rx > 0) {
        x += step - rx;
    }
    if (ry > 0) {
        y += step - ry;
    }
    const int32_t top = anchor.X + anchor.Y;
    const int32_t height = LocalRect.Height;
    // The area has 2 * height rows, so these limits cut it in thirds. With height 30 and step 6,
    // cells from row 20 on move back by 3 on both axes and cells from row 40 on by 5; the top
    // third stays.
    if (!keep && x + y >= top + (2 * height) / 3) {
        const int32_t back = (x + y < top + (4 * height) / 3 && step > 2) ? step / 2 : step - 1;
        x -= back;
        y -= back;
    }
    return (*this)[Cell(x, y)];
}

namespace {

// 1 when the span does not split evenly in three.
int32_t Uneven(int32_t span)
{
    return span % 3 != 0 ? 1 : 0;
}

}  // namespace

int32_t MapClass::Local_Sector(const Cell& cell) const
{
    const Cell anchor = Local_Anchor();
    const int32_t width = 2 * LocalRect.Width - 1;
    const int32_t height = 2 * LocalRect.Height - 1;
    const int32_t column_size = width / 3;
    const int32_t row_size = height / 3;
    // An area too small to cut is all one column or row.
    int32_t column = column_size != 0
                         ? (anchor.Y - anchor.X - Uneven(width) - cell.Y + cell.X) / column_size
                         : 0;
    int32_t row = row_size != 0 ? (cell.X + cell.Y - anchor.X - anchor.Y - Uneven(height)) / row_size : 0;
    // The far edge belongs to the last sector.
    if (column == 3) {
        column = 2;
    }
    if (row == 3) {
        row = 2;
    }
    return column + 3 * row + 1;
}

// Takes the offsets at which the sector's column and row begin and turns them back into X and Y;
// odd offsets are rounded up before X is halved. With anchor (5, 10) and a local size of 5 x 4,
// sector 5 has both offsets 3 and gives (9, 10), which Local_Sector numbers 5 again. `out` is also
// the return value.
Cell& MapClass::Local_Sector_Center(Cell& out, int32_t sector) const
{
    const Cell anchor = Local_Anchor();
    const int32_t width = 2 * LocalRect.Width - 1;
    const int32_t height = 2 * LocalRect.Height - 1;
    const int32_t a = ((sector - 1) % 3) * (width / 3) + Uneven(width);
    const int32_t b = ((sector - 1) / 3) * (height / 3) + Uneven(height);
    out = Cell(anchor.X + ((a + (a & 1)) + (b + (b & 1))) / 2, anchor.Y + (b - a) / 2);
    return out;
}

void Map_Redraw_Stamp()
{
    TheMap.Bump_Redraw_Stamp();
}

void Map_Mark_Footprint(Cell cell, const Cell* list, uint32_t flag, bool set)
{
    // The list must end with LIST_END; a null list marks nothing. An offset listed twice does no
    // harm, since setting or clearing the same bits again changes nothing.
    for (const Cell* offset = list; offset != nullptr && !(*offset == DisplayClass::LIST_END); ++offset) {
        Cell position = cell;
        position += *offset;
        // The null cell would keep the mark.
        if (!TheMap.In_Map(position) || !TheMap.Cell_Exists(position)) {
            continue;
        }
        CellClass* at = TheMap[position];
        at->Flags = set ? (at->Flags | flag) : (at->Flags & ~flag);
    }
}
