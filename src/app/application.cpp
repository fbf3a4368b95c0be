#include "app/application.h"

#include "display/mouse.h"
#include "objects/core/com_identity.h"

// Constant-initialised: it is ready before any constructor runs.
std::atomic<int32_t> ModuleReferences{0};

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

HRESULT MarovianZolClassFactory::CreateInstance(IUnknown* outer, const IID& iid, void** object)
{
    if (object == nullptr) {
        return E_INVALIDARG;
    }
    *object = nullptr;
    if (outer != nullptr) {
        return CLASS_E_NOAGGREGATION;
    }
    if (iid == IID_IApplication || iid == IID_IUnknown) {
        return Application.QueryInterface(iid, object);
    }
    if (iid == IID_IGameMap) {
        return GameMap.QueryInterface(iid, object);
    }
    return E_NOINTERFACE;
}
