#pragma once
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// An electromagnetic pulse that disables the machines around a cell.
class EMPulseClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("B825CB22-200E-11D2-9FA9-0060089AD458");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_EMPULSE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
