/*
 * Gives hovering vehicles a class ID of their own, reported through GetClassID; everything else is
 * inherited from LocomotionClass.
 */
#pragma once
#include "locomotion/locomotion.h"
#include "objects/core/com_identity.h"

// Moves hovering vehicles, gliding and bobbing.
class HoverLocomotionClass : public LocomotionClass {
public:
    static constexpr CLSID ClassID = Make_GUID("4A582742-9839-11D1-B709-00A024DDAFD1");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
};
