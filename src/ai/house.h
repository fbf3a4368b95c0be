#pragma once
#include "ai/house_interface.h"
#include "app/connection_point.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// A player, human or computer: money, power, production, alliances and the
// computer player's mind. Its events go out through its connection point.
class HouseClass : public AbstractClass, public IHouse, public IPublicHouse, public IConnectionPointContainer {
public:
    static constexpr CLSID ClassID = Make_GUID("D9D4A910-87C6-11D1-B707-00A024DDAFD1");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_HOUSE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};

// The local player's house; differs from machine to machine.
extern HouseClass* PlayerPtr;
