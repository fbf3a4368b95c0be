#pragma once
#include "locomotion/locomotion.h"
#include "locomotion/locomotion_interface.h"
#include "objects/core/com_identity.h"

// Moves vehicles along tracks from cell to cell.
class DriveLocomotionClass : public PiggybackLocomotionClass {
public:
    static constexpr CLSID ClassID = Make_GUID("4A582741-9839-11D1-B709-00A024DDAFD1");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
};
