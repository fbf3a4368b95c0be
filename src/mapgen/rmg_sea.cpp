/*
 * Floods the map with water, grows numbered land masses into it and dresses the result.
 * RMG_Seed_Water picks a seeder by map type; each seeder works out areas, sizes and starts and
 * calls RMG_Grow_Land repeatedly. They share the grid: a cell's value is the land mass that owns
 * it (0 for none), its mark the land mass that last queued it. WaterBodies is the number for the
 * next land mass, so it starts at 1. RMG_Finish_Water and RMG_Prepare_Land work on tiles that are
 * already laid.
 */
#include "mapgen/rmg_sea.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "foundation/binary_heap.h"
#include "foundation/fast_math.h"
#include "foundation/map_constants.h"
#include "foundation/vector.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/generator/rmg_grid.h"
#include "map/generator/rmg_random.h"
#include "map/map.h"
#include "map/theater/tile_sets.h"
#include "mapgen/map_region.h"
#include "mapgen/rmg_bodies.h"
#include "mapgen/rmg_settings.h"
#include "mapgen/rmg_stamp.h"

const TRect<int32_t> RMG_No_Area(0, 0, 0, 0);

namespace {

constexpr int32_t ORTHOGONAL[4] = {0, 2, 4, 6};
constexpr int32_t SMALLEST_LAND = 400;
constexpr int32_t START_ATTEMPTS = 200;
// Start value of the nearest-cell searches, which compare with a strict less-than, so a cell this
// far away or farther is not picked.
constexpr int32_t NO_DISTANCE = 50000;

bool Is_No_Area(const TRect<int32_t>& area)
{
    return area.X == 0 && area.Y == 0 && area.Width == 0 && area.Height == 0;
}

Cell Step(const Cell& cell, int32_t direction)
{
    return Cell_Plus(cell, AdjacentCellOffsets[direction]);
}

bool Plain_Water(const CellClass* cell)
{
    return cell != nullptr && cell->IsoTileTypeIndex == WaterSet && cell->IsoTileSubIndex == 0;
}

// The walk uses the one iterator inside TheMap, so the callback must not start a second walk: that
// would rewind this one.
template <class F>
void Each_Cell(F&& f)
{
    TheMap.Reset_Cell_Iterator();
    while (CellClass* const cell = TheMap.Next_Cell()) {
        f(*cell);
    }
}

template <class F>
void Each_Record(F&& f)
{
    // The grid is a square of RMG_Grid_Width records a side. The product is taken in 64 bits, and
    // without a grid the callback is not called.
    const int64_t count = RMG_Grid != nullptr ? int64_t(RMG_Grid_Width) * RMG_Grid_Width : 0;
    for (int64_t i = 0; i < count; ++i) {
        f(RMG_Grid[i]);
    }
}

void Set_Zones(int32_t value)
{
    Each_Cell([value](CellClass& cell) { RMGCell_Set_Mark(cell.MapCoords, value); });
}

int32_t Map_W()
{
    return TheMap.MapRect.Width;
}

int32_t Map_H()
{
    return TheMap.MapRect.Height;
}

// An area less than a cell wide or high holds no land.
bool Empty_Area(const TRect<int32_t>& area)
{
    return !Is_No_Area(area) && (area.Width < 1 || area.Height < 1);
}

}  // namespace

// Works out a near-square layout and thins random rows down to the count. For 5, s is 2, so there
// are 3 columns, and 2 rows suffice because 3 * 2 >= 5; the one surplus item is taken from a
// random row, leaving rows of 3 and 2. For 7, 3 rows are needed and two of them drop to 2 items.
void RMG_Split_Area(std::vector<TRect<int32_t>>& out, int32_t count, const TRect<int32_t>& area)
{
    if (count < 1) {
        return;
    }
    const int32_t s = int32_t(Fast_Sqrt(double(count)));
    const int32_t columns = s * s == count ? s : s + 1;
    const int32_t rows = columns * s >= count ? s : columns;
    int32_t item_w = area.Width / columns;
    int32_t item_h = area.Height / columns;
    int32_t step_x = 0, step_y = 0, row_x = 0, row_y = 0;
    // Half the time the layout is turned on its side: the rows then run down the area and the
    // steps and item sizes swap roles.
    const bool vertical = RMG_Random_Unit() < 0.5;
    if (vertical) {
        item_w = area.Width / rows;
        step_y = item_h;
        row_x = area.Width / rows;
    } else {
        item_h = area.Height / rows;
        step_x = item_w;
        row_y = area.Height / rows;
    }
    std::vector<int32_t> items(size_t(rows), columns);
    std::vector<int32_t> left;
    for (int32_t r = 0; r < rows; ++r) {
        left.push_back(r);
    }
    for (int32_t surplus = rows * columns - count; surplus > 0 && !left.empty(); --surplus) {
        const int32_t k = RMG_Random_Between(0, int32_t(left.size()) - 1);
        items[size_t(left[size_t(k)])] = s;
        // A row leaves the draw once shortened, so no row loses more than one item.
        left.erase(left.begin() + k);
    }
    int32_t x = area.X, y = area.Y;
    for (int32_t r = 0; r < rows; ++r) {
        if (items[size_t(r)] < columns) {
            if (step_x != 0) {
                x += item_w / 2;
            } else {
                y += item_h / 2;
            }
        }
        for (int32_t i = 0; i < items[size_t(r)]; ++i) {
            // The inset keeps neighbouring areas 4 apart. An item 4 or less wide or high comes out
            // empty, and RMG_Grow_Land answers 0 for it.
            out.emplace_back(x + 2, y + 2, item_w - 4, item_h - 4);
            x += step_x;
            y += step_y;
        }
        x += row_x;
        y += row_y;
        // The next row begins at the area's edge again, which also undoes the half-item shift of a
        // short row.
        if (step_x != 0) {
            x = area.X;
        } else {
            y = area.Y;
        }
    }
}

// The plain form compares the cell's own X and Y with the rectangle; the ellipse form reads the
// rectangle in map rectangle points. inv_a2 and inv_b2 are one over the squared half width and
// half height. A cell exactly on the ellipse is outside.
bool RMG_In_Area(const Cell& cell, const TRect<int32_t>& area, bool ellipse, double inv_a2, double inv_b2)
{
    if (Is_No_Area(area)) {
        return true;
    }
    if (!ellipse) {
        return area.X <= cell.X && cell.X < area.X + area.Width && area.Y <= cell.Y && cell.Y < area.Y + area.Height;
    }
    // Turns the cell back into twice its map rectangle point, relative to the area's corner. With
    // W = 100, point (10, 20) is cell (31, 110): 31 - 110 + 100 - 1 = 20 and 31 + 110 - 100 - 1 =
    // 40.
    const double u = double(cell.X - 2 * area.X - cell.Y + Map_W() - 1);
    const double v = double(cell.X - 2 * area.Y - Map_W() + cell.Y - 1);
    const double du = u / 2 - double(area.Width) / 2;
    const double dv = v / 2 - double(area.Height) / 2;
    return du * du * inv_a2 + dv * dv * inv_b2 < 1.0;
}

// Cost of taking cell b with the growth point at a. With an area, the distance is weighted by the
// direction in which b lies from the centre, so that land stretches along the longer side. For an
// area of 100 by 50, kx is 1 and ky is 2.4: a cell at reach 10 costs 10 when it lies straight
// along x from the centre and 24 straight along y.
float RMG_Land_Cost(const Cell& a, const Cell& b, const TRect<int32_t>& area, const Cell& centre, float kx, float ky)
{
    if (Is_No_Area(area)) {
        const double dx = double(a.X) - double(b.X);
        const double dy = double(a.Y) - double(b.Y);
        return float(Fast_Sqrt(dx * dx + dy * dy));
    }
    const int32_t dx = std::abs(((b.X - b.Y) >> 1) - ((centre.X - centre.Y) >> 1));
    const int32_t dy = std::abs(((b.X + b.Y) >> 1) - ((centre.X + centre.Y) >> 1));
    // At the centre there is no direction, and the division by d below would be by zero.
    if (dx == 0 && dy == 0) {
        return 0.0f;
    }
    const double d = Fast_Sqrt(double(dx) * dx + double(dy) * dy);
    const int32_t reach = std::max(std::abs(a.X - b.X), std::abs(a.Y - b.Y));
    return float(double(reach) * (kx * dx / d + ky * dy / d));
}

// Grows by best-first search: the cheapest queued cell becomes land and queues its free orthogonal
// neighbours, priced by their distance from a point that wanders at random. Roughness scales that
// wandering. The directed form prices with RMG_Land_Cost; the other adds up to 5 of random noise
// to the plain distance, which frays the coast.
int32_t RMG_Grow_Land(RMGSettingsClass& g, int32_t size, const TRect<int32_t>& area, const Cell& start_at,
                      bool ellipse, const Cell& centre, double roughness, bool directed)
{
    if (Empty_Area(area)) {
        return 0;
    }
    // Small requests are raised, so a caller asking for 120 cells gets a land mass of 400 or more,
    // if there is room.
    size = std::max(size, SMALLEST_LAND);
    // Each land cell queues at most four neighbours, so 400 cells need at most 1 + 4 * 400 = 1601
    // nodes, well inside the 3202 reserved.
    const int32_t capacity = std::max(8 * size + 2, 100);
    const int32_t body = g.WaterBodies;

    Cell start = start_at;
    if (start == Cell(0, 0)) {
        for (int32_t attempts = 0;;) {
            const int32_t x = RMG_Random_Between(0, Map_W() - 1);
            const int32_t y = RMG_Random_Between(0, Map_H() - 1);
            const Cell c(x + y + 1, Map_W() - x + y);
            // The last attempt gives up before its cell is tested, so 199 cells are tried. Nothing
            // has been marked yet, so there is nothing to undo.
            if (++attempts >= START_ATTEMPTS) {
                return 0;
            }
            const CellClass* const cell = RMG_Map_Cell(c);
            if (RMG_Grid != nullptr && RMGCell_Get_Value(c) == 0 && cell != nullptr && cell->Is_Water_Or_Shore_Tile()) {
                start = c;
                break;
            }
        }
    }

    float kx = 0.0f, ky = 0.0f;
    double inv_a2 = 0.0, inv_b2 = 0.0;
    if (!Is_No_Area(area)) {
        // The shorter side gets the higher weight. Empty_Area has already turned away sides below
        // 1, so these divisions are sound; with no area all four values stay 0 and go unused.
        if (area.Width > area.Height) {
            kx = 1.0f;
            ky = float(1.2 * area.Width / area.Height);
        } else {
            ky = 1.0f;
            kx = float(1.2 * area.Height / area.Width);
        }
        inv_a2 = 1.0 / ((area.Width / 2.0) * (area.Width / 2.0));
        inv_b2 = 1.0 / ((area.Height / 2.0) * (area.Height / 2.0));
    }

    // The heap holds pointers into this vector, so it is sized once and must not grow while the
    // heap is in use.
    std::vector<RMGGrowNode> nodes(static_cast<size_t>(capacity));
    int32_t used = 0;
    BinaryHeapClass<RMGGrowNode> heap(capacity);
    double drift_x = start.X, drift_y = start.Y;
    nodes[0] = RMGGrowNode{start, 0.0f};
    used = 1;
    // A cell is marked when queued, not when it becomes land, so it enters the heap only once.
    RMGCell_Set_Mark(start, body);
    heap.Insert(&nodes[0]);

    const auto make_land = [body](const Cell& c) {
        RMGCell_Set_Value(c, body);
        if (CellClass* const cell = RMG_Map_Cell(c)) {
            cell->IsoTileTypeIndex = 0;
        }
    };

    int32_t made = 0;
    RMGGrowNode* current = heap.Pop();
    while (current != nullptr && made < size) {
        make_land(current->Position);
        for (const int32_t d : ORTHOGONAL) {
            const Cell n = Step(current->Position, d);
            const CellClass* const cell = RMG_Map_Cell(n);
            if (cell == nullptr || !RMG_In_Map(n) || RMGCell_Get_Value(n) != 0 || RMGCell_Get_Mark(n) == body ||
                !cell->Is_Water_Or_Shore_Tile() || used >= capacity || !RMG_In_Area(n, area, ellipse, inv_a2, inv_b2)) {
                continue;
            }
            RMGGrowNode& node = nodes[size_t(used++)];
            node.Position = n;
            const Cell r(int32_t(drift_x + 0.5), int32_t(drift_y + 0.5));
            if (directed) {
                node.Key = RMG_Land_Cost(r, n, area, centre, kx, ky);
            } else {
                const double dx = double(n.X) - r.X;
                const double dy = double(n.Y) - r.Y;
                node.Key = float(Fast_Sqrt(dx * dx + dy * dy) + 5.0 * RMG_Random_Unit());
            }
            RMGCell_Set_Mark(n, body);
            heap.Insert(&node);
        }
        drift_x += RMG_Gaussian() * roughness;
        drift_y += RMG_Gaussian() * roughness;
        ++made;
        current = heap.Pop();
    }
    // The cells still queued when the size is reached become land too, closing the gaps along the
    // rim. They count in the result, which is why it can exceed the size asked for.
    for (; current != nullptr; current = heap.Pop()) {
        ++made;
        const CellClass* const cell = RMG_Map_Cell(current->Position);
        if (RMGCell_Get_Value(current->Position) == 0 && cell != nullptr && cell->Is_Water_Or_Shore_Tile()) {
            make_land(current->Position);
        }
    }

    // This pass is a trial of whether shores fit round the land mass. Its shore pieces are cleared
    // on success and failure alike, and RMG_Seed_Water runs the pass again once all land is in
    // place.
    const bool ok = TheMap.Generator_Pass(body, true);
    RMG_Clear_Shore_Pieces();
    if (ok) {
        // The number is used up only on success; after a failure the caller decides whether to
        // move on to a new one.
        ++g.WaterBodies;
        return made;
    }
    // Undoes only cells owned by this land mass. Their marks are left as they are, so searches for
    // an unmarked start pass over the failed patch.
    Each_Cell([&](CellClass& cell) {
        RMGCell* const record = RMGCell_At(cell.MapCoords);
        if (record == nullptr || record->Region != body) {
            return;
        }
        record->Region = 0;
        record->Visited = false;
        cell.IsoTileTypeIndex = WaterSet;
        cell.IsoTileSubIndex = 0;
        cell.Level = int8_t(g.BaseLevel);
    });
    return 0;
}

void RMG_Seed_Islands(RMGSettingsClass& g)
{
    g.WaterBodies = 1;
    // There are more areas than players: 4 players give 5 or 6 areas, 8 players 9 to 12.
    const int32_t extra = RMG_Random_Between(1, std::max(2, g.NumPlayers / 2));
    std::vector<TRect<int32_t>> areas;
    RMG_Split_Area(areas, g.NumPlayers + extra, TheMap.LocalRect);
    Set_Zones(0);
    for (const TRect<int32_t>& a : areas) {
        // A rectangle of w by h map points covers about 2 * w * h cells. An area of 40 by 30 has
        // 2400, so the land mass aims for 1080 to 1200 of them.
        const int32_t size = int32_t((0.45 + 0.05 * RMG_Random_Unit()) * (2.0 * a.Width * a.Height));
        const Cell centre(a.X + a.Y + a.Width / 2 + a.Height / 2 + 1, a.Y - a.X + a.Height / 2 - a.Width / 2 + Map_W());
        for (int32_t tries = 0; tries < 10; ++tries) {
            if (RMG_Grow_Land(g, size, a, centre, true, centre, 0.25, false) != 0) {
                break;
            }
            // The failed try left its marks under the old number, and the grower skips neighbours
            // that carry the current one. Without a new number the next try from the same centre
            // could not spread.
            ++g.WaterBodies;
        }
    }
}

namespace {

// The cell with Zone 0 nearest to `centre` by |dX| + |dY| over the map
// walk (the first of equals); (0, 0) for none.
Cell Nearest_Free(const Cell& centre)
{
    Cell best;
    int32_t best_distance = NO_DISTANCE;
    Each_Cell([&](CellClass& cell) {
        const Cell c = cell.MapCoords;
        if (RMGCell_Get_Mark(c) != 0) {
            return;
        }
        const int32_t distance = std::abs(c.X - centre.X) + std::abs(c.Y - centre.Y);
        if (distance < best_distance) {
            best_distance = distance;
            best = c;
        }
    });
    return best;
}

}  // namespace

// Builds one continent out of many joined pieces, each started at the unmarked cell nearest the
// map's centre, so that the land stays compact. The share of land falls from 0.5 at WaterAmount 0
// to 0.45 at 100.
void RMG_Seed_Continent(RMGSettingsClass& g)
{
    g.WaterBodies = 1;
    const int32_t cells = Map_Grid_Size();
    const double share = 0.45 + 0.05 * (1.0 - g.WaterAmount * 0.01);
    // Limits one piece to 3% of the land wanted. With 40000 cells and WaterAmount 50 the share is
    // 0.475 and a piece about 570 cells.
    const int32_t max_chunk = int32_t(cells * 0.03 * share);
    const int32_t m = Map_W() / 2 + Map_H() / 2;
    const Cell map_centre(m + 1, m);
    Set_Zones(0);
    const TRect<int32_t>& local = TheMap.LocalRect;
    const TRect<int32_t> area(local.X + 1, local.Y + 1, local.Width - 2, local.Height - 2);
    Cell start = map_centre;
    int32_t made = 0;
    double done = 0.0;
    // Failed pieces add nothing to the share, so the number of tries is what ends the loop on a
    // map where land will not fit.
    for (int32_t tries = 0; tries < 100 && cells > 0;) {
        const int32_t chunk = std::min(int32_t((share - done) * cells), max_chunk);
        made += RMG_Grow_Land(g, chunk, area, start, true, map_centre, 0.75, true);
        ++tries;
        done = double(made) / cells;
        // When no cell is unmarked this is (0, 0), which the grower takes as a request for a
        // random start.
        start = Nearest_Free(map_centre);
        if (done >= share) {
            break;
        }
    }
}

// Works like RMG_Seed_Continent, but once in each half of the local rectangle. Each half aims for
// 0.15 to 0.2 of the whole map, so the two together make 0.3 to 0.4 of it land.
void RMG_Seed_Team_Continents(RMGSettingsClass& g)
{
    g.WaterBodies = 1;
    const int32_t cells = Map_Grid_Size();
    const double share = 0.15 + 0.05 * (1.0 - g.WaterAmount * 0.01);
    const int32_t max_chunk = int32_t(cells * 0.06 * share);
    Set_Zones(0);
    const TRect<int32_t>& l = TheMap.LocalRect;
    TRect<int32_t> areas[2];
    if (RMG_Random_Unit() < 0.5) {
        // Leaves a strip of water between the halves: a width of 100 gives columns 0 to 48 and 51
        // to 99.
        const int32_t half = l.Width / 2;
        areas[0] = TRect<int32_t>(l.X, l.Y, half - 1, l.Height);
        areas[1] = TRect<int32_t>(l.X + half + 1, l.Y, half - 1, l.Height);
    } else {
        const int32_t half = l.Height / 2;
        areas[0] = TRect<int32_t>(l.X, l.Y, l.Width, half - 1);
        areas[1] = TRect<int32_t>(l.X, l.Y + half + 1, l.Width, half - 1);
    }
    // Counted across both halves, so the limit of 100 tries is shared between them.
    int32_t tries = 0;
    for (const TRect<int32_t>& a : areas) {
        const Cell centre(a.Width / 2 + a.Height / 2 + a.X + a.Y + 1, a.Height / 2 - a.Width / 2 - a.X + Map_W() + a.Y);
        Cell start = centre;
        int32_t made = 0;
        double done = 0.0;
        // An empty half grows nothing (the grower answers 0 at once).
        const bool empty = a.Width < 1 || a.Height < 1;
        double wx = 1.0, wy = 1.0, inv_a2 = 0.0, inv_b2 = 0.0;
        if (!empty) {
            if (a.Height > a.Width) {
                wx = 1.2 * a.Height / a.Width;
            } else {
                wy = 1.2 * a.Width / a.Height;
            }
            inv_a2 = 1.0 / ((a.Width / 2.0) * (a.Width / 2.0));
            inv_b2 = 1.0 / ((a.Height / 2.0) * (a.Height / 2.0));
        }
        while (done < share && tries < 100 && cells > 0) {
            const int32_t chunk = std::min(int32_t((share - done) * cells), max_chunk);
            made += RMG_Grow_Land(g, chunk, a, start, true, centre, 0.75, true);
            ++tries;
            done = double(made) / cells;
            int32_t best_distance = NO_DISTANCE;
            start = Cell();
            Each_Record([&](const RMGCell& r) {
                const int32_t sum = r.X + r.Y;
                const int32_t diff = r.X - r.Y;
                // For a map rectangle point (x, y), X + Y is W + 2y + 1 and X - Y is 2x + 1 - W,
                // so these four bounds box the half in cheaply before the ellipse test. The upper
                // bounds reach one point past the far edge; the ellipse test cuts that off.
                if (sum < Map_W() + 2 * a.Y + 1 || sum > Map_W() + 2 * a.Y + 2 * a.Height + 3 ||
                    diff < 2 * a.X - Map_W() + 1 || diff > 2 * a.X + 2 * a.Width + 3 - Map_W() || r.Zone != 0 ||
                    !RMG_In_Area(Cell(r.X, r.Y), a, true, inv_a2, inv_b2)) {
                    return;
                }
                const int32_t distance = int32_t(std::abs(r.Y - centre.Y) * wy + std::abs(r.X - centre.X) * wx);
                if (distance < best_distance) {
                    best_distance = distance;
                    start = Cell(r.X, r.Y);
                }
            });
        }
    }
}

void RMG_Green_Shores()
{
    Each_Cell([](CellClass& cell) {
        if (!cell.Is_Shore_Tile()) {
            return;
        }
        for (const int32_t d : ORTHOGONAL) {
            CellClass* const n = RMG_Map_Cell(Step(cell.MapCoords, d));
            // Only clear tiles turn green, so water and other shore pieces next to the shore keep
            // their tiles.
            if (n != nullptr && n->Is_Clear_Tile()) {
                n->IsoTileTypeIndex = GreenTile;
                n->IsoTileSubIndex = 0;
            }
        }
    });
}

void RMG_Clear_Shore_Pieces()
{
    Each_Cell([](CellClass& cell) {
        if (cell.Is_Shore_Tile()) {
            cell.IsoTileTypeIndex = 0;
            cell.IsoTileSubIndex = 0;
        }
    });
}

// The order matters: land grows only into water, so the flood comes first; the final shore pass
// needs all land in place; and the greening looks for the shore pieces that pass has laid.
void RMG_Seed_Water(RMGSettingsClass& g)
{
    Each_Cell([](CellClass& cell) { cell.IsoTileTypeIndex = WaterSet; });
    switch (g.MapType) {
    case 0:
        RMG_Seed_Islands(g);
        break;
    case 1:
        RMG_Seed_Continent(g);
        break;
    case 2:
        RMG_Seed_Team_Continents(g);
        break;
    // Other map types grow no land here and stay flooded.
    default:
        break;
    }
    // A lone water cell between four clear cells is land.
    Each_Cell([](CellClass& cell) {
        if (cell.IsoTileTypeIndex != WaterSet) {
            return;
        }
        for (const int32_t d : ORTHOGONAL) {
            const CellClass* const n = RMG_Map_Cell(Step(cell.MapCoords, d));
            // A missing neighbour counts as not clear, so a lone water cell at the map's edge
            // stays water.
            if (n == nullptr || !n->Is_Clear_Tile()) {
                return;
            }
        }
        cell.IsoTileTypeIndex = 0;
    });
    TheMap.Generator_Pass(0, false);
    RMG_Reset_Regions();
    RMG_Green_Shores();
}

void RMG_Finish_Water(RMGSettingsClass&)
{
    Each_Cell([](CellClass& cell) {
        if (!Plain_Water(&cell)) {
            return;
        }
        const Cell c = cell.MapCoords;
        // A block needs this cell and its neighbours in directions 2, 3 and 4 to be plain water
        // still, so cells already given another tile are not built over.
        if (Plain_Water(RMG_Map_Cell(Step(c, 2))) && Plain_Water(RMG_Map_Cell(Step(c, 4))) &&
            Plain_Water(RMG_Map_Cell(Step(c, 3)))) {
            // One time in ten a place fit for a block gets a single tile instead, which breaks up
            // the pattern.
            if (RMG_Random_Between(1, 10) != 1) {
                const int32_t m = RMG_Random_Between(0, 241);
                // Draws 0 to 239 spread evenly over tiles 0 to 5; 240 gives tile 7 and 241 tile 6,
                // each a rare 1 in 242.
                const int32_t index = m < 240 ? m / 40 : m == 240 ? 7 : 6;
                RMG_Stamp_Tile(WaterSet + index, c, RMGCell_Get_Value(c), -1);
                return;
            }
        }
        const int32_t m = RMG_Random_Between(0, 200);
        // Tiles 8 to 12 come up 40 times in 201 each; tile 13 needs a draw of exactly 200.
        cell.IsoTileTypeIndex = WaterSet + 8 + m / 40;
    });
}

// Spreads green at random from its present border. A clear cell is listed once for each green
// neighbour, so cells in the bends of the border are more likely to be drawn.
void RMG_Prepare_Land(RMGSettingsClass&)
{
    DynamicVectorClass<CellClass*> list;
    list.Set_Growth_Step(10000);
    const auto add_clear_neighbours = [&list](const CellClass& cell) {
        for (const int32_t d : ORTHOGONAL) {
            CellClass* const n = RMG_Map_Cell(Step(cell.MapCoords, d));
            if (n != nullptr && n->Is_Clear_Tile()) {
                list.Add(n);
            }
        }
    };
    Each_Cell([&](CellClass& cell) {
        if (cell.Is_Green_Tile()) {
            add_clear_neighbours(cell);
        }
    });
    // Fixed before spreading begins, though the list grows meanwhile: 300 entries give 100 draws.
    // A cell drawn a second time still uses up a draw.
    const int32_t count = std::min(list.Count() / 3, 1000);
    for (int32_t i = 0; i < count && list.Count() > 0; ++i) {
        const int32_t k = RMG_Random_Between(0, list.Count() - 1);
        CellClass* const cell = list[k];
        list.Delete(k);
        cell->IsoTileTypeIndex = GreenTile;
        cell->IsoTileSubIndex = 0;
        // The new green cell's clear neighbours join the list, so patches can grow outwards beyond
        // the first border.
        add_clear_neighbours(*cell);
    }
}
