#include <cstdlib>

#include "map/bridges/bridge_internal.h"
#include "map/theater/isometric_tile_type.h"

using namespace bridge;

namespace {

// Where a bridge end's link cell lies from its tile's origin, and the way
// on from it, by place in the set; -1: the tile ends no bridge.
constexpr int32_t END_X[SET_TILES] = {1, 1, 0, 2, 2, 2, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2};
constexpr int32_t END_Y[SET_TILES] = {2, 2, 2, 1, 1, 0, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0};
constexpr int32_t END_DIRECTION[SET_TILES] = {2, 2, 6, 4, 4, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

bool Is_Deck_Overlay(const Family& family, int32_t overlay)
{
    return overlay == family.DeckX || overlay == family.DeckY;
}

bool Is_Hittable_Middle(const Family& family, const CellClass& cell)
{
    for (const int32_t axis : {1, 2}) {
        const int32_t v = Middle_Variant(family, cell, axis);
        if (v >= INTACT && v <= BROKEN_BOTH) {
            return true;
        }
    }
    return false;
}

// The place in its set of a tile of either bridge set; -1 for none.
int32_t Set_Place(const CellClass& cell)
{
    for (const Family* family : {&WOOD, &CONCRETE}) {
        const int32_t n = Tile_Number(*family, cell);
        if (n != 0) {
            return n - 1;
        }
    }
    return -1;
}

// A high bridge from the end piece at `cell`: its links followed from end to
// end; true at the first that is down. Each link is taken at most once a
// step, so a chain that turns back runs out.
bool High_Bridge_Broken(const CellClass& cell, int32_t place)
{
    const IsometricTileTypeClass* const type = Tile_Type(cell);
    if (type == nullptr || type->Width <= 0) {
        return false;
    }
    const int32_t sub = cell.IsoTileSubIndex;
    const Cell origin(cell.MapCoords.X - sub % type->Width, cell.MapCoords.Y - sub / type->Width);
    const int32_t d = END_DIRECTION[place];
    if (d < 0) {
        return false;
    }
    Cell q(origin.X + END_X[place], origin.Y + END_Y[place]);
    for (int32_t steps = 0; steps <= TheMap.ZoneConnections.Count(); ++steps) {
        const int32_t k = TheMap.Find_Bridge_Link(q, 3, 0);
        if (k < 0) {
            return false;
        }
        const ZoneConnectionClass& link = TheMap.ZoneConnections[k];
        if (!link.Active) {
            return true;
        }
        // The links of a span's pieces share their anchor cells: a step
        // past the previous link's end lands one cell into this one.
        const Cell back = Step(q, Opposite(d));
        if (q == link.A || back == link.A) {
            q = Step(link.B, d);
        } else if (q == link.B || back == link.B) {
            q = Step(link.A, d);
        } else {
            return true;
        }
    }
    return false;
}

// An overlay bridge through the cell: whether a broken section lies on its
// run, looked for first toward `first`, then the other way.
bool Overlay_Bridge_Broken(const Family& family, const Cell& start)
{
    const int32_t wood = Wood_Overlay(family, TheMap[start]->OverlayTypeIndex);
    const int32_t first = Overlay_Along_X(wood) ? 6 : 4;
    for (const int32_t direction : {first, Opposite(first)}) {
        Cell at = start;
        for (int32_t i = 0; i < MapClass::GRID_SIDE; ++i) {
            const int32_t v = Wood_Overlay(family, TheMap[at]->OverlayTypeIndex);
            if (v < 0) {
                break;
            }
            if (v == X_BROKEN || v == Y_BROKEN) {
                return true;
            }
            at = Step(at, direction);
        }
    }
    return false;
}

}  // namespace

bool MapClass::Is_Bridge_Part(const CellClass& cell)
{
    return Is_Deck_Cell(cell) || Tile_Number(CONCRETE, cell) != 0 || Tile_Number(WOOD, cell) != 0 ||
           In_Overlay_Range(WOOD, cell.OverlayTypeIndex) || In_Overlay_Range(CONCRETE, cell.OverlayTypeIndex);
}

const Family& MapClass::Bridge_Family_Near(const Cell& cell)
{
    for (int32_t dx = -2; dx <= 2; ++dx) {
        for (int32_t dy = -2; dy <= 2; ++dy) {
            const CellClass* const c = Held(Cell(cell.X + dx, cell.Y + dy));
            if (c != nullptr && (Tile_Number(WOOD, *c) != 0 || In_Overlay_Range(WOOD, c->OverlayTypeIndex))) {
                return WOOD;
            }
        }
    }
    return CONCRETE;
}

bool MapClass::Damage_Bridge_At(const Cell& position)
{
    CollapsedDeckCells.Clear();
    bool result = false;
    CellClass* const q = Held(position);
    if (q != nullptr) {
        const int32_t overlay = q->OverlayTypeIndex;
        // The broken pieces take no more hits.
        if (overlay >= OVERLAY_FIRST && overlay < X_BROKEN) {
            result = Damage_Overlay_Bridge(WOOD, position);
        } else if (overlay >= OVERLAY_FIRST + CONCRETE_OVERLAY_SHIFT && overlay < X_BROKEN + CONCRETE_OVERLAY_SHIFT) {
            result = Damage_Overlay_Bridge(CONCRETE, position);
        } else {
            const CellClass* owner = nullptr;
            if (Is_Deck_Cell(*q)) {
                owner = Is_State_Cell(*q) ? q : q->BridgeOwnerCell;
            }
            const int32_t owner_overlay = owner != nullptr ? owner->OverlayTypeIndex : -1;
            if (Is_Deck_Overlay(CONCRETE, owner_overlay) || Is_Hittable_Middle(CONCRETE, *q)) {
                result = Damage_Bridge_Piece(CONCRETE, position);
            } else if (Is_Deck_Overlay(WOOD, owner_overlay) || Is_Hittable_Middle(WOOD, *q)) {
                result = Damage_Bridge_Piece(WOOD, position);
            }
        }
    }
    DynamicVectorClass<Cell> cells;
    for (int32_t i = 0; i < CollapsedDeckCells.Count(); ++i) {
        cells.Add(CollapsedDeckCells[i]);
    }
    CollapsedDeckCells.Clear();
    for (int32_t i = 0; i < cells.Count(); ++i) {
        if (CellClass* const cell = Held(cells[i])) {
            cell->Update_After_Bridge_Change();
        }
    }
    return result;
}

bool MapClass::Bridge_Needs_Repair(const Cell& cell)
{
    const CellClass* match = nullptr;
    int32_t place = -1;
    const Family* overlay_family = nullptr;
    for (int32_t dy = -2; dy <= 2; ++dy) {
        for (int32_t dx = -2; dx <= 2; ++dx) {
            const CellClass* const c = Held(Cell(cell.X + dx, cell.Y + dy));
            if (c == nullptr) {
                continue;
            }
            const int32_t p = Set_Place(*c);
            if (p >= 0) {
                match = c;
                place = p;
                overlay_family = nullptr;
            } else if (In_Overlay_Range(WOOD, c->OverlayTypeIndex) || In_Overlay_Range(CONCRETE, c->OverlayTypeIndex)) {
                match = c;
                place = -1;
                overlay_family = In_Overlay_Range(WOOD, c->OverlayTypeIndex) ? &WOOD : &CONCRETE;
            }
        }
    }
    if (match == nullptr) {
        return false;
    }
    if (overlay_family != nullptr) {
        return Overlay_Bridge_Broken(*overlay_family, match->MapCoords);
    }
    return High_Bridge_Broken(*match, place);
}

void MapClass::Mark_Bridge_Gap_Cells()
{
    for (int32_t i = ZoneConnections.Count() - 1; i >= 0; --i) {
        const ZoneConnectionClass link = ZoneConnections[i];
        if (link.Kind != ZoneConnectionClass::BRIDGE || link.Active) {
            continue;
        }
        // A link whose ends are not on one line, or coincide, has no gap to
        // walk.
        const bool along_y = link.A.X == link.B.X;
        if ((along_y ? link.A.Y == link.B.Y : link.A.Y != link.B.Y)) {
            continue;
        }
        const int32_t d = along_y ? (link.A.Y < link.B.Y ? 4 : 0) : (link.A.X < link.B.X ? 2 : 6);
        const int32_t length = along_y ? std::abs(link.B.Y - link.A.Y) : std::abs(link.B.X - link.A.X);
        Cell p = Step(link.A, d);
        for (int32_t k = 1; k < length; ++k, p = Step(p, d)) {
            const CellClass* const at = Held(p);
            if (at != nullptr && Is_Deck_Cell(*at)) {
                continue;
            }
            for (int32_t offset = -2; offset <= 1; ++offset) {
                CellClass* const c = Held(along_y ? Cell(p.X + offset, p.Y) : Cell(p.X, p.Y + offset));
                if (c == nullptr) {
                    continue;
                }
                c->Flags2 |= CELL2_BRIDGE_GAP;
                c->Flags2 = along_y ? (c->Flags2 & ~CELL2_BRIDGE_AXIS) : (c->Flags2 | CELL2_BRIDGE_AXIS);
            }
        }
    }
}
