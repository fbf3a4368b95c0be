#pragma once
#include "foundation/vector.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// A patch of radiation that decays over time.
class RadSiteClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("4104D740-D507-11D3-8C38-00A0C933BE44");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_RADSITE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};

// Every radiation site; the logic pass runs them from the last to the first.
extern DynamicVectorClass<RadSiteClass*> RadSites;
