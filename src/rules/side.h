#pragma once
#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"

// A side: the countries that share their art, sidebar and voices.
class SideClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("C53DD372-151E-11D2-8175-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_SIDE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
