#pragma once
#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"

// The template of a tag.
class TagTypeClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("54F6E433-09ED-11D2-ACA5-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_TAGTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
