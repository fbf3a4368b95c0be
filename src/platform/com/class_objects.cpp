/*
 * Keeps a process-wide table of class objects, makes instances from it by class id, and saves or
 * loads persisted objects behind a 16-byte class id. Registration stores a counted reference;
 * CoCreateInstance looks the class up under the table's lock and calls its IClassFactory after
 * letting go of it. Loading runs from ReadClassStm to Load_Class_From_Stream, which checks the id
 * against the caller's list before anything is made. A class therefore has to be registered before
 * a stream naming it can be loaded.
 */
#include "platform/com/class_objects.h"

#include <algorithm>
#include <mutex>

#include "foundation/byte_order.h"
#include "platform/com/class_factory.h"
#include "platform/com/com_ptr.h"
#include "platform/com/cookie_table.h"

namespace {

// What is never revoked stays reachable.
CookieTable& Table()
{
    static CookieTable* const table = new CookieTable;
    return *table;
}

constexpr uint32_t CLASS_ID_SIZE = 16;

}  // namespace

HRESULT CoRegisterClassObject(const CLSID& class_id, IUnknown* object, uint32_t, uint32_t, uint32_t* cookie)
{
    if (object == nullptr || cookie == nullptr) {
        return E_INVALIDARG;
    }
    *cookie = 0;
    CookieTable& table = Table();
    std::lock_guard<std::mutex> hold(table.Lock);
    if (table.Find(class_id) != nullptr) {
        return CO_E_OBJISREG;
    }
    // The entry's own reference, matched by the Release in CoRevokeClassObject; the caller keeps
    // the one it came with.
    object->AddRef();
    *cookie = table.Add(class_id, object, true);
    return S_OK;
}

HRESULT CoRevokeClassObject(uint32_t cookie)
{
    CookieTable& table = Table();
    // Filled under the lock but declared outside it, so the object pointer outlives the locked
    // block.
    CookieTable::Entry taken{};
    {
        std::lock_guard<std::mutex> hold(table.Lock);
        if (!table.Take(cookie, taken)) {
            return CO_E_OBJNOTREG;
        }
    }
    // Released outside the lock: the class object may be freed now.
    taken.Object->Release();
    return S_OK;
}

HRESULT CoCreateInstance(const CLSID& class_id, IUnknown* outer, uint32_t, const IID& iid, void** object)
{
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    ComPtr<IUnknown> class_object;
    {
        // The lock covers only the lookup. CookieTable's mutex is not recursive, so a factory that
        // itself creates or registers classes would deadlock if it were called with the lock held.
        CookieTable& table = Table();
        std::lock_guard<std::mutex> hold(table.Lock);
        if (const CookieTable::Entry* entry = table.Find(class_id)) {
            // Held across the call, so a revocation meanwhile frees nothing.
            class_object = ComPtr<IUnknown>(entry->Object);
        }
    }
    if (!class_object) {
        return REGDB_E_CLASSNOTREG;
    }
    ComPtr<IClassFactory> factory;
    const HRESULT found = class_object->QueryInterface(IID_IClassFactory, factory.Put_Void());
    if (FAILED(found)) {
        return found;
    }
    return factory->CreateInstance(outer, iid, object);
}

HRESULT OleRun(IUnknown*)
{
    return S_OK;
}

HRESULT WriteClassStm(IStream* stream, const CLSID& class_id)
{
    if (stream == nullptr) {
        return E_POINTER;
    }
    // Built field by field, so neither host byte order nor struct layout reaches the stream: a
    // Data1 of 0x00000109 is stored as 09 01 00 00.
    uint8_t bytes[CLASS_ID_SIZE];
    Write_LE32(bytes, class_id.Data1);
    Write_LE16(bytes + 4, class_id.Data2);
    Write_LE16(bytes + 6, class_id.Data3);
    std::copy(class_id.Data4, class_id.Data4 + 8, bytes + 8);
    uint32_t done = 0;
    const HRESULT written = stream->Write(bytes, CLASS_ID_SIZE, &done);
    if (FAILED(written)) {
        return written;
    }
    // A stream may report success for a partial transfer, so the count is checked apart from the
    // result.
    return done == CLASS_ID_SIZE ? S_OK : STG_E_WRITEFAULT;
}

HRESULT ReadClassStm(IStream* stream, CLSID* class_id)
{
    if (stream == nullptr || class_id == nullptr) {
        return E_POINTER;
    }
    uint8_t bytes[CLASS_ID_SIZE];
    uint32_t done = 0;
    const HRESULT read = stream->Read(bytes, CLASS_ID_SIZE, &done);
    if (FAILED(read)) {
        return read;
    }
    if (done != CLASS_ID_SIZE) {
        return STG_E_READFAULT;
    }
    // Reached only with all 16 bytes in hand; on a failed or short read *class_id keeps its former
    // value.
    class_id->Data1 = Read_LE32(bytes);
    class_id->Data2 = Read_LE16(bytes + 4);
    class_id->Data3 = Read_LE16(bytes + 6);
    std::copy(bytes + 8, bytes + 16, class_id->Data4);
    return S_OK;
}

HRESULT OleSaveToStream(IPersistStream* object, IStream* stream)
{
    if (object == nullptr || stream == nullptr) {
        return E_POINTER;
    }
    CLSID class_id;
    HRESULT result = object->GetClassID(&class_id);
    if (SUCCEEDED(result)) {
        result = WriteClassStm(stream, class_id);
    }
    // The id goes first because OleLoadFromStream reads it to choose the class. If Save then
    // fails, the id already written stays in the stream.
    return FAILED(result) ? result : object->Save(stream, 1);
}

HRESULT OleLoadFromStream(IStream* stream, const IID& iid, void** object, std::span<const CLSID> allowed)
{
    if (stream == nullptr || object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    CLSID class_id;
    const HRESULT read = ReadClassStm(stream, &class_id);
    if (FAILED(read)) {
        return read;
    }
    return Load_Class_From_Stream(stream, class_id, iid, object, allowed);
}

HRESULT Load_Class_From_Stream(IStream* stream, const CLSID& class_id, const IID& iid, void** object,
                               std::span<const CLSID> allowed)
{
    if (stream == nullptr || object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    // An empty list refuses every class. The test precedes CoCreateInstance, so a refused id runs
    // no factory code.
    if (std::find(allowed.begin(), allowed.end(), class_id) == allowed.end()) {
        return E_ACCESSDENIED;
    }
    // Owns the new object until Detach, so each failing return below releases it. It is typed
    // IUnknown whatever `iid` was asked for, as only the IUnknown methods are called through it.
    ComPtr<IUnknown> made;
    HRESULT result = CoCreateInstance(class_id, nullptr, CLSCTX_INPROC_SERVER, iid, made.Put_Void());
    if (FAILED(result)) {
        return result;
    }
    ComPtr<IPersistStream> persist;
    result = made->QueryInterface(IID_IPersistStream, persist.Put_Void());
    if (SUCCEEDED(result)) {
        result = persist->Load(stream);
    }
    if (FAILED(result)) {
        return result;
    }
    *object = made.Detach();
    return S_OK;
}
