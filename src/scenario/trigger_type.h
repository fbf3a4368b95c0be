#pragma once
#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"

// The template of a trigger.
class TriggerTypeClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("C02D1591-0A2A-11D2-ACA7-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_TRIGGERTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
