/*
 * Builds one key pair from fixed seeds, retrying until BitPrecision is 318, and hands every caller
 * the same static object.
 */
#include "io/test_keys.h"

#include "io/crypto/random_straw.h"

const TestKeyPair& Test_Key_Pair()
{
    static const TestKeyPair pair = [] {
        RandomStraw straw;
        for (uint32_t i = 0; i < 64; ++i) {
            straw.Seed_Long(0x9E3779B9u * (i + 1));
        }
        TestKeyPair keys;
        do {
            PKey::Generate(straw, 160, keys.Fast, keys.Slow);
        } while (keys.Fast.BitPrecision != 318);
        return keys;
    }();
    return pair;
}
