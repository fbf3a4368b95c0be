#pragma once
#include "platform/com/com.h"

// The body of every GetClassID: the class's own identifier, E_POINTER for a
// null out pointer.
inline HRESULT Report_Class_ID(const CLSID& class_id, CLSID* out)
{
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = class_id;
    return S_OK;
}

// QueryInterface of an object that answers for IUnknown and one interface of
// its own, through `face`. Another id leaves the out pointer as it was.
inline HRESULT Query_Own_Interface(const IID& iid, void** out, const IID& own, IUnknown* face)
{
    if (out == nullptr) {
        return E_POINTER;
    }
    if (iid != IID_IUnknown && iid != own) {
        return E_NOINTERFACE;
    }
    *out = face;
    face->AddRef();
    return S_OK;
}
