#pragma once
#include <cstdint>

#include "platform/com/com.h"

constexpr uint32_t ACTIVEOBJECT_WEAK = 1;

HRESULT OleInitialize(void* reserved);
void OleUninitialize();
HRESULT RegisterActiveObject(IUnknown* object, const CLSID& class_id, uint32_t flags, uint32_t* cookie);
HRESULT RevokeActiveObject(uint32_t cookie, void* reserved);
HRESULT CoDisconnectObject(IUnknown* object, uint32_t reserved);
// Makes the cipher component creatable by its class id, in process.
void Register_Cipher_Component();
