#pragma once
#include "objects/core/com_identity.h"
#include "objects/core/techno_type.h"

// A kind of vehicle.
class UnitTypeClass : public TechnoTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("DCBD42EA-0546-11D2-ACA4-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_UNITTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
