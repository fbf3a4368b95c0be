/*
 * Small inline tests on a unit's locomotor, a house's buildings and the rules' BuildConst list.
 * They change none of their arguments, and the class test reaches the locomotor through the
 * checked accessor above it.
 */
#pragma once
// Small queries the vehicle's mission files share.
#include "ai/house.h"
#include "app/globals.h"
#include "foundation/com_error.h"
#include "objects/units/unit.h"
#include "platform/com/com_ptr.h"
#include "map/cell.h"
#include "objects/units/move_queries.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/rules_land.h"

// Whether resource lies within the harvest mission's far search of the
// vehicle (unit_harvest.cpp).
bool Sees_Resource(UnitClass& unit);

inline ILocomotion& Locomotor_Of(const UnitClass& unit)
{
    // The dereference below relies on Com_Issue_Error not returning when the unit has no
    // locomotor.
    if (!unit.Locomotor) {
        Com_Issue_Error(E_POINTER);
    }
    return *unit.Locomotor.Get();
}

inline bool Is_Locomotor_Class(const UnitClass& unit, const CLSID& class_id)
{
    // GetClassID belongs to IPersist, so that interface is asked for first; a locomotor that
    // refuses it counts as no match, not as an error.
    ComPtr<IPersist> persist;
    if (FAILED(Locomotor_Of(unit).QueryInterface(IID_IPersist, persist.Put_Void()))) {
        return false;
    }
    CLSID id{};
    return SUCCEEDED(persist->GetClassID(&id)) && id == class_id;
}

inline bool Owns_Building_Of(const HouseClass& house, const BuildingTypeClass* type)
{
    // A negative index means the type is not in the registry, and the && keeps it from reaching
    // Value.
    const int32_t index = BuildingTypeRegistry.Index_Of(const_cast<BuildingTypeClass*>(type));
    return index >= 0 && house.BuildingsOwned.Value(index) > 0;
}

inline bool Is_Build_Const(const BuildingTypeClass* type)
{
    if (type == nullptr || Rules == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < Rules->BuildConst.Count(); ++i) {
        if (Rules->BuildConst[i] == type) {
            return true;
        }
    }
    return false;
}
