#pragma once
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// A tag that attaches triggers to objects, cells and teams.
class TagClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("54F6E432-09ED-11D2-ACA5-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_TAG; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
