// A building's small queries for other parts of the game: its upgrades.
#include <algorithm>
#include <cstdint>

#include "objects/units/building.h"
#include "rules/building_type.h"

bool BuildingClass::Can_Accept_Upgrade(const BuildingTypeClass& upgrade, const HouseClass* house) const
{
    if (Type == nullptr || Owner == nullptr || Owner != house || upgrade.PowersUpBuilding[0] == '\0' ||
        !Type->Is_Named(upgrade.PowersUpBuilding)) {
        return false;
    }
    int32_t limit = std::min<int32_t>(Type->Upgrades, MAX_UPGRADES);
    if (upgrade.PowersUpToLevel != -1) {
        limit = std::min(limit, upgrade.PowersUpToLevel);
    }
    return UpgradeLevel >= 0 && UpgradeLevel < limit;
}

bool Building_Accepts_Upgrade(const ObjectClass& building, const BuildingTypeClass& type, HouseClass* house)
{
    return building.Get_RTTI() == RTTI_BUILDING &&
           static_cast<const BuildingClass&>(building).Can_Accept_Upgrade(type, house);
}
