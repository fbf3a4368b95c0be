#pragma once
#include <cstdint>

#include "platform/com/com.h"

// The running-object table: objects a running program offers by class id.
// It lives inside the process and is reachable from nowhere else, so what it
// holds (the automation object, the map, the pointer fix-up manager behind
// them) never leaves the program.

// A strong entry holds a reference on its object until it is revoked; a
// weak one holds none, and the object must outlive its entry.
constexpr uint32_t ACTIVEOBJECT_STRONG = 0;
constexpr uint32_t ACTIVEOBJECT_WEAK = 1;

constexpr HRESULT MK_S_MONIKERALREADYREGISTERED = static_cast<HRESULT>(0x000401E7u);
constexpr HRESULT MK_E_UNAVAILABLE = static_cast<HRESULT>(0x800401E3u);

// Enters the object under the class id; *cookie names the entry (never 0).
// A class id may hold several objects: the later ones answer
// MK_S_MONIKERALREADYREGISTERED, a success. A null object or cookie is
// E_INVALIDARG.
HRESULT RegisterActiveObject(IUnknown* object, const CLSID& class_id, uint32_t flags, uint32_t* cookie);
// Removes the entry (releasing a strong entry's reference); an unknown
// cookie is E_INVALIDARG.
HRESULT RevokeActiveObject(uint32_t cookie, void* reserved);
// The earliest entry still registered under the class id, with a reference
// added; MK_E_UNAVAILABLE (and null) when there is none.
HRESULT GetActiveObject(const CLSID& class_id, void* reserved, IUnknown** object);

// Cuts the connections that other processes hold on the object. None can
// exist, so there is nothing to cut: S_OK, E_INVALIDARG for null.
HRESULT CoDisconnectObject(IUnknown* object, uint32_t reserved);
