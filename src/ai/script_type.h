#pragma once
#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"

// A list of actions for teams.
class ScriptTypeClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("42F3A647-0789-11D2-ACA5-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_SCRIPTTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
