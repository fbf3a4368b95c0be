#pragma once
#include <cstdint>

#include "io/crypto/blow_straw.h"
#include "io/crypto/pk_key_block.h"
#include "io/stream/straw.h"

class PKey;
class RandomStraw;

// The straw form of PKPipe (see there for the stream layout): enciphers
// (control 0) or deciphers (control 1) the bytes pulled through it. Its own
// source is always its contained BlowStraw, whose source is the straw given
// to Get_From. A deciphering straw never delivers the key block; if the
// source ends inside the key block it delivers nothing and keeps waiting.
class PKStraw : public Straw {
public:
    PKStraw(int32_t control, RandomStraw& rnd);
    ~PKStraw() override;

    void Get_From(Straw* straw) override;
    int32_t Get(void* destination, int32_t length) override;
    void Get_From_Ref(Straw& straw) { Get_From(&straw); }

    // Sets or clears the key; a new key starts a new key block.
    void Key(const PKey* key);

    int32_t Encrypted_Key_Length() const;
    int32_t Plain_Key_Length() const;

    bool IsGettingKey = true;
    RandomStraw& Rand;
    BlowStraw BF;
    int32_t Control;
    const PKey* CipherKey = nullptr;
    uint8_t Buffer[PK_KEY_BLOCK_MAX] = {};
    int32_t KeyBlockLength = 0;
    int32_t KeyBytesPending = 0;
};
