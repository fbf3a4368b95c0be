#pragma once
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// A techno that lives inside another and damages it from there.
class ParasiteClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("1D016B81-B24B-11D3-BE16-00104B62A16C");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_PARASITE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
