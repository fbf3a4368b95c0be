#include "display/tactical.h"

#include <cstdlib>

#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "objects/core/object.h"
#include "objects/core/object_type.h"
#include "objects/core/rtti.h"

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

namespace {

// How far below a point the probe starts: cells up to 12 levels high.
constexpr int32_t PROBE_PIXELS = 180;
constexpr int32_t LEVEL_PIXELS = 15;
constexpr int32_t DECK_PIXELS = DECK_LEVELS * LEVEL_PIXELS;
// Squared pixel distance (vertical halved) within which an object is hit.
constexpr int32_t PICK_DISTANCE = 200;

bool Has_Deck(const CellClass& cell)
{
    return (cell.Flags2 & CELL2_BRIDGE_DECK) != 0;
}

}  // namespace

Cell Tactical::Click_Cell(const Point2D& surface) const
{
    const Point2D q(surface.X - TacticalRect.X, surface.Y - TacticalRect.Y);
    const auto flat_cell = [this](int32_t x, int32_t y) {
        const Point2D leptons = Pixel_To_Coord2D(Point2D(x + TopLeft.X, y + TopLeft.Y));
        return Cell(leptons.X / 256, leptons.Y / 256);
    };
    // The probe climbs one pixel at a time, so the frontmost cell whose
    // raised image reaches the point wins.
    for (int32_t i = 0; i < PROBE_PIXELS; ++i) {
        const int32_t y = q.Y + PROBE_PIXELS - i;
        const Cell at = flat_cell(q.X, y);
        CellClass* const cell = TheMap[at];
        const int32_t level = cell->Level;
        int32_t raised = y - LEVEL_PIXELS * level;
        if (Has_Deck(*cell)) {
            const bool along_x = (cell->Flags2 & CELL2_BRIDGE_AXIS) != 0;
            const auto neighbour = [&at](int direction) { return TheMap[Adjacent_Cell(at, direction)]; };
            const CellClass* const n0 = neighbour(0);
            const CellClass* const n2 = neighbour(2);
            const CellClass* const n4 = neighbour(4);
            const CellClass* const n6 = neighbour(6);
            const bool a = along_x && !Has_Deck(*n0);
            const bool b = !along_x && !Has_Deck(*n6);
            const bool c = along_x && !Has_Deck(*n4);
            const bool d = !along_x && !Has_Deck(*n2);
            const bool e = along_x && std::abs(level - n2->Level) <= 1 && !Has_Deck(*n2);
            const bool f = !along_x && std::abs(level - n4->Level) <= 1 && !Has_Deck(*n4);
            const Point2D corner = Coord2D_To_Pixel(Coordinate(at.X * 256, at.Y * 256, 0)) - TopLeft;
            const int32_t top = corner.Y - LEVEL_PIXELS * level;
            const int32_t left = corner.X;
            // Below the deck's side: the water beside the bridge.
            if (top <= q.Y) {
                if (c || f) {
                    return Cell(at.X, at.Y + 1);
                }
                if (d || e) {
                    return Cell(at.X + 1, at.Y);
                }
            }
            if (!a && !b) {
                raised -= DECK_PIXELS;
            } else {
                const int32_t dx = q.X - left;
                const int32_t dy = q.Y - top;
                if ((a && dy - dx / 2 > 15) || (b && dx / 2 + dy > 15)) {
                    raised -= DECK_PIXELS;
                }
            }
        }
        if (raised <= q.Y) {
            return at;
        }
    }
    return flat_cell(q.X, q.Y);
}

ObjectClass* Tactical::Object_At_Client(const Point2D& client) const
{
    const Point2D world = client + TopLeft;
    ObjectClass* best = nullptr;
    int32_t best_distance = PICK_DISTANCE;
    for (int32_t i = 0; i < VisibleObjectCount; ++i) {
        const VisibleObjectStruct& entry = VisibleObjects[i];
        ObjectClass* const object = entry.Object;
        if (object == nullptr) {
            continue;
        }
        if (As_Techno(object) != nullptr) {
            if (!object->IsDown || object->InLimbo ||
                (MapRows.Hidden_From_Pick != nullptr && MapRows.Hidden_From_Pick(*object))) {
                continue;
            }
        } else {
            const ObjectTypeClass* const type = object->Get_Type();
            if (object->Get_RTTI() != RTTI_TERRAIN || type == nullptr || !type->LegalTarget) {
                continue;
            }
        }
        const double dx = entry.X - world.X;
        const double dy = entry.Y - world.Y;
        const int32_t distance = int32_t(dy * dy * 0.5 + dx * dx);
        if (distance < best_distance) {
            best = object;
            best_distance = distance;
        }
    }
    if (best != nullptr) {
        return best;
    }
    return TheMap[Click_Cell(Point2D(client.X + TacticalRect.X, client.Y + TacticalRect.Y))]->FirstObject;
}
