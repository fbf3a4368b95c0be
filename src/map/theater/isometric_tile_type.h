#pragma once
#include "objects/core/com_identity.h"
#include "objects/core/object_type.h"

// A tile of the theater: its art and the land of each cell it covers.
class IsometricTileTypeClass : public ObjectTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("5AF2CE7A-0634-11D2-ACA4-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_ISOTILETYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
