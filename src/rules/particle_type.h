#pragma once
#include "objects/core/com_identity.h"
#include "objects/core/object_type.h"

// A kind of particle.
class ParticleTypeClass : public ObjectTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("703E044B-0FB1-11D2-8172-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_PARTICLETYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
