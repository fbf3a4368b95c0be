#pragma once
#include <cstdint>

#include "io/crypto/blow_pipe.h"
#include "io/stream/pipe.h"
#include "io/crypto/pk_key_block.h"

class PKey;
class RandomStraw;

// Enciphers (control 0) or deciphers (control 1) a stream with a fresh
// Blowfish key that travels at its head, itself enciphered with a PKey:
//
//   key block   B × (P + 1) bytes, B = 55 / P + 1: PKey::Encrypt of B × P
//               bytes, the first 56 the Blowfish key, the rest zero
//   data        as the inner BlowPipe writes it (whole 8-byte groups
//               enciphered, a last short group unchanged)
//
// (P is the key's plain block size.) The pipe's own output is always its
// contained BlowPipe, whose output is the pipe linked with Put_To. Without a
// usable key the bytes pass through unchanged.
//
// The enciphering side seeds its random straw from the system before it
// draws a Blowfish key, so keys never come from a predictable pool.
class PKPipe : public Pipe {
public:
    PKPipe(int32_t control, RandomStraw& rnd);
    ~PKPipe() override;

    void Put_To(Pipe* pipe) override;
    int32_t Put(const void* source, int32_t length) override;
    void Put_To_Ref(Pipe& pipe) { Put_To(&pipe); }

    // Sets the key (a new key block follows) or, with null, flushes and
    // passes data through from then on.
    void Key(const PKey* key);

    int32_t Encrypted_Key_Length() const;
    int32_t Plain_Key_Length() const;

    bool IsGettingKey = true;
    RandomStraw& Rand;
    BlowPipe BF;
    int32_t Control;
    const PKey* CipherKey = nullptr;
    uint8_t Buffer[PK_KEY_BLOCK_MAX] = {};
    int32_t KeyBlockLength = 0;
    int32_t KeyBytesPending = 0;
};
