#pragma once
#include "objects/core/com_identity.h"
#include "objects/core/object.h"

// A tile placed on the map as an object.
class IsometricTileClass : public ObjectClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0E272DC0-9C0F-11D1-B709-00A024DDAFD1");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_ISOTILE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
