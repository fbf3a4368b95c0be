#pragma once
#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"

// A kind of super weapon.
class SuperWeaponTypeClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0CF2BCE7-36E4-11D2-B8D8-006008C809ED");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_SUPERWEAPONTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
