// Veins on cells: which cells take them, growing full veins with the
// tendrils of the side neighbours reshaped around them, taking them away,
// and the attack on what stands in them.
#include "foundation/random.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/objects/veinhole_monster.h"
#include "objects/core/techno.h"
#include "objects/effects/anim.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "objects/core/techno_type.h"
#include "scenario/scenario.h"

namespace {

constexpr int32_t VEINS = VeinholeMonsterClass::VEIN_OVERLAY;
constexpr uint8_t FULL = VeinholeMonsterClass::FULL_VEIN;
constexpr uint8_t STEEPEST_RAMP = 4;
constexpr uint8_t RAMP_BASE = 51;
constexpr int32_t ATTACK_HEIGHT = 5;
constexpr uint32_t ATTACK_ANIM_FLAGS = 0x600;

bool Is_Veins_Type(int32_t overlay)
{
    return VeinholeMonsterClass::Is_Veins_Type(overlay);
}

// Full veins, or another overlay that counts as veins.
bool Holds_Full_Veins(const CellClass& cell)
{
    // On the VEINS overlay the data tells full veins, FULL and up, from tendrils; another vein
    // type counts as full whatever its data.
    return cell.OverlayTypeIndex == VEINS ? cell.OverlayData >= FULL : Is_Veins_Type(cell.OverlayTypeIndex);
}

bool Is_Barren(const CellClass& cell)
{
    return cell.LandType == LAND_WATER || cell.LandType == LAND_ROCK || cell.LandType == LAND_ICE ||
           cell.LandType == LAND_BEACH;
}

bool Has_Foreign_Overlay(const CellClass& cell)
{
    return cell.OverlayTypeIndex != -1 && !Is_Veins_Type(cell.OverlayTypeIndex);
}

// Advances the scenario's own generator, so a draw added, dropped or moved changes the results of
// later ones. Scen must be set.
int32_t Draw(int32_t bound)
{
    return Random_Abs(Scen->RandomNumber, bound);
}

uint8_t Ramp_Data(const CellClass& cell)
{
    // The values go up by two for each slope: slope 2 starts at 51 + 4 = 55.
    return uint8_t(RAMP_BASE + 2 * cell.SlopeType + Draw(2));
}

// Three values belong to each mask: mask 5 starts at 15. The draw must stay below 3, because
// Grow_Veins gets the mask back as OverlayData / 3.
uint8_t Tendril_Data(int32_t mask)
{
    return uint8_t(3 * mask + Draw(3));
}

void Radar_Mark(const CellClass& cell)
{
    if (MapRows.Radar_Mark_Cell != nullptr) {
        MapRows.Radar_Mark_Cell(cell.MapCoords);
    }
}

}  // namespace

int32_t CellClass::Vein_Neighbour_Mask()
{
    int32_t mask = 0;
    for (int32_t side = 0; side < 4; ++side) {
        // Sides 0 to 3 are directions 0, 2, 4 and 6; full veins to the north and south set bits 0
        // and 2, a mask of 5.
        const CellClass& next = *Adjacent_Cell(side * 2);
        if (next.OverlayTypeIndex == -1 || (next.SlopeType != 0 && !Is_Veins_Type(next.OverlayTypeIndex))) {
            continue;
        }
        if (Holds_Full_Veins(next)) {
            mask |= 1 << side;
        }
    }
    return mask;
}

bool CellClass::Can_Hold_Veins()
{
    if (SlopeType > STEEPEST_RAMP || Is_Barren(*this) || Has_Foreign_Overlay(*this)) {
        return false;
    }
    for (int32_t side = 0; side < 4; ++side) {
        const CellClass& next = *Adjacent_Cell(side * 2);
        // A steep neighbour without veins bars a level cell but not a gentle ramp.
        if (next.SlopeType > STEEPEST_RAMP && SlopeType == 0 && !Is_Veins_Type(next.OverlayTypeIndex)) {
            return false;
        }
        // New veins thus keep one cell away from barren land and foreign overlays on the four
        // sides; diagonal neighbours are not looked at.
        if (Is_Barren(next) || Has_Foreign_Overlay(next)) {
            return false;
        }
    }
    return true;
}

void CellClass::Grow_Veins()
{
    if (!Can_Hold_Veins()) {
        return;
    }
    Radar_Mark(*this);
    // Set, with the data below, before the neighbours are visited: their masks must already count
    // this cell as full.
    OverlayTypeIndex = VEINS;
    if (SlopeType != 0) {
        OverlayData = Ramp_Data(*this);
    } else {
        OverlayData = uint8_t(FULL + Draw(3));
        for (int32_t side = 0; side < 4; ++side) {
            CellClass& next = *Adjacent_Cell(side * 2);
            if (Holds_Full_Veins(next)) {
                continue;
            }
            if (next.SlopeType != 0) {
                next.OverlayTypeIndex = VEINS;
                next.OverlayData = Ramp_Data(next);
                next.Redraw_Cell();
            } else {
                // The neighbour to the east sees this cell on its west side, bit 3; with no other
                // full veins around it, its mask is 8 and its data starts at 24.
                const int32_t mask = next.Vein_Neighbour_Mask();
                if (next.OverlayTypeIndex != -1 && next.OverlayData / 3 == mask) {
                    continue;
                }
                next.OverlayTypeIndex = VEINS;
                next.OverlayData = Tendril_Data(mask);
                next.Recalc_Attributes(-1);
                next.Redraw_Cell();
            }
            Radar_Mark(next);
        }
        Vein_Attack();
    }
    Redraw_Cell();
    Recalc_Attributes(-1);
}

void CellClass::Remove_Veins()
{
    // The data must fall below FULL before the loop, so that the neighbours' masks no longer count
    // this cell as full veins.
    OverlayData = 0;
    const int32_t mask = Vein_Neighbour_Mask();
    // A level cell beside full veins shrinks to a tendril instead of going bare; a ramp loses its
    // overlay in either case.
    if (mask != 0 && SlopeType == 0) {
        OverlayData = Tendril_Data(mask);
    } else {
        OverlayTypeIndex = -1;
    }
    Radar_Mark(*this);
    for (int32_t side = 0; side < 4; ++side) {
        CellClass& next = *Adjacent_Cell(side * 2);
        if (next.SlopeType != 0 || next.OverlayTypeIndex != VEINS || next.OverlayData >= FULL) {
            continue;
        }
        const int32_t around = next.Vein_Neighbour_Mask();
        // Tendrils that no longer touch full veins vanish.
        if (around == 0) {
            next.OverlayTypeIndex = -1;
        } else {
            next.OverlayData = Tendril_Data(around);
        }
        next.Recalc_Attributes(-1);
        next.Redraw_Cell();
        Radar_Mark(next);
    }
    Redraw_Cell();
    Recalc_Attributes(-1);
}

void CellClass::Destroy_Veins()
{
    // An owned cell is left to its monster, and only a cell without an owner is cleared directly.
    if (VeinholeMonsterClass* owner = VeinholeMonsterClass::Owner_Of_Cell(MapCoords)) {
        owner->Remove_Matching(MapCoords);
        return;
    }
    TheMap[MapCoords]->Remove_Veins();
}

void CellClass::Vein_Attack()
{
    if (OverlayTypeIndex != VEINS || OverlayData < FULL || SlopeType != 0 || (Flags2 & CELL2_ANIMATED) != 0 ||
        FirstObject == nullptr) {
        return;
    }
    for (ObjectClass* object = FirstObject; object != nullptr; object = object->Next) {
        if (object->Get_Height() > ATTACK_HEIGHT || !object->IsTechno) {
            continue;
        }
        const auto* techno = static_cast<TechnoClass*>(object);
        const TechnoTypeClass* type = techno->Techno_Type_Class();
        if ((type != nullptr && type->ImmuneToVeins) || techno->Has_Ability(ABILITY_VEIN_PROOF)) {
            continue;
        }
        AnimTypeClass* attack = Rules != nullptr ? Rules->VeinAttack : nullptr;
        if (attack != nullptr) {
            const Coordinate centre = Center_Coord();
            new AnimClass(attack, Coordinate(MapCoords.X * 256, MapCoords.Y * 256, centre.Z), 0, 1,
                          ATTACK_ANIM_FLAGS, 0);
        }
        // Stops later calls while the flag is set, but not the rest of this loop, so each exposed
        // techno on the cell gets an animation in the same pass.
        Flags2 |= CELL2_ANIMATED;
    }
}

void CellClass::Reduce_Weeds()
{
    // Tendrils stay, as their data is below FULL.
    if (LandType == LAND_WEEDS && OverlayData >= FULL) {
        Destroy_Veins();
    }
}
