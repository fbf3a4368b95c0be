#pragma once
#include <cstdint>

#include "platform/com/com.h"

// OLE's automation services as the program uses them: initialisation, the
// text form of identifiers, counted wide texts and type libraries.

constexpr HRESULT TYPE_E_CANTLOADLIBRARY = static_cast<HRESULT>(0x80029C4Au);

// Everything runs in one apartment of the process: nothing to set up or
// tear down. Both answer S_OK.
HRESULT OleInitialize(void* reserved);
void OleUninitialize();

// The registry text of an identifier, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
// with upper-case digits, and its zero: 39 units. Returns the units written
// with the zero, or 0 (nothing written) when `capacity` is below 39 or the
// buffer is null.
constexpr int32_t GUID_TEXT_UNITS = 39;
int32_t StringFromGUID2(const GUID& id, char16_t* text, int32_t capacity);

// A counted wide text: the pointer is to its first unit, preceded by its
// length in bytes (32 bits) and followed by a zero unit. Made only by
// SysAllocString and freed only by SysFreeString.
using BSTR = char16_t*;

// A new counted copy of a zero-terminated text; null for a null text or
// when out of memory.
BSTR SysAllocString(const char16_t* text);
// Null is accepted and does nothing.
void SysFreeString(BSTR text);
// The length in units; 0 for null.
uint32_t SysStringLen(BSTR text);

// A loaded type library. The program carries none.
struct ITypeLib : IUnknown {
protected:
    ~ITypeLib() = default;
};

// No type library is ever found: *library is null and the answer is
// TYPE_E_CANTLOADLIBRARY (E_INVALIDARG for a null out pointer). Nothing is
// registered anywhere.
HRESULT LoadTypeLib(const char16_t* file, ITypeLib** library);
