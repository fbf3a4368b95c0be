#pragma once
#include "objects/core/com_identity.h"
#include "objects/core/object.h"
#include "objects/effects/bounce.h"

// A voxel model thrown off an explosion, tumbling and bouncing.
class VoxelAnimClass : public ObjectClass, public BounceClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0E272DC1-9C0F-11D1-B709-00A024DDAFD1");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_VOXELANIM; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
