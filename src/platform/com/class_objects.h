#pragma once
#include <cstdint>
#include <span>

#include "platform/com/com.h"

// The program's own class objects: a table inside the process, filled by
// CoRegisterClassObject. Objects are made only from it, only in process;
// nothing is looked up anywhere else.

// Class contexts and registration kinds; accepted and ignored (everything
// runs in process).
constexpr uint32_t CLSCTX_INPROC_SERVER = 1;
constexpr uint32_t CLSCTX_INPROC_HANDLER = 2;
constexpr uint32_t CLSCTX_LOCAL_SERVER = 4;
constexpr uint32_t REGCLS_SINGLEUSE = 0;
constexpr uint32_t REGCLS_MULTIPLEUSE = 1;

// Enters the class object under the class id and takes a reference on it;
// *cookie names the entry for revocation (never 0). A class id already in
// the table is CO_E_OBJISREG; a null object or cookie is E_INVALIDARG.
HRESULT CoRegisterClassObject(const CLSID& class_id, IUnknown* object, uint32_t context, uint32_t flags,
                              uint32_t* cookie);

// Removes the entry and gives back its reference; an unknown cookie is
// CO_E_OBJNOTREG.
HRESULT CoRevokeClassObject(uint32_t cookie);

// A new object of the class through its class object's IClassFactory,
// asked for `iid`. A class id not in the table is REGDB_E_CLASSNOTREG.
HRESULT CoCreateInstance(const CLSID& class_id, IUnknown* outer, uint32_t context, const IID& iid, void** object);

// Every object of the program runs already: S_OK.
HRESULT OleRun(IUnknown* object);

// A class id in a stream: 16 bytes, the identifier's own layout with
// little-endian integers. Fewer bytes moved than 16 is STG_E_WRITEFAULT or
// STG_E_READFAULT.
HRESULT WriteClassStm(IStream* stream, const CLSID& class_id);
HRESULT ReadClassStm(IStream* stream, CLSID* class_id);

// The object's class id, then its Save with the dirty flag cleared.
HRESULT OleSaveToStream(IPersistStream* object, IStream* stream);

// Reads a class id and makes an object of it only when the id is one of
// `allowed` (E_ACCESSDENIED otherwise, and nothing is made), then asks it
// for `iid` and has it Load the rest. On failure *object is null and the
// new object has been released.
HRESULT OleLoadFromStream(IStream* stream, const IID& iid, void** object, std::span<const CLSID> allowed);
// OleLoadFromStream once the class id has been read.
HRESULT Load_Class_From_Stream(IStream* stream, const CLSID& class_id, const IID& iid, void** object,
                               std::span<const CLSID> allowed);
