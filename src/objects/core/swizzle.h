#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/vector.h"
#include "objects/core/forward.h"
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

// How a typed field takes a game object: the object as the field's class
// (adjusted for that class's place in the object), or null when the object
// is of another class.
using SwizzleCast = void* (*)(AbstractClass* object);

// One entry of either list: a saved key and, for a request, the address of
// the field to patch; for a registration, the object's address.
struct SwizzlePointerClass {
    int32_t Key = 0;
    void* Pointer = nullptr;
    // Request: the class test of a typed field; null for a field that takes
    // any address.
    SwizzleCast Cast = nullptr;
    // Registration: the announced game object; null for anything else (a
    // locomotor), which no typed field accepts.
    AbstractClass* Object = nullptr;
};

// What one resolution could not do, in requests; each such field stays null.
// A load that meets any of them has read a damaged or foreign save.
struct SwizzleFaults {
    // No object announced the key.
    int32_t Unresolved = 0;
    // The object of the key is not of the field's class.
    int32_t WrongClass = 0;
    // Two different objects announced the key.
    int32_t Ambiguous = 0;

    int32_t Total() const { return Unresolved + WrongClass + Ambiguous; }
    bool operator==(const SwizzleFaults&) const = default;
};

// The one manager (SwizzleManager). Not reference counted.
//
// An untyped field is patched with the address that the object announced: its
// class must begin with the part that announces itself (every class derived
// from AbstractClass alone does). A typed field takes the object converted to
// its own class.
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

    // Resolve, answering S_OK when every request was met and S_FALSE when a
    // field was left null.
    HRESULT Reset() override;
    HRESULT Swizzle(int32_t key, void** field) override;
    // A typed field: only an object that `cast` accepts is stored in it.
    HRESULT Swizzle(int32_t key, void** field, SwizzleCast cast);
    HRESULT Fetch_Swizzle_Pair(int32_t key, void** out) override;
    // Anything announced this way meets untyped fields only.
    HRESULT Here_I_Am(int32_t key, void* object) override;
    // A game object (loads and the scenario readers' identifiers alike).
    HRESULT Here_I_Am(int32_t key, AbstractClass* object);
    // Unused: E_NOTIMPL.
    HRESULT Reserved_A(int32_t a, int32_t b) override;
    HRESULT Reserved_B(int32_t a, int32_t b, int32_t c) override;
    // 4.
    HRESULT Swizzle_Version(int32_t* version) override;

    // Patches every pending field with the object announced under its key,
    // empties both lists and reports what it could not patch. Both lists are
    // sorted by signed key and walked once together.
    SwizzleFaults Resolve();

    // Save keys: during a save every object gets a key from 1 upwards in the
    // order it is first asked for; null is 0. Start_Save forgets the keys of
    // the last save.
    void Start_Save();
    int32_t Save_Key(const void* object);

    DynamicVectorClass<SwizzlePointerClass> Requests;
    DynamicVectorClass<SwizzlePointerClass> Registrations;

private:
    // The save keys: the objects in key order, and a table of keys (0 for
    // none) by the object's hash, open addressing with linear probing, a
    // power of two at most three quarters full, kept between saves. A save
    // asks for every cell's key: no allocation per object.
    size_t Save_Slot(const void* object) const;
    void Grow_Save_Keys();
    std::vector<const void*> SaveKeyObjects;
    std::vector<uint32_t> SaveKeySlots;
    int32_t SaveKeyShift = 64;
};

extern SwizzleManagerClass SwizzleManager;
