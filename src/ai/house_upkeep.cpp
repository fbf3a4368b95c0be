/*
 * Works out what a house gets from its buildings: power output and drain, the local player's
 * radar, the spy satellite's view of the map, and super weapons. Flags defer the work: the
 * building hooks at the end set PowerRecalcNeeded, Update_Power clears it and raises
 * RadarRecalcNeeded, and both the radar and spy satellite updates clear that. The power totals
 * feed Is_Low_Power, which in turn gates radar and suspends supers. Effects beyond the house go
 * through HouseRows entries, and a null entry leaves its step out.
 */
#include <cstdint>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "ai/super.h"
#include "app/globals.h"
#include "map/map.h"
#include "map/theater/light_source.h"
#include "objects/core/techno_ai_rows.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/super_weapon_type.h"
#include "scenario/scenario.h"

// Speaks for the local player's house alone: Update_Radar returns before writing it for another
// house.
bool RadarAvailable = false;

namespace {

// Started at -1 marks a stopped countdown, which counts as not running whatever time it still
// holds.
bool Running(const FrameCountdown& countdown)
{
    return countdown.Started != -1 && countdown.Remaining() > 0;
}

// The queued mission counts too, so a building drops out once its sale is queued, before the
// selling mission starts.
bool Is_Selling(const BuildingClass& building)
{
    return building.Get_Mission() == MISSION_SELLING || building.MissionQueue == MISSION_SELLING;
}

// Out of limbo and down on the map; a single-player human's building also
// once it counts for its player.
bool Counted(const HouseClass& house, const BuildingClass& building)
{
    // The Type test here lets Building_Power and the tests given to Any_Counted read building.Type
    // unchecked.
    if (building.InLimbo || !building.IsDown || building.Type == nullptr) {
        return false;
    }
    if (Session.Type == GAME_NORMAL && (house.IsHuman || house.IsPlayerControl)) {
        return building.IsPlayerCounted;
    }
    return true;
}

// A counted building of the house, not being sold, that passes the test.
bool Any_Counted(const HouseClass& house, bool (*test)(const BuildingClass& building))
{
    const TypeList<BuildingClass*>& list = house.BuildingLists[HouseClass::OwnedBuildings];
    for (int32_t i = 0; i < list.Count(); ++i) {
        const BuildingClass* const building = list[i];
        // Counted must come before the test, which relies on the type being there.
        if (building != nullptr && Counted(house, *building) && !Is_Selling(*building) && test(*building)) {
            return true;
        }
    }
    return false;
}

// A switched-off building neither makes nor takes power; upgrades add their
// extra power (`own` and `extra`: output or drain).
int32_t Building_Power(const BuildingClass& building, int32_t BuildingTypeClass::*own,
                       int32_t BuildingTypeClass::*extra)
{
    if (!building.IsPowered) {
        return 0;
    }
    int32_t power = building.Type->*own;
    for (const BuildingTypeClass* upgrade : building.Upgrades) {
        if (upgrade != nullptr) {
            // Only the extra figure of an upgrade is added, not its own one. A building with 200
            // and two upgrades with 100 extra each gives 400.
            power += upgrade->*extra;
        }
    }
    return power;
}

// The building or one of its upgrades names the super.
bool Grants(const BuildingClass& building, int32_t super)
{
    if (building.Type->SuperWeapon == super || building.Type->SuperWeapon2 == super) {
        return true;
    }
    for (const BuildingTypeClass* upgrade : building.Upgrades) {
        if (upgrade != nullptr && (upgrade->SuperWeapon == super || upgrade->SuperWeapon2 == super)) {
            return true;
        }
    }
    return false;
}

// Looser than Counted: a building being sold, or one not yet counted for a campaign player, still
// holds its super.
bool Grant_Candidate(const HouseClass& house, const BuildingClass* building)
{
    return building != nullptr && building->Owner == &house && building->IsActive && !building->InLimbo &&
           building->Type != nullptr;
}

}  // namespace

bool HouseClass::Is_Low_Power() const
{
    // Power equal to drain is enough: 100 against 100 is not low, 99 against 100 is. A house
    // without drain is not low even at zero power.
    return Drain != 0 && Power < Drain;
}

void HouseClass::Update_Power()
{
    // Taken from the old totals before they are cleared, for the comparison further down.
    const bool was_low = Is_Low_Power();
    PowerRecalcNeeded = false;
    Power = 0;
    Drain = 0;
    const TypeList<BuildingClass*>& list = BuildingLists[OwnedBuildings];
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list[i] != nullptr && Counted(*this, *list[i])) {
            Power += Building_Power(*list[i], &BuildingTypeClass::PowerOutput, &BuildingTypeClass::ExtraPowerOutput);
            Drain += Building_Power(*list[i], &BuildingTypeClass::PowerDrain, &BuildingTypeClass::ExtraPowerDrain);
        }
    }
    // A blackout wipes the output but leaves the drain, so a house with any positive drain becomes
    // low on power.
    if (Running(PowerBlackoutTimer)) {
        Power = 0;
    }
    // Both rows run after the totals are final, so they see the new figures and not a partial sum.
    if (HouseRows.Buildings_Power_State != nullptr) {
        HouseRows.Buildings_Power_State(*this);
    }
    if (HouseRows.Factory_Update_Rates != nullptr) {
        HouseRows.Factory_Update_Rates(*this);
    }
    // Supers are looked at only when the low state flips. With a drain of 40, a fall from 100 to
    // 50 changes nothing; a fall to 30 does.
    if (was_low != Is_Low_Power()) {
        Update_Super_Weapons();
    }
    // Raised on every pass, since radar depends on the power state.
    RadarRecalcNeeded = true;
}

void HouseClass::Update_Radar()
{
    // Cleared before the player test, so the request does not stay pending on other houses.
    RadarRecalcNeeded = false;
    if (this != PlayerPtr) {
        return;
    }
    bool on = false;
    // A radar blackout beats everything, free radar included. Free radar in turn needs neither a
    // building nor power.
    if (!Running(RadarBlackoutTimer)) {
        on = (Scen != nullptr && Scen->FreeRadar) ||
             (!Is_Low_Power() && Any_Counted(*this, [](const BuildingClass& building) {
                  return building.IsPowered && building.Type->Radar && !building.IsDisabled &&
                         !building.Is_EMP_Locked();
              }));
    }
    RadarAvailable = on;
}

void HouseClass::Update_Spy_Sat()
{
    RadarRecalcNeeded = false;
    if (this != PlayerPtr) {
        return;
    }
    // Unlike radar, this asks for neither power nor a switched-on building; a counted one not
    // being sold will do.
    const bool present = Any_Counted(*this, [](const BuildingClass& building) { return building.Type->SpySat; });
    // IsSpySatActive remembers the last state, so the map and the sound change only when the first
    // such building appears or the last one goes.
    if (present == IsSpySatActive) {
        return;
    }
    const auto play = [](int32_t sound) {
        if (HouseRows.Play_Sound != nullptr) {
            HouseRows.Play_Sound(sound, 1.0f, 0x2000);
        }
    };
    if (present) {
        play(Rules != nullptr ? Rules->SpySatActivationSound : -1);
        TheMap.Reveal_Map();
    } else {
        TheMap.Reshroud_Map();
        play(Rules != nullptr ? Rules->SpySatDeactivationSound : -1);
    }
    IsSpySatActive = present;
}

void HouseClass::Update_Super_Weapons()
{
    if (!GameActive) {
        return;
    }
    const bool low = Is_Low_Power();
    for (int32_t index = 0; index < Supers.Count(); ++index) {
        SuperClass* const super = Supers[index];
        // A living house skips supers that are not bound to a building or are one-time, as losing
        // a building must not take them. A defeated house lets every super it has through.
        if (super == nullptr || !super->IsPresent || (!IsDefeated && (!super->IsBuildingBound || super->IsOneTime))) {
            continue;
        }
        bool found = false;
        bool powered = false;
        // The search goes on past a switched-off granter in case a later one is powered. For a
        // defeated house it does not run, so found stays false and the super goes to Super_Remove.
        for (int32_t i = 0; !IsDefeated && i < Buildings.Count() && !(found && powered); ++i) {
            const BuildingClass* const building = Buildings[i];
            if (Grant_Candidate(*this, building) && Grants(*building, index)) {
                found = true;
                powered = building->IsPowered;
            }
        }
        powered = powered && !low;
        bool changed = false;
        if (found && !IsDefeated) {
            // A super whose type needs no power is not suspended by a shortage; it is left as it
            // stands.
            if (!powered && super->Type != nullptr && super->Type->IsPowered) {
                changed = HouseRows.Super_Suspend != nullptr && HouseRows.Super_Suspend(*super, true);
            } else if (powered) {
                changed = HouseRows.Super_Suspend != nullptr && HouseRows.Super_Suspend(*super, false);
            }
        } else {
            changed = HouseRows.Super_Remove != nullptr && HouseRows.Super_Remove(*super);
        }
        // The rows report whether they changed anything, so repeated calls with the same state
        // cause no redraw or recalculation.
        if (!changed) {
            continue;
        }
        if (this == PlayerPtr) {
            if (HouseRows.Cancel_Super_Target != nullptr) {
                HouseRows.Cancel_Super_Target(index);
            }
            if (HouseRows.Super_Strip_Redraw != nullptr) {
                HouseRows.Super_Strip_Redraw();
            }
        }
        RecalcNeeded = true;
    }
}

void HouseClass::Grant_Super_Weapons()
{
    if (IsDefeated) {
        return;
    }
    const TypeList<BuildingClass*>& list = BuildingLists[OwnedBuildings];
    for (int32_t index = 0; index < Supers.Count(); ++index) {
        SuperClass* const super = Supers[index];
        // One-time supers pass even when present, so they can be granted again; others are granted
        // only while absent.
        if (super == nullptr || (super->IsPresent && !super->IsOneTime)) {
            continue;
        }
        bool granted = false;
        for (int32_t i = list.Count() - 1; i >= 0 && !granted; --i) {
            granted = Grant_Candidate(*this, list[i]) && Grants(*list[i], index);
        }
        if (!granted) {
            continue;
        }
        if (HouseRows.Super_Enable != nullptr) {
            // Low power does not block the grant; it is handed on to the row instead.
            HouseRows.Super_Enable(*super, false, this == PlayerPtr, Is_Low_Power());
        }
        if (this == PlayerPtr) {
            if (HouseRows.Sidebar_Add_Super != nullptr) {
                HouseRows.Sidebar_Add_Super(index);
            }
            if (HouseRows.Super_Strip_Redraw != nullptr) {
                HouseRows.Super_Strip_Redraw();
            }
        }
    }
}

// Takes any techno and ignores those that are not buildings. The house is only flagged here; its
// totals stay old until Update_Power runs.
void Building_Go_Online(TechnoClass& techno)
{
    auto* const building = dynamic_cast<BuildingClass*>(&techno);
    if (building == nullptr) {
        return;
    }
    if (building->Light != nullptr) {
        building->Light->Enable(false);
    }
    if (building->Owner != nullptr) {
        building->Owner->PowerRecalcNeeded = true;
    }
}

// The mirror of Building_Go_Online: the light goes out and the same recalculation is asked for.
void Building_Go_Offline(TechnoClass& techno)
{
    auto* const building = dynamic_cast<BuildingClass*>(&techno);
    if (building == nullptr) {
        return;
    }
    if (building->Light != nullptr) {
        building->Light->Disable(false);
    }
    if (building->Owner != nullptr) {
        building->Owner->PowerRecalcNeeded = true;
    }
}

void House_Recheck_Radar(HouseClass& owner)
{
    owner.RadarRecalcNeeded = true;
}
