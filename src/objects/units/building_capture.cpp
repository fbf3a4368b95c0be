// A building changing hands, its garrison and the crew that climbs out.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "ai/house.h"
#include "ai/house_helper_rows.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "foundation/saturate.h"
#include "map/map.h"
#include "map/theater/light_source.h"
#include "net/session/session.h"
#include "objects/core/techno_target_rows.h"
#include "objects/effects/bullet.h"
#include "objects/units/building.h"
#include "objects/units/building_ai_rows.h"
#include "objects/units/building_slot_rows.h"
#include "objects/units/infantry.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

namespace {

constexpr int32_t MIN_SURVIVORS = 1;
constexpr int32_t MAX_SURVIVORS = 5;
// Percent of construction yards whose crew is an engineer.
constexpr int32_t ENGINEER_CHANCE = 25;
constexpr int32_t SOVIET_SIDE = 1;
constexpr const char* CIVILIAN = "Civilian";
// Infiltrated_By treats every side index other than this one as Soviet when it picks which
// stolen-technology flag to set.
constexpr int32_t ALLIED_SIDE = 0;
// A house mask holds houses 0 to 31; a spy of a later house leaves no bit.
constexpr int32_t MASK_HOUSES = 32;

void Speak(const char* name)
{
    if (HouseRows.Speak_Name != nullptr) {
        HouseRows.Speak_Name(name, -1, -1);
    }
}

// House 3 gives 8 (1 << 3). An ID outside 0 to 31 gives 0, which changes nothing whether it is
// or-ed into a mask or its complement is and-ed with one.
uint32_t Mask_Bit(const HouseClass& house)
{
    return house.ID >= 0 && house.ID < MASK_HOUSES ? uint32_t{1} << house.ID : 0;
}

// The union of the spied-by masks of the house's radar buildings on the map.
void Rebuild_Radar_Spied_By(HouseClass& house)
{
    // Built up from zero rather than added to, so the bits of a radar building that has left the
    // list or the map drop out. A house without radar ends at 0.
    uint32_t mask = 0;
    const TypeList<BuildingClass*>& owned = house.BuildingLists[HouseClass::OwnedBuildings];
    for (int32_t i = 0; i < owned.Count(); ++i) {
        const BuildingClass* const building = owned[i];
        if (building != nullptr && building->Type != nullptr && building->Type->Radar && !building->InLimbo) {
            mask |= building->SpiedBy;
        }
    }
    house.RadarSpiedBy = mask;
}

void Speak_To(const HouseClass& house, std::initializer_list<const char*> names)
{
    // Only the local player hears the lines, queued in the order given; for any other house this
    // does nothing.
    if (&house == PlayerPtr) {
        for (const char* name : names) {
            Speak(name);
        }
    }
}

bool Is_Build_Tech(BuildingTypeClass* type)
{
    return Rules != nullptr && Rules->BuildTech.ID(type) != -1;
}

// The first house whose type is the civilian one.
HouseClass* Civilian_House()
{
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        HouseClass* const house = Houses[i];
        if (house != nullptr && house->Type != nullptr && std::strcmp(house->Type->IniName, CIVILIAN) == 0) {
            return house;
        }
    }
    return nullptr;
}

// A multiplayer capture from a human pays every upgrade back to the old
// owner and takes it off.
void Refund_Upgrades(BuildingClass& building, HouseClass& from)
{
    if (Session.Type == GAME_NORMAL || !from.Is_Human_Control() || building.UpgradeLevel <= 0) {
        return;
    }
    // UpgradeLevel bounds the entries looked at. A null entry pays nothing, and both the entries
    // and the level are cleared so that the same upgrade cannot be paid back twice.
    for (int32_t i = 0; i < building.UpgradeLevel; ++i) {
        if (BuildingTypeClass* const upgrade = building.Upgrades[i]) {
            from.Add_Money(upgrade->Refund_Amount(&from, false));
        }
        building.Upgrades[i] = nullptr;
    }
    building.UpgradeLevel = 0;
}

}  // namespace

int32_t Building_Survivor_Count(const BuildingClass& building)
{
    return building.Survivor_Count();
}

void Building_Garrison_Update(BuildingClass& building)
{
    building.Garrison_Update();
}

void Building_Electric_Assault(ObjectClass& building, TechnoClass& firer)
{
    // The RTTI test must come before the static_cast, which checks nothing itself: casting an
    // object of another class would be undefined behaviour.
    if (building.Get_RTTI() == RTTI_BUILDING) {
        static_cast<BuildingClass&>(building).Electric_Assault(firer);
    }
}

bool Building_Accepts_Occupant(const TechnoClass& building, const TechnoClass& occupant)
{
    return building.Get_RTTI() == RTTI_BUILDING && occupant.Get_RTTI() == RTTI_INFANTRY &&
           static_cast<const BuildingClass&>(building).Can_Be_Occupied_By(static_cast<const InfantryClass&>(occupant));
}

// Returns false for a null house, for the present owner, and when the base class refuses. The
// garrison's release, the upgrade refund and the leaving of the house lists come before the base
// call; joining the lists, detaching from the old house's factories and the recalculation flags
// come after it.
bool BuildingClass::Change_Owner(HouseClass* house, bool announce)
{
    if (house == nullptr || house == Owner) {
        return false;
    }
    // Kept in a local because Owner no longer names the old house after the base call, while the
    // factory detach and the recalculation flags below still need it.
    HouseClass* const from = Owner;
    if (Type == nullptr || from == nullptr) {
        return TechnoClass::Change_Owner(house, announce);
    }
    // The garrison walks out, still its own house's, unless the building
    // is going over to that very house.
    if (Type->CanBeOccupied && Occupants.Count() > 0 && Occupants[0]->Owner != house &&
        HouseHelperRows.Release_Occupants != nullptr) {
        HouseHelperRows.Release_Occupants(*this);
    }
    // Paid on each change of owner that gets this far, not just the first, and the cash timer
    // starts afresh for the new house.
    if (Type->ProduceCashStartup > 0) {
        house->Add_Money(Type->ProduceCashStartup);
        CashTimer.Start(Type->ProduceCashDelay);
    }
    // The captor need not spy on what it owns.
    SpiedBy &= ~Mask_Bit(*house);
    // A bomb planted on the building is made harmless by its new owner.
    if (AttachedBomb != nullptr && BulletRows.Disarm_Bomb != nullptr) {
        BulletRows.Disarm_Bomb(*this);
    }
    // The primary choice belonged to the old owner. Carried over, it could leave the new house
    // with two primary factories of one kind.
    IsPrimaryFactory = false;
    if (Type->LaserFencePost) {
        Rebuild_Fence_Sections();
    }
    // A building that needs an engineer is announced to both the loser and the captor; for any
    // other building only the captor hears a line here.
    if (Type->NeedsEngineer) {
        if (from == PlayerPtr) {
            Speak("EVA_TechBuildingLost");
        }
        if (house == PlayerPtr) {
            Speak("EVA_TechBuildingCaptured");
        }
    } else if (house == PlayerPtr) {
        Speak("EVA_BuildingCaptured");
    }
    Refund_Upgrades(*this, *from);

    // Remembered before the base call so that leaving and joining the lists stay paired. A
    // building in limbo or not active skips both.
    const bool listed = !InLimbo && IsActive;
    if (listed) {
        // Made again for the new owner when the construction completes
        // once more below.
        Cloak_Area_Remove();
        Detect_Area_Remove();
        Leave_House_Lists();
    }
    if (!TechnoClass::Change_Owner(house, announce)) {
        if (listed) {
            Join_House_Lists();
        }
        return false;
    }
    if (listed) {
        Join_House_Lists();
        // What only this building could make for the old house is lost.
        if (BuildingSlotRows.Factory_Detach != nullptr) {
            BuildingSlotRows.Factory_Detach(*from, *this);
        }
    }
    // Both houses need this, as one loses the building and the other gains it. It must follow
    // Join_House_Lists, because Rebuild_Radar_Spied_By walks each house's list of owned buildings.
    for (HouseClass* side : {from, house}) {
        side->PowerRecalcNeeded = true;
        side->RadarRecalcNeeded = true;
        if (Type->Radar) {
            Rebuild_Radar_Spied_By(*side);
        }
    }
    if (Light != nullptr) {
        Light->Enable(false);
    }
    if (TechnoClass* const passenger = Cargo.Attached_Object()) {
        passenger->Change_Owner(house, announce);
    }
    On_Construction_Complete();
    return true;
}

// The effects form one else-if chain, so a building gives only the first that fits: radar, power,
// super weapon, technology, money, then factory veterancy. A radar building that also yields power
// therefore blacks out radar alone. The spy's bit in SpiedBy is set whichever branch is taken,
// even none.
void BuildingClass::Infiltrated_By(HouseClass* spy)
{
    HouseClass* const victim = Owner;
    if (spy == nullptr || victim == nullptr || Type == nullptr || Rules == nullptr) {
        return;
    }
    SpiedBy |= Mask_Bit(*spy);
    if (Type->Radar) {
        // The rules give spies one blackout length, for power and radar.
        victim->Start_Radar_Blackout(Rules->SpyPowerBlackout);
        Rebuild_Radar_Spied_By(*victim);
        Speak_To(*victim, {"EVA_RadarSabotaged"});
        Speak_To(*spy, {"EVA_BuildingInfRadarSabotaged"});
    } else if (Type->PowerOutput > 0) {
        victim->Start_Power_Blackout(Rules->SpyPowerBlackout);
        Speak_To(*victim, {"EVA_PowerSabotaged"});
        Speak_To(*spy, {"EVA_BuildingInfiltrated", "EVA_EnemyBasePoweredDown"});
    } else if (Type->SuperWeapon >= 0) {
        // SuperWeapon is used as an index into the victim's Supers, so it is checked against the
        // count and for a null entry first. The spy hears the line even if nothing was reset.
        if (Type->SuperWeapon < victim->Supers.Count() && victim->Supers[Type->SuperWeapon] != nullptr &&
            HouseRows.Super_Reset_Charge != nullptr) {
            HouseRows.Super_Reset_Charge(*victim->Supers[Type->SuperWeapon]);
        }
        Speak_To(*spy, {"EVA_BuildingInfiltrated"});
    } else if (Is_Build_Tech(Type)) {
        (victim->SideIndex == ALLIED_SIDE ? spy->HasStolenAlliedTech : spy->HasStolenSovietTech) = true;
        spy->RecalcNeeded = true;
        Speak_To(*victim, {"EVA_TechnologyStolen"});
        Speak_To(*spy, {"EVA_BuildingInfiltrated", "EVA_NewTechnologyAcquired"});
    } else if (Type->Storage > 0) {
        // Rules may ask for any share: never less than nothing nor more
        // than the victim has.
        const int32_t available = std::max(victim->Available_Money(), 0);
        // With 5000 available, a share of 0.5 takes 2500, a share of 1.5 would be 7500 and is held
        // to 5000, and a negative share takes 0.
        const int32_t amount =
            std::clamp(Truncate_Saturated(double(available) * Rules->SpyMoneyStealPercent), 0, available);
        victim->Spend_Money(amount);
        spy->Add_Money(amount);
        Speak_To(*victim, {"EVA_CashStolen"});
        Speak_To(*spy, {"EVA_BuildingInfCashStolen"});
    } else if (Type->Factory == RTTI_UNITTYPE || Type->Factory == RTTI_INFANTRYTYPE) {
        (Type->Factory == RTTI_UNITTYPE ? spy->VehiclesStartVeteran : spy->InfantryStartVeteran) = true;
        spy->RecalcNeeded = true;
        if (HouseRows.Sidebar_Redraw != nullptr) {
            HouseRows.Sidebar_Redraw();
        }
        Speak_To(*victim, {"EVA_TechnologyStolen"});
        Speak_To(*spy, {"EVA_BuildingInfiltrated", "EVA_NewTechnologyAcquired"});
    }
    Mark(MARK_CHANGE);
}

bool BuildingClass::Can_Spy(const HouseClass* house) const
{
    if (house == nullptr || Type == nullptr || !Type->Spyable || house->Is_Ally(Owner)) {
        return false;
    }
    // Shroud over the building's centre matters only when the local player asks; for any other
    // house the answer does not depend on it.
    return house != PlayerPtr || !TheMap.Is_Shrouded(Center_Coord());
}

void BuildingClass::Electric_Assault(TechnoClass&) {}

int32_t BuildingClass::Survivor_Count() const
{
    // SurvivorsReleased makes the count zero once the crew has been let out, so one building
    // cannot yield two crews.
    if (SurvivorsReleased || Type == nullptr || !Type->Crewed || Rules == nullptr) {
        return 0;
    }
    // A building without an owner, or of any side but the Soviet one, uses the Allied divisor.
    int32_t divisor =
        Owner != nullptr && Owner->SideIndex == SOVIET_SIDE ? Rules->SovietSurvivorDivisor : Rules->AlliedSurvivorDivisor;
    if (ReducedSurvivors) {
        divisor *= 2;
    }
    // A negative divisor from the rules lets nobody out either.
    if (divisor <= 0) {
        return 0;
    }
    // With a divisor of 250, a refund of 1000 gives 4 survivors, 3000 gives 12 cut to 5, and 100
    // gives 0 raised to 1. ReducedSurvivors makes the divisor 500, so 1000 then gives 2.
    return std::clamp(Type->Refund_Amount(Owner, false) / divisor, MIN_SURVIVORS, MAX_SURVIVORS);
}

InfantryTypeClass* BuildingClass::Crew_Type() const
{
    // The random draw stands last, so it is made only when every other condition holds. Moving it
    // forward would use up extra scenario random numbers and shift every later draw. Draws 0 to 24
    // out of 0 to 99 give the engineer.
    if (Type != nullptr && Type->Factory == RTTI_BUILDINGTYPE && !ReducedSurvivors && Rules != nullptr &&
        Rules->Engineer != nullptr && Scen != nullptr && Scen->RandomNumber(0, 99) < ENGINEER_CHANCE) {
        return Rules->Engineer;
    }
    return TechnoClass::Crew_Type();
}

bool BuildingClass::Can_Be_Occupied_By(const InfantryClass& infantry) const
{
    if (Type == nullptr || !Type->CanBeOccupied || Occupants.Count() >= Type->MaxNumberOccupants) {
        return false;
    }
    const TechnoTypeClass* const type = infantry.Techno_Type_Class();
    // The type must be known to be an infantry type before the cast that reads Occupier.
    if (type == nullptr || type->Get_RTTI() != RTTI_INFANTRYTYPE ||
        !static_cast<const InfantryTypeClass*>(type)->Occupier) {
        return false;
    }
    // An empty building is the civilians' (Garrison_Update hands it back
    // at once); a held one takes only its garrison's house.
    return Occupants.Count() == 0 || Occupants[0]->Owner == infantry.Owner;
}

// Brings the owner into line with the garrison: an empty building goes to the civilians, and a
// civilian building with occupants goes to the house of the first one. It reads Occupants as they
// stand, so it has to run after the list has changed. A destroyed building is left alone.
void BuildingClass::Garrison_Update()
{
    if (Type == nullptr || Strength <= 0) {
        return;
    }
    // Without a civilian house nobody can take an emptied building back.
    HouseClass* const civilians = Civilian_House();
    if (civilians == nullptr) {
        return;
    }
    if (Occupants.Count() == 0 && Owner != civilians) {
        // Spoken before the change of owner, since afterwards Owner would no longer be the player.
        if (Owner == PlayerPtr) {
            Speak("EVA_StructureAbandoned");
        }
        Change_Owner(civilians, false);
        Update_Occupied_Anims();
    } else if (Occupants.Count() > 0 && Owner == civilians) {
        HouseClass* const occupier = Occupants[0]->Owner;
        // The occupiers stay inside, because Change_Owner releases a garrison only when its house
        // differs from the new owner. If the occupier is the civilian house itself, Change_Owner
        // returns false and nothing is replayed or spoken.
        if (occupier == nullptr || !Change_Owner(occupier, false)) {
            return;
        }
        Update_Occupied_Anims();
        if (occupier == PlayerPtr) {
            Speak("EVA_StructureGarrisoned");
        }
    }
}

void BuildingClass::Update_Occupied_Anims()
{
    if (Type == nullptr) {
        return;
    }
    for (int32_t slot = 0; slot < ANIM_SLOT_COUNT; ++slot) {
        const BuildingAnimRecord& record = Type->Anims[slot];
        // A slot with no name for any state is skipped. Play_Slot then picks the name for the
        // present state, damaged before garrisoned before plain, and if that one is empty it
        // leaves whatever is running in the slot.
        if (record.Anim[0] != '\0' || record.Damaged[0] != '\0' || record.Garrisoned[0] != '\0') {
            Play_Slot(slot);
        }
    }
}
