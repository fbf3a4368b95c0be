#pragma once
#include "foundation/vector.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// A light that tints the cells around it.
class LightSourceClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("6F9C48F0-1207-11D2-8174-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_LIGHTSOURCE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};

// The tile light converters, owned: entry 0 the neutral one, every other a
// distinct tint. Empty until the tile lighting builds them.
extern DynamicVectorClass<LightConvertClass*> TileLightConverts;
