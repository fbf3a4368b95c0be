#pragma once
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// One action of a trigger.
class TActionClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("4F0EC392-0A55-11D2-ACA7-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_ACTION; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
