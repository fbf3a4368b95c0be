/*
 * Grows, trims and levels numbered bodies of cells on the generator's grid, where a record's
 * Region holds the body's number and 0 means unclaimed. Growth starts from a body's edge cells and
 * spreads either in even rings or as a wandering valley ordered by a partly random cost. Peeling
 * works inwards from the same edge list and hands the cells to another value. Zone serves as a
 * scratch mark for cells already queued, so peeling several rings or growing a valley wipes the
 * Zones in use. A growth that returns false keeps the cells it had claimed, which the caller has
 * to deal with.
 */
#include "mapgen/rmg_bodies.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "foundation/binary_heap.h"
#include "foundation/fast_math.h"
#include "foundation/map_constants.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/generator/rmg_grid.h"
#include "map/generator/rmg_random.h"
#include "map/map.h"
#include "mapgen/map_region.h"
#include "mapgen/rmg_settings.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int32_t FULL_AREA = 512;

bool In_Area(const TRect<int32_t>& area, const Cell& cell)
{
    // The far sides are exclusive, so two areas laid side by side share no cell.
    return area.X <= cell.X && cell.X < area.X + area.Width && area.Y <= cell.Y && cell.Y < area.Y + area.Height;
}

DynamicVectorClass<Cell>* New_List(int32_t growth)
{
    auto* const list = new DynamicVectorClass<Cell>();
    // Sizes computed by the callers can be 0, as when a ring claimed nothing; the step is kept at
    // 1 or more.
    list->Set_Growth_Step(std::max(growth, 1));
    return list;
}

}  // namespace

DynamicVectorClass<Cell>* RMG_Body_Edge_Cells(const RMGSettingsClass& generator, int32_t body)
{
    DynamicVectorClass<Cell>* const list = New_List(generator.LocalWidth * generator.LocalHeight);
    // Widened before multiplying so the product cannot overflow; without a grid the count is 0 and
    // the list comes back empty.
    const int64_t count = RMG_Grid != nullptr ? int64_t(RMG_Grid_Width) * RMG_Grid_Width : 0;
    for (int64_t i = 0; i < count; ++i) {
        const RMGCell& record = RMG_Grid[i];
        if ((record.X == 0 && record.Y == 0) || record.Region != body) {
            continue;
        }
        const Cell c(record.X, record.Y);
        for (int32_t d = 0; d < 8; ++d) {
            const Cell n = Cell_Plus(c, AdjacentCellOffsets[d]);
            // A neighbour off the map does not make a cell an edge cell, so a body filling the
            // whole map has no edge. The break adds each cell once.
            if (RMG_In_Map(n) && RMGCell_Or_None(n).Region != body) {
                list->Add(c);
                break;
            }
        }
    }
    return list;
}

// Each ring spreads from the cells claimed by the one before. Cells outside the area or map are
// passed over, but inside them a neighbour that can be neither claimed nor is already in the body
// ends the growth with false.
bool RMG_Grow_Rings(int32_t body, int32_t rings, const TRect<int32_t>& area, bool merge, int32_t level)
{
    DynamicVectorClass<Cell>* current = RMG_Body_Edge_Cells(RMG_Settings, body);
    for (int32_t ring = 0; ring < rings; ++ring) {
        DynamicVectorClass<Cell>* const next = New_List(3 * current->Count());
        for (int32_t i = 0; i < current->Count(); ++i) {
            for (int32_t d = 0; d < 8; ++d) {
                const Cell n = Cell_Plus((*current)[i], AdjacentCellOffsets[d]);
                CellClass* const cell = RMG_Map_Cell(n);
                if (cell == nullptr || !RMG_In_Map(n) || !In_Area(area, n)) {
                    continue;
                }
                RMGCell& record = RMGCell_Or_None(n);
                const int32_t v = record.Region;
                // Merging may also swallow the body numbered one lower, its water and shore
                // included; with body 5 that is Region 4. Unclaimed cells must have a clear tile.
                const bool joined = merge && v == body - 1;
                const bool clear = cell->Is_Clear_Tile();
                if ((v == 0 || joined) && (clear || (joined && cell->Is_Water_Or_Shore_Tile()))) {
                    next->Add(n);
                    // Claimed at once, so when another cell of the ring reaches the same neighbour
                    // it reads as the body's own and is not listed twice.
                    record.Region = body;
                    // Water and shore taken over in a merge keep their level.
                    if (merge && clear) {
                        cell->Level = int8_t(level);
                    }
                } else if (v != body) {
                    delete current;
                    delete next;
                    return false;
                }
            }
        }
        delete current;
        current = next;
    }
    delete current;
    return true;
}

bool RMG_Peel_Rings(const RMGSettingsClass& generator, int32_t body, int32_t rings, int32_t new_value)
{
    DynamicVectorClass<Cell>* current = RMG_Body_Edge_Cells(generator, body);
    if (rings > 1) {
        // Old marks could equal a ring number and hide cells from the next ring. A single ring
        // uses no marks and skips the map walk.
        RMG_Clear_Zones();
    }
    for (int32_t ring = 0; ring < rings; ++ring) {
        for (int32_t i = current->Count() - 1; i >= 0; --i) {
            const Cell c = (*current)[i];
            RMGCell_Set_Value(c, new_value);
            if (CellClass* const cell = RMG_Map_Cell(c)) {
                cell->IsoTileTypeIndex = 0;
                cell->IsoTileSubIndex = 0;
                cell->Level = int8_t(generator.BaseLevel);
            }
        }
        if (ring == rings - 1) {
            break;
        }
        DynamicVectorClass<Cell>* const next = New_List(current->Count());
        // A second pass, after the whole ring has its new value, so cells of this ring are no
        // longer taken for the body's and the next ring holds only what lies further in.
        for (int32_t i = current->Count() - 1; i >= 0; --i) {
            for (int32_t d = 0; d < 8; ++d) {
                const Cell n = Cell_Plus((*current)[i], AdjacentCellOffsets[d]);
                if (!RMG_In_Map(n)) {
                    continue;
                }
                RMGCell& record = RMGCell_Or_None(n);
                // The mark is the ring number plus one, so a cell reached from several sides is
                // listed once.
                if (record.Region == body && record.Zone != ring + 1) {
                    next->Add(n);
                    record.Zone = ring + 1;
                }
            }
        }
        delete current;
        current = next;
    }
    delete current;
    if (rings > 1) {
        RMG_Clear_Zones();
    }
    return true;
}

double RMG_Angle_Off(const Cell& from, const Cell& to, double heading)
{
    const double dx = double(to.X) - double(from.X);
    const double dy = double(to.Y) - double(from.Y);
    double angle = PI / 2;
    if (dx != 0) {
        // The y difference is negated because y grows downwards, and the half turn added for
        // negative dx covers the side the arctangent cannot tell apart.
        angle = Fast_Atan(-dy / dx) + (dx < 0 ? PI : 0.0);
    }
    double diff = std::abs(angle - heading);
    while (diff >= 2 * PI) {
        diff -= 2 * PI;
    }
    // Takes the shorter way round. From (0, 0) to (5, 5) the angle is -pi/4; against a heading of
    // 3 pi/2 the difference is 7 pi/4, which folds to pi/4.
    if (diff > PI) {
        diff = 2 * PI - diff;
    }
    return diff;
}

float RMG_Valley_Cost(const Cell& centre, const Cell& cell, double heading)
{
    // Direction outweighs chance: a cell straight ahead costs at most 2, one directly behind at
    // least 1.5 pi, about 4.7.
    return float(2.0 * RMG_Random_Unit() + 1.5 * RMG_Angle_Off(centre, cell, heading));
}

double RMG_Valley_Heading(const TRect<int32_t>& area)
{
    double heading = 0.0;
    if (area.X == 0 && area.Width != FULL_AREA) {
        heading = PI;
    }
    // The y tests come last and override the x result, so an area cut both ways gets a vertical
    // heading.
    if (area.Y != 0) {
        heading = 3 * PI / 2;
    } else if (area.Height != FULL_AREA) {
        heading = PI / 2;
    }
    return heading;
}

bool RMG_Grow_Valley(const RMGSettingsClass& generator, int32_t body, float fraction, const TRect<int32_t>& area,
                     const Cell& centre, bool claim_rest)
{
    const int32_t capacity = std::max(2 * generator.LocalWidth * generator.LocalHeight, 100);
    double heading = RMG_Valley_Heading(area);
    RMG_Clear_Zones();

    // The heap holds pointers into this vector, so it is sized once and must not grow while the
    // heap is in use.
    std::vector<RMGGrowNode> nodes(static_cast<size_t>(capacity));
    int32_t used = 0;
    BinaryHeapClass<RMGGrowNode> heap(capacity);
    const auto queue = [&](const Cell& c) {
        // Popped nodes do not give their slot back: the capacity limits all cells queued in the
        // call, and those beyond it are dropped without failing the growth.
        if (used >= capacity) {
            return false;
        }
        RMGGrowNode& node = nodes[size_t(used)];
        node.Position = c;
        // The cost is fixed at queueing time with the heading of that moment; later turns affect
        // new cells, not waiting ones.
        node.Key = RMG_Valley_Cost(centre, c, heading);
        if (!heap.Insert(&node)) {
            return false;
        }
        ++used;
        return true;
    };

    DynamicVectorClass<Cell>* const edge = RMG_Body_Edge_Cells(generator, body);
    const int32_t e = edge->Count();
    for (int32_t i = 0; i < e; ++i) {
        if (In_Area(area, (*edge)[i])) {
            queue((*edge)[i]);
        }
    }
    delete edge;

    const double l = std::max(e > 0 ? Fixed_Log(double(e)) : 1.0, 1.0);
    // A smaller fraction gives a longer valley, and it must not be 0. With l at its floor of 1 and
    // a fraction of 0.125, n is 4 and the total is 4 plus a draw from 0 to 2.
    const int32_t n = int32_t(l / double(fraction) * 0.5);
    const int32_t total = n + RMG_Random_Between(0, n / 2);

    RMGGrowNode* node = heap.Pop();
    bool ok = true;
    for (int32_t steps = 0; steps < total && ok && node != nullptr; ++steps) {
        const Cell c = node->Position;
        RMGCell& record = RMGCell_Or_None(c);
        const CellClass* const cell = RMG_Map_Cell(c);
        // The first cells popped are edge cells the body already owns. They claim nothing but use
        // up a step and bring in their neighbours.
        if (record.Region == 0 && cell != nullptr && cell->Is_Clear_Tile()) {
            record.Visited = true;
            record.Region = body;
        }
        for (int32_t d = 0; d < 8; d += 2) {
            const Cell nb = Cell_Plus(c, AdjacentCellOffsets[d]);
            const CellClass* const ncell = RMG_Map_Cell(nb);
            if (ncell == nullptr || !RMG_In_Map(nb)) {
                continue;
            }
            RMGCell& next = RMGCell_Or_None(nb);
            if (next.Region == 0 && next.Zone != body && In_Area(area, nb) && ncell->Is_Clear_Tile()) {
                queue(nb);
                next.Zone = body;
            } else if (next.Region != 0 && next.Region != body) {
                ok = false;
            }
        }
        // The heading drifts by a random part of 45 degrees per step, which makes the valley wind.
        // It may leave the 0 to 2 pi range, as RMG_Angle_Off folds the difference.
        heading += RMG_Gaussian() * PI / 4;
        node = heap.Pop();
    }
    // Optionally takes the cells still waiting as well, widening the valley by its fringe. These
    // do not get Visited, unlike those claimed in the walk.
    if (claim_rest) {
        for (; ok && node != nullptr; node = heap.Pop()) {
            RMGCell& record = RMGCell_Or_None(node->Position);
            if (record.Region == 0) {
                record.Region = body;
            } else if (record.Region != body) {
                ok = false;
            }
        }
    }
    return ok;
}

void RMG_Clear_Zones()
{
    // Restarts the map's shared iterator, so calling this from inside another Next_Cell walk would
    // lose that walk's place.
    TheMap.Reset_Cell_Iterator();
    while (const CellClass* const cell = TheMap.Next_Cell()) {
        if (RMGCell* const record = RMGCell_At(cell->MapCoords)) {
            record->Zone = 0;
        }
    }
}

void RMG_Raise_Others(int32_t body, int32_t delta)
{
    TheMap.Reset_Cell_Iterator();
    while (CellClass* const cell = TheMap.Next_Cell()) {
        if (RMGCell_Get_Value(cell->MapCoords) != body) {
            // The sum is stored in 8 bits, so the caller must choose a delta that keeps levels in
            // range. With a delta of 2, ground at level 4 goes to 6 while the body stays put and
            // so lies lower by comparison.
            cell->Level = int8_t(cell->Level + delta);
        }
    }
}
