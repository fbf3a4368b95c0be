#pragma once
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// A script running for a team.
class ScriptClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("42F3A646-0789-11D2-ACA5-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_SCRIPT; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
