/*
 * Supplies a class id and its IPersist answer; movement defaults, saving and reference counting
 * come from LocomotionClass.
 */
#pragma once
#include "locomotion/locomotion.h"
#include "objects/core/com_identity.h"

// Walks robots and other legged machines.
class MechLocomotionClass : public LocomotionClass {
public:
    static constexpr CLSID ClassID = Make_GUID("55D141B8-DB94-11D1-AC98-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
};
