#pragma once
#include <cstdint>
#include <unordered_map>

#include "foundation/vector.h"
#include "platform/com/com.h"

// Pointer fix-up between a save and a load. A saved pointer is its target's
// 32-bit key; after loading, every object announces (key, new address) and
// every pointer field asks for the object of its key. One Reset patches all
// the fields at once.
struct ISwizzle : IUnknown {
    // Resolves every pending request, then empties both lists.
    virtual HRESULT Reset() = 0;
    // Queues the field for the object saved under `key` and sets it to null;
    // a key of 0 (a null pointer) queues nothing.
    virtual HRESULT Swizzle(int32_t key, void** field) = 0;
    // Gives back the key itself as a pointer-sized value; nothing is looked up.
    virtual HRESULT Fetch_Swizzle_Pair(int32_t key, void** out) = 0;
    virtual HRESULT Here_I_Am(int32_t key, void* object) = 0;
    virtual HRESULT Reserved_A(int32_t a, int32_t b) = 0;
    virtual HRESULT Reserved_B(int32_t a, int32_t b, int32_t c) = 0;
    virtual HRESULT Swizzle_Version(int32_t* version) = 0;

protected:
    ~ISwizzle() = default;
};
inline constexpr IID IID_ISwizzle = Make_GUID("5FF0CA70-8B12-11D1-B708-00A024DDAFD1");

// One entry of either list: a saved key and, for a request, the address of
// the field to patch; for a registration, the object's address.
struct SwizzlePointerClass {
    int32_t Key = 0;
    void* Pointer = nullptr;
};

// The one manager (SwizzleManager). Not reference counted.
//
// Fields are patched with the address that the object announced: a field's
// class must begin with the part that announces itself (every class derived
// from AbstractClass alone does).
class SwizzleManagerClass : public ISwizzle {
public:
    static constexpr int32_t GROWTH_STEP = 1000;

    SwizzleManagerClass();
    // Patches nothing: the objects holding pending fields may be gone by the
    // time the manager is.
    ~SwizzleManagerClass() = default;

    SwizzleManagerClass(const SwizzleManagerClass&) = delete;
    SwizzleManagerClass& operator=(const SwizzleManagerClass&) = delete;

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    HRESULT Reset() override;
    HRESULT Swizzle(int32_t key, void** field) override;
    HRESULT Fetch_Swizzle_Pair(int32_t key, void** out) override;
    HRESULT Here_I_Am(int32_t key, void* object) override;
    // Unused: E_NOTIMPL.
    HRESULT Reserved_A(int32_t a, int32_t b) override;
    HRESULT Reserved_B(int32_t a, int32_t b, int32_t c) override;
    // 4.
    HRESULT Swizzle_Version(int32_t* version) override;

    // Save keys: during a save every object gets a key from 1 upwards in the
    // order it is first asked for; null is 0. Start_Save forgets the keys of
    // the last save.
    void Start_Save();
    int32_t Save_Key(const void* object);

    DynamicVectorClass<SwizzlePointerClass> Requests;
    DynamicVectorClass<SwizzlePointerClass> Registrations;

private:
    std::unordered_map<const void*, int32_t> SaveKeys;
};

extern SwizzleManagerClass SwizzleManager;
