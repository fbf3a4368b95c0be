#pragma once
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// One cell of the map: its ground, overlay, occupants and what each house sees
// of it.
class CellClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("C1BF99CE-1A8C-11D2-8175-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_CELL; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
