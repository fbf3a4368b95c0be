#pragma once
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// What a house last saw of an object before the fog covered it.
class FoggedObjectClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("1C470B0E-69D7-11D2-B8F2-006008C809ED");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_FOGGEDOBJECT; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
