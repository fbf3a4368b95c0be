#pragma once
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// The aircraft or missiles a techno launches and takes back.
class SpawnManagerClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0679E981-AD9D-11D3-BE16-00104B62A16C");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_SPAWNMANAGER; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
