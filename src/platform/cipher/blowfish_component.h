#pragma once
#include <cstdint>

#include "platform/com/com.h"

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
//
// It is a COM class of its own, made by class id once Register_Blowfish_Class
// has entered its class object; it answers for IUnknown only.
class BlowfishComponent final : public IUnknown {
public:
    static constexpr int32_t BLOCK_SIZE = 8;
    static constexpr int32_t MAX_KEY_SIZE = 56;
    static constexpr CLSID ClassID = Make_GUID("1440AD10-6AA8-11D1-B6F9-00A024DDAFD1");

    // A new object with a count of one and no key; null when out of memory.
    static BlowfishComponent* Create();

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override;
    // Drops one count and deletes the object at zero; returns the new count.
    uint32_t Release() override;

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

// Enters the component's class object in the process's class-object table
// (in-process use only), as its library's own registration would; a second
// call while it is entered does nothing. S_OK, or the table's failure.
HRESULT Register_Blowfish_Class();
// Takes it out again; nothing when it is not entered.
void Revoke_Blowfish_Class();
