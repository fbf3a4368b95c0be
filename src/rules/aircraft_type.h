#pragma once
#include "objects/core/com_identity.h"
#include "objects/core/techno_type.h"

// A kind of aircraft.
class AircraftTypeClass : public TechnoTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("AE8B33D9-061C-11D2-ACA4-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_AIRCRAFTTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
