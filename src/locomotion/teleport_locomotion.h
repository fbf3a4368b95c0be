/*
 * Puts a class id on the carrier base, which holds another locomotor and hands it back.
 */
#pragma once
#include "locomotion/locomotion.h"
#include "locomotion/locomotion_interface.h"
#include "objects/core/com_identity.h"

// Warps units from place to place.
class TeleportLocomotionClass : public PiggybackLocomotionClass {
public:
    static constexpr CLSID ClassID = Make_GUID("4A582747-9839-11D1-B709-00A024DDAFD1");

    // Stays the carrier's own id while carrying; Get_Piggyback_Class_ID reports the carried one.
    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
};
