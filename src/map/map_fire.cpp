/*
 * Walks the line of a shot cell by cell and finds the first cell whose cliff or wall stops it, or
 * null when the way is free. Weapon_Line_Obstruction hands the weapon's projectile to
 * Find_Line_Obstruction, which passes each point, with the cell before it, to
 * Line_Step_Obstruction. The projectile type decides whether cliffs, walls or both are tested. The
 * weapon's warhead can cancel a wall hit afterwards.
 */
#include <algorithm>
#include <cstdlib>

#include "ai/house.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "rules/bullet_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"

namespace {

bool Is_Wall_Cell(const CellClass& cell)
{
    const int32_t index = cell.OverlayTypeIndex;
    return index >= 0 && index < OverlayTypeRegistry.Count() && OverlayTypeRegistry[index] != nullptr &&
           OverlayTypeRegistry[index]->Wall;
}

// An allied wall lets the shot through only where the rules say so and the
// wall's owner is a house of the list.
bool Wall_Lets_Through(const CellClass& cell, const HouseClass* house)
{
    if (Rules == nullptr || !Rules->AlliedWallTransparency) {
        return false;
    }
    const int32_t owner = cell.OverlayOwnerIndex;
    // An owner index outside Houses, or an empty slot there, leaves the wall blocking.
    return owner >= 0 && owner < Houses.Count() && Houses[owner] != nullptr && Houses[owner]->Is_Ally(house);
}

}  // namespace

CellClass* MapClass::Find_Line_Obstruction(const Coordinate& from, const Coordinate& to,
                                           const BulletTypeClass* projectile, HouseClass* house)
{
    if (projectile == nullptr || (!projectile->SubjectToCliffs && !projectile->SubjectToWalls)) {
        return nullptr;
    }
    const Cell a = Cell_Of(from);
    const Cell b = Cell_Of(to);
    // The longer axis sets the count, so a step moves at most one cell on either axis: from
    // (10,10) to (13,11) gives max(3, 1) = 3 steps.
    const int32_t steps = std::max(std::abs(a.X - b.X), std::abs(a.Y - b.Y));
    if (steps == 0) {
        return nullptr;
    }
    // Truncated per step, so the last point tested may fall short of the
    // last cell before the target's.
    const Coordinate step(static_cast<int32_t>((int64_t(to.X) - from.X) / steps),
                          static_cast<int32_t>((int64_t(to.Y) - from.Y) / steps),
                          static_cast<int32_t>((int64_t(to.Z) - from.Z) / steps));
    CellClass* const from_cell = (*this)[a];
    CellClass* const to_cell = (*this)[b];
    CellClass* previous = from_cell;
    Coordinate point = from;
    // The points run from the firer's own position up to one step before the target. On the first
    // pass previous is the firer's cell itself, so the rise is 0 and no cliff can stop the shot
    // there.
    for (int32_t i = 0; i < steps; ++i) {
        if (CellClass* const hit = Line_Step_Obstruction(from_cell, to_cell, previous, point, projectile, house)) {
            return hit;
        }
        previous = (*this)[Cell_Of(point)];
        point = point + step;
    }
    return nullptr;
}

CellClass* MapClass::Line_Step_Obstruction(CellClass* from_cell, CellClass* to_cell, CellClass* previous_cell,
                                           Coordinate point, const BulletTypeClass* projectile, HouseClass* house)
{
    if (projectile == nullptr) {
        return nullptr;
    }
    CellClass* const cell = (*this)[Cell_Of(point)];
    if (projectile->SubjectToCliffs) {
        const int32_t level = cell->Effective_Level();
        // Both conditions must hold: a rise of four levels or more from the previous cell, and a
        // top above the firer. A step from level 1 to 5 stops a shot fired from level 0, but not
        // one fired from level 6.
        if (level - previous_cell->Effective_Level() >= 4 && level - from_cell->Effective_Level() > 0) {
            return cell;
        }
    }
    // A firer on higher ground shoots over walls; the target's own wall
    // never shields it.
    if (projectile->SubjectToWalls && Is_Wall_Cell(*cell) && cell != to_cell && from_cell->Level <= to_cell->Level &&
        !Wall_Lets_Through(*cell, house)) {
        return cell;
    }
    return nullptr;
}

CellClass* MapClass::Weapon_Line_Obstruction(const Coordinate& from, const Coordinate& to,
                                             const WeaponTypeClass* weapon, HouseClass* house)
{
    if (weapon == nullptr) {
        return nullptr;
    }
    CellClass* const hit = Find_Line_Obstruction(from, to, weapon->Projectile, house);
    // The walk ended at this hit, so cancelling it reports the whole line as free; cells behind
    // the wall are not tested.
    if (hit != nullptr && hit->Has_Wall_Overlay(-1, -1) && weapon->Warhead != nullptr && weapon->Warhead->Wall) {
        return nullptr;
    }
    return hit;
}
