#pragma once
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// A trigger of the scenario: the events it waits for and the actions it takes.
class TriggerClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("C02D1590-0A2A-11D2-ACA7-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_TRIGGER; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
