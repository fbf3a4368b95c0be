#pragma once
#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"

// How a team is made and what it does.
class TeamTypeClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("D1DBA64E-0778-11D2-ACA5-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_TEAMTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
