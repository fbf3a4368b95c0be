#pragma once
#include "locomotion/locomotion.h"
#include "objects/core/com_identity.h"

// Moves units under ground: dig in, travel, surface.
class TunnelLocomotionClass : public LocomotionClass {
public:
    static constexpr CLSID ClassID = Make_GUID("4A582743-9839-11D1-B709-00A024DDAFD1");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
};
