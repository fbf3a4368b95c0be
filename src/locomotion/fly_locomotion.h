#pragma once
#include "locomotion/locomotion.h"
#include "objects/core/com_identity.h"

// Flies aircraft: take-off, cruise, strafing runs and landing.
class FlyLocomotionClass : public LocomotionClass {
public:
    static constexpr CLSID ClassID = Make_GUID("4A582746-9839-11D1-B709-00A024DDAFD1");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
};
