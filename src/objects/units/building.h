#pragma once
#include "objects/core/com_identity.h"
#include "objects/core/techno.h"

// A structure: built in place, powered, producing, sold and captured.
class BuildingClass : public TechnoClass {
public:
    using TechnoClass::TechnoClass;
    static constexpr CLSID ClassID = Make_GUID("0E272DC6-9C0F-11D1-B709-00A024DDAFD1");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_BUILDING; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
