// Wall lines: posts built one at a time close the straight gaps to the
// house's nearest post, FirestormWall posts stop enemy shots while their
// house's walls are up, and wall overlays learn their owners.
#include <cstdint>
#include <functional>

#include "ai/house.h"
#include "map/cell.h"
#include "map/cell_geometry.h"
#include "map/map.h"
#include "objects/core/object.h"
#include "rules/building_type.h"
#include "rules/overlay_type.h"

namespace {

constexpr int32_t LEPTONS_PER_CELL = 256;
// The four sides a gap is looked for on: north, east, south, west.
constexpr int32_t SIDES[] = {0, 2, 4, 6};

const BuildingTypeClass* Building_Type_At(const CellClass& cell, const ObjectClass*& building)
{
    building = cell.Cell_Building();
    return building != nullptr ? dynamic_cast<const BuildingTypeClass*>(building->Get_Type()) : nullptr;
}

// A post of another house's wall that is up.
bool Is_Blocking(const CellClass& cell, const HouseClass* house)
{
    const ObjectClass* building = nullptr;
    const BuildingTypeClass* const type = Building_Type_At(cell, building);
    if (type == nullptr || !type->FirestormWall) {
        return false;
    }
    const HouseClass* const owner = building->Owner_House();
    return owner != nullptr && owner->IsFirestormActive && owner != house;
}

Coordinate Cell_Centre(const Cell& cell)
{
    return Coordinate(cell.X * LEPTONS_PER_CELL + LEPTONS_PER_CELL / 2, cell.Y * LEPTONS_PER_CELL + LEPTONS_PER_CELL / 2,
                      0);
}

// Along one side at a time: up to GuardRange / 256 cells out, a partner post
// makes new posts in every cell between; a cell that cannot take a post, or
// no partner in reach, leaves that side open.
void Fill_Gaps(MapClass& map, const Cell& post, HouseClass* house, BuildingTypeClass* type,
               const std::function<bool(const CellClass&)>& is_partner)
{
    const int32_t reach = type->GuardRange >> 8;
    if (reach <= 0) {
        return;
    }
    for (const int32_t side : SIDES) {
        int32_t between = 0;
        Cell at = post;
        while (true) {
            at = Cell_In_Direction(at, side);
            const CellClass& cell = *map[at];
            if (is_partner(cell)) {
                Cell spot = post;
                for (int32_t i = 0; i < between; ++i) {
                    spot = Cell_In_Direction(spot, side);
                    ObjectClass* const made = type->Create_One_Of(house);
                    if (made != nullptr && !made->Place_On_Map(Cell_Centre(spot), 0)) {
                        delete made;
                    }
                }
                break;
            }
            if (!cell.Can_Place_Building(type->SpeedType, type, house)) {
                break;
            }
            if (++between == reach) {
                break;
            }
        }
    }
}

} // namespace

Coordinate MapClass::Embervane_Wall_On_Line(const Coordinate& from, const Coordinate& to, const HouseClass* house)
{
    if (from == to) {
        return Coordinate();
    }
    const Cell start(from.X / LEPTONS_PER_CELL, from.Y / LEPTONS_PER_CELL);
    const Cell end(to.X / LEPTONS_PER_CELL, to.Y / LEPTONS_PER_CELL);

    if (start.X == end.X || start.Y == end.Y) {
        // Along one column (or row): every cell from the start, the target's
        // never.
        const bool column = start.X == end.X;
        const int32_t from_n = column ? start.Y : start.X;
        const int32_t to_n = column ? end.Y : end.X;
        const int32_t step = to_n > from_n ? 1 : -1;
        for (int32_t n = from_n; n != to_n; n += step) {
            const Cell at = column ? Cell(start.X, n) : Cell(n, start.Y);
            if (Is_Blocking(*(*this)[at], house)) {
                return Cell_Centre(at);
            }
        }
        return Coordinate();
    }

    // Across both: cell edge by cell edge, the nearer crossing first.
    const int32_t sx = to.X > from.X ? LEPTONS_PER_CELL : -LEPTONS_PER_CELL;
    const int32_t sy = to.Y > from.Y ? LEPTONS_PER_CELL : -LEPTONS_PER_CELL;
    int32_t x = from.X - from.X % LEPTONS_PER_CELL + (sx > 0 ? LEPTONS_PER_CELL : 0);
    int32_t y = from.Y - from.Y % LEPTONS_PER_CELL + (sy > 0 ? LEPTONS_PER_CELL : 0);
    const double dx = double(to.X) - from.X;
    const double dy = double(to.Y) - from.Y;
    double tx = (x - from.X) / dx;
    double ty = (y - from.Y) / dy;
    while ((tx <= 1.0 || ty <= 1.0) && tx >= 0.0 && ty >= 0.0) {
        if (Is_Blocking(*(*this)[Cell(x / LEPTONS_PER_CELL, y / LEPTONS_PER_CELL)], house)) {
            return Coordinate(x, y, 0);
        }
        if (tx < ty) {
            x += sx;
            tx = (x - from.X) / dx;
        } else {
            y += sy;
            ty = (y - from.Y) / dy;
        }
    }
    return Coordinate();
}

void MapClass::Fill_Embervane_Gaps(const Cell& post, HouseClass* house, BuildingTypeClass* type)
{
    if (type == nullptr) {
        return;
    }
    Fill_Gaps(*this, post, house, type, [house](const CellClass& cell) {
        const ObjectClass* building = nullptr;
        const BuildingTypeClass* const there = Building_Type_At(cell, building);
        return there != nullptr && there->FirestormWall && building->Owner_House() == house;
    });
}

void MapClass::Fill_Overlay_Wall_Gaps(const Cell& post, HouseClass* house, BuildingTypeClass* type)
{
    if (type == nullptr || type->ToOverlay == nullptr || house == nullptr) {
        return;
    }
    const int32_t overlay = type->ToOverlay->ArrayIndex;
    const int32_t owner = house->ID_Number();
    Fill_Gaps(*this, post, house, type, [overlay, owner](const CellClass& cell) {
        return cell.OverlayTypeIndex == overlay && cell.OverlayOwnerIndex == owner;
    });
}

void MapClass::Assign_Wall_Owners()
{
    Reset_Cell_Iterator();
    for (CellClass* cell = Next_Cell(); cell != nullptr; cell = Next_Cell()) {
        // The cell's own pass forgets the owner when no building qualifies;
        // here a wall keeps it then.
        const int32_t kept = cell->OverlayOwnerIndex;
        cell->Assign_Wall_Owner();
        if (cell->OverlayOwnerIndex == -1) {
            cell->OverlayOwnerIndex = kept;
        }
    }
}
