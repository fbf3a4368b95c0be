#pragma once
#include "locomotion/locomotion.h"
#include "locomotion/locomotion_interface.h"
#include "objects/core/com_identity.h"

// Moves ships along tracks over water.
class ShipLocomotionClass : public PiggybackLocomotionClass {
public:
    static constexpr CLSID ClassID = Make_GUID("2BEA74E1-7CCA-11D3-BE14-00104B62A16C");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
};
