#include "platform/com/running_objects.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct RunningEntry {
    uint32_t Cookie;
    CLSID ClassID;
    IUnknown* Object;
    bool Strong;
};

struct RunningTable {
    std::mutex Lock;
    std::vector<RunningEntry> Entries;
    uint32_t LastCookie = 0;
};

// Never destroyed: an entry revoked by a global's destructor still finds it.
RunningTable& Table()
{
    static RunningTable* const table = new RunningTable;
    return *table;
}

}  // namespace

HRESULT RegisterActiveObject(IUnknown* object, const CLSID& class_id, uint32_t flags, uint32_t* cookie)
{
    if (object == nullptr || cookie == nullptr) {
        return E_INVALIDARG;
    }
    const bool strong = flags == ACTIVEOBJECT_STRONG;
    if (strong) {
        object->AddRef();
    }
    RunningTable& table = Table();
    std::lock_guard<std::mutex> hold(table.Lock);
    const bool taken = std::any_of(table.Entries.begin(), table.Entries.end(),
                                   [&](const RunningEntry& entry) { return entry.ClassID == class_id; });
    uint32_t next = table.LastCookie + 1;
    if (next == 0) {
        next = 1;
    }
    table.LastCookie = next;
    table.Entries.push_back({next, class_id, object, strong});
    *cookie = next;
    return taken ? MK_S_MONIKERALREADYREGISTERED : S_OK;
}

HRESULT RevokeActiveObject(uint32_t cookie, void*)
{
    RunningTable& table = Table();
    RunningEntry gone{};
    {
        std::lock_guard<std::mutex> hold(table.Lock);
        const auto found = std::find_if(table.Entries.begin(), table.Entries.end(),
                                        [&](const RunningEntry& entry) { return entry.Cookie == cookie; });
        if (found == table.Entries.end()) {
            return E_INVALIDARG;
        }
        gone = *found;
        table.Entries.erase(found);
    }
    // Outside the lock: the object may go with its last reference.
    if (gone.Strong) {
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
    RunningTable& table = Table();
    std::lock_guard<std::mutex> hold(table.Lock);
    const auto found = std::find_if(table.Entries.begin(), table.Entries.end(),
                                    [&](const RunningEntry& entry) { return entry.ClassID == class_id; });
    if (found == table.Entries.end()) {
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
