#pragma once
#include <cstdint>

class BlowfishComponent;

// The Blowfish filters' hold on the cipher component: one key, groups of
// 8 bytes enciphered or deciphered in place.
class BlowfishEngine {
public:
    static constexpr int32_t GROUP_SIZE = 8;

    BlowfishEngine() = default;
    // Releases the component if Blowfish_COM_Release has not.
    ~BlowfishEngine();
    BlowfishEngine(const BlowfishEngine&) = delete;
    BlowfishEngine& operator=(const BlowfishEngine&) = delete;

    // Creates the component on first use and gives it the key (1 to 56
    // bytes; a longer key is cut to 56). False when the key is refused or the
    // component cannot be made.
    bool Key(const void* key, int32_t length);
    bool Has_Key() const;

    // One 8-byte group in place; false (group unchanged) without a key.
    bool Encrypt(void* group) const;
    bool Decrypt(void* group) const;

    BlowfishComponent* Component = nullptr;
};

// Releases the component held by the engine; the engine has no key after it.
void Blowfish_COM_Release(BlowfishEngine* engine);
