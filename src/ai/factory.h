#pragma once
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// The production of one object at a time for a house.
class FactoryClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("34ECD9A8-0AB0-11D2-ACA7-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_FACTORY; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
