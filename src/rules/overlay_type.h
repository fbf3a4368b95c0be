#pragma once
#include "map/land_type.h"
#include "objects/core/com_identity.h"
#include "objects/core/object_type.h"

// A kind of overlay: wall, resource, crate, bridge piece.
class OverlayTypeClass : public ObjectTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("5AF2CE79-0634-11D2-ACA4-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_OVERLAYTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }

    // What the cells read of an overlay; the rules reader fills them.
    ::LandType Land = LAND_CLEAR;
    // The overlay's land stands whatever the tile says.
    bool NoUseTileLandType = false;
    bool Wall = false;
    bool IsARock = false;
    bool IsRubble = false;
    // One of the resource's images.
    bool Xelorite = false;
};
