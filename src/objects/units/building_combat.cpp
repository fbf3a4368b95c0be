// The building's answers to the combat, cloak, targeting and vehicle code:
// its muzzle flashes, its occupants' rate and weapon, whether a house
// mends it, the weapons factory a new vehicle is leaving, how a vehicle
// meets it in a cell, a refinery letting go of an unloading harvester, and
// the report of its death.
#include "ai/house.h"
#include "map/cell.h"
#include "objects/core/move_type.h"
#include "objects/core/techno_fire_rows.h"
#include "objects/core/techno_order_rows.h"
#include "objects/core/techno_target_rows.h"
#include "objects/core/techno_weapon_rows.h"
#include "objects/effects/anim.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "objects/units/unit_missions_rows.h"
#include "objects/units/unit_reaction_rows.h"
#include "rules/building_type.h"

namespace {

// A muzzle flash over a garrison is drawn this far up.
constexpr int32_t OCCUPANT_MUZZLE_ADJUST = -200;
// The cell west of a harvester: its refinery's.
constexpr int32_t WEST = 6;

const BuildingClass* As_Building(const TechnoClass& techno)
{
    return dynamic_cast<const BuildingClass*>(&techno);
}

BuildingClass* As_Building(TechnoClass& techno)
{
    return dynamic_cast<BuildingClass*>(&techno);
}

}  // namespace

void Building_Muzzle(TechnoClass& techno, AnimClass& anim, const Coordinate& launch)
{
    BuildingClass* const building = As_Building(techno);
    if (building == nullptr) {
        return;
    }
    const int32_t occupants = building->Get_Occupant_Count();
    if (occupants > 0) {
        anim.ZAdjust = OCCUPANT_MUZZLE_ADJUST;
        building->NextOccupant = (building->NextOccupant + 1) % occupants;
        return;
    }
    // Drawn up by a quarter of how far the muzzle lies below the corner.
    const int32_t adjust = -((launch.Y - building->Docking_Coord().Y) / 4);
    anim.ZAdjust = adjust < 0 ? adjust : 0;
}

int32_t Building_Occupant_Count(const TechnoClass& techno)
{
    const BuildingClass* const building = As_Building(techno);
    return building != nullptr ? building->Get_Occupant_Count() : 0;
}

bool Building_Always_Secondary(const TechnoClass& techno)
{
    const BuildingClass* const building = As_Building(techno);
    return building != nullptr && building->IsAlwaysSecondary;
}

int32_t Building_Occupant_Weapon(const TechnoClass& techno)
{
    const BuildingClass* const building = As_Building(techno);
    if (building == nullptr || building->Get_Occupant_Count() <= 0) {
        return -1;
    }
    const InfantryClass* const first = building->Occupants[0];
    return first != nullptr && first->Owner != nullptr && first->Owner->SideIndex == 1 ? 1 : 0;
}

bool Building_Repairable_By(const TechnoTypeClass& type, const HouseClass&)
{
    const auto* const building = dynamic_cast<const BuildingTypeClass*>(&type);
    return building != nullptr && building->Repairable && building->ClickRepairable;
}

bool Building_Leaving_Weapons_Factory(const TechnoClass& techno)
{
    const TechnoClass* const contact = techno.Contact_With(0);
    if (contact == nullptr) {
        return false;
    }
    const BuildingClass* const factory = As_Building(*contact);
    return factory != nullptr && factory->Type != nullptr && factory->Type->WeaponsFactory;
}

int32_t Building_Entry(const UnitClass& unit, TechnoClass& techno)
{
    const BuildingClass* const building = As_Building(techno);
    if (building == nullptr || building->Type == nullptr) {
        return -1;
    }
    // A dock talking to the vehicle takes it in.
    if (unit.Is_Contact(building) && building->Is_Contact(&unit)) {
        return MOVE_OK;
    }
    return Building_Unit_Entry(unit, techno);
}

void Building_Release_Unloading_Dock(UnitClass& unit)
{
    CellClass* const here = unit.Get_Cell_Ptr();
    CellClass* const west = here != nullptr ? here->Adjacent_Cell(WEST) : nullptr;
    auto* const refinery = west != nullptr ? dynamic_cast<BuildingClass*>(west->Cell_Building()) : nullptr;
    if (refinery == nullptr) {
        return;
    }
    Refinery_Pour_Smoke(*refinery, false);
    AnimClass*& anim = refinery->AnimSlots[BuildingClass::UNLOAD_ANIM];
    delete anim;
    anim = nullptr;
}

DamageResultType BuildingClass::Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead,
                                            TechnoClass* source, bool forced, bool flag)
{
    // A second blow would run the death and book it again.
    if (Strength <= 0) {
        damage = 0;
        return RESULT_NONE;
    }
    const DamageResultType result = TechnoClass::Take_Damage(damage, distance, warhead, source, forced, flag);
    if (result == RESULT_DESTROYED) {
        Record_Kill(source);
    }
    return result;
}
