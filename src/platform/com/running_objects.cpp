/*
 * Answers the OLE start-up and running-object calls without keeping state: initialising and
 * disconnecting succeed, while registering and revoking report E_NOTIMPL.
 */
#include "platform/com/running_objects.h"

HRESULT OleInitialize(void*)
{
    return S_OK;
}

void OleUninitialize()
{
}

HRESULT RegisterActiveObject(IUnknown*, const CLSID&, uint32_t, uint32_t* cookie)
{
    if (cookie != nullptr) {
        *cookie = 0;
    }
    return E_NOTIMPL;
}

HRESULT RevokeActiveObject(uint32_t, void*)
{
    return E_NOTIMPL;
}

HRESULT CoDisconnectObject(IUnknown*, uint32_t)
{
    return S_OK;
}

void Register_Cipher_Component()
{
}
