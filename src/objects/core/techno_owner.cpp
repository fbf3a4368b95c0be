/*
 * Moves a techno from one house to another and keeps what is booked per house in step.
 * Change_Owner drops the techno's orders, books the transfer and swaps the tracking while Owner is
 * still the old house; Set_Owner then switches the owner, and threat and sight are entered for the
 * new one. Set_Owner alone changes just the two owner fields. A techno in limbo skips the map,
 * threat and radar steps. The optional steps come from TechnoOwnerRows and TechnoSightRows and are
 * left out while null.
 */
#include "ai/house.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "objects/core/techno_owner_rows.h"
#include "objects/core/techno_sight_rows.h"
#include "rules/building_type.h"

TechnoOwnerStepRows TechnoOwnerRows;

std::vector<RowOwner> Techno_Owner_Missing_Rows()
{
    constexpr const char* PLANNING = "Command bar, credits counter, planning model and building plans";
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, TechnoOwnerRows, Planning_Forget, PLANNING);
    return list;
}

namespace {

bool Is_Weapons_Factory(const TechnoClass* techno)
{
    if (techno == nullptr || techno->Get_RTTI() != RTTI_BUILDING) {
        return false;
    }
    // The static cast relies on the RTTI test above: only a building's type may be read as a
    // BuildingTypeClass.
    const auto* type = static_cast<const BuildingTypeClass*>(techno->Techno_Type_Class());
    return type != nullptr && type->WeaponsFactory;
}

// A vehicle leaving its factory, or the factory sending it out, keeps the
// orders that take it out of the door.
bool Is_Leaving_Factory(const TechnoClass& techno)
{
    if (techno.Mission == MISSION_UNLOAD && Is_Weapons_Factory(&techno)) {
        return true;
    }
    return Is_Weapons_Factory(techno.Contact_With(0));
}

// The cell whose region holds the techno's threat: a mobile techno's last
// occupied cell, any other's cell under it.
CellClass* Threat_Cell(const TechnoClass& techno)
{
    if (techno.IsFoot) {
        return TheMap[static_cast<const FootClass&>(techno).LastCell];
    }
    return TheMap[techno.Get_Cell()];
}

}  // namespace

void TechnoClass::Set_Owner(HouseClass* house)
{
    Owner = house;
    // The null test matters when there is no player: a techno without an owner would otherwise
    // count as the player's.
    IsOwnedByPlayer = house != nullptr && house == PlayerPtr;
}

bool TechnoClass::Change_Owner(HouseClass* house, bool)
{
    if (house == Owner || house == nullptr) {
        return false;
    }
    HouseClass* const from = Owner;
    Assign_Target(nullptr);
    Assign_Destination(nullptr, true);
    if (TechnoOwnerRows.Planning_Forget != nullptr) {
        TechnoOwnerRows.Planning_Forget(*this);
    }
    if (from != nullptr && TechnoSightRows.Object_Removed != nullptr) {
        TechnoSightRows.Object_Removed(*from, *this);
    }
    // Booked as a death without a killer for the old owner, a kill for the
    // new one.
    Record_Death(nullptr);
    const TechnoTypeClass* const type = Techno_Type_Class();
    if (from != nullptr && TechnoOwnerRows.Book_Transfer != nullptr) {
        TechnoOwnerRows.Book_Transfer(*this, *from, *house, type != nullptr ? type->Cost_Of(from) : 0);
    }
    if (from != nullptr) {
        from->Tracking_Remove(this);
    }
    house->Tracking_Add(this);

    CellClass* cell = nullptr;
    if (!InLimbo) {
        Mark(MARK_UP);
    }
    Forget_Target_Globally(this);
    if (!InLimbo) {
        Mark(MARK_DOWN_ALT);
        cell = Threat_Cell(*this);
        if (cell != nullptr) {
            if (from != nullptr) {
                // Takes back exactly what was booked for the old house, so this has to happen
                // before ThreatContribution is overwritten: a stored 30 is entered as -30.
                cell->Notify_Houses(from->ID, -ThreatContribution);
            }
            ThreatContribution = 0;
        }
    }
    Set_Owner(house);
    if (cell != nullptr) {
        // Worked out only after Set_Owner, so that the threat is that of the techno under its new
        // house. It goes to the same cell the old share was taken from.
        ThreatContribution = Threat_Posed();
        cell->Notify_Houses(house->ID, ThreatContribution);
    }
    if (TechnoSightRows.Object_Added != nullptr) {
        TechnoSightRows.Object_Added(*house, *this, true);
    }
    if (InLimbo) {
        return true;
    }
    if (!Is_Leaving_Factory(*this)) {
        Assign_Destination(nullptr, true);
        Assign_Target(nullptr);
        Enter_Idle_Mode(false, true);
    }
    Radar_Remove();
    Radar_Add();
    return true;
}
