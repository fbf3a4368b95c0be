#pragma once
#include "locomotion/locomotion.h"
#include "objects/core/com_identity.h"

// Flies missiles from launch to impact.
class RocketLocomotionClass : public LocomotionClass {
public:
    // Saved streams name the class by this id, so changing it would stop existing records from
    // loading.
    static constexpr CLSID ClassID = Make_GUID("B7B49766-E576-11D3-9BD9-00104B972FE8");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
};
