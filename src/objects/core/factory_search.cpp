/*
 * Searches a house's own buildings for a factory that can produce a given type. An object's search
 * hands over to its type's, passing the object's owner and leaving out the question of whether the
 * house can build it. The type's search filters the buildings in list order and gives null when
 * none passes.
 */
#include "ai/house.h"
#include "objects/core/object.h"
#include "objects/core/object_type.h"
#include "objects/core/rtti.h"
#include "objects/core/techno_type.h"
#include "objects/units/building.h"
#include "rules/building_type.h"

namespace {

// A queued sale counts too, so a building about to be sold is passed over before the mission
// starts.
bool Is_Selling(const BuildingClass& building)
{
    return building.Get_Mission() == MISSION_SELLING || building.MissionQueue == MISSION_SELLING;
}

}  // namespace

BuildingClass* ObjectTypeClass::Who_Can_Build_Me(bool ignore_docking, bool require_flag, bool ask_house,
                                                 HouseClass* house) const
{
    if (house == nullptr) {
        return nullptr;
    }
    const uint32_t ownable = Get_Ownable();
    const RTTIType kind = Get_RTTI();
    const auto* const techno = dynamic_cast<const TechnoTypeClass*>(this);
    const bool naval_vehicle = kind == RTTI_UNITTYPE && techno != nullptr && techno->Naval;
    BuildingClass* found = nullptr;
    const TypeList<BuildingClass*>& list = house->BuildingLists[HouseClass::OwnedBuildings];
    for (int32_t i = 0; i < list.Count(); ++i) {
        BuildingClass* const building = list[i];
        if (building == nullptr || building->InLimbo || building->Type == nullptr ||
            building->Type->Factory != kind || (require_flag && !building->IsFactoryReady) ||
            Is_Selling(*building)) {
            continue;
        }
        if (ask_house && (techno == nullptr || house->Can_Build(techno, true, true) <= 0)) {
            continue;
        }
        // The two ownable masks must share at least one bit.
        if ((building->Type->Get_Ownable() & ownable) == 0) {
            continue;
        }
        // An aircraft factory in radio contact needs an open slot, and its Naval flag is not
        // compared. Otherwise the flags must match, so a naval factory serves naval vehicles only.
        if (!ignore_docking && building->In_Radio_Contact() && kind == RTTI_AIRCRAFTTYPE) {
            if (!building->Has_Open_Slot()) {
                continue;
            }
        } else if (building->Type->Naval != naval_vehicle) {
            continue;
        }
        if (building->IsPrimaryFactory) {
            return building;
        }
        // Without a primary the last match wins: of A, B and C it is C, but B if B is primary.
        found = building;
    }
    return found;
}

BuildingClass* ObjectClass::Find_Factory(bool ignore_docking, bool require_flag) const
{
    const ObjectTypeClass* const type = Get_Type();
    return type != nullptr ? type->Who_Can_Build_Me(ignore_docking, require_flag, false, Owner_House()) : nullptr;
}
