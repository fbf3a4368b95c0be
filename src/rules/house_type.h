#pragma once
#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"

// A country: what the houses of its players build and how they fare.
class HouseTypeClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("1DD43928-046B-11D2-ACA4-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_HOUSETYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
