#pragma once
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// A house's super weapon: its charge and readiness.
class SuperClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("D7F754C6-391C-11D2-9B64-00104B972FE8");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_SUPERWEAPON; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
