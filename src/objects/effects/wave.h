#pragma once
#include "objects/core/com_identity.h"
#include "objects/core/object.h"

// A sonic or magnetic wave between a firer and its target.
class WaveClass : public ObjectClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0E272DCD-9C0F-11D1-B709-00A024DDAFD1");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_WAVE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
