/*
 * Wraps Nettle's Blowfish in a reference-counted COM object and offers it through a class factory.
 * Set_Key builds the schedule that Encrypt and Decrypt read, and both refuse to work until it has
 * succeeded once. Register_Blowfish_Class and Revoke_Blowfish_Class share a cookie that tells them
 * whether the static factory is entered in the class-object table.
 */
#include "platform/cipher/blowfish_component.h"

#include <nettle/blowfish.h>

#include <cstring>
#include <new>

#include "platform/com/class_factory.h"
#include "platform/com/class_objects.h"
#include "platform/com/com_object.h"

// Defined here so that the header needs only the name and its users do not depend on Nettle's
// types.
struct BlowfishComponent::Schedule {
    blowfish_ctx Context;
};

BlowfishComponent::BlowfishComponent() = default;

BlowfishComponent::~BlowfishComponent()
{
    // Keys is still null in an object that never got a key, and deleting null does nothing.
    delete Keys;
}

BlowfishComponent* BlowfishComponent::Create()
{
    return new (std::nothrow) BlowfishComponent();
}

HRESULT BlowfishComponent::QueryInterface(const IID& iid, void** object)
{
    return Query_Face(this, iid, object, {IID_IUnknown});
}

uint32_t BlowfishComponent::AddRef()
{
    return ++Count;
}

uint32_t BlowfishComponent::Release()
{
    // The new count is held in a local because the member no longer exists after the delete.
    uint32_t left = --Count;
    if (left == 0) {
        delete this;
    }
    return left;
}

bool BlowfishComponent::Set_Key(const void* key, int32_t length)
{
    if (key == nullptr || length < 1) {
        return false;
    }
    if (length > MAX_KEY_SIZE) {
        length = MAX_KEY_SIZE;
    }
    // The schedule is allocated with the first key and overwritten by later ones. If the
    // allocation fails, KeySet is still false.
    if (Keys == nullptr) {
        Keys = new (std::nothrow) Schedule;
        if (Keys == nullptr) {
            return false;
        }
    }
    // The weak-key verdict is ignored on purpose (see the header).
    (void)blowfish_set_key(&Keys->Context, static_cast<size_t>(length), static_cast<const uint8_t*>(key));
    KeySet = true;
    return true;
}

bool BlowfishComponent::Encrypt(const void* in, void* out) const
{
    // KeySet turns true only after Keys has been allocated and filled, so this test also guards
    // the pointer.
    if (!KeySet) {
        return false;
    }
    // Through a copy, so that in and out may overlap in any way.
    uint8_t block[BLOCK_SIZE];
    std::memcpy(block, in, BLOCK_SIZE);
    blowfish_encrypt(&Keys->Context, BLOCK_SIZE, block, block);
    std::memcpy(out, block, BLOCK_SIZE);
    return true;
}

bool BlowfishComponent::Decrypt(const void* in, void* out) const
{
    if (!KeySet) {
        return false;
    }
    // Through a copy, so that in and out may overlap in any way.
    uint8_t block[BLOCK_SIZE];
    std::memcpy(block, in, BLOCK_SIZE);
    blowfish_decrypt(&Keys->Context, BLOCK_SIZE, block, block);
    std::memcpy(out, block, BLOCK_SIZE);
    return true;
}

namespace {

// The component's class object: static, never counted.
class BlowfishClassFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return Query_Face(this, iid, object, {IID_IUnknown, IID_IClassFactory});
    }
    // The factory is a static object, so the count is a constant and Release never deletes it.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        if (object == nullptr) {
            return E_INVALIDARG;
        }
        *object = nullptr;
        if (outer != nullptr) {
            return CLASS_E_NOAGGREGATION;
        }
        BlowfishComponent* made = BlowfishComponent::Create();
        if (made == nullptr) {
            return E_OUTOFMEMORY;
        }
        // On success the caller's reference raises the count from 1 to 2, and the Release below
        // brings it back to 1. On failure that same Release takes it to 0 and deletes the object.
        const HRESULT result = made->QueryInterface(iid, object);
        made->Release();
        return result;
    }
    HRESULT LockServer(int32_t) override { return S_OK; }
};

BlowfishClassFactory BlowfishFactory;
uint32_t BlowfishCookie = 0;

}  // namespace

HRESULT Register_Blowfish_Class()
{
    // A nonzero cookie means the factory is already entered.
    if (BlowfishCookie != 0) {
        return S_OK;
    }
    return CoRegisterClassObject(BlowfishComponent::ClassID, &BlowfishFactory, CLSCTX_INPROC_SERVER,
                                 REGCLS_MULTIPLEUSE, &BlowfishCookie);
}

void Revoke_Blowfish_Class()
{
    if (BlowfishCookie != 0) {
        CoRevokeClassObject(BlowfishCookie);
        // Zeroed so that a second revoke does nothing and a later registration can enter the
        // factory again.
        BlowfishCookie = 0;
    }
}
