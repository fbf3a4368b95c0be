#include "display/gscreen.h"

#include "objects/core/com_identity.h"

HRESULT GScreenClass::QueryInterface(const IID& iid, void** object)
{
    return Query_Own_Interface(iid, object, IID_IGameMap, static_cast<IGameMap*>(this));
}
