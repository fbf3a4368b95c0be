#pragma once
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// A path of waypoints.
class WaypointPathClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("F73125BA-1054-11D2-8172-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_WAYPOINT; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
