#include "ai/super.h"

#include "app/globals.h"

SuperClass::SuperClass(SuperWeaponTypeClass* type, HouseClass* house)
    : Type(type)
    , House(house)
    , RechargeTimer(0)
{
    Create_ID();
    SuperHeap.Add(this);
    HouseTrackers.Add(this);
    TypeTrackers.Add(this);
}

SuperClass::SuperClass()
    : RechargeTimer(0)
{
    SuperHeap.Add(this);
}

SuperClass::~SuperClass()
{
    AnimTrackers.Delete(this);
    EnabledSupers.Delete(this);
    SuperHeap.Delete(this);
    HouseTrackers.Delete(this);
    TypeTrackers.Delete(this);
}

HRESULT SuperClass::Load(IStream*)
{
    return E_NOTIMPL;
}

HRESULT SuperClass::Save(IStream*, int32_t)
{
    return E_NOTIMPL;
}
