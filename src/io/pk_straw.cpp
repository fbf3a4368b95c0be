/*
 * Pulls a stream through Blowfish, with the session key carried in an encrypted block ahead of the
 * data. The contained BF straw sits between this one and the source, so Straw::Get here asks BF,
 * which asks the source. Key only arms the exchange; the first usable Get after it reads the key
 * block from the source, or makes one and hands it out before any data. Either way BF gets its key
 * before the first data byte is pulled.
 */
#include "io/pk_straw.h"

#include "io/blowfish_engine.h"
#include "io/pkey.h"
#include "io/random_straw.h"

#include <cstring>

namespace {

constexpr int32_t BLOWFISH_KEY_BYTES = 56;

void Wipe(uint8_t* p, size_t n)
{
    volatile uint8_t* v = p;
    for (size_t i = 0; i < n; ++i) {
        v[i] = 0;
    }
}

// A new key block must pass the Blowfish filter unchanged, and data after a
// cleared key pass in the clear: either way the filter's old key goes.
void Drop_Blowfish_Key(BlowfishEngine*& engine)
{
    if (engine != nullptr) {
        Blowfish_COM_Release(engine);
        delete engine;
        engine = nullptr;
    }
}

} // namespace

PKStraw::PKStraw(int32_t control, RandomStraw& rnd)
    : Rand(rnd), BF(control != 0 ? BlowStraw::DECRYPT : BlowStraw::ENCRYPT), Control(control)
{
    // BF is linked in from the start, so Straw::Get goes through it even before a source is
    // attached.
    ChainTo = &BF;
    BF.ChainFrom = this;
}

PKStraw::~PKStraw()
{
    // Take the contained straw out, so that the base destructor splices the
    // straw that pulls from this one straight to the source.
    Straw* source = BF.ChainTo;
    // The later destruction of the member BF must not find the source or this straw through its
    // links.
    BF.ChainTo = nullptr;
    BF.ChainFrom = nullptr;
    ChainTo = source;
    if (source != nullptr) {
        source->ChainFrom = this;
    }
    Wipe(Buffer, sizeof(Buffer));
}

bool PKStraw::Has_Usable_Key() const
{
    return CipherKey != nullptr && CipherKey->Plain_Block_Size() >= 1;
}

int32_t PKStraw::Plain_Key_Length() const
{
    if (!Has_Usable_Key()) {
        return 0;
    }
    const int32_t p = CipherKey->Plain_Block_Size();
    // Rounded up to whole blocks that hold 56 bytes: p = 55 needs 55 / 55 + 1 = 2 blocks, while p
    // = 56 needs 0 + 1 = 1.
    return (55 / p + 1) * p;
}

int32_t PKStraw::Encrypted_Key_Length() const
{
    if (!Has_Usable_Key()) {
        return 0;
    }
    const int32_t p = CipherKey->Plain_Block_Size();
    return (55 / p + 1) * (p + 1);
}

void PKStraw::Get_From(Straw* straw)
{
    if (BF.ChainTo == straw) {
        return;
    }
    // A straw feeds one reader, so a source already in use is first detached from its old one.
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
    Drop_Blowfish_Key(BF.BF);
    CipherKey = key;
    IsGettingKey = Has_Usable_Key();
    // Any part of an earlier key block not yet delivered is dropped, as it belongs to the old key.
    KeyBlockLength = 0;
    KeyBytesPending = 0;
}

int32_t PKStraw::Get(void* destination, int32_t length)
{
    if (destination == nullptr || length < 1 || !Has_Usable_Key()) {
        return Straw::Get(destination, length);
    }
    uint8_t* out = static_cast<uint8_t*>(destination);
    int32_t delivered = 0;
    if (IsGettingKey) {
        uint8_t plain[256] = {};
        if (Control != 0) {
            const int32_t want = Encrypted_Key_Length();
            uint8_t block[256];
            // This pull passes BF while it has no engine, so the block arrives still in its PKey
            // form. Without all of it there is no session key, and nothing is delivered.
            if (Straw::Get(block, want) < want) {
                return 0;
            }
            CipherKey->Decrypt(block, want, plain);
        } else {
            Rand.Seed_From_System();
            Rand.Get(plain, BLOWFISH_KEY_BYTES);
            KeyBlockLength = CipherKey->Encrypt(plain, Plain_Key_Length(), Buffer);
            KeyBytesPending = KeyBlockLength;
        }
        BF.Key(plain, BLOWFISH_KEY_BYTES);
        IsGettingKey = false;
        Wipe(plain, sizeof(plain));
    }
    if (KeyBytesPending > 0) {
        const int32_t n = length < KeyBytesPending ? length : KeyBytesPending;
        // The key block may take several calls to deliver. Of 80 bytes, a Get of 50 takes offsets
        // 0 to 49; a following Get of 100 takes the last 30, then pulls 70 bytes of data.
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
