#include "io/crypto/pk_straw.h"

#include "io/crypto/blowfish_filter.h"
#include "io/crypto/pk_key_block.h"
#include "io/crypto/pkey.h"

#include <cstring>


PKStraw::PKStraw(int32_t control, RandomStraw& rnd)
    : Rand(rnd), BF(control != 0 ? BlowStraw::DECRYPT : BlowStraw::ENCRYPT), Control(control)
{
    ChainTo = &BF;
    BF.ChainFrom = this;
}

PKStraw::~PKStraw()
{
    // Take the contained straw out, so that the base destructor splices the
    // straw that pulls from this one straight to the source.
    Straw* source = BF.ChainTo;
    BF.ChainTo = nullptr;
    BF.ChainFrom = nullptr;
    ChainTo = source;
    if (source != nullptr) {
        source->ChainFrom = this;
    }
    PK_Wipe(Buffer, sizeof(Buffer));
}

int32_t PKStraw::Plain_Key_Length() const
{
    return PK_Plain_Key_Length(CipherKey);
}

int32_t PKStraw::Encrypted_Key_Length() const
{
    return PK_Encrypted_Key_Length(CipherKey);
}

void PKStraw::Get_From(Straw* straw)
{
    if (BF.ChainTo == straw) {
        return;
    }
    if (straw != nullptr && straw->ChainFrom != nullptr) {
        straw->ChainFrom->Get_From(nullptr);
        straw->ChainFrom = nullptr;
    }
    if (BF.ChainTo != nullptr) {
        BF.ChainTo->ChainFrom = nullptr;
    }
    BF.ChainTo = straw;
    if (straw != nullptr) {
        // The source answers to this straw, so relinking or destroying it
        // comes back through Get_From.
        straw->ChainFrom = this;
    }
    ChainTo = &BF;
    BF.ChainFrom = this;
}

void PKStraw::Key(const PKey* key)
{
    // A new key block must pass the Blowfish filter unchanged, and data after
    // a cleared key pass in the clear: either way the filter's old key goes.
    Blowfish_Filter_Drop(BF.BF);
    CipherKey = key;
    IsGettingKey = PK_Key_Usable(CipherKey);
    KeyBlockLength = 0;
    KeyBytesPending = 0;
}

int32_t PKStraw::Get(void* destination, int32_t length)
{
    if (destination == nullptr || length < 1 || !PK_Key_Usable(CipherKey)) {
        return Straw::Get(destination, length);
    }
    uint8_t* out = static_cast<uint8_t*>(destination);
    int32_t delivered = 0;
    if (IsGettingKey) {
        uint8_t plain[PK_KEY_BLOCK_MAX] = {};
        if (Control != 0) {
            const int32_t want = Encrypted_Key_Length();
            uint8_t block[PK_KEY_BLOCK_MAX];
            if (Straw::Get(block, want) < want) {
                return 0;
            }
            CipherKey->Decrypt(block, want, plain);
        } else {
            KeyBlockLength = PK_Make_Key_Block(*CipherKey, Rand, plain, Buffer);
            KeyBytesPending = KeyBlockLength;
        }
        BF.Key(plain, PK_BLOWFISH_KEY_BYTES);
        IsGettingKey = false;
        PK_Wipe(plain, sizeof(plain));
    }
    if (KeyBytesPending > 0) {
        const int32_t n = length < KeyBytesPending ? length : KeyBytesPending;
        std::memcpy(out, Buffer + (KeyBlockLength - KeyBytesPending), static_cast<size_t>(n));
        KeyBytesPending -= n;
        out += n;
        length -= n;
        delivered = n;
        if (length == 0) {
            return delivered;
        }
    }
    return delivered + Straw::Get(out, length);
}
