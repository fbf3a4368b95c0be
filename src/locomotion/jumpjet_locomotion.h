#pragma once
#include "locomotion/locomotion.h"
#include "objects/core/com_identity.h"

// Lifts jump-jet units into the air and flies them.
class JumpjetLocomotionClass : public LocomotionClass {
public:
    static constexpr CLSID ClassID = Make_GUID("92612C46-F71F-11D1-AC9F-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
};
