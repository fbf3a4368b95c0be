/*
 * Looks outward from a cell over square rings to find a place that passes a set of tests. Two of
 * the searches share Walk_Ring and hand it a `take` closure that stores accepted cells in a fixed
 * array and stops the walk when it is full. They then pick one entry, by view and distance or
 * frame number in one, by the scenario's random numbers in the other. The facing search at the end
 * walks its own quarter rings and returns the first cell the mover may enter.
 */
#include "map/map_search.h"

#include <algorithm>
#include <cstdlib>

#include "display/tactical.h"
#include "foundation/countdown.h"
#include "foundation/fast_math.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "objects/core/object.h"
#include "scenario/scenario.h"

namespace {

// Sizes the local arrays below, so a `take` must answer true on reaching this count or the next
// store would run past the end.
constexpr int32_t MAX_CANDIDATES = 24;
constexpr int32_t MAX_RINGS = 32;
// The zone value callers pass for "any zone".
constexpr int32_t ANY_ZONE_WORD = 0xFFFF;
// A bridge deck lies four levels above its ground.
constexpr int32_t DECK_LEVELS = 4;

// Radii run from 0 to one less than this: a 10 by 12 map gives 22 rings, a 50 by 50 map is held to
// 32.
int32_t Ring_Count(const MapClass& map)
{
    return std::min(map.MapRect.Width + map.MapRect.Height, MAX_RINGS);
}

Coordinate Centre_Of(const Cell& cell, int32_t z = 0)
{
    // A cell is 256 units wide, so cell (3, 5) has its centre at (896, 1408).
    return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, z);
}

bool Has_Deck(const CellClass& cell)
{
    return (cell.Flags2 & CELL2_BRIDGE_DECK) != 0;
}

// Whether the view shows the cell itself at its centre, not higher ground in
// front of it.
bool Shown_Itself(const Cell& cell)
{
    return Tactical::Covering_Cell(Centre_Of(cell)) == cell;
}

// The cells of ring r in the searches' order; `visit` answers true to stop.
// The whole ring tests the top and bottom rows pairwise, then the sides
// pairwise, so ring 0 offers the centre twice; the half ring only the
// higher-Y row and the higher-X side, corner (r, r) once and the centre
// never.
template <typename Visit>
bool Walk_Ring(const Cell& centre, int32_t r, bool half, Visit&& visit)
{
    const int32_t cx = centre.X;
    const int32_t cy = centre.Y;
    if (half) {
        // Radius 1 offers (0, 1), (1, 1) and then (1, 0) relative to the centre; radius 0 runs
        // neither loop.
        for (int32_t i = -r + 1; i <= r; ++i) {
            if (visit(Cell(cx + i, cy + r))) {
                return true;
            }
        }
        for (int32_t j = -r + 1; j <= r - 1; ++j) {
            if (visit(Cell(cx + r, cy + j))) {
                return true;
            }
        }
        return false;
    }
    for (int32_t i = -r; i <= r; ++i) {
        if (visit(Cell(cx + i, cy - r)) || visit(Cell(cx + i, cy + r))) {
            return true;
        }
    }
    // The rows already hold the corners, so the sides leave out both ends.
    for (int32_t j = -r + 1; j <= r - 1; ++j) {
        if (visit(Cell(cx - r, cy + j)) || visit(Cell(cx + r, cy + j))) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The origin is the corner of lowest X and Y. One failing cell rejects the whole rectangle, and a
// width or height of zero passes without a test.
bool MapClass::Is_Area_Clear(const Cell& origin, int32_t width, int32_t height, ::SpeedType speed, int32_t zone,
                             int32_t movement_zone, int32_t level, bool on_bridge, bool no_overlay)
{
    for (int32_t dx = 0; dx < width; ++dx) {
        for (int32_t dy = 0; dy < height; ++dy) {
            const CellClass& cell = *(*this)[Cell(origin.X + dx, origin.Y + dy)];
            if (no_overlay && cell.OverlayTypeIndex != -1) {
                return false;
            }
            if (!cell.Is_Clear_To_Move(speed, false, false, zone, movement_zone, level, on_bridge)) {
                return false;
            }
        }
    }
    return true;
}

// Gathers accepted cells ring by ring, then chooses among them. Callers must be ready for a
// default Cell, the answer when no ring has an acceptable one.
Cell MapClass::Find_Nearby_Cell(const Cell& centre, ::SpeedType speed, int32_t zone, int32_t movement_zone,
                                bool on_bridge, int32_t width, int32_t height, bool no_overlay, bool same_level,
                                bool burrow_test, bool allow_bridge_cells, const Cell& closer_to, bool half_ring)
{
    if (zone == ANY_ZONE_WORD) {
        zone = -1;
    }
    const CellClass& middle = *(*this)[centre];
    int32_t level = middle.Level;
    // Starting on a deck over level 2 ground, the search compares levels with 6.
    if (on_bridge && Has_Deck(middle)) {
        level += DECK_LEVELS;
    }

    Cell found[MAX_CANDIDATES];
    int32_t count = 0;
    bool seen = false;
    const auto take = [&](const Cell& p) {
        const CellClass& cell = *(*this)[p];
        // p is the origin of the wanted rectangle; Is_Area_Clear covers all of it, while the tests
        // after it look at p alone.
        if (!Cell_In_Local_Area(cell, true) ||
            !Is_Area_Clear(p, width, height, speed, zone, movement_zone, -1, on_bridge, no_overlay)) {
            return false;
        }
        // A difference of one level passes. A decked cell always counts at deck height: over level
        // 0 ground it is 4, too far from a start at level 2.
        if (same_level && std::abs(level - (cell.Level + (Has_Deck(cell) ? DECK_LEVELS : 0))) >= 2) {
            return false;
        }
        if ((burrow_test && !cell.Can_Burrow()) || (!allow_bridge_cells && Has_Deck(cell))) {
            return false;
        }
        found[count++] = p;
        // On a bridge any accepted cell ends the search after its ring, whether shown or not.
        seen = seen || on_bridge || Shown_Itself(p);
        return count == MAX_CANDIDATES;
    };
    const int32_t rings = Ring_Count(*this);
    for (int32_t r = 0; r < rings; ++r) {
        // `seen` is read only once the ring is done, so all of that ring's cells compete rather
        // than just the first one shown.
        if (Walk_Ring(centre, r, half_ring, take) || seen) {
            break;
        }
    }
    if (count == 0) {
        return Cell();
    }

    // Cells the view shows first; the rest only when none is shown.
    Cell shown[MAX_CANDIDATES];
    Cell hidden[MAX_CANDIDATES];
    int32_t shown_count = 0;
    int32_t hidden_count = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (Shown_Itself(found[i])) {
            shown[shown_count++] = found[i];
        } else {
            hidden[hidden_count++] = found[i];
        }
    }
    // As count is above zero here, the chosen pool has at least one entry and the modulus below
    // never divides by zero.
    const Cell* const pool = shown_count > 0 ? shown : hidden;
    const int32_t size = shown_count > 0 ? shown_count : hidden_count;

    // A default closer_to means no preference. The frame number then picks: frame 100 with 7 cells
    // takes index 2.
    if (closer_to == Cell()) {
        return pool[static_cast<uint32_t>(GameFrame) % static_cast<uint32_t>(size)];
    }
    Cell best = pool[0];
    double best_distance = 100000.0;
    for (int32_t i = 0; i < size; ++i) {
        const int32_t dx = pool[i].X - closer_to.X;
        const int32_t dy = pool[i].Y - closer_to.Y;
        const double distance = Fast_Sqrt(static_cast<double>(dx * dx + dy * dy));
        // The strict comparison leaves a tie with the earlier entry, which comes from the same or
        // a smaller ring.
        if (distance < best_distance) {
            best_distance = distance;
            best = pool[i];
        }
    }
    return best;
}

// Unlike Find_Nearby_Cell, this goes on past the first ring with a hit until the array is full or
// the rings end. A shrouded centre is stored twice and so has double the chance.
CellClass* MapClass::Random_Shrouded_Cell(const AbstractClass* object)
{
    const Coordinate at = object->Center_Coord();
    const Cell centre(at.X / 256, at.Y / 256);
    Cell found[MAX_CANDIDATES];
    int32_t count = 0;
    const auto take = [&](const Cell& p) {
        if (In_Local_Area(p, true)) {
            Coordinate point = Centre_Of(p);
            // Is_Shrouded derives from Z which cell the point is drawn over, so the ground height
            // must be filled in first.
            point.Z = Cell_At_Coord(point)->Height_At(point);
            if (Is_Shrouded(point)) {
                found[count++] = p;
            }
        }
        return count == MAX_CANDIDATES;
    };
    const int32_t rings = Ring_Count(*this);
    for (int32_t r = 0; r < rings; ++r) {
        if (Walk_Ring(centre, r, false, take)) {
            break;
        }
    }
    // With nothing to choose from, the object's own cell is the answer and no random number is
    // drawn.
    if (count == 0 || Scen == nullptr) {
        return (*this)[centre];
    }
    return (*this)[found[Scen->RandomNumber(0, count - 1)]];
}

Cell Find_Cell_Along_Facing(ObjectClass* mover, const Cell* from, const Cell* to, int32_t first_radius,
                            int32_t end_radius)
{
    constexpr double PI = 3.14159265358979323846;
    // Y grows downward on the map, hence the swapped difference.
    const double angle = Fast_Atan2(static_cast<double>(from->Y - to->Y), static_cast<double>(to->X - from->X));
    // Turns the angle into a 16-bit facing, 0 toward lower Y and rising clockwise. The step
    // through a signed integer lets negative values wrap; converting a negative double straight to
    // unsigned is undefined.
    const uint32_t facing = static_cast<uint32_t>(static_cast<int32_t>((PI / 2 - angle) * 32767.0 / PI)) & 0xFFFF;
    // Rounds to the nearest of eight directions. Due +X gives facing 16383, then 3, then 2; the
    // top sixteenth rounds to 8 and wraps to 0.
    const int32_t d = static_cast<int32_t>(((facing >> 12) + 1) >> 1) % 8;

    for (int32_t r = first_radius; r < end_radius; ++r) {
        Cell at = *to;
        for (int32_t i = 0; i < r; ++i) {
            at = Adjacent_Cell(at, d);
        }
        // A quarter of the ring: along one side from a diagonal, or half
        // of two sides from a straight direction.
        const int32_t legs[2][2] = {
            {(d & 1) != 0 ? (d + 3) % 8 : (d + 2) % 8, (d & 1) != 0 ? 2 * r : r},
            {(d + 4) % 8, (d & 1) != 0 ? 0 : r},
        };
        // With d = 2 and r = 3 the walk takes 3 steps in direction 4, then 3 in direction 6; with
        // d = 3 it takes 6 steps in direction 6. A radius of 0 has no steps, so `to` itself is not
        // tried.
        for (const auto& leg : legs) {
            for (int32_t step = 0; step < leg[1]; ++step) {
                at = Adjacent_Cell(at, leg[0]);
                // Only a result of 0 counts as enterable; the direction passed is the one just
                // stepped in.
                if (mover->Can_Enter_Cell(TheMap[at], leg[0], -1, 0, 1) == 0) {
                    return at;
                }
            }
        }
    }
    return Cell();
}
