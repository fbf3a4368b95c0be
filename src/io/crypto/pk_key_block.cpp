/*
 * Computes the key block's lengths and builds the block, for the enciphering and deciphering
 * stream classes alike, so that both ends agree on its layout.
 */
#include "io/crypto/pk_key_block.h"

#include "io/crypto/pkey.h"
#include "io/crypto/random_straw.h"

bool PK_Key_Usable(const PKey* key)
{
    return key != nullptr && key->Plain_Block_Size() >= 1;
}

int32_t PK_Plain_Key_Length(const PKey* key)
{
    if (!PK_Key_Usable(key)) {
        return 0;
    }
    const int32_t p = key->Plain_Block_Size();
    // The smallest whole number of blocks that holds 56 bytes: P = 39 gives 2 × 39 = 78.
    return (55 / p + 1) * p;
}

int32_t PK_Encrypted_Key_Length(const PKey* key)
{
    if (!PK_Key_Usable(key)) {
        return 0;
    }
    const int32_t p = key->Plain_Block_Size();
    return (55 / p + 1) * (p + 1);
}

int32_t PK_Make_Key_Block(const PKey& key, RandomStraw& rnd, uint8_t* plain, uint8_t* block)
{
    rnd.Seed_From_System();
    rnd.Get(plain, PK_BLOWFISH_KEY_BYTES);
    return key.Encrypt(plain, PK_Plain_Key_Length(&key), block);
}

void PK_Wipe(uint8_t* p, size_t n)
{
    volatile uint8_t* v = p;
    for (size_t i = 0; i < n; ++i) {
        v[i] = 0;
    }
}
