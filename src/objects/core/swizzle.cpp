#include "objects/core/swizzle.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "objects/core/com_identity.h"

SwizzleManagerClass::SwizzleManagerClass()
{
    Requests.Set_Growth_Step(GROWTH_STEP);
    Registrations.Set_Growth_Step(GROWTH_STEP);
}

HRESULT SwizzleManagerClass::QueryInterface(const IID& iid, void** object)
{
    return Query_Own_Interface(iid, object, IID_ISwizzle, this);
}

uint32_t SwizzleManagerClass::AddRef()
{
    return 1;
}

uint32_t SwizzleManagerClass::Release()
{
    return 1;
}

HRESULT SwizzleManagerClass::Reset()
{
    if (Requests.Count() > 0) {
        // Both lists in one order, then one merge walk: every request for a
        // key gets the first registration of that key; a key nobody
        // registered leaves its field null.
        const auto by_key = [](const SwizzlePointerClass& a, const SwizzlePointerClass& b) { return a.Key < b.Key; };
        std::sort(Registrations.Items, Registrations.Items + Registrations.Count(), by_key);
        std::sort(Requests.Items, Requests.Items + Requests.Count(), by_key);
        int32_t cursor = 0;
        for (int32_t i = 0; i < Requests.Count(); ++i) {
            const SwizzlePointerClass& request = Requests[i];
            while (cursor < Registrations.Count() && Registrations[cursor].Key < request.Key) {
                ++cursor;
            }
            if (cursor < Registrations.Count() && Registrations[cursor].Key == request.Key) {
                // The field is a typed pointer: copied into, not written
                // through a void**.
                void* object = Registrations[cursor].Pointer;
                std::memcpy(request.Pointer, &object, sizeof(object));
            }
        }
    }
    Requests.Clear();
    Registrations.Clear();
    return S_OK;
}

HRESULT SwizzleManagerClass::Swizzle(int32_t key, void** field)
{
    if (field == nullptr) {
        return E_POINTER;
    }
    void* none = nullptr;
    std::memcpy(field, &none, sizeof(none));
    if (key != 0) {
        Requests.Add({key, field});
    }
    return S_OK;
}

HRESULT SwizzleManagerClass::Fetch_Swizzle_Pair(int32_t key, void** out)
{
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = reinterpret_cast<void*>(static_cast<intptr_t>(key));
    return S_OK;
}

HRESULT SwizzleManagerClass::Here_I_Am(int32_t key, void* object)
{
    Registrations.Add({key, object});
    return S_OK;
}

HRESULT SwizzleManagerClass::Reserved_A(int32_t, int32_t)
{
    return E_NOTIMPL;
}

HRESULT SwizzleManagerClass::Reserved_B(int32_t, int32_t, int32_t)
{
    return E_NOTIMPL;
}

HRESULT SwizzleManagerClass::Swizzle_Version(int32_t* version)
{
    if (version == nullptr) {
        return E_POINTER;
    }
    *version = 4;
    return S_OK;
}

void SwizzleManagerClass::Start_Save()
{
    SaveKeys.clear();
}

int32_t SwizzleManagerClass::Save_Key(const void* object)
{
    if (object == nullptr) {
        return 0;
    }
    return SaveKeys.try_emplace(object, static_cast<int32_t>(SaveKeys.size() + 1)).first->second;
}
