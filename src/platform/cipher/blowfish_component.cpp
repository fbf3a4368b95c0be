#include "platform/cipher/blowfish_component.h"

#include <nettle/blowfish.h>

#include <cstring>
#include <new>

struct BlowfishComponent::Schedule {
    blowfish_ctx Context;
};

BlowfishComponent::BlowfishComponent() = default;

BlowfishComponent::~BlowfishComponent()
{
    delete Keys;
}

BlowfishComponent* BlowfishComponent::Create()
{
    return new (std::nothrow) BlowfishComponent();
}

uint32_t BlowfishComponent::AddRef()
{
    return ++Count;
}

uint32_t BlowfishComponent::Release()
{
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
