#pragma once
#include "locomotion/drive_locomotion.h"
#include "objects/core/com_identity.h"

// Moves ships along tracks over water: the drive locomotor with its own
// class id, a wake every 8th frame (none under water), no re-aim at
// infantry, and the spawn manager's pause tested before the warp states.
// Its record is the drive locomotor's.
class ShipLocomotionClass : public DriveLocomotionClass {
public:
    static constexpr CLSID ClassID = Make_GUID("2BEA74E1-7CCA-11D3-BE14-00104B62A16C");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }

protected:
    int32_t Wake_Period() const override { return 8; }
    bool Type_Makes_Wake() const override;
    bool Reaims_At_Infantry() const override { return false; }
    bool Spawn_Pause_First() const override { return true; }
};
