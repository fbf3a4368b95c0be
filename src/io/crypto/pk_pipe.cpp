#include "io/crypto/pk_pipe.h"

#include "io/crypto/blowfish_filter.h"
#include "io/crypto/pk_key_block.h"
#include "io/crypto/pkey.h"

#include <cstring>


PKPipe::PKPipe(int32_t control, RandomStraw& rnd)
    : Rand(rnd), BF(control != 0 ? BlowPipe::DECRYPT : BlowPipe::ENCRYPT), Control(control)
{
}

PKPipe::~PKPipe()
{
    // Take the contained pipe out of the chain, so that the base destructor
    // splices the upstream pipe straight to the output.
    Pipe* output = BF.ChainTo;
    BF.ChainTo = nullptr;
    BF.ChainFrom = nullptr;
    ChainTo = output;
    if (output != nullptr) {
        output->ChainFrom = this;
    }
    PK_Wipe(Buffer, sizeof(Buffer));
}

int32_t PKPipe::Plain_Key_Length() const
{
    return PK_Plain_Key_Length(CipherKey);
}

int32_t PKPipe::Encrypted_Key_Length() const
{
    return PK_Encrypted_Key_Length(CipherKey);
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
        Flush();
        IsGettingKey = false;
    } else if (BF.BF != nullptr) {
        // The last group under the old key leaves before the new key block.
        BF.Flush();
    }
    // A new key block must pass the Blowfish filter unchanged, and data after
    // a cleared key pass in the clear: either way the filter's old key goes.
    Blowfish_Filter_Drop(BF.BF);
    CipherKey = key;
    if (PK_Key_Usable(CipherKey)) {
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
    if (source == nullptr || length < 1 || !PK_Key_Usable(CipherKey)) {
        return Pipe::Put(source, length);
    }
    const uint8_t* in = static_cast<const uint8_t*>(source);
    int32_t total = 0;
    if (IsGettingKey) {
        if (Control == 0) {
            uint8_t plain[PK_KEY_BLOCK_MAX] = {};
            const int32_t n = PK_Make_Key_Block(*CipherKey, Rand, plain, Buffer);
            total = Pipe::Put(Buffer, n);
            BF.Key(plain, PK_BLOWFISH_KEY_BYTES);
            IsGettingKey = false;
            PK_Wipe(plain, sizeof(plain));
        } else {
            int32_t n = KeyBytesPending < length ? KeyBytesPending : length;
            std::memcpy(Buffer + (KeyBlockLength - KeyBytesPending), in, static_cast<size_t>(n));
            in += n;
            length -= n;
            KeyBytesPending -= n;
            if (KeyBytesPending == 0) {
                uint8_t plain[PK_KEY_BLOCK_MAX] = {};
                CipherKey->Decrypt(Buffer, KeyBlockLength, plain);
                BF.Key(plain, PK_BLOWFISH_KEY_BYTES);
                IsGettingKey = false;
                PK_Wipe(plain, sizeof(plain));
            }
            if (length == 0) {
                return total;
            }
        }
    }
    return total + Pipe::Put(in, length);
}
