/*
 * Answers small questions about moving objects and generic object pointers. Absent pieces such as
 * a locomotor, weapon record, type or object give false or null, so callers need no checks of
 * their own beforehand.
 */
#pragma once
// Small queries the infantry's behaviour files share.
#include "foundation/com_error.h"
#include "platform/com/com_ptr.h"
#include "map/cell.h"
#include "objects/core/foot.h"
#include "objects/core/rtti.h"
#include "objects/core/techno_type.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "rules/weapon_type.h"

// A foot without a locomotor counts as standing still.
inline bool Is_Moving(const FootClass& foot)
{
    return foot.Locomotor && foot.Locomotor->Is_Moving();
}

// Looks at weapon slot 0 only; null when the slot has no record, the record no weapon, or the
// weapon no warhead.
inline WarheadTypeClass* First_Warhead(const TechnoClass& techno)
{
    const WeaponStruct* const record = techno.Get_Weapon(0);
    return record != nullptr && record->Weapon != nullptr ? record->Weapon->Warhead : nullptr;
}

inline bool Is_Train(const ObjectClass& object)
{
    // The IsTechno test must come before the downcast, which would be undefined for any other
    // object.
    const TechnoTypeClass* const type = object.IsTechno ? static_cast<const TechnoClass&>(object).Techno_Type_Class()
                                                        : nullptr;
    return type != nullptr && type->IsTrain;
}

inline BuildingClass* As_Building(ObjectClass* object)
{
    return object != nullptr && object->Get_RTTI() == RTTI_BUILDING ? static_cast<BuildingClass*>(object) : nullptr;
}


// Whether the foot moves by a locomotor of that class.
inline bool Is_Locomotor_Class(const FootClass& foot, const CLSID& class_id)
{
    ComPtr<IPersist> persist;
    if (!foot.Locomotor || FAILED(foot.Locomotor->QueryInterface(IID_IPersist, persist.Put_Void()))) {
        return false;
    }
    CLSID id{};
    return SUCCEEDED(persist->GetClassID(&id)) && id == class_id;
}
