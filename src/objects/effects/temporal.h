#pragma once
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// A temporal weapon's hold on its target, erasing it from time.
class TemporalClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("94112424-E403-11D3-8E6E-005004AAB2FB");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_TEMPORAL; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
