#pragma once
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// A group of objects acting together under a script.
class TeamClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0E272DCF-9C0F-11D1-B709-00A024DDAFD1");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_TEAM; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
