#include "platform/com/running_objects.h"

#include <mutex>

#include "platform/com/cookie_table.h"

namespace {

CookieTable& Table()
{
    static CookieTable* const table = new CookieTable;
    return *table;
}

}  // namespace

HRESULT RegisterActiveObject(IUnknown* object, const CLSID& class_id, uint32_t flags, uint32_t* cookie)
{
    if (object == nullptr || cookie == nullptr) {
        return E_INVALIDARG;
    }
    const bool strong = flags == ACTIVEOBJECT_STRONG;
    CookieTable& table = Table();
    std::lock_guard<std::mutex> hold(table.Lock);
    const bool taken = table.Find(class_id) != nullptr;
    if (strong) {
        object->AddRef();
    }
    *cookie = table.Add(class_id, object, strong);
    return taken ? MK_S_MONIKERALREADYREGISTERED : S_OK;
}

HRESULT RevokeActiveObject(uint32_t cookie, void*)
{
    CookieTable& table = Table();
    CookieTable::Entry gone{};
    {
        std::lock_guard<std::mutex> hold(table.Lock);
        if (!table.Take(cookie, gone)) {
            return E_INVALIDARG;
        }
    }
    // Outside the lock: the object may go with its last reference.
    if (gone.Counted) {
        gone.Object->Release();
    }
    return S_OK;
}

HRESULT GetActiveObject(const CLSID& class_id, void*, IUnknown** object)
{
    if (object == nullptr) {
        return E_INVALIDARG;
    }
    *object = nullptr;
    CookieTable& table = Table();
    std::lock_guard<std::mutex> hold(table.Lock);
    const CookieTable::Entry* found = table.Find(class_id);
    if (found == nullptr) {
        return MK_E_UNAVAILABLE;
    }
    found->Object->AddRef();
    *object = found->Object;
    return S_OK;
}

HRESULT CoDisconnectObject(IUnknown* object, uint32_t)
{
    return object == nullptr ? E_INVALIDARG : S_OK;
}
