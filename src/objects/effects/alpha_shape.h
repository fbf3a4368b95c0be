#pragma once
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// A light shape blended into the scene around an object.
class AlphaShapeClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("623C7584-74E7-11D2-B8F5-006008C809ED");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_ALPHASHAPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
