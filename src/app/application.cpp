#include "app/application.h"

#include "display/mouse.h"
#include "objects/core/com_identity.h"

HRESULT ApplicationClass::QueryInterface(const IID& iid, void** object)
{
    if (object != nullptr && iid == IID_IGameMap) {
        return GameMap.QueryInterface(iid, object);
    }
    return Query_Own_Interface(iid, object, IID_IApplication, static_cast<IApplication*>(this));
}

HRESULT MarovianZolClassFactory::QueryInterface(const IID& iid, void** object)
{
    return Query_Own_Interface(iid, object, IID_IClassFactory, static_cast<IClassFactory*>(this));
}
