/*
 * Sends a stream through Blowfish under a random session key that travels in front of the data,
 * itself encrypted with a PKey. The contained BF filter sits between this pipe and the output, so
 * whatever goes to Pipe::Put meets BF next. Key arms the exchange; the Put calls after it either
 * make and send the key block or collect one from the input, and then give BF its key. From there
 * on, data simply passes through BF.
 */
#include "io/pk_pipe.h"

#include "io/blowfish_engine.h"
#include "io/pkey.h"
#include "io/random_straw.h"

#include <cstring>

namespace {

constexpr int32_t BLOWFISH_KEY_BYTES = 56;

void Wipe(uint8_t* p, size_t n)
{
    // Volatile stores have to be carried out, even on a buffer that is never read again.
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

PKPipe::PKPipe(int32_t control, RandomStraw& rnd)
    : Rand(rnd), BF(control != 0 ? BlowPipe::DECRYPT : BlowPipe::ENCRYPT), Control(control)
{
}

PKPipe::~PKPipe()
{
    // Take the contained pipe out of the chain, so that the base destructor
    // splices the upstream pipe straight to the output.
    Pipe* output = BF.ChainTo;
    // BF is destroyed after this body but before the base destructor runs, so it must hold no
    // links by then.
    BF.ChainTo = nullptr;
    BF.ChainFrom = nullptr;
    ChainTo = output;
    if (output != nullptr) {
        output->ChainFrom = this;
    }
    Wipe(Buffer, sizeof(Buffer));
}

bool PKPipe::Has_Usable_Key() const
{
    return CipherKey != nullptr && CipherKey->Plain_Block_Size() >= 1;
}

int32_t PKPipe::Plain_Key_Length() const
{
    if (!Has_Usable_Key()) {
        return 0;
    }
    const int32_t p = CipherKey->Plain_Block_Size();
    // The 56 key bytes rounded up to whole blocks: p = 39 gives 55 / 39 + 1 = 2 blocks, 78 bytes
    // here and 2 * 40 = 80 once encrypted.
    return (55 / p + 1) * p;
}

int32_t PKPipe::Encrypted_Key_Length() const
{
    if (!Has_Usable_Key()) {
        return 0;
    }
    const int32_t p = CipherKey->Plain_Block_Size();
    return (55 / p + 1) * (p + 1);
}

void PKPipe::Put_To(Pipe* pipe)
{
    if (BF.ChainTo == pipe) {
        return;
    }
    if (pipe != nullptr && pipe->ChainFrom != nullptr) {
        pipe->ChainFrom->Put_To(nullptr);
        pipe->ChainFrom = nullptr;
    }
    if (BF.ChainTo != nullptr) {
        BF.ChainTo->ChainFrom = nullptr;
    }
    BF.ChainTo = pipe;
    if (pipe != nullptr) {
        pipe->ChainFrom = &BF;
    }
    ChainTo = &BF;
    BF.ChainFrom = this;
}

void PKPipe::Key(const PKey* key)
{
    if (key == nullptr) {
        // Flushing comes before the key is dropped, so that bytes still held in BF leave under the
        // old key.
        Flush();
        IsGettingKey = false;
    } else if (BF.BF != nullptr) {
        // The last group under the old key leaves before the new key block.
        BF.Flush();
    }
    Drop_Blowfish_Key(BF.BF);
    CipherKey = key;
    if (Has_Usable_Key()) {
        IsGettingKey = true;
        if (Control != 0) {
            KeyBlockLength = Encrypted_Key_Length();
            KeyBytesPending = KeyBlockLength;
        }
    } else {
        IsGettingKey = false;
    }
}

int32_t PKPipe::Put(const void* source, int32_t length)
{
    if (source == nullptr || length < 1 || !Has_Usable_Key()) {
        return Pipe::Put(source, length);
    }
    const uint8_t* in = static_cast<const uint8_t*>(source);
    int32_t total = 0;
    if (IsGettingKey) {
        if (Control == 0) {
            uint8_t plain[256] = {};
            Rand.Seed_From_System();
            Rand.Get(plain, BLOWFISH_KEY_BYTES);
            const int32_t n = CipherKey->Encrypt(plain, Plain_Key_Length(), Buffer);
            // The key block has to go out before BF.Key, while BF has no engine and leaves it
            // unchanged; the receiver needs it to key its own filter.
            total = Pipe::Put(Buffer, n);
            BF.Key(plain, BLOWFISH_KEY_BYTES);
            IsGettingKey = false;
            Wipe(plain, sizeof(plain));
        } else {
            int32_t n = KeyBytesPending < length ? KeyBytesPending : length;
            // The key block may arrive in pieces. With 80 bytes due, a Put of 50 fills offsets 0
            // to 49 and leaves 30 pending; a following Put of 100 adds 30 at offset 50, and its
            // other 70 bytes are data.
            std::memcpy(Buffer + (KeyBlockLength - KeyBytesPending), in, static_cast<size_t>(n));
            in += n;
            length -= n;
            KeyBytesPending -= n;
            if (KeyBytesPending == 0) {
                uint8_t plain[256] = {};
                CipherKey->Decrypt(Buffer, KeyBlockLength, plain);
                BF.Key(plain, BLOWFISH_KEY_BYTES);
                IsGettingKey = false;
                Wipe(plain, sizeof(plain));
            }
            if (length == 0) {
                return total;
            }
        }
    }
    return total + Pipe::Put(in, length);
}
