#pragma once
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// The map view: where it looks and how the isometric world maps onto screen
// pixels.
class Tactical : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("CF56B38A-240D-11D2-817C-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_TACTICALMAP; }
    int32_t Size_Of() const override { return sizeof(*this); }
};

// Null until start-up creates the view.
extern Tactical* TacticalMap;
