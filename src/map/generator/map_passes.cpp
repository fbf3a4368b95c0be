/*
 * Shapes generated ground in two kinds of pass: one raises cells and lays cliff pieces along the
 * height steps, the other evens out the water and lays shore pieces around it. Both first repair
 * the ground over the whole map, then choose pieces from an eight-bit mask of each cell's
 * neighbours and lay them through Place_Brush_Tile. The shared RMG_Grid carries each position's
 * region value, eligibility and stored water mask between these steps. A conflict reported to a
 * walk ends the pass with false, and cells changed so far stay changed. The variants that take a
 * start cell repair everywhere but lay pieces only around the area connected to that cell.
 */
#include "map/generator/map_passes.h"

#include <cstdlib>
#include <vector>

#include "app/globals.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/generator/rmg_grid.h"
#include "map/generator/rmg_random.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_file.h"
#include "map/theater/tile_sets.h"

// Offset from the cell that needs a piece to the brush's top left, indexed by the piece number
// counted from 1.
const Cell CliffAnchors[CLIFF_PIECES + 1] = {
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
};

// Also indexed from 1, unlike the two tables below: piece 5 has its offset at [5] but its group
// and facing at [4]. For a cell at (10, 10) its {0, -2} puts the brush's top left at (10, 8).
const Cell ShoreAnchors[SHORE_PIECES + 1] = {
    {0, 0},                                      // unused
    {0, -1},  {0, -1},  {0, -1},  {0, -1},       // 1-4
    {0, -2},  {-1, -2}, {-1, -1}, {-1, -1},      // 5-8
    {-1, 0},  {-1, 0},  {-1, 0},  {-1, 0},       // 9-12
    {-2, -1}, {-2, 0},  {-1, 0},  {-1, 0},       // 13-16
    {0, 0},   {0, 0},   {0, 0},   {0, 0},  {0, 0},  // 17-21
    {-1, 0},                                     // 22
    {0, 0},   {0, 0},   {0, 0},   {0, 0},  {0, 0}, {0, 0},  // 23-28
    {0, -1},  {0, 0},   {0, -1},  {0, -1},       // 29-32
    {-1, -1}, {-1, -1}, {-1, 0},  {-1, 0},       // 33-36
    {0, 0},   {0, 0},   {0, -1},  {0, -1},  {0, 0}, {0, 0},  // 37-42
};

// Pieces with the same number are interchangeable variants, such as pieces 1 to 3.
// Place_Brush_Tile accepts a variant laid by another region instead of reporting a conflict.
const int8_t ShoreGroup[SHORE_PIECES] = {0,  0,  0,  1,  2,  3,  4,  4,  5,  5,  5,  6,  7,  8,
                                         9,  9,  10, 10, 10, 11, 12, 13, 14, 14, 15, 15, 15, 16,
                                         17, 18, 19, 19, 20, 20, 21, 21, 22, 22, 23, 23, 24, 25};

// Facings run round a circle from 0 to 7, so 7 and 0 are one step apart.
const int8_t ShoreFacing[SHORE_PIECES] = {4, 4, 4, 4, 4, 4, 3, 3, 2, 2, 2, 2, 2, 2, 1, 1, 0, 0, 0, 0, 0,
                                          0, 7, 7, 6, 6, 6, 6, 6, 6, 5, 5, 3, 3, 1, 1, 7, 7, 5, 5, 4, 4};

namespace {

// Water tiles in all, the first twelve (the ones stray water may be) and the
// first fourteen.
constexpr int32_t WATER_SET_TILES = 14;
constexpr int32_t STRAY_WATER_TILES = 12;

// The cell at a position, null where none is (the null cell is never
// handed out, so no pass writes it).
CellClass* Cell_Of(const Cell& position)
{
    CellClass** const slot = TheMap.Cell_Slot(position);
    return slot != nullptr ? *slot : nullptr;
}

CellClass* Neighbour(const CellClass* cell, int32_t direction)
{
    return Cell_Of(Cell_Plus(cell->MapCoords, AdjacentCellOffsets[direction]));
}

RMGCell& Record(const Cell& position)
{
    return RMGCell_Or_None(position);
}

bool Eligible(const CellClass* cell)
{
    return Record(cell->MapCoords).IsEligible;
}

// A position without a cell counts as having no higher neighbours, so callers can look past the
// map's edge.
int32_t Mask_At(MapClass& map, const Cell& position)
{
    CellClass* const cell = Cell_Of(position);
    return cell != nullptr ? map.Higher_Neighbours(cell) : 0;
}

int32_t Water_Mask_At(MapClass& map, const Cell& position, int32_t mode)
{
    CellClass* const cell = Cell_Of(position);
    return cell != nullptr ? map.Water_Neighbours(cell, mode) : 0;
}

bool Has(int32_t m, int32_t bits)
{
    return (m & bits) == bits;
}

bool Any(int32_t m, int32_t bits)
{
    return (m & bits) != 0;
}

bool In_Water_Set(int32_t tile, int32_t count)
{
    return In_Tile_Set(tile, WaterSet, count);
}

// Position 0 .. 41 of a shore piece, -1 for any other tile.
int32_t Shore_Place(int32_t tile)
{
    return MapClass::Is_Shore_Tile(tile) ? tile - ShorePieces : -1;
}

// A grid for the length of one pass when none exists; the pass frees the
// one it made and keeps one it found.
class PassGrid {
public:
    // Owned is dropped when the allocation fails, so the destructor frees only a grid that this
    // object really made.
    PassGrid() : Owned(RMG_Grid == nullptr)
    {
        if (Owned && !RMG_Grid_Alloc(TheMap.MapRect.Width + TheMap.MapRect.Height)) {
            Owned = false;
        }
    }
    ~PassGrid()
    {
        if (Owned) {
            RMG_Grid_Free();
        }
    }
    PassGrid(const PassGrid&) = delete;
    PassGrid& operator=(const PassGrid&) = delete;

private:
    bool Owned;
};

template <class F>
void Each_Record(F&& f)
{
    // Widened before multiplying, so the record count cannot overflow. Without a grid the loop
    // does nothing.
    const int64_t count = int64_t(RMG_Grid_Width) * RMG_Grid_Width;
    for (int64_t i = 0; RMG_Grid != nullptr && i < count; ++i) {
        f(RMG_Grid[i]);
    }
}

// Every cell of the whole-map walk while `step` answers true; the last
// answer (true for a map without cells).
template <class F>
bool Walk_While(F&& step)
{
    bool state = true;
    // The walk uses the map's own single iterator, so a step must not start another walk of the
    // map.
    TheMap.Reset_Cell_Iterator();
    while (CellClass* const cell = TheMap.Next_Cell()) {
        state = step(cell);
        if (!state) {
            break;
        }
    }
    return state;
}

// Whether the region fill must raise the cell (m its higher-neighbour mask).
bool Must_Raise(MapClass& map, const CellClass* cell, int32_t m)
{
    if (m == 0) {
        return false;
    }
    const Cell c = cell->MapCoords;
    if (Has(m, 0xA0) && Has(m, 0x11)) return true;
    // Finds a low strip two cells wide: this cell has higher ground on one side and the next cell
    // has it on the opposite side. The three lines below do the same for the other sides.
    if (Any(m, 0x20) && Any(Mask_At(map, Cell(c.X + 1, c.Y)), 0x02)) return true;
    if (Any(m, 0x02) && Any(Mask_At(map, Cell(c.X - 1, c.Y)), 0x20)) return true;
    if (Any(m, 0x08) && Any(Mask_At(map, Cell(c.X, c.Y - 1)), 0x80)) return true;
    if (Any(m, 0x80) && Any(Mask_At(map, Cell(c.X, c.Y + 1)), 0x08)) return true;
    // Two higher opposite corners raise the cell unless the sides between them on one flank are
    // both higher and the other flank is free. Mask 0x11 raises; 0x1B, which adds 0x0A, is an
    // ordinary inner corner and does not.
    if (Has(m, 0x11) && !((Has(m, 0x0A) && !Any(m, 0xE0)) || (Has(m, 0xA0) && !Any(m, 0x0E)))) return true;
    if (Has(m, 0x44) && !((Has(m, 0x28) && !Any(m, 0x83)) || (Has(m, 0x82) && !Any(m, 0x38)))) return true;
    // Each test wants a higher side and a higher corner across from it with the side between them
    // not higher: the first takes 0x24 but not 0x2C.
    if ((m & 0x2C) == 0x24 || (m & 0xA1) == 0x21 || (m & 0x1A) == 0x12 || (m & 0xC2) == 0x42 ||
        (m & 0x0B) == 0x09 || (m & 0x68) == 0x48 || (m & 0x86) == 0x84 || (m & 0xB0) == 0x90) {
        return true;
    }
    // Higher ground on two opposite sides: a trench one cell wide.
    return Has(m, 0x88) || Has(m, 0x22);
}

// One call of the region fill without its calls on the neighbours:
// 0 nothing to do, 1 raised (the neighbours follow), -1 a conflict.
int32_t Raise_Step(MapClass& map, CellClass* cell, int32_t region)
{
    if (!Must_Raise(map, cell, map.Higher_Neighbours(cell))) {
        return 0;
    }
    const int32_t v = RMGCell_Get_Value(cell->MapCoords);
    // A cell already claimed by another region is a conflict, except under region -1, which may
    // raise anything.
    if (v > 0 && v != region && region != -1) {
        return -1;
    }
    // Four levels is exactly the step Higher_Neighbours looks for, so the cell ends level with the
    // neighbours that caused this.
    cell->Level = int8_t(cell->Level + 4);
    RMGCell_Set_Value(cell->MapCoords, region);
    return 1;
}

// Whether the water fix must turn the clear cell to water (m its mode-0
// mask, above 0).
bool Must_Flood(MapClass& map, const CellClass* cell, int32_t m)
{
    const Cell c = cell->MapCoords;
    const auto at = [&](int32_t dx, int32_t dy) { return Water_Mask_At(map, Cell(c.X + dx, c.Y + dy), 0); };
    if (m == 0x0B || m == 0x1A) return true;
    // Two adjacent wet sides with both outer corners dry; the three lines below are the same shape
    // turned.
    if (Has(m, 0xA0) && !Any(m, 0x11)) return true;
    if (Has(m, 0x82) && !Any(m, 0x44)) return true;
    if (Has(m, 0x0A) && !Any(m, 0x11)) return true;
    if (Has(m, 0x28) && !Any(m, 0x44)) return true;
    // Water on this side and again beyond the next one or two cells floods a land strip two or
    // three cells wide. Strips one cell wide are caught by the last line.
    if (Any(m, 0x20) && (Any(at(1, 0), 0x02) || Any(at(2, 0), 0x02))) return true;
    if (Any(m, 0x02) && (Any(at(-1, 0), 0x20) || Any(at(-2, 0), 0x20))) return true;
    if (Any(m, 0x08) && (Any(at(0, -1), 0x80) || Any(at(0, -2), 0x80))) return true;
    if (Any(m, 0x80) && (Any(at(0, 1), 0x08) || Any(at(0, 2), 0x08))) return true;
    return Has(m, 0x88) || Has(m, 0x22);
}

// One call of the water fix without its calls on the neighbours: 0 nothing
// to do, 1 flooded, -1 a conflict.
int32_t Flood_Step(MapClass& map, CellClass* cell, int32_t region, bool force)
{
    // Stores the mask for any tile type. If one is stored already, Water_Neighbours merely hands
    // it back, so it must have been set to -1 for a fresh count.
    Record(cell->MapCoords).WaterMask = map.Water_Neighbours(cell, 2);
    const int32_t m = map.Water_Neighbours(cell, 0);
    if (m <= 0 || !Must_Flood(map, cell, m)) {
        return 0;
    }
    const int32_t v = RMGCell_Get_Value(cell->MapCoords);
    if (v > 0 && v != region && !force) {
        return -1;
    }
    cell->IsoTileSubIndex = 0;
    cell->IsoTileTypeIndex = WaterSet;
    // A forced fill records 0 instead of the region, so its cells stay unclaimed.
    RMGCell_Set_Value(cell->MapCoords, force ? 0 : region);
    return 1;
}

// The recursion "step the cell, then recurse on each of its eight
// neighbours in direction order when it changed" on an explicit stack, so
// a spread over the whole map takes no call depth. Each frame is a changed
// cell and the next direction to visit; `before` runs on a neighbour just
// before its step. The answer is the first step's.
template <class Step, class Before>
bool Spread(CellClass* start, Step&& step, Before&& before)
{
    const int32_t first = step(start);
    if (first <= 0) {
        return first == 0;
    }
    struct Frame {
        CellClass* Cell;
        int32_t Next;
    };
    std::vector<Frame> stack;
    stack.push_back({start, 0});
    while (!stack.empty()) {
        // This reference points into the vector, and a later push_back may move the frames, so it
        // must not be used after the position is worked out.
        Frame& top = stack.back();
        if (top.Next == 8) {
            stack.pop_back();
            continue;
        }
        const Cell position = Cell_Plus(top.Cell->MapCoords, AdjacentCellOffsets[top.Next++]);
        CellClass* const next = Cell_Of(position);
        if (next == nullptr || !before(position)) {
            continue;
        }
        // A conflict on a neighbour just ends the spread there; it is neither pushed nor reported
        // to the caller.
        if (step(next) > 0) {
            stack.push_back({next, 0});
        }
    }
    return true;
}

}  // namespace

// Sets a bit for each neighbour exactly four levels up that is not cliff-like; one eight levels up
// gives none. Cells that are not eligible answer 0, which keeps the cliff pass out of them.
int32_t MapClass::Higher_Neighbours(CellClass* cell)
{
    if (cell == nullptr || !In_Map(cell->MapCoords) || !Eligible(cell)) {
        return 0;
    }
    int32_t mask = 0;
    for (int32_t d = 0; d < 8; ++d) {
        const Cell position = Cell_Plus(cell->MapCoords, AdjacentCellOffsets[d]);
        const CellClass* const n = Cell_Of(position);
        if (n != nullptr && In_Map(position) && n->Level == cell->Level + 4 && !n->Is_Cliff_Like()) {
            mask |= Neighbour_Bit(d);
        }
    }
    return mask;
}

bool MapClass::Region_Fill(CellClass* cell, int32_t region)
{
    if (cell == nullptr) {
        return true;
    }
    return Spread(
        cell, [&](CellClass* c) { return Raise_Step(*this, c, region); }, [](const Cell&) { return true; });
}

bool MapClass::Place_Cliff_Tile(CellClass* cell, int32_t region)
{
    // Drawn before any test, so each call uses up one random number whatever the mask turns out to
    // be.
    const int32_t r = RMG_Random_Between(0, 5);
    const int32_t m = Higher_Neighbours(cell);
    const Cell c = cell->MapCoords;
    const auto M = [&](int32_t dx, int32_t dy) { return Mask_At(*this, Cell(c.X + dx, c.Y + dy)); };
    int32_t t = 0;
    // Pairs of adjacent higher sides come first, then single sides, then lone corners. The order
    // matters because a mask with a pair would also satisfy the single-side tests.
    if (Has(m, 0xA0)) {
        t = Any(M(0, 1), 0x20) || Any(M(1, 0), 0x80) ? 34 : 9 + r % 3;
    } else if (Has(m, 0x82)) {
        t = 39;
    } else if (Has(m, 0x0A)) {
        t = 33;
    } else if (Has(m, 0x28)) {
        t = 40;
    } else if (Any(m, 0x02)) {
        if (Any(m, 0x04) && !Any(m, 0x18) && !Has(M(0, 1), 0x0A)) {
            // For example, mask 0x06 with r = 4, where the cell at Y + 1 is not an inner corner,
            // gives piece 35 + 1 = 36, which is tile CliffSet + 35.
            t = 35 + r % 3;
        } else if (!Any(m, 0x0C) && !Any(M(1, 1), 0x02) && (r & 1) != 0) {
            t = 1;
        } else {
            t = 38;
        }
    } else if (Any(m, 0x20)) {
        t = Any(m, 0x10) && !Any(m, 0x0C) && !Has(M(0, 1), 0x28) ? 15 + r % 3 : 18;
    } else if (Any(m, 0x08)) {
        if (Any(m, 0x04) && !Any(m, 0x03) && !Has(M(1, 0), 0x0A)) {
            t = 23 + r % 3;
        } else if (!Any(m, 0x06) && !Any(M(1, 1), 0x08) && (r & 1) != 0) {
            t = 21;
        } else {
            t = 26;
        }
    } else if (Any(m, 0x80)) {
        t = Any(m, 0x01) && !Any(m, 0x06) && !Has(M(1, 0), 0x82) ? 5 + r % 3 : 8;
    } else if (Any(m, 0x01)) {
        t = 2;
    } else if (Any(m, 0x04)) {
        t = 29 + (r & 1);
    } else if (Any(m, 0x10)) {
        t = 22;
    } else if (Any(m, 0x40)) {
        t = 12 + r % 3;
    } else {
        return true;
    }
    const GeneratorBrush brush{CliffSet + t - 1, Cell_Plus(c, CliffAnchors[t])};
    bool keep_going = true;
    const bool ok = Place_Brush_Tile(brush, 0, 0, cell->Level, region, &keep_going, false);
    // A brush that could not be laid stops the walk only if it also reported a conflict.
    return ok || keep_going;
}

bool MapClass::Cliff_Pass(int32_t, int32_t region)
{
    PassGrid grid;
    Each_Record([](RMGCell& r) { r.IsEligible = true; });
    // All raising is finished before the first piece is laid, because the masks that choose the
    // pieces depend on the final levels.
    bool state = Walk_While([&](CellClass* cell) { return Region_Fill(cell, region); });
    if (state) {
        state = Walk_While([&](CellClass* cell) {
            // Sloped cells and cells that are no longer clear, such as those covered by an earlier
            // brush, are passed over and the walk goes on.
            return cell->SlopeType != 0 || !cell->Is_Clear_Tile() || Place_Cliff_Tile(cell, region);
        });
    }
    return state;
}

int32_t MapClass::Water_Neighbours(CellClass* cell, int32_t mode)
{
    if (cell == nullptr || !In_Map(cell->MapCoords)) {
        return 0;
    }
    // Mode 0 counts only for clear cells, mode 1 for cells outside the water set, and mode 2 for
    // any tile.
    if ((mode == 0 && !cell->Is_Clear_Tile()) || (mode == 1 && In_Water_Set(cell->IsoTileTypeIndex, WATER_SET_TILES))) {
        return 0;
    }
    const RMGCell& record = Record(cell->MapCoords);
    if (!record.IsEligible) {
        return 0;
    }
    // The stored mask is the same for all modes and is used until someone sets it back to -1.
    // Eligibility is tested before it, so a stored mask never brings back an excluded cell.
    if (record.WaterMask >= 0) {
        return record.WaterMask;
    }
    const bool water = cell->Is_Water_Set_Tile();
    int32_t mask = 0;
    for (int32_t d = 0; d < 8; ++d) {
        const CellClass* const n = Neighbour(cell, d);
        // Where there is no neighbour cell, the ground is taken to go on as it is here: a water
        // cell at the edge sees water outside, a land cell sees land.
        if (n != nullptr ? n->Is_Water_Set_Tile() : water) {
            mask |= Neighbour_Bit(d);
        }
    }
    return mask;
}

bool MapClass::Fix_Water(CellClass* cell, int32_t region, bool force)
{
    if (cell == nullptr) {
        return true;
    }
    return Spread(
        cell, [&](CellClass* c) { return Flood_Step(*this, c, region, force); },
        [this](const Cell& position) {
            if (!In_Map(position)) {
                return false;
            }
            // The neighbour that led here has just turned to water, so the mask stored for this
            // position is out of date.
            Record(position).WaterMask = -1;
            return true;
        });
}

void MapClass::Remove_Stray_Water(CellClass* cell, int32_t region, bool set_region)
{
    if (cell == nullptr || !In_Water_Set(cell->IsoTileTypeIndex, STRAY_WATER_TILES)) {
        return;
    }
    switch (Water_Neighbours(cell, 2)) {
    // Four of these are runs of five neighbours in a row around one corner, such as 0x1F; the
    // other four are the same runs with the middle bit clear, such as 0x1B. Water with any other
    // surroundings stays.
    case 0xC7: case 0x7C: case 0xF1: case 0x1F: case 0xC6: case 0x6C: case 0xB1: case 0x1B:
        break;
    default:
        return;
    }
    cell->IsoTileTypeIndex = CellClass::CLEAR_TILE;
    cell->IsoTileSubIndex = 0;
    if (set_region) {
        RMGCell_Set_Value(cell->MapCoords, region);
    }
    for (int32_t d = 0; d < 8; ++d) {
        const Cell position = Cell_Plus(cell->MapCoords, AdjacentCellOffsets[d]);
        CellClass* const n = Cell_Of(position);
        if (n == nullptr || !In_Map(position)) {
            continue;
        }
        RMGCell& record = Record(position);
        // Must be reset first, or Water_Neighbours would return the old mask. The new one lets
        // cells later in the walk see that this water is gone.
        record.WaterMask = -1;
        record.WaterMask = Water_Neighbours(n, 2);
    }
}

// Counts the cells of a straight shore from this one onwards, itself included, going one way only.
// It goes on while the next cell is dry and has water on the side `direction` names.
int32_t MapClass::Shore_Run_Length(CellClass* cell, int32_t direction)
{
    const int32_t across = direction == 2 || direction == 6 ? 4 : 2;
    const auto water = [](const Cell& position) {
        const CellClass* const c = Cell_Of(position);
        return c != nullptr && c->Is_Water_Set_Tile();
    };
    Cell a = Cell_Plus(cell->MapCoords, AdjacentCellOffsets[across]);
    Cell b = Cell_Plus(a, AdjacentCellOffsets[direction & 7]);
    int32_t n = 1;
    // A run ends at the map's edge at the latest: positions without a cell
    // are no water.
    while (!water(a) && water(b)) {
        ++n;
        a = Cell_Plus(a, AdjacentCellOffsets[across]);
        b = Cell_Plus(b, AdjacentCellOffsets[across]);
    }
    return n;
}

bool MapClass::Place_Shore_Tile(CellClass* cell, int32_t stage, int32_t region, bool force)
{
    const int32_t r = RMG_Random_Between(0, 5);
    // Stage 1 looks at clear cells only. Stage 2 also looks at cells that already hold shore
    // pieces, and handles just the corners where two adjacent sides are wet.
    const int32_t m = Water_Neighbours(cell, stage == 2 ? 1 : 0);
    if (m == 0) {
        return true;
    }
    int32_t t = 0;
    if (stage == 2) {
        if (Has(m, 0xA0)) {
            t = Has(m, 0x11) ? 23 + (r & 1) : Any(m, 0x01) ? 21 : 30;
        } else if (Has(m, 0x82)) {
            t = Has(m, 0x44) ? 15 + (r & 1) : Any(m, 0x04) ? 14 : 22;
        } else if (Has(m, 0x0A)) {
            t = Has(m, 0x11) ? 7 + (r & 1) : Any(m, 0x01) ? 13 : 6;
        } else if (Has(m, 0x28)) {
            t = Has(m, 0x44) ? 31 + (r & 1) : Any(m, 0x04) ? 5 : 29;
        } else {
            return true;
        }
    } else if (Any(m, 0x02)) {
        const bool odd = Shore_Run_Length(cell, 2) % 2 != 0;
        // With mask 0x06, a run of 2 and r = 4 this gives piece 9 + 1 = 10, whose offset {-1, 0}
        // puts the brush one cell to the left. A run of 3 would give piece 12.
        t = (odd && !Any(m, 0x80)) || !Any(m, 0x04) || Any(m, 0x18) ? 12 : 9 + r % 3;
    } else if (Any(m, 0x20)) {
        const bool odd = Shore_Run_Length(cell, 6) % 2 != 0;
        t = (odd && !Any(m, 0x80)) || !Any(m, 0x10) || Any(m, 0x0C) ? 28 : 25 + r % 3;
    } else if (Any(m, 0x08)) {
        const bool odd = Shore_Run_Length(cell, 4) % 2 != 0;
        t = odd || !Any(m, 0x04) || Any(m, 0x03) ? 4 : 1 + r % 3;
    } else if (Any(m, 0x80)) {
        const bool odd = Shore_Run_Length(cell, 0) % 2 != 0;
        t = odd || !Any(m, 0x01) || Any(m, 0x06) ? 20 : 17 + r % 3;
    } else if (Any(m, 0x01)) {
        t = 35 + (r & 1);
    } else if (Any(m, 0x04)) {
        t = 33 + (r & 1);
    } else if (Any(m, 0x10)) {
        t = 39 + (r & 1);
    } else if (Any(m, 0x40)) {
        t = 37 + (r & 1);
    } else {
        return true;
    }
    const GeneratorBrush brush{ShorePieces + t - 1, Cell_Plus(cell->MapCoords, ShoreAnchors[t])};
    // Besides clear tiles, stage 2 may overwrite any shore piece, so corners can replace what
    // stage 1 laid; stage 1 may overwrite only tile 0.
    const int32_t low = stage == 2 ? ShorePieces : 0;
    const int32_t high = stage == 2 ? ShorePieces + SHORE_PIECES - 1 : 0;
    bool keep_going = true;
    Place_Brush_Tile(brush, low, high, cell->Level, region, &keep_going, force);
    // The brush's own result is ignored: a piece that did not fit is no reason to stop, a conflict
    // is.
    return keep_going;
}

bool MapClass::Generator_Pass(int32_t region, bool force)
{
    PassGrid grid;
    // Masks left in a grid that was found rather than made would be taken as current, so all are
    // reset.
    Each_Record([](RMGCell& r) { r.WaterMask = -1; });
    bool state = Walk_While([&](CellClass* cell) { return Fix_Water(cell, region, force); });
    if (state) {
        Walk_While([&](CellClass* cell) {
            Remove_Stray_Water(cell, region, force);
            return true;
        });
    }
    // The stages are separate walks because stage 2 replaces pieces of stage 1 and so needs the
    // whole shore laid first.
    for (int32_t stage = 1; stage <= 2 && state; ++stage) {
        state = Walk_While([&](CellClass* cell) { return Place_Shore_Tile(cell, stage, region, force); });
    }
    return state;
}

// Lays the brush's sub-tiles cell by cell, and cells written before a stop stay written. False
// means the brush was not completed; `keep_going`, which may be null, is cleared only for a
// conflict that should end the pass.
bool MapClass::Place_Brush_Tile(const GeneratorBrush& brush, int32_t low, int32_t high, int32_t level, int32_t region,
                                bool* keep_going, bool force)
{
    bool ignored = true;
    bool& keep = keep_going != nullptr ? *keep_going : ignored;
    if (brush.Tile < 0 || brush.Tile >= IsoTileTypes.Count() || IsoTileTypes[brush.Tile] == nullptr) {
        return false;
    }
    IsometricTileTypeClass& type = *IsoTileTypes[brush.Tile];
    // A lazy type's size and sub-tiles come with its file.
    if (type.Get_RTTI() != RTTI_ISOTILETYPE || type.Get_Image() == nullptr || type.Width * type.Height <= 0) {
        return false;
    }
    // With the region set to 0 and each cell's value read as 0 below, a forced brush skips the
    // region conflicts; the facing test still applies.
    if (force) {
        region = 0;
    }
    const int32_t placed = Shore_Place(type.TileIndex);
    for (int32_t y = 0; y < type.Height; ++y) {
        for (int32_t x = 0; x < type.Width; ++x) {
            const Cell q(brush.TopLeft.X + x, brush.TopLeft.Y + y);
            const int32_t k = y * type.Width + x;
            CellClass* const cell = Cell_Of(q);
            if (cell == nullptr || !In_Map(q) || !type.Has_SubTile(k, true)) {
                continue;
            }
            const int32_t v = force ? 0 : RMGCell_Get_Value(q);
            const int32_t here = Shore_Place(cell->IsoTileTypeIndex);
            if (v == region) {
                if (here >= 0 && placed >= 0) {
                    const int32_t turn = std::abs(ShoreFacing[here] - ShoreFacing[placed]);
                    // Both facings lie within 0 to 7, so a difference of 3 to 5 means at least
                    // three steps apart on the circle: 0 against 4 is refused, 7 against 0 is
                    // allowed.
                    if (turn >= 3 && turn <= 5) {
                        keep = false;
                        return false;
                    }
                }
            } else if (v > 0 && region != -1) {
                if (cell->Is_Clear_Tile()) {
                    RMGCell_Set_Value(q, region);
                } else if (here >= 0 && placed >= 0 && ShoreGroup[here] == ShoreGroup[placed]) {
                    // The other region already has a variant of this piece here, so the brush
                    // counts as done and its remaining cells are left alone.
                    return true;
                } else {
                    keep = false;
                    return false;
                }
            } else if (cell->Is_Clear_Tile()) {
                RMGCell_Set_Value(q, region);
            } else if (region == -1) {
                // Region -1 skips unclaimed cells that are not clear instead of treating them as a
                // conflict.
                continue;
            } else {
                keep = false;
                return false;
            }
            const int32_t tile = cell->IsoTileTypeIndex;
            if (cell->Is_Clear_Tile() || (tile >= low && tile <= high)) {
                cell->IsoTileTypeIndex = type.TileIndex;
                cell->IsoTileSubIndex = uint8_t(k);
                cell->Level = int8_t(type.SubTile_Record(k)[TileFileView::HEIGHT] + level);
                continue;
            }
            // Shore and cliff pieces may not overlap, in either order, and that ends the pass. Any
            // other occupied tile only ends this brush.
            if ((cell->Is_Shore_Tile() && Is_Cliff_Tile(type.TileIndex, k)) ||
                (placed >= 0 && cell->Is_Cliff_Like())) {
                keep = false;
            }
            return false;
        }
    }
    return true;
}

// Collects the cells connected to the start, diagonals included, then makes them and a border of
// one cell eligible. The border is needed because shore and cliff pieces are chosen for cells
// beside the area as well.
void MapClass::Mark_Generator_Area(Cell start, bool water)
{
    Each_Record([](RMGCell& r) {
        r.IsEligible = false;
        r.IsReached = false;
    });
    DynamicVectorClass<Cell> open;
    open.Set_Growth_Step(1000);
    DynamicVectorClass<Cell> reached;
    reached.Set_Growth_Step(100);
    // The start is taken without testing its tile, so the cells around it become eligible even if
    // nothing connects to it.
    open.Add(start);
    reached.Add(start);
    if (In_Map(start)) {
        Record(start).IsReached = true;
    }
    const CellClass* const first = Cell_Of(start);
    const int32_t level = first != nullptr ? first->Level : 0;
    while (open.Count() > 0) {
        const Cell p = open[open.Count() - 1];
        open.Delete(open.Count() - 1);
        for (int32_t d = 0; d < 8; ++d) {
            const Cell n = Cell_Plus(p, AdjacentCellOffsets[d]);
            const CellClass* const cell = Cell_Of(n);
            if (cell == nullptr || !In_Map(n) || Record(n).IsReached) {
                continue;
            }
            const bool take =
                water ? cell->Is_Water_Or_Shore_Tile() : cell->Level == level && cell->Is_Clear_Tile();
            if (take) {
                open.Add(n);
                reached.Add(n);
                // Marked when added rather than when taken out, so no cell enters the list twice.
                Record(n).IsReached = true;
            }
        }
    }
    for (int32_t i = 0; i < reached.Count(); ++i) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                const Cell q(reached[i].X + dx, reached[i].Y + dy);
                if (In_Map(q)) {
                    Record(q).IsEligible = true;
                }
            }
        }
    }
}

bool MapClass::Generator_Pass_Near(Cell start)
{
    PassGrid grid;
    Each_Record([](RMGCell& r) {
        r.IsEligible = true;
        r.WaterMask = -1;
    });
    // Water is repaired over the whole map with every record eligible; only the shore stages below
    // are held to the marked area.
    bool state = Walk_While([&](CellClass* cell) { return Fix_Water(cell, 0, false); });
    if (state) {
        Walk_While([&](CellClass* cell) {
            Remove_Stray_Water(cell, 0, false);
            return true;
        });
    }
    Mark_Generator_Area(start, true);
    for (int32_t stage = 1; stage <= 2 && state; ++stage) {
        state = Walk_While([&](CellClass* cell) { return Place_Shore_Tile(cell, stage, 0, false); });
    }
    // The grid may belong to the caller and outlive this pass, so the limit on eligibility is
    // lifted again.
    Each_Record([](RMGCell& r) { r.IsEligible = true; });
    return state;
}

bool MapClass::Cliff_Pass_Near(Cell start)
{
    PassGrid grid;
    Each_Record([](RMGCell& r) { r.IsEligible = true; });
    bool state = Walk_While([&](CellClass* cell) { return Region_Fill(cell, 0); });
    // Marked after the raising, because the area is made of clear cells at the start cell's level,
    // and that level may just have changed.
    Mark_Generator_Area(start, false);
    if (state) {
        state = Walk_While([&](CellClass* cell) {
            return cell->SlopeType != 0 || !cell->Is_Clear_Tile() || Place_Cliff_Tile(cell, 0);
        });
    }
    Each_Record([](RMGCell& r) { r.IsEligible = true; });
    return state;
}
