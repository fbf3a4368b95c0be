#pragma once
#include "objects/core/com_identity.h"
#include "objects/core/object.h"

// The creature at the heart of a vein field.
class VeinholeMonsterClass : public ObjectClass {
public:
    static constexpr CLSID ClassID = Make_GUID("5192D06A-C632-11D2-B90B-006008C809ED");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_VEINHOLEMONSTER; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
