/*
 * Reshapes the map's ground through a temporary grid of corner heights. MapSmooth_Begin fills the
 * grid from the cells' levels and slopes, and marks the points that must not move. For each change
 * a caller picks corners, then MapSmooth_Step moves them and lets MapSmooth_Propagate drag
 * neighbours after them, with old heights logged so that a failed step can be reversed. The map
 * itself stays as it was until MapSmooth_Finish turns the heights back into levels, slopes and
 * tiles and frees the grid. Grid, origin and undo list are globals, so one session can run at a
 * time.
 */
#include "mapgen/map_smooth.h"

#include <new>

#include "app/globals.h"
#include "map/cell.h"
#include "map/generator/rmg_grid.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_sets.h"

SmoothPointStruct* SmoothGrid = nullptr;
int32_t SmoothGridX0 = 0;
int32_t SmoothGridY0 = 0;
int32_t SmoothGridWidth = 0;
int32_t SmoothGridHeight = 0;
DynamicVectorClass<UndoInfoStruct> MapSmooth_Undo_List;
int32_t MapSmooth_Undo_Limit = 1 << 24;

// Row 0 is flat, 1 to 4 raise one side, 5 to 8 one corner, 9 to 12 three corners, 13 to 16 reach
// two levels, and 17 and 18 raise opposite corners, repeated in 19 and 20. Begin reads any row to
// get heights, while Finish searches the rows to get a slope.
const int32_t SmoothSlopeCorners[21][4] = {
    {0, 0, 0, 0},     {0, 15, 15, 0},  {0, 0, 15, 15},  {15, 0, 0, 15},  {15, 15, 0, 0},   {0, 0, 15, 0},
    {0, 0, 0, 15},    {15, 0, 0, 0},   {0, 15, 0, 0},   {0, 15, 15, 15}, {15, 0, 15, 15},  {15, 15, 0, 15},
    {15, 15, 15, 0},  {0, 15, 30, 15}, {15, 0, 15, 30}, {30, 15, 0, 15}, {15, 30, 15, 0},  {0, 15, 0, 15},
    {15, 0, 15, 0},   {0, 15, 0, 15},  {15, 0, 15, 0},
};

namespace {

// Finish looks no further: the two-level rows and the repeats are never
// chosen.
constexpr int32_t LAST_CHOSEN_SLOPE = 18;

// Its constructor sets the growth step at start-up. It must stay below the list's definition, as
// objects in one source file are constructed in order of definition.
struct UndoListSetup {
    UndoListSetup() { MapSmooth_Undo_List.Set_Growth_Step(10); }
} undo_list_setup;

void Release_Grid()
{
    delete[] SmoothGrid;
    SmoothGrid = nullptr;
}

SmoothPointStruct* Point(int32_t i, int32_t j)
{
    // The null for a missing grid is what makes steps fail, and corner lookups fall back, when
    // Begin could not allocate.
    if (SmoothGrid == nullptr || i < 0 || j < 0 || i >= SmoothGridWidth || j >= SmoothGridHeight) {
        return nullptr;
    }
    return &SmoothGrid[j * SmoothGridWidth + i];
}

// The four corners of a cell in corner order, null where off the grid.
void Corners(const Cell& cell, SmoothPointStruct* (&out)[4])
{
    const int32_t i = cell.X - SmoothGridX0;
    const int32_t j = cell.Y - SmoothGridY0;
    // Corners run round the cell from its own (X, Y) point, in the same order as the columns of
    // SmoothSlopeCorners. Both must change together.
    out[0] = Point(i, j);
    out[1] = Point(i + 1, j);
    out[2] = Point(i + 1, j + 1);
    out[3] = Point(i, j + 1);
}

// Must be called before the height is overwritten. On false nothing was logged, so the caller has
// to give up without touching the point.
bool Record(int32_t x, int32_t y, int32_t height)
{
    if (MapSmooth_Undo_List.Count() >= MapSmooth_Undo_Limit) {
        return false;
    }
    return MapSmooth_Undo_List.Add(UndoInfoStruct{x, y, height});
}

CellClass* Cell_At(int32_t x, int32_t y)
{
    const Cell position(x, y);
    if (!RMG_In_Map(position)) {
        return nullptr;
    }
    // The cell table has rows of 512, so cell (3, 2) is entry 2 * 512 + 3 = 1027.
    CellClass* const cell = TheMap.Cells[(int32_t(position.Y) << 9) + position.X];
    return cell;
}

bool Changeable_At(int32_t x, int32_t y)
{
    const CellClass* const cell = Cell_At(x, y);
    // A place without a cell counts as changeable, so the map's border does not by itself fix the
    // points along it.
    return cell == nullptr || MapSmooth_Can_Change_Cell(*cell);
}

}  // namespace

bool MapSmooth_Can_Change_Cell(const CellClass& cell)
{
    if (!RMG_In_Map(cell.MapCoords) || cell.OverlayTypeIndex != -1 || cell.FirstObject != nullptr) {
        return false;
    }
    const RMGCell* const record = RMGCell_At(cell.MapCoords);
    if (record != nullptr && record->Reserved) {
        return false;
    }
    const int32_t tile = cell.IsoTileTypeIndex;
    // Tile numbers outside the tile table count as changeable ground; the test also keeps the
    // lookup below within the table.
    if (tile == CellClass::CLEAR_TILE || tile < 0 || tile >= IsoTileTypes.Count()) {
        return true;
    }
    return IsoTileTypes[tile] != nullptr && IsoTileTypes[tile]->Morphable;
}

void MapSmooth_Begin()
{
    Release_Grid();
    const TRect<int32_t>& bounds = TheMap.CellBounds;
    // A row of N cells has N + 1 corners, hence one more point each way.
    const int32_t width = bounds.Width + 1;
    const int32_t height = bounds.Height + 1;
    SmoothGridX0 = bounds.X;
    SmoothGridY0 = bounds.Y;
    // The sizes stay zero until the allocation has succeeded, so they never describe a grid that
    // is not there.
    SmoothGridWidth = 0;
    SmoothGridHeight = 0;
    if (width <= 0 || height <= 0) {
        return;
    }
    // The trailing parentheses zero the points; IsChanged is not set anywhere else in this method
    // and relies on that.
    SmoothGrid = new (std::nothrow) SmoothPointStruct[size_t(width) * size_t(height)]();
    if (SmoothGrid == nullptr) {
        return;
    }
    SmoothGridWidth = width;
    SmoothGridHeight = height;
    // The cells that share point (i, j) and the corner the point is of each.
    static constexpr int32_t SHARERS[4][3] = {{0, 0, 0}, {0, -1, 3}, {-1, -1, 2}, {-1, 0, 1}};
    for (int32_t j = 0; j < height; ++j) {
        for (int32_t i = 0; i < width; ++i) {
            SmoothPointStruct& point = SmoothGrid[j * width + i];
            const int32_t x = SmoothGridX0 + i;
            const int32_t y = SmoothGridY0 + j;
            const CellClass* source = nullptr;
            int32_t corner = 0;
            for (const auto& s : SHARERS) {
                // The first cell found supplies the height, the one at (x, y) being preferred.
                // Points on the far edges fall back to a neighbour, of which they are a different
                // corner.
                if ((source = Cell_At(x + s[0], y + s[1])) != nullptr) {
                    corner = s[2];
                    break;
                }
            }
            if (source == nullptr) {
                point.IsFixed = 1;
                continue;
            }
            const int32_t slope = source->SlopeType <= CellClass::LAST_SLOPE ? source->SlopeType : 0;
            // A cell of level 2 and slope 1 gives its corner 1 a height of 15 + 2 * 15 = 45.
            point.Height = SmoothSlopeCorners[slope][corner] + SMOOTH_LEVEL * source->Level;
            // Moving a point bends all four cells around it, so a single unchangeable one is
            // enough to fix it.
            point.IsFixed = !Changeable_At(x, y - 1) || !Changeable_At(x - 1, y - 1) || !Changeable_At(x - 1, y) ||
                            !Changeable_At(x, y);
        }
    }
}

int32_t MapSmooth_Cell_Level(const CellClass& cell)
{
    SmoothPointStruct* corners[4];
    Corners(cell.MapCoords, corners);
    int32_t lowest = 1000;
    for (const SmoothPointStruct* c : corners) {
        if (c == nullptr) {
            return cell.Level;
        }
        lowest = std::min(lowest, c->Height);
    }
    // The lowest corner decides the level: heights 30, 45, 45, 30 give 30 / 15 = 2.
    return MapSmooth_Can_Change_Cell(cell) ? lowest / SMOOTH_LEVEL : cell.Level;
}

int32_t MapSmooth_Pick_Corners(const CellClass& cell, int32_t direction)
{
    SmoothPointStruct* corners[4];
    Corners(cell.MapCoords, corners);
    int32_t lowest = 1000;
    int32_t highest = -1;
    for (const SmoothPointStruct* c : corners) {
        if (c == nullptr) {
            return 0;
        }
        lowest = std::min(lowest, c->Height);
        highest = std::max(highest, c->Height);
    }
    int32_t mask = 0;
    for (int32_t k = 0; k < 4; ++k) {
        const SmoothPointStruct& c = *corners[k];
        // A sloping cell is evened out before it moves as a whole. With heights 0, 15, 15, 0,
        // raising picks corners 0 and 3 (mask 9) and lowering picks 1 and 2 (mask 6); a flat cell
        // offers all four.
        const bool wanted = highest == lowest ? true : direction > 0 ? c.Height < highest : c.Height > lowest;
        if (wanted && !c.IsFixed) {
            mask |= 1 << k;
        }
    }
    // The mask is 0 when no wanted corner may move. MapSmooth_Step given 0 moves nothing and still
    // returns true.
    return mask;
}

// Works depth first: each neighbour more than a level away is pulled to exactly one level from the
// centre, then has its own neighbours checked. On false the heights are left half changed, and the
// caller has to run MapSmooth_Undo.
bool MapSmooth_Propagate(int32_t direction, int32_t x, int32_t y)
{
    const SmoothPointStruct* const centre = Point(x, y);
    if (centre == nullptr) {
        return false;
    }
    const int32_t h = centre->Height;
    static constexpr int32_t NEIGHBOURS[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                 {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    for (const auto& d : NEIGHBOURS) {
        const int32_t nx = x + d[0];
        const int32_t ny = y + d[1];
        SmoothPointStruct* const n = Point(nx, ny);
        // A moved point needs all eight neighbours on the grid, so the outermost ring of points
        // cannot be moved.
        if (n == nullptr) {
            return false;
        }
        const int32_t difference = n->Height - h;
        if (difference >= -SMOOTH_LEVEL && difference <= SMOOTH_LEVEL) {
            continue;
        }
        // Tested after the distance, so a fixed neighbour within a level is no obstacle.
        if (n->IsFixed) {
            return false;
        }
        int32_t target = 0;
        if (direction == 1 && difference < 0) {
            // After raising a point to 45, a neighbour at 15 differs by -30 and is lifted to 30;
            // its own neighbours are then measured against 30.
            target = h - SMOOTH_LEVEL;
        } else if (direction != 1 && difference > 0) {
            target = h + SMOOTH_LEVEL;
        } else {
            // Further away on the other side: the step did not make that.
            continue;
        }
        if (!Record(nx, ny, n->Height)) {
            return false;
        }
        n->Height = target;
        n->IsChanged = 1;
        if (!MapSmooth_Propagate(direction, nx, ny)) {
            return false;
        }
    }
    return true;
}

void MapSmooth_Undo()
{
    // A point may be logged more than once in a step. Going backwards writes its earliest height
    // last, which is the one from before the step.
    for (int32_t k = MapSmooth_Undo_List.Count() - 1; k >= 0; --k) {
        const UndoInfoStruct& undo = MapSmooth_Undo_List[k];
        if (SmoothPointStruct* const point = Point(undo.X, undo.Y)) {
            point->Height = undo.Height;
        }
    }
    MapSmooth_Undo_List.Clear();
}

bool MapSmooth_Step(int32_t direction, const Cell& cell, int32_t mask)
{
    // Emptying the log first limits an undo to the current step; earlier successful steps can no
    // longer be reversed.
    MapSmooth_Undo_List.Clear();
    const int32_t i = cell.X - SmoothGridX0;
    const int32_t j = cell.Y - SmoothGridY0;
    // Row order: corners 0, 1, then 3, 2.
    const struct {
        int32_t Bit;
        int32_t X;
        int32_t Y;
    } visits[4] = {{0, i, j}, {1, i + 1, j}, {3, i, j + 1}, {2, i + 1, j + 1}};
    bool good = true;
    for (const auto& v : visits) {
        if ((mask & (1 << v.Bit)) == 0) {
            continue;
        }
        SmoothPointStruct* const point = Point(v.X, v.Y);
        if (point == nullptr || point->IsFixed) {
            good = false;
            break;
        }
        const int32_t height = point->Height + SMOOTH_LEVEL * direction;
        // A corner that would leave the range keeps its height without failing the step: one at
        // 180 is not raised to 195, and the other corners still go on.
        if (height >= 0 && height <= SMOOTH_MAX_HEIGHT) {
            if (!Record(v.X, v.Y, point->Height)) {
                good = false;
                break;
            }
            point->Height = height;
        }
        point->IsChanged = 1;
        if (!MapSmooth_Propagate(direction, v.X, v.Y)) {
            good = false;
            break;
        }
    }
    if (!good) {
        MapSmooth_Undo();
    }
    return good;
}

bool MapSmooth_Finish()
{
    if (SmoothGrid != nullptr) {
        TheMap.Reset_Cell_Iterator();
        while (CellClass* const cell = TheMap.Next_Cell()) {
            SmoothPointStruct* corners[4];
            Corners(cell->MapCoords, corners);
            if (corners[0] == nullptr || corners[1] == nullptr || corners[2] == nullptr || corners[3] == nullptr) {
                continue;
            }
            if (!(corners[0]->IsChanged || corners[1]->IsChanged || corners[2]->IsChanged || corners[3]->IsChanged)) {
                continue;
            }
            int32_t lowest = 1000;
            int32_t highest = 0;
            for (const SmoothPointStruct* c : corners) {
                lowest = std::min(lowest, c->Height);
                highest = std::max(highest, c->Height);
            }
            // Cells spanning more than a level, such as existing two-level slopes, keep their
            // level, slope and tile.
            if (highest - lowest > SMOOTH_LEVEL || !MapSmooth_Can_Change_Cell(*cell)) {
                continue;
            }
            cell->Level = int8_t(lowest / SMOOTH_LEVEL);
            int32_t relative[4];
            for (int32_t k = 0; k < 4; ++k) {
                relative[k] = corners[k]->Height - lowest;
            }
            // Heights are multiples of 15, so within one level 15 corner patterns are possible,
            // and rows 0 to 12, 17 and 18 hold them all. Heights 30, 45, 45, 30 become 0, 15, 15,
            // 0, which is slope 1.
            for (int32_t slope = 0; slope <= LAST_CHOSEN_SLOPE; ++slope) {
                const int32_t* const row = SmoothSlopeCorners[slope];
                if (row[0] == relative[0] && row[1] == relative[1] && row[2] == relative[2] &&
                    row[3] == relative[3]) {
                    cell->SlopeType = uint8_t(slope);
                    // Ramp tiles follow the slope numbers from 1 on: slope 1 takes RampBase itself
                    // and slope 5 takes RampBase + 4.
                    cell->IsoTileTypeIndex = slope == 0 ? ClearTile : RampBase + slope - 1;
                    break;
                }
            }
        }
    }
    // Further steps need a new MapSmooth_Begin, since Point finds nothing from here on.
    Release_Grid();
    return true;
}
