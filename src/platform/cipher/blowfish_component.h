#pragma once
#include <cstdint>

// Stand-in for the Blowfish cipher component: a reference-counted object that
// holds one key and enciphers or deciphers single 8-byte blocks (ECB).
//
// Block byte order: a block is two 32-bit halves, left then right, each stored
// most significant byte first (bytes 0..3 the left half, 4..7 the right half).
// These are the standard big-endian halves in which published Blowfish test
// vectors are written.
//
// Weak keys: a key whose schedule repeats an S-box entry is accepted like any
// other. Deciphering must take whatever key a stream carries, and the repeated
// entries only help attacks on reduced-round variants, not on the full cipher.
class BlowfishComponent {
public:
    static constexpr int32_t BLOCK_SIZE = 8;
    static constexpr int32_t MAX_KEY_SIZE = 56;

    // A new object with a count of one and no key; null when out of memory.
    static BlowfishComponent* Create();

    uint32_t AddRef();
    // Drops one count and deletes the object at zero; returns the new count.
    uint32_t Release();

    // Sets the key from 1 to 56 bytes; a longer key uses its first 56 bytes.
    // A null key or a length below 1 is refused (false) and leaves the old key.
    bool Set_Key(const void* key, int32_t length);
    bool Has_Key() const { return KeySet; }

    // One 8-byte block from in to out (they may overlap); false without a key.
    bool Encrypt(const void* in, void* out) const;
    bool Decrypt(const void* in, void* out) const;

    BlowfishComponent(const BlowfishComponent&) = delete;
    BlowfishComponent& operator=(const BlowfishComponent&) = delete;

private:
    struct Schedule;
    BlowfishComponent();
    ~BlowfishComponent();

    uint32_t Count = 1;
    bool KeySet = false;
    Schedule* Keys = nullptr;
};
