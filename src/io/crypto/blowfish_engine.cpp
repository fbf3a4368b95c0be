/*
 * Forwards keying and group ciphering to a BlowfishComponent that is created when the first usable
 * key arrives. Until then Component is null, and the cipher calls and Has_Key answer false.
 */
#include "io/crypto/blowfish_engine.h"

#include "platform/cipher/blowfish_component.h"

BlowfishEngine::~BlowfishEngine()
{
    Blowfish_COM_Release(this);
}

bool BlowfishEngine::Key(const void* key, int32_t length)
{
    if (key == nullptr || length < 1) {
        return false;
    }
    if (Component == nullptr) {
        Component = BlowfishComponent::Create();
        if (Component == nullptr) {
            return false;
        }
    }
    return Component->Set_Key(key, length);
}

bool BlowfishEngine::Has_Key() const
{
    return Component != nullptr && Component->Has_Key();
}

bool BlowfishEngine::Encrypt(void* group) const
{
    return Component != nullptr && Component->Encrypt(group, group);
}

bool BlowfishEngine::Decrypt(void* group) const
{
    return Component != nullptr && Component->Decrypt(group, group);
}

void Blowfish_COM_Release(BlowfishEngine* engine)
{
    if (engine != nullptr && engine->Component != nullptr) {
        engine->Component->Release();
        // Clearing the pointer makes a second release harmless, which matters because the
        // destructor releases again after an explicit call.
        engine->Component = nullptr;
    }
}
