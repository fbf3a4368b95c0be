#pragma once
#include "objects/core/com_identity.h"
#include "objects/core/foot.h"
#include "objects/units/fly_control.h"

// An aircraft: flies, lands on pads and airfields, carries and drops.
class AircraftClass : public FootClass, public IFlyControl {
public:
    static constexpr CLSID ClassID = Make_GUID("0E272DC2-9C0F-11D1-B709-00A024DDAFD1");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_AIRCRAFT; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
