#pragma once
#include "locomotion/locomotion.h"
#include "locomotion/locomotion_interface.h"
#include "objects/core/com_identity.h"

// Drops a unit from orbit in a pod.
class DropPodLocomotionClass : public PiggybackLocomotionClass {
public:
    static constexpr CLSID ClassID = Make_GUID("4A582745-9839-11D1-B709-00A024DDAFD1");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
};
